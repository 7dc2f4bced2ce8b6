/*
 * Builds a complete demo installation in a folder: the folder tree, a SQLite database made by
 * SchemaLoader, seed data for every module, two What's New files and a JUVA.INI pointing at them.
 * create opens one connection and starts a transaction. It inserts parameters, divisions,
 * departments, workflows, users, committees and the documents of the static tables, then hands the
 * same query to each module's seeder before a single Commit. The two static tables drive much of
 * the rest: every document key must start with a workflow's prefix, and that workflow's level
 * decides whether the document joins the level-3 user's unread list. The INI is written last, once
 * data and files exist.
 */
#include "DemoDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QTextStream>

#include "DemoChangeRequests.h"
#include "DemoCounters.h"
#include "DemoDocuments.h"
#include "DemoEvaluation.h"
#include "DemoFormsCampaign.h"
#include "DemoFormsOnline.h"
#include "DemoFrequencies.h"
#include "DemoGaf.h"
#include "DemoGafTools.h"
#include "DemoMacroPrint.h"
#include "DemoModules.h"
#include "DemoRoutes.h"
#include "DemoServiceDesk.h"
#include "DemoReports.h"
#include "DemoSearch.h"
#include "DemoTeamDesk.h"
#include "DemoTeamDeskCalendar.h"
#include "DemoTeamDeskDial.h"
#include "DemoTeamDeskEditors.h"
#include "DemoViewer.h"
#include "SchemaLoader.h"
#include "SeedData.h"
#include "core/data/DataMod.h"
#include "platform/RichText.h"

