#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The framed page header of a printed document: company, logo, title in two
// lines, document key, the two header lines, the revision data, the print date
// and the page line, filled by the print switches of the global parameters.
struct PrintL3Header
{
    static constexpr qreal DesignHeight = 137; // pixels at 96 per inch

    QString company;
    QImage logo;
    QString titleLine1;
    QString titleLine2;
    QString fullKey;
    QString hdr1;
    QString hdr2;
    QString revNoCaption;
    QString revNo;
    QString revDateCaption;
    QString revDate;
    QString prepByCaption;
    QString prepBy;
    QString appByCaption;
    QString appBy;
    QString printed; // empty when the print date is switched off

    // Orientation "P" (A4 portrait) and "3" (A3) split the title after 40
    // characters, any other (landscape) after 50. An empty header line takes
    // the one of the global parameters.
    static PrintL3Header build(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                               const QString& fullKey, const QString& revDate, const QString& prepBy,
                               const QString& appBy, const QString& orientation);
    void paint(QPainter& painter, const QRectF& area, int page, int pageCount) const;
};
