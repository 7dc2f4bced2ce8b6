#pragma once

#include <QImage>
#include <QString>

class CIni;

// The labels a printed document carries on its cover page and in its page
// header: each label pair as it is printed (an empty caption or value is left
// off), filled by the print switches of the global parameters.
struct PrintLabels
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
    QString printed; // "Printed " and the print date, or empty

    struct Values
    {
        QString title;
        QString fullKey;
        QString hdr1;
        QString hdr2;
        QString revNo;
        QString revDate;
        QString prepBy;
        QString appBy;
    };

    // Fills every label but the print date. A title longer than titleLimit
    // characters goes on two lines; the logo file lies in the logoFolder
    // setting of JUVA.INI. A revision date loses a midnight time.
    void fill(const Values& values, int titleLimit, QString CIni::*logoFolder);

    // "Printed " and today's date.
    static QString printedToday();
};
