/*
 * Seeds a service desk: a workflow row, three call scripts with their questions and answers,
 * earlier call results, two drawn bitmaps, and a GAF screen keyed OPSMNTSDK that the main menu
 * links to. Each question gets a script-question row under its own number, so scripts, answers and
 * follow-ups can name questions directly. answers() numbers answers in list order and keeps a
 * separate sequence per question. seedServiceDesk adds the workflow, the scripts, the results, the
 * pictures and then the screen.
 */
#include "DemoServiceDesk.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "DemoGaf.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// DeskKey is reused in several places: as the screen's FlwKey, as the background file name, as
// TheGAFFlwKey of every result row, and as the prefix of two hot-spot link keys, e.g.
// OPSMNTSDK00001.
const QString DeskKey = QStringLiteral("OPSMNTSDK");

// ScriptQuestionID names the first question, and Level3 is always 0.
void script(TJUVAQuery& q, int id, const QString& name, int firstQuestion, int level1, int level2)
{
    SeedData::insert(q, QStringLiteral("M_CC_SCRIPT"),
                     {{"ScriptID", id}, {"ScriptName", name}, {"ScriptQuestionID", firstQuestion},
                      {"Level1", level1}, {"Level2", level2}, {"Level3", 0}});
}

// A question placed in a script under the same number.
void question(TJUVAQuery& q, int id, const QString& text)
{
    // ScriptQuestionID equals QuestionID here, which is what lets answers give a.question and
    // followQuestion as plain question numbers.
    SeedData::insert(q, QStringLiteral("M_CC_QUESTION"), {{"QuestionID", id}, {"TheQuestion", text}});
    SeedData::insert(q, QStringLiteral("M_CC_SCRIPT_QUESTION"), {{"ScriptQuestionID", id}, {"QuestionID", id}});
}

struct Answer
{
    int question;
    QString text;
    int group;           // the quadrant of the graphical frame
    int followQuestion;  // 0: the script ends
    // Stored as FollowScriptID. Only "Account locked" (2) and "Yes, a new call" (1) set it.
    int followScript;
    // Written as NotesMandatory "Y" or "N".
    bool notes = false;
    // The same text goes into both TheAction and AnswerFunction.
    QString function = QString();
};

// IDs start at 1 in list order and are shared by M_CC_ANSWER and M_CC_SCRIPT_ANSWER. QHash starts
// a missing count at 0, so each question's answers get sequences 1, 2, …: question 1's seven
// answers get 1–7, and question 2's first gets 1 again.
void answers(TJUVAQuery& q, const QList<Answer>& all)
{
    int id = 0;
    QHash<int, int> sequence;
    for (const Answer& a : all) {
        ++id;
        SeedData::insert(q, QStringLiteral("M_CC_ANSWER"),
                         {{"AnswerID", id}, {"TheAnswer", a.text}, {"TheAction", a.function}});
        SeedData::insert(q, QStringLiteral("M_CC_SCRIPT_ANSWER"),
                         {{"ScriptAnswerID", id}, {"AnswerID", id}, {"ScriptQuestionID", a.question},
                          {"FollowScriptQuestionID", a.followQuestion}, {"AnswerFunction", a.function},
                          {"AnswerSequence", ++sequence[a.question]}, {"AnswerWeatherPattern", a.group},
                          {"FollowScriptID", a.followScript}, {"NotesMandatory", a.notes ? "Y" : "N"}});
    }
}

