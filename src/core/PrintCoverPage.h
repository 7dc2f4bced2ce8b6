#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The cover page printed in front of a document: each label pair as it is
// printed (an empty caption or value is left off), filled by the print
// switches of the global parameters.
struct CoverPage
{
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
    int pageCount = 0;
    QString printed; // "Printed " and the print date

    static CoverPage build(const QString& title, const QString& fullKey, const QString& hdr1, const QString& hdr2,
                           int revNo, const QString& revDate, const QString& prepBy, const QString& appBy,
                           int pageCount);
    // Paints the page into area (device pixels of the painter's device).
    void paint(QPainter& painter, const QRectF& area) const;
};

// A revision date as printed: the text before "00:00:00" when it holds that
// midnight time, else the whole text.
QString RevisionDateText(const QString& revDate);
