/*
 * Adds the Team desk's calendar frame and a daily frequency that names the desk for a fixed user
 * on every weekday. It also adds two calendar items for that user through
 * JCommon::AddCalendarItem. Both items are dated from the day the seed runs, so they always land
 * on today and tomorrow.
 */
#include "DemoTeamDeskCalendar.h"

#include <QDate>

#include "DemoTeamDesk.h"
#include "SeedData.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace {

const QString User = QStringLiteral("JSMITH");
const QString Title = QStringLiteral("Team desk");

void dailyReminder(TJUVAQuery& q)
{
    // InsertWithNextKey hands the lambda the next free FreqNo and returns it, so the weekday rows
    // below can point at it. Div, Dep and Wfl are the three three-letter parts of the nine-letter
    // key, for example OPS, MNT and TDK.
    const int freqNo = InsertWithNextKey(q, QStringLiteral("J_FREQUENCY_V4"), QStringLiteral("FreqNo"),
                                         [](TJUVAQuery& query, int key) {
                                             SeedData::insert(query, QStringLiteral("J_FREQUENCY_V4"),
                                                              {{"FreqNo", key}, {"RefNo", TeamDesk::Key},
                                                               {"Title", Title}, {"TheUserID", User},
                                                               {"Div", TeamDesk::Key.mid(0, 3)},
                                                               {"Dep", TeamDesk::Key.mid(3, 3)},
                                                               {"Wfl", TeamDesk::Key.mid(6, 3)},
                                                               {"FreqType", "Daily"}, {"FreqDefined", "Y"}});
                                         });
    // One J_FREQDAILY row for each of the seven weekdays makes the reminder daily.
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        SeedData::insert(q, QStringLiteral("J_FREQDAILY"), {{"FreqNo", freqNo}, {"TheWeekDay", day}});
}

// An entry that the user added to his calendar from a frame of the GAF.
void entry(TJUVAQuery& q, const QDate& day, const QString& time, const QString& gafKey, const QString& heading,
           const QString& gafTitle, const QString& origin, const QString& comments)
{
    // The date is bound as text in DateFormats::ShortDate. "G" is passed as the first argument of
    // every entry.
    JCommon::AddCalendarItem(q, QStringLiteral("G"), day.toString(DateFormats::ShortDate), time, User, gafKey,
                             heading, gafTitle, origin, comments);
}

} // namespace

void seedTeamDeskCalendar(TJUVAQuery& q)
{
    // Kind 17 with OPENAS=DAY.
    TeamDesk::frame(q, 17, {20, 340, 470, 280}, QStringLiteral("My calendar"), QStringLiteral("OPENAS=DAY;"));
    dailyReminder(q);
    const QDate today = QDate::currentDate();
    entry(q, today, QStringLiteral("10:30"), QStringLiteral("OPSMNTSDK"), QStringLiteral("Service Desk call"),
          QStringLiteral("Service Desk"), QStringLiteral("From script: 1"),
          QStringLiteral("Call Mr Jones back about his password"));
    entry(q, today.addDays(1), QStringLiteral("14:00"), TeamDesk::Key, QStringLiteral("Team notes"), Title,
          QStringLiteral("Text Editor"), QStringLiteral("Audit preparation with Mark Brown"));
}
