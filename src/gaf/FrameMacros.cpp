/*
 * Expands question macros by replacing only the first occurrence of each, and writes and reads the
 * grid row text built from the three markers below. GridRowText produces what ReadGridRowText
 * parses back. In graphical mode, ExpandMacros treats the parsed pairs as further macro names.
 */
#include "gaf/FrameMacros.h"

#include "core/CurrentUser.h"
#include "platform/Clock.h"

namespace FrameMacros {

namespace {

const QString ColumnOpen = QStringLiteral("[COL");
const QString ColumnToValue = QStringLiteral("COL]=[VAL");
const QString ValueClose = QStringLiteral("VAL]");

void replaceFirst(QString& text, const QString& macro, const QString& value,
                  Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    // Only the first occurrence is replaced; any later copies of the macro stay in the text as
    // written.
    const qsizetype at = text.indexOf(macro, 0, cs);
    if (at >= 0)
        text.replace(at, macro.size(), value);
}

} // namespace

MacroValues MacroValues::Current()
{
    MacroValues v;
    v.Now = Clock::now().time();
    v.UserDisplayName = CurrentUserName;
    return v;
}

QString GreetingType(int hour)
{
    // Examples: 11 gives "morning", 12 and 16 give "afternoon", 17 gives "evening".
    if (hour < 12)
        return QStringLiteral("morning");
    return hour < 17 ? QStringLiteral("afternoon") : QStringLiteral("evening");
}

QString ExpandMacros(const QString& question, const MacroValues& values)
{
    QString text = question;
    replaceFirst(text, QStringLiteral(">>GREETINGTYPE<<"), GreetingType(values.Now.hour()));
    replaceFirst(text, QStringLiteral(">>USERDISPLAYNAME<<"), values.UserDisplayName);
    // A non-graphical frame stops here, so its ">>YOURNAME<<" and grid macros stay literal.
    if (!values.Graphical)
        return text;
    replaceFirst(text, QStringLiteral(">>YOURNAME<<"), values.YourName);
    replaceFirst(text, QStringLiteral(">>YOURTEL<<"), values.YourTel);
    replaceFirst(text, QStringLiteral(">>YOURCOMPANYNAME<<"), values.YourCompanyName);
    // Pairs are applied left to right. A repeated heading yields two pairs, and the second
    // replaces the next remaining occurrence.
    for (const auto& [name, value] : ReadGridRowText(values.GridRowText))
        replaceFirst(text, QStringLiteral(">>") + name + QStringLiteral("<<"), value, Qt::CaseInsensitive);
    return text;
}

QString GridRowText(const QStringList& headings, const QStringList& cells)
{
    QString text;
    // cells.value(i) gives an empty cell where cells are fewer, and cells beyond the headings are
    // dropped. {"Name"} and {"X"} give "[COLNameCOL]=[VALXVAL]".
    for (qsizetype i = 0; i < headings.size(); ++i)
        text += ColumnOpen + headings.at(i) + ColumnToValue + cells.value(i) + ValueClose;
    return text;
}

QList<QPair<QString, QString>> ReadGridRowText(const QString& rowText)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = rowText.indexOf(ColumnOpen, from);
        if (open < 0)
            break;
        const qsizetype nameStart = open + ColumnOpen.size();
        const qsizetype nameEnd = rowText.indexOf(ColumnToValue, nameStart);
        if (nameEnd < 0)
            break;
        const qsizetype valueStart = nameEnd + ColumnToValue.size();
        const qsizetype valueEnd = rowText.indexOf(ValueClose, valueStart);
        if (valueEnd < 0)
            break;
        pairs.append({rowText.mid(nameStart, nameEnd - nameStart), rowText.mid(valueStart, valueEnd - valueStart)});
        // The scan resumes after "VAL]", so each pair is read once and in order.
        from = valueEnd + ValueClose.size();
    }
    return pairs;
}

} // namespace FrameMacros