void scripts(TJUVAQuery& q)
{
    // Scripts 1, 2 and 3 start at questions 1, 10 and 20. Level1 is 1 and Level2 equals the script
    // number.
    script(q, 1, QStringLiteral("Service Desk call"), 1, 1, 1);
    script(q, 2, QStringLiteral("Password reset"), 10, 1, 2);
    script(q, 3, QStringLiteral("Complaint"), 20, 1, 3);
    // The >>…<< placeholders are stored as written; the result rows in olderResults hold filled-in
    // wording.
    question(q, 1, QStringLiteral("Good >>GREETINGTYPE<<, this is >>YOURNAME<< of >>YOURCOMPANYNAME<< "
                                  "(>>YOURTEL<<). How can I help you?"));
    question(q, 2, QStringLiteral("Which device is faulty?"));
    question(q, 3, QStringLiteral("Is the device still under warranty?"));
    question(q, 4, QStringLiteral("Which program does the question concern?"));
    question(q, 10, QStringLiteral("Has the caller's identity been verified?"));
    question(q, 11, QStringLiteral("The password has been reset. Is there anything else, >>USERDISPLAYNAME<<?"));
    question(q, 20, QStringLiteral("What is the complaint about?"));
    question(q, 21, QStringLiteral("Thank you. The complaint has been recorded."));
    // Tracing one call: "Hardware fault" leads to question 2, "Laptop" to question 3, and "Yes"
    // ends the script with the function "Book a repair". This matches session 1 in olderResults.
    answers(q, {
                   // The opening question: four groups, the first with four answers (three are offered).
                   {1, QStringLiteral("Hardware fault"), 1, 2, 0},
                   {1, QStringLiteral("Printer out of paper"), 1, 0, 0},
                   {1, QStringLiteral("Network down"), 1, 3, 0},
                   {1, QStringLiteral("Coffee machine"), 1, 0, 0},
                   {1, QStringLiteral("Software question"), 2, 4, 0},
                   {1, QStringLiteral("Account locked"), 3, 0, 2, true},
                   {1, QStringLiteral("Wrong number"), 4, 0, 0},
                   {2, QStringLiteral("Laptop"), 1, 3, 0},
                   {2, QStringLiteral("Printer"), 1, 3, 0},
                   {2, QStringLiteral("Screen"), 2, 3, 0},
                   {3, QStringLiteral("Yes"), 1, 0, 0, false, QStringLiteral("Book a repair")},
                   {3, QStringLiteral("No"), 2, 0, 0, true, QStringLiteral("Quote a replacement")},
                   {4, QStringLiteral("Office programs"), 1, 0, 0},
                   {4, QStringLiteral("The document system"), 1, 0, 0},
                   {10, QStringLiteral("Verified"), 1, 11, 0, false, QStringLiteral("Reset the password")},
                   {10, QStringLiteral("Not verified"), 2, 0, 0, true, QStringLiteral("Refuse politely")},
                   {11, QStringLiteral("No, thank you"), 1, 0, 0},
                   {11, QStringLiteral("Yes, a new call"), 2, 0, 1},
                   {20, QStringLiteral("Response time"), 1, 21, 0},
                   {20, QStringLiteral("Quality of a repair"), 1, 21, 0},
                   {21, QStringLiteral("Close"), 1, 0, 0},
               });
}

