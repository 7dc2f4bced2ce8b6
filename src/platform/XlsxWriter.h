#pragma once

#include "platform/ZipArchive.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <utility>

// Writes Office Open XML workbooks (.xlsx): reports saved from the preview and
// the workbooks of the tests, the demo database and the benchmarks. Sheets of
// texts (as shared strings), numbers, booleans and dates (numbers with a date
// format, as spreadsheet programs store them). Rows and columns are zero-based.
class XlsxWriter
{
public:
    int addSheet(const QString& name); // gives the sheet's index

    void setText(int sheet, int row, int column, const QString& text);
    void setNumber(int sheet, int row, int column, double value);
    void setBoolean(int sheet, int row, int column, bool value);
    void setDate(int sheet, int row, int column, const QDate& date);             // shown as yyyy/mm/dd
    void setDateTime(int sheet, int row, int column, const QDateTime& moment);  // shown as yyyy/mm/dd hh:mm:ss

    QByteArray toByteArray(QString* error = nullptr) const;
    bool save(const QString& fileName, QString* error = nullptr) const;

    // Days since 30 December 1899, the serial number of dates from March 1900 on.
    static double serial(const QDateTime& moment);

private:
    enum class Kind { Text, Number, Boolean, Date, DateTime };
    struct Cell
    {
        Kind kind;
        QVariant value;
    };
    struct Sheet
    {
        QString name;
        std::map<std::pair<int, int>, Cell> cells; // ordered by row, then column
    };
    void set(int sheet, int row, int column, Kind kind, const QVariant& value);
    QList<ZipArchive::Entry> parts() const;

    QList<Sheet> m_sheets;
};
