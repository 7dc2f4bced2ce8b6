#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "gaf/GafJoins.h"

class QWidget;
class TJUVAQuery;

namespace FrameParams {
struct FrameSettings;
}

// The records that the text editor and the grid editor frames save for their
// GAF's workflow (M_CC_GAF_TEXT, M_CC_GAF_GRID), and what the frames decide
// about them: the record log, choosing a record from it, saving, deleting,
// clearing and the calendar entry. The frames only wire their widgets to it.
// Questions and messages go through MessageBox; database errors of the log,
// Save and Delete reach the caller.
class EditorRecords
{
public:
    enum class Table { Text, Grid };

    explicit EditorRecords(Table table);

    // Division, department and workflow (characters 1-3, 4-6, 7-9 of the key)
    // and the user; the selection goes back to none.
    void Start(const QString& flwKey, const QString& userID);

    QString DivAbbr;
    QString DepAbbr;
    QString WflAbbr;
    QString UserID;
    // The record chosen from the log, 0 for none: saves overwrite it while it
    // exists. Only choosing an entry sets it (the empty entry to 0); a save
    // that finds its record gone adds a new one and sets it to 0.
    int SelectedID = 0;
    // The ids of the log's entries, 0 for the empty first entry.
    QList<int> RecordIDs;

    // The log's entries, the first one empty, with RecordIDs alongside: the
    // records of every workflow that has a GAF header, narrowed by the
    // retrieve switches and "SEEOWN=YES;", by date and, within a date, the
    // latest time first.
    QStringList LoadRecordLog(TJUVAQuery& q, const FrameParams::FrameSettings& settings);

    // Choosing entry index of the log, another entry than the one shown as
    // chosen (the frame passes over a pick of that one). The empty entry ends
    // the selection and leaves the screen as it is: the next save adds a
    // record. For a record, when the screen holds something, the user is
    // asked first; the record's text is handed to show, and only once it is
    // shown does the record become the selected one. A record that cannot be
    // read (or shown) is reported and changes nothing. Answers whether the
    // entry now stands for what the next save writes.
    bool Choose(QWidget* parent, TJUVAQuery& q, int index, bool screenHoldsSomething,
                const std::function<void(const QString& text)>& show);

    // Writes content under title in one transaction: over the selected record
    // while it exists (checked under its lock), else as a new record captured
    // at when ("yyyy/MM/dd", "HH:mm") by the user, its key taken through
    // InsertWithNextKey. Answers whether a new record was added; it is not
    // selected, so that the next save adds another.
    bool Write(TJUVAQuery& q, const QString& title, const QString& content, const QDateTime& when);
    // Write at the current time (Clock), then "Saved.".
    void Save(QWidget* parent, TJUVAQuery& q, const QString& title, const QString& content);

    // "No record was selected." with none; else asks and deletes the selected
    // record ("Deleted."). Answers whether it was deleted.
    bool Delete(QWidget* parent, TJUVAQuery& q);

    // The question before the screen is emptied without saving.
    static bool ConfirmClear(QWidget* parent);

    // The entry that "Add to Calendar" proposes: a GAF entry of the user for
    // the key, with the frame's heading, the GAF's title and the editor's name.
    CalendarEntry CalendarEntryFor(const QString& flwKey, const QString& heading, const QString& gafTitle) const;

    // One entry of the log: the GAF's title, the record's title in brackets
    // (text editor: when it has one; grid editor: whenever the GAF has a
    // title), the capture date and time and the workflow.
    struct LogRow
    {
        int Id = 0;
        QString CaptureDate;
        QString CaptureTime;
        QString Division;
        QString Department;
        QString Workflow;
        QString GafTitle;
        QString TheTitle;
    };
    QString EntryText(const LogRow& row) const;

    // The grid's MaintDesc: one line per row, cells separated by a tab, each
    // line ended by CR LF. A tab or line break inside a cell becomes a blank,
    // so that every cell stays in its place.
    static QString GridText(const QList<QStringList>& rows);
    // The rows of a grid's MaintDesc; throws DelimitedText::TooLarge beyond
    // maxCells cells.
    static QList<QStringList> GridRows(const QString& text, qsizetype maxCells);

    static const QString LoseChangesQuestion;
    static const QString DeleteQuestion;
    static const QString ClearQuestion;

private:
    QString table() const;
    QString idColumn() const;

    Table m_table;
};