// Earlier calls, each answer with its session: JSMITH's on the day the demo
// is made (the call history shows the user's calls of the day first), MBROWN's
// the day before.
void olderResults(TJUVAQuery& q)
{
    struct Row
    {
        int script;
        QString question, answer, notes, user;
        int daysBefore;
        QString time;
        int session;
    };
    // Session 1 is three answers in script 1. Session 2 starts in script 1 and continues in script
    // 2, through "Account locked".
    const QList<Row> rows = {
        {1, "Good morning, this is Jane of Acme Engineering (555 0101). How can I help you?", "Hardware fault", "",
         "JSMITH", 0, "09:12", 1},
        {1, "Which device is faulty?", "Laptop", "Screen flickers", "JSMITH", 0, "09:13", 1},
        {1, "Is the device still under warranty?", "Yes", "", "JSMITH", 0, "09:14", 1},
        {1, "Good afternoon, this is Mark of Acme Engineering (555 0102). How can I help you?", "Account locked",
         "Locked after holidays", "MBROWN", 1, "14:40", 2},
        {2, "Has the caller's identity been verified?", "Verified", "", "MBROWN", 1, "14:42", 2},
        {2, "The password has been reset. Is there anything else, Mark Brown?", "No, thank you", "", "MBROWN", 1,
         "14:43", 2},
    };
    // Dates are relative to the day the demo is made: daysBefore 0 is today and 1 is the day
    // before. They are stored as ShortDate strings.
    const QDate today = QDate::currentDate();
    int id = 0;
    for (const Row& r : rows)
        SeedData::insert(q, QStringLiteral("M_CC_SCRIPT_RESULT"),
                         {{"ScriptResultID", ++id}, {"ScriptID", r.script}, {"ScriptQuestion", r.question},
                          {"ScriptAnswer", r.answer}, {"ScriptInserted", r.notes}, {"TheUserID", r.user},
                          {"TheGAFFlwKey", DeskKey},
                          {"EnterDate", today.addDays(-r.daysBefore).toString(DateFormats::ShortDate)},
                          {"EnterTime", r.time},
                          {"SessionID", r.session}});
}

// The background goes to FLOW under the name screen() uses as TheImage. The 57×57 icon goes to
// FLOWBMP as UserSetup.bmp.
void drawServiceDesk(const QDir& flow, const QDir& bitmaps)
{
    // A height of 860 holds the lowest hot spot, which ends at 536 + 300 = 836.
    QImage background(800, 860, QImage::Format_RGB32);
    {
        QPainter p(&background);
        QLinearGradient shade(0, 0, 0, background.height());
        shade.setColorAt(0, QColor(214, 236, 214));
        shade.setColorAt(1, Qt::white);
        p.fillRect(background.rect(), shade);
        p.fillRect(QRect(0, 0, background.width(), 56), QColor(40, 120, 60));
        p.setFont(QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold));
        p.setPen(Qt::white);
        p.drawText(QRect(20, 0, 700, 56), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Service Desk"));
    }
    saveBitmap(background, flow.filePath(DeskKey + QStringLiteral(".BMP")));

    QImage icon(57, 57, QImage::Format_RGB32);
    icon.fill(QColor(250, 250, 240));
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 80, 40), 2));
        p.setBrush(QColor(120, 190, 120));
        p.drawEllipse(QRect(18, 6, 21, 21));
        p.drawRoundedRect(QRect(9, 30, 39, 22), 8, 8);
    }
    saveBitmap(icon, bitmaps.filePath(QStringLiteral("UserSetup.bmp")));
}

// For type 12 rectangles, X2/Y2 are exclusive corners shifted by GafToolbar: {20, 64, 650, 220}
// stores X 20, X2 670, Y 64 + GafToolbar and Y2 284 + GafToolbar. Type 8 labels store linkKind in
// Y2 and are 9-point, bold and underlined. Other types store 0 in both.
void serviceDeskObject(TJUVAQuery& q, const QString& key, int type, const QRect& at, const QString& lnkKey,
                       const QString& text, int shadow, const QString& title, int linkKind = 0)
{
    const bool label = type == 8;
    SeedData::insert(q, QStringLiteral("J_FLDATA_V4"),
                     {{"FlwKey", key}, {"X", at.x()}, {"Y", at.y() + GafToolbar},
                      {"X2", type == 12 ? at.right() + 1 : 0},
                      {"Y2", label ? linkKind : type == 12 ? at.bottom() + 1 + GafToolbar : 0}, {"TheType", type},
                      {"Flag", "N"}, {"LnkKey", lnkKey}, {"TextData", text}, {"Shadow", shadow}, {"Fill", 0},
                      {"ThreeD", 0}, {"Title", title}, {"FCol", label ? 0x00803000 : 0}, {"FSize", label ? 9 : 0},
                      {"FName", "Sans Serif"}, {"FBold", label ? "Y" : "N"}, {"FItalic", "N"},
                      {"FUnderline", label ? "Y" : "N"}, {"FStrike", "N"}, {"SecLvl", 10}, {"PURGEARRAY", "N"},
                      {"TEXTDATA2", ""}});
}