namespace DemoDatabase {

namespace {

// secLvl is stored in J_WFL and is also looked up by workflowLevel to decide which documents get
// unread rows.
struct Workflow
{
    const char* div;
    const char* dep;
    const char* wfl;
    const char* name;
    int secLvl;
};

// deleted is stored as-is in the Deleted column; only documents with "N" can get an unread row.
struct Document
{
    // The key is cut by fixed positions: 0–2 division, 4–6 department, 8–10 workflow, and the last
    // five the reference number, so 3+1+3+1+3+1+5 = 17.
    const char* key; // FullKey, 17 characters
    // contentOf chooses the generator from this, and any type other than XLS or DWG becomes an RTF
    // procedure; create also adds a See also link only for RTF.
    const char* type;
    const char* title;
    const char* deleted;
};

// Every document key must begin with one of these division-department-workflow prefixes, or
// workflowLevel throws and the whole creation fails.
const Workflow workflows[] = {
    {"QUA", "DOC", "PRC", "Document Control Procedures", 9},
    {"QUA", "AUD", "PLN", "Audit Planning", 9},
    {"QUA", "MGT", "REV", "Management Review", 2},
    {"OPS", "PRD", "ASM", "Assembly", 9},
    {"OPS", "PRD", "INS", "Inspection", 9},
    {"OPS", "MNT", "PRV", "Preventive Maintenance", 9},
};

// Order matters. A document's position n sets effective dates a week apart, revision 1 + n % 3, a
// control copy at every fourth entry and an unread row at every third. Entries 0 and 1 are the See
// also targets.
const Document documents[] = {
    {"QUA-DOC-PRC-00001", "RTF", "Control of Documents", "N"},
    {"QUA-DOC-PRC-00002", "RTF", "Control of Records", "N"},
    {"QUA-DOC-PRC-00003", "RTF", "Change Requests", "N"},
    {"QUA-DOC-PRC-00004", "XLS", "Master Document Register", "N"},
    {"QUA-DOC-PRC-00005", "RTF", "Obsolete Forms Procedure", "Y"},
    {"QUA-AUD-PLN-00001", "RTF", "Internal Audits", "N"},
    {"QUA-AUD-PLN-00002", "XLS", "Audit Schedule", "N"},
    {"QUA-AUD-PLN-00003", "RTF", "Corrective Action", "N"},
    {"QUA-MGT-REV-00001", "RTF", "Management Review Agenda", "N"},
    {"QUA-MGT-REV-00002", "XLS", "Quality Objectives", "N"},
    {"OPS-PRD-ASM-00001", "RTF", "Assembly of Pump Housings", "N"},
    {"OPS-PRD-ASM-00002", "DWG", "Pump Housing Base Plate", "N"},
    {"OPS-PRD-ASM-00003", "RTF", "Torque Settings", "N"},
    {"OPS-PRD-ASM-00004", "XLS", "Bill of Materials", "N"},
    {"OPS-PRD-INS-00001", "RTF", "Final Inspection", "N"},
    {"OPS-PRD-INS-00002", "XLS", "Inspection Checklist", "N"},
    {"OPS-PRD-INS-00003", "DWG", "Inspection Gauge Layout", "N"},
    {"OPS-MNT-PRV-00001", "RTF", "Preventive Maintenance", "N"},
    {"OPS-MNT-PRV-00002", "XLS", "Maintenance Plan", "N"},
    {"OPS-MNT-PRV-00003", "DWG", "Workshop Layout", "N"},
    {"OPS-MNT-PRV-00004", "RTF", "Lubrication Instructions", "N"},
};

// Jane Smith's security level: the documents she may view lie in workflows of this level or above.
constexpr int janeLevel = 3;

// The security level of the workflow that holds d.
int workflowLevel(const Document& d)
{
    // Matches the prefix including its trailing dash, so QUA-DOC-PRC-00001 finds the QUA/DOC/PRC
    // workflow and returns 9. A key matching no workflow throws DatabaseError.
    const QString key = QString::fromLatin1(d.key);
    for (const Workflow& w : workflows) {
        if (key.startsWith(QStringLiteral("%1-%2-%3-").arg(QLatin1String(w.div), QLatin1String(w.dep), QLatin1String(w.wfl))))
            return w.secLvl;
    }
    throw DatabaseError(QStringLiteral("No workflow holds %1").arg(key));
}

// The document a procedure's "See also" leads to: the document control
// procedure, and from there the records procedure.
const Document& seeAlsoOf(const Document& d)
{
    // qstrcmp compares the text, not the pointer. The first document maps to index 1, and every
    // other document, the second included, maps to index 0.
    return documents[qstrcmp(d.key, documents[0].key) == 0 ? 1 : 0];
}

// n is the document's position and varies the generated content. For Audit Schedule at n 6 the
// register call gets 12 + 4 × 6 = 36. For Pump Housing Base Plate at n 11 the plate call gets 4 +
// 11 % 12 = 15.
QByteArray contentOf(const Document& d, int n)
{
    const QString title = QString::fromLatin1(d.title);
    const QByteArray type(d.type);
    if (type == "XLS")
        return DemoDocuments::registerXlsx(title, 12 + 4 * n, 6);
    if (type == "DWG")
        return DemoDocuments::plateDxf(title, 4 + n % 12);
    // Every other type becomes a procedure with four headings whose text names its See also
    // target, the same target create stores as a J_LINK_V4 row.
    return DemoDocuments::procedureRtf(title, {QStringLiteral("Scope"), QStringLiteral("Responsibilities"),
                                               QStringLiteral("Procedure"), QStringLiteral("Records")},
                                       0, QString::fromLatin1(seeAlsoOf(d).title));
}

// Every path is made absolute from folder, and the subfolders named are the ones create makes.
// Database gets dbFile, which create has already made absolute, under the same ACCESS type create
// connects with.
void writeIni(const QString& folder, const QString& dbFile)
{
    QFile f(folder + QStringLiteral("/JUVA.INI"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(f.fileName()));
    QTextStream out(&f);
    const QString d = QDir(folder).absolutePath();
    out << "; Demo installation of the JUVA Read Module\n"
        << "[Database]\nDBtype=ACCESS\nHost=localhost\nDatabase=" << dbFile << "\nUser=JUVAI\n\n"
        << "[DataPaths]\nDataPath=" << d << "/DATA\nBMPpath=" << d << "/IMAGES\nFLOWpath=" << d << "/FLOW\n"
        << "IMPpath=" << d << "/PLAYER\nBitmapPath=" << d << "/FLOWBMP\nArchivePath=" << d << "/ARCHIVE\n"
        << "ApplicationPath=" << d << "\nBlankTemplate=" << d << "/DATA\nServerName=JUVA\n\n"
        << "[SysEnv]\nCreateIcon=N\nUnmapDrive=N\nUnmapDriveBeforeMap=N\n";
}

// A What's New file of the data folder: a heading and a list of points.
void writeWhatsNew(const QString& file, const QString& heading, const QStringList& points)
{
    // Heading and points are HTML-escaped before going into the markup, so a < or & stays literal.
    // The HTML is then loaded into a QTextDocument and saved in the form RichText::write produces.
    QString html = QStringLiteral("<h2>%1</h2><ul>").arg(heading.toHtmlEscaped());
    for (const QString& point : points)
        html += QStringLiteral("<li>%1</li>").arg(point.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    QTextDocument doc;
    doc.setHtml(html);
    QFile f(file);
    // A failed open or a negative write count both throw DatabaseError.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(RichText::write(&doc)) < 0)
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file));
}

} // namespace

// Order matters: the folder tree and SQLite file come first. The module seeders run after the
// documents because some of them update or copy J_PROC_V4 rows.
void create(const QString& folder)
{
    QDir dir(folder);
    // mkpath(".") creates folder and any missing parents. The subfolder calls after it are not
    // checked, but IMAGES and DATA are needed later for files the seeders and writeWhatsNew write.
    if (!dir.mkpath(QStringLiteral(".")))
        throw DatabaseError(QStringLiteral("Cannot create %1").arg(folder));
    for (const char* sub : {"DATA", "IMAGES", "FLOW", "PLAYER", "FLOWBMP", "ARCHIVE"})
        dir.mkpath(QLatin1String(sub));
    const QString dbFile = dir.absoluteFilePath(QStringLiteral("juva.db"));
    // This absolute path is used both for the connection and for the Database entry of JUVA.INI.
    SchemaLoader::createSqliteFile(dbFile);

    TJUVAConnection connection(QStringLiteral("demo-database"));
    connection.SetupConnection(QStringLiteral("ACCESS"), QString(), dbFile, QString());
    connection.Connect();
    // One query bound to this connection carries every insert, including those of all module
    // seeders, so all of them fall under the transaction started next.
    TJUVAQuery q;
    q.DBConnection = &connection;
    // An exception thrown by any step before Commit skips the commit and everything after it.
    connection.StartTransaction();

    // Librarian_DIV names LBR, the division inserted below with ShelfLife "N".
    SeedData::insertParameters(q, {
        {"Company", QStringLiteral("Example Manufacturing Ltd")},
        {"JuvaAdmin", QStringLiteral("Quality Manager")},
        {"Ext", QStringLiteral("201")},
        {"Hdr1", QStringLiteral("Quality Management System")},
        {"Hdr2", QStringLiteral("Controlled Document")},
        {"PrSecLvl", QStringLiteral("5")},
        {"ShowRead", QStringLiteral("Y")},
        {"DBVer", 500},
        {"MailHost", QStringLiteral("localhost")},
        {"MailPort", 25},
        {"ReturnEmail", QStringLiteral("quality@example.com")},
        {"Shelf", QStringLiteral("Y")},
        {"ShelfNum", 30},
        {"ChgCol2", 255},        // red text typed into rich-text editors ($00BBGGRR)
        {"ChgCol3", 16711680},   // blue hyperlinks
        {"EmailSecLvl", 5},
        {"Freq", QStringLiteral("Y")},
        {"TrainNotifyPeriod", 7},
        {"Librarian_DIV", QStringLiteral("LBR")},
        {"PRINT_TITLE", QStringLiteral("Y")},
        {"PRINT_REVNO", QStringLiteral("Y")},
        {"PRINT_HDR1", QStringLiteral("Y")},
        {"PRINT_HDR2", QStringLiteral("Y")},
        {"PRINT_EFFDATE", QStringLiteral("Y")},
        {"PRINT_REVDATE", QStringLiteral("Y")},
        {"PRINT_PREPBY", QStringLiteral("Y")},
        {"PRINT_APPBY", QStringLiteral("Y")},
        {"PRINT_FULLKEY", QStringLiteral("Y")},
        {"PRINT_DATEPRINTED", QStringLiteral("Y")},
        {"AllowMacroPrint", QStringLiteral("Y")},
        {"DasLvl", 5},
        {"AdjustGAFResolution", QStringLiteral("N")},
    });

    // The two working divisions get ShelfLife "Y". Their full names, not their abbreviations, are
    // what each user is granted in J_USRDIV_V4.
    const QList<QPair<QString, QString>> divisions = {{"QUA", "Quality Management"}, {"OPS", "Operations"}};
    for (const auto& [abbr, name] : divisions)
        SeedData::insert(q, QStringLiteral("J_DIV"), {{"Abbr", abbr}, {"Division", name}, {"ShelfLife", QStringLiteral("Y")}});
    SeedData::insert(q, QStringLiteral("J_DIV"), {{"Abbr", "LBR"}, {"Division", "Librarian"}, {"ShelfLife", "N"}});

    // Each entry holds division, abbreviation, name and level as text, and the level is converted
    // with toInt. SeqNo runs 1 to 5 in table order.
    const QList<QStringList> departments = {{"QUA", "DOC", "Document Control", "9"}, {"QUA", "AUD", "Internal Audit", "9"},
                                            {"QUA", "MGT", "Management", "2"},      {"OPS", "PRD", "Production", "9"},
                                            {"OPS", "MNT", "Maintenance", "9"}};
    int seq = 0;
    for (const QStringList& d : departments)
        SeedData::insert(q, QStringLiteral("J_DEPT"), {{"Div", d[0]}, {"Abbr", d[1]}, {"Department", d[2]},
                                                       {"SecLvl", d[3].toInt()}, {"SeqNo", ++seq}});
    // The counter restarts, so the workflows are numbered 1 to 6 on their own.
    seq = 0;
    for (const Workflow& w : workflows)
        SeedData::insert(q, QStringLiteral("J_WFL"), {{"Div", w.div}, {"Dep", w.dep}, {"Abbr", w.wfl},
                                                      {"Workflow", w.name}, {"SecLvl", w.secLvl}, {"SeqNo", ++seq}});

    // Users: passwords are kept in capitals, as the logon compares them.
    const QList<QStringList> users = {{"ADMIN", "DEMO", "Alex Admin", "1", "admin@example.com"},
                                      {"JSMITH", "DEMO", "Jane Smith", QString::number(janeLevel), "jane.smith@example.com"},
                                      {"MBROWN", "DEMO", "Mark Brown", "7", "mark.brown@example.com"},
                                      {"GUEST", "", "Visitor", "10", ""}};
    // Every user, the guest with an empty password included, is granted both working divisions by
    // name. UserNetworkID is the lower-cased ID, e.g. jsmith.
    for (const QStringList& u : users) {
        SeedData::insert(q, QStringLiteral("J_USER_V4"), {{"TheUserID", u[0]}, {"ThePassword", u[1]}, {"DisplayName", u[2]},
                                                          {"SecLvl", u[3].toInt()}, {"Email", u[4]}, {"AUTOLOGON", "N"},
                                                          {"UserNetworkID", u[0].toLower()}, {"RemoteUser", "N"}});
        for (const auto& [abbr, name] : divisions)
            SeedData::insert(q, QStringLiteral("J_USRDIV_V4"), {{"TheUserID", u[0]}, {"Division", name}});
    }

    // Two committees, each reached through the division-level J_DASCOM rows below, with members by
    // user ID.
    SeedData::insert(q, QStringLiteral("J_COMM"), {{"Comm", "QUALITY"}, {"Descr", "Quality Committee"}});
    SeedData::insert(q, QStringLiteral("J_COMM"), {{"Comm", "PRODUCTION"}, {"Descr", "Production Committee"}});
    for (const QString& user : {QStringLiteral("ADMIN"), QStringLiteral("JSMITH")})
        SeedData::insert(q, QStringLiteral("J_USRCOM_V4"), {{"Comm", "QUALITY"}, {"TheUserID", user}});
    SeedData::insert(q, QStringLiteral("J_USRCOM_V4"), {{"Comm", "PRODUCTION"}, {"TheUserID", "MBROWN"}});
    // Wider levels carry a single blank in the columns below them.
    SeedData::insert(q, QStringLiteral("J_DASCOM"), {{"Div", "QUA"}, {"Dep", " "}, {"Wfl", " "}, {"FullKey", " "}, {"Comm", "QUALITY"}});
    SeedData::insert(q, QStringLiteral("J_DASCOM"), {{"Div", "OPS"}, {"Dep", " "}, {"Wfl", " "}, {"FullKey", " "}, {"Comm", "PRODUCTION"}});

    // A fixed date, unlike today in DemoCounters, so dates derived from it are the same on every
    // run; the document at n 5 is effective 35 days later.
    const QDate effective(2026, 3, 2);
    int n = 0;
    // Unread rows need n 0, 3, 6 and so on, not deleted, and a workflow of level 3 or above. At n
    // 9, QUA-MGT-REV-00002 is skipped because Management Review has level 2, while n 0, 3, 6, 12,
    // 15 and 18 qualify.
    for (const Document& d : documents) {
        const QString key = QString::fromLatin1(d.key);
        // PrcKey joins the three abbreviations without dashes (QUA-DOC-PRC-00001 gives QUADOCPRC).
        // RefNo is the last five digits as a number (1), and Shelf lies 365 days after the
        // effective date.
        SeedData::insert(q, QStringLiteral("J_PROC_V4"), {
            {"PrcKey", key.mid(0, 3) + key.mid(4, 3) + key.mid(8, 3)},
            {"RefNo", key.right(5).toInt()},
            {"ISO", QStringLiteral("ISO 9001 7.5")},
            {"EffDate", effective.addDays(7 * n)},
            {"RevDate", effective.addDays(7 * n)},
            {"RevNo", 1 + n % 3},
            {"PrepBy", "JSMITH"},
            {"AppBy", "ADMIN"},
            {"Hdr1", "Quality Management System"},
            {"Hdr2", "Controlled Document"},
            {"Title", QString::fromLatin1(d.title)},
            {"TheFileData", contentOf(d, n)},
            {"Deleted", d.deleted},
            {"Div", key.mid(0, 3)},
            {"Dep", key.mid(4, 3)},
            {"Wfl", key.mid(8, 3)},
            {"FullKey", key},
            {"ReadOnly", "Y"},
            {"Shelf", effective.addDays(365 + 7 * n)},
            {"ShelfStat", 0},
            {"RemoteVer", 1},
            {"USESELECT", "Y"},
            {"TheFileType", d.type},
            {"ExcelSheets", QByteArray(d.type) == "XLS" ? 2 : 0},
            {"ExcelDisplay", "G"},
            {"NoOfPages", 1},
            {"ControlCopy", n % 4 == 0 ? "Y" : "N"},
            {"ControlCopyNumber", 0},
            {"RedirectOLE", ""},
            {"DASRedirect", "N"},
        });
        // Only RTF documents get a See also link row, matching the target that contentOf wrote
        // into their text.
        if (QByteArray(d.type) == "RTF") {
            const Document& target = seeAlsoOf(d);
            SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", key}, {"LnkName", target.title},
                                                              {"LnkProc", target.key}, {"LnkDB", "L"},
                                                              {"PrcOrFlow", "N"}, {"Title", target.title}});
        }
        // A few documents that Jane may open wait to be read by her.
        if (n % 3 == 0 && QByteArray(d.deleted) == "N" && workflowLevel(d) >= janeLevel)
            SeedData::insert(q, QStringLiteral("J_LATEST_V4"), {{"RefNo", key}, {"Datum", effective.addDays(7 * n)},
                                                                {"Title", QString::fromLatin1(d.title)},
                                                                {"ReadUsr", "JSMITH"}, {"Notified", 0}, {"Revno", 1}});
        // n advances for every document, deleted ones included, so it always equals the table
        // position.
        ++n;
    }
    // The module seeders share the same query and transaction in this order. DemoChangeRequests
    // and seedCounters both update J_PROC_V4 rows inserted above.
    seedViewer(q, dir);
    seedGaf(q, dir);
    DemoChangeRequests::seed(q, dir);
    seedGafTools(q, dir);
    seedCounters(q);
    seedFrequencies(q);
    seedRoutes(q, dir);
    seedServiceDesk(q, dir);
    seedFormsOnline(q, dir);
    seedFormsCampaign(q);
    seedReports(q);
    seedEvaluation(q);
    seedSearch(q, dir);
    seedMacroPrint(q, dir);
    seedTeamDesk(q, dir);
    seedTeamDeskDial(q);
    seedTeamDeskEditors(q, dir);
    seedTeamDeskCalendar(q);
    seedModules(q, dir);
    // One commit for the whole seeding; the What's New files and JUVA.INI are written after it.
    connection.Commit();
    // Both files go into DATA, the folder that writeIni records as DataPath.
    writeWhatsNew(dir.absoluteFilePath(QStringLiteral("DATA/WNfeat.RTF")), QStringLiteral("New in version 5"),
                  {QStringLiteral("Documents open in the program's own viewer, drawings included."),
                   QStringLiteral("The zoom tree shows every division, department and workflow."),
                   QStringLiteral("The expiry summary lists what is due for review.")});
    writeWhatsNew(dir.absoluteFilePath(QStringLiteral("DATA/WNbugs.RTF")), QStringLiteral("Fixed in version 5"),
                  {QStringLiteral("The fixes of each release are listed on this page.")});
    // Written last, so a JUVA.INI in the folder follows a run that got through every step before
    // it.
    writeIni(folder, dbFile);
}

} // namespace DemoDatabase
