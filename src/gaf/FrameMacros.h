#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

// The question macros of the script frames and the grid row text that a grid
// editor hands to its host.
namespace FrameMacros {

// What the macros are replaced by.
struct MacroValues
{
    QTime Now;
    QString UserDisplayName;
    // Only the graphical script frame expands these.
    bool Graphical = false;
    QString YourName;
    QString YourTel;
    QString YourCompanyName;
    QString GridRowText;

    // Now from the program's clock and the logged-on user's display name.
    static MacroValues Current();
};

// "morning" before 12, "afternoon" from 12 to 16, "evening" from 17.
QString GreetingType(int hour);

// Replaces, each at its first occurrence only and in this order:
// ">>GREETINGTYPE<<", ">>USERDISPLAYNAME<<" and, when graphical,
// ">>YOURNAME<<", ">>YOURTEL<<", ">>YOURCOMPANYNAME<<" (case counts), then
// for each pair of the grid row text the first ">>name<<" written in any case.
QString ExpandMacros(const QString& question, const MacroValues& values);

// The grid row text: for each column "[COL" + heading + "COL]=[VAL" + cell +
// "VAL]", without separators.
QString GridRowText(const QStringList& headings, const QStringList& cells);
// The pairs (name, value) of a grid row text, left to right; the scan ends at
// the first marker that is missing.
QList<QPair<QString, QString>> ReadGridRowText(const QString& rowText);

} // namespace FrameMacros
