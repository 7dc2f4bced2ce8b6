#include "platform/SpreadsheetReaders.h"

#include <QDateTime>

#include <cmath>

using Parts = Spreadsheet::DateTimeParts;

namespace {

QDateTime fromSerial(double serial, bool date1904, bool* ok)
{
    // 9999-12-31 is the last day a spreadsheet can show.
    *ok = std::isfinite(serial) && serial >= 0 && serial < 2958466;
    if (!*ok)
        return {};
    const qint64 totalSeconds = std::llround(serial * 86400);
    qint64 days = totalSeconds / 86400;
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (!date1904 && days < 61) {
        // The 1900 system counts a 29 February 1900 that never was: day 1 is
        // 1 January 1900, and day 60 shows as 28 February.
        base = QDate(1899, 12, 31);
        if (days == 60)
            days = 59;
    }
    // A calendar value, not a moment of this machine's zone: a local midnight
    // that a change to summer time skips would make the date invalid.
    return QDateTime(base.addDays(days), QTime(0, 0).addSecs(int(totalSeconds % 86400)), Qt::UTC);
}

} // namespace

// Quoted text, escaped and padding characters, colours and locales are
// skipped; only the first section (positive numbers) counts.
std::optional<Parts> NumberFormat::codeParts(const QString& code)
{
    bool date = false, time = false, seconds = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u';')
            break;
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()
                && (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's')) {
                time = true; // elapsed time: [h], [mm], [ss]
                seconds = seconds || inside.at(0) == u's';
            }
            i = end;
        } else if (code.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            i += 4;
        } else if (code.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            i += 2;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h') {
            time = true;
        } else if (c == u's') {
            time = true;
            seconds = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    date = date || (month && !time);
    if (date && time)
        return seconds ? Parts::DateTimeWithSeconds : Parts::DateTime;
    if (time)
        return seconds ? Parts::TimeWithSeconds : Parts::Time;
    if (date)
        return Parts::Date;
    return std::nullopt;
}

std::optional<Parts> NumberFormat::builtInParts(int id)
{
    if (id >= 14 && id <= 17)
        return Parts::Date;
    if (id == 18 || id == 20)
        return Parts::Time;
    if (id == 19 || id == 21 || (id >= 45 && id <= 47))
        return Parts::TimeWithSeconds;
    if (id == 22)
        return Parts::DateTime;
    return std::nullopt;
}

QString NumberFormat::valueText(double value, std::optional<Parts> parts, bool date1904)
{
    if (parts) {
        bool ok = false;
        const QDateTime moment = fromSerial(value, date1904, &ok);
        if (ok)
            return Spreadsheet::dateTimeText(moment, *parts);
    }
    return Spreadsheet::numberText(value);
}