void screen(TJUVAQuery& q)
{
    const QDate date(2026, 3, 2);
    SeedData::insert(q, QStringLiteral("J_FLOW_V4"),
                     {{"FlwKey", DeskKey}, {"TheImage", DeskKey + QStringLiteral(".BMP")}, {"EffDate", date},
                      {"PrepBy", "JSMITH"}, {"AppBy", "ADMIN"}, {"NoObj", 0}, {"Title", "Service Desk"},
                      {"Div", "OPS"}, {"Dep", "MNT"}, {"Wfl", "SDK"}, {"GafAnimate", "N"}, {"RevNo", 1},
                      {"RevDate", date}, {"RemoteVer", 1}, {"LibUser", ""}, {"PubPriv", ""}, {"LinNo", 0},
                      {"AdjustResolution", "N"}});
    // TextData settings such as "ObjColor=Green;" are stored unchanged, and each hot spot has its
    // own shadow value.
    serviceDeskObject(q, DeskKey, 12, {20, 64, 650, 220}, DeskKey + QStringLiteral("00001"),
                      QStringLiteral("ObjColor=Green;"), 6, QStringLiteral("Service Desk call"));
    serviceDeskObject(q, DeskKey, 12, {700, 64, 50, 50}, QStringLiteral(" "), QString(), 11, QStringLiteral("User Setup"));
    serviceDeskObject(q, DeskKey, 12, {20, 300, 650, 220}, DeskKey + QStringLiteral("00002"),
                      QStringLiteral("LEV1=1;LEV2=;LEV3=;"), 5, QStringLiteral("Scripts"));
    serviceDeskObject(q, DeskKey, 12, {20, 536, 760, 300}, QStringLiteral(" "), QStringLiteral("RETRIEVEFLOW=YES;SEEALL=YES;"),
                      10, QStringLiteral("Calls of the Service Desk"));
    // A hot spot linking back to the main menu.
    serviceDeskObject(q, DeskKey, 12, {690, 300, 90, 40}, MainMenuKey, QStringLiteral("L"), 0, QStringLiteral("Main Menu"));
    // The main menu's link to the desk: an icon and a label in its place.
    const QPoint place = mainMenuPlace(MainMenuPlace::ServiceDesk).topLeft();
    // The icon gets an empty size because only type 12 stores X2/Y2. The icon and label sit 12,6
    // and 56,14 inside the menu place.
    serviceDeskObject(q, MainMenuKey, 1, {place + QPoint(12, 6), QSize()}, DeskKey, QStringLiteral("L"), 0,
                      QStringLiteral("Service Desk"));
    serviceDeskObject(q, MainMenuKey, 8, {place + QPoint(56, 14), QSize()}, DeskKey, QStringLiteral("Service Desk"), 0,
                      QStringLiteral("Service Desk"), 1);
}

} // namespace

void seedServiceDesk(TJUVAQuery& q, const QDir& dir)
{
    // Div/Dep/Abbr match the Div, Dep and Wfl of the screen header inserted later.
    SeedData::insert(q, QStringLiteral("J_WFL"), {{"Div", "OPS"}, {"Dep", "MNT"}, {"Abbr", "SDK"},
                                                  {"Workflow", "Service Desk"}, {"SecLvl", 9}, {"SeqNo", 7}});
    scripts(q);
    olderResults(q);
    // Builds QDir objects for the FLOW and FLOWBMP subfolders; the folders are not created here.
    drawServiceDesk(QDir(dir.filePath(QStringLiteral("FLOW"))), QDir(dir.filePath(QStringLiteral("FLOWBMP"))));
    screen(q);
}
