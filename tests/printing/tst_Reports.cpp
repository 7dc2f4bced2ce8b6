// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QtTest>

#include "SeedData.h"
#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/Spreadsheet.h"
#include "printing/Printer.h"
#include "printing/ReportDialogs.h"
#include "printing/ReportExport.h"
#include "printing/ReportLayouts.h"
#include "printing/Reports.h"
#include "printing/TfrmDates.h"
#include "printing/TfrmRControlDocs.h"
#include "printing/TfrmRDiv.h"
#include "printing/TfrmRDivDepWfl.h"
#include "printing/TfrmReports.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"
#include "support/ReportPdf.h"
#include "support/TestDatabase.h"

using Reports::Filters;
using ReportPdf::printedWords;

namespace {
// The fixed day every test reasons from. Clock is set to it in initTestCase and seed dates are
// offsets from it, so results do not depend on when the suite runs.
const QDate today(2024, 10, 14);

void insert(const QString& table, const QVariantHash& row)
{
    // Every seed row goes through SeedData on DataWrapper's Query(2). This serves both
    // initTestCase and rows that a single test adds and deletes again.
    SeedData::insert(DataWrapper->Query(2), table, row);
}

// Builds a J_PROC_V4 row from a key of four dash-separated parts. For example, "QUA-AUD-PLN-00002"
// gives PrcKey "QUAAUDPLN", RefNo 2, and Div, Dep, Wfl of QUA, AUD, PLN. The key must have at
// least four parts, because parts[3] is read unchecked. Dates, revision, deletion flag and file
// type are fixed.
QVariantHash document(const QString& key, const QString& title, const QDate& shelf, const QVariantHash& more = {})
{
    const QStringList parts = key.split(QLatin1Char('-'));
    QVariantHash row{{QStringLiteral("PrcKey"), parts[0] + parts[1] + parts[2]},
                     {QStringLiteral("RefNo"), parts[3].toInt()},
                     {QStringLiteral("EffDate"), QDate(2024, 1, 5)},
                     {QStringLiteral("RevDate"), QDate(2024, 2, 6)},
                     {QStringLiteral("RevNo"), 2},
                     {QStringLiteral("Title"), title},
                     {QStringLiteral("Deleted"), QStringLiteral("N")},
                     {QStringLiteral("Div"), parts[0]},
                     {QStringLiteral("Dep"), parts[1]},
                     {QStringLiteral("Wfl"), parts[2]},
                     {QStringLiteral("FullKey"), key},
                     {QStringLiteral("Shelf"), shelf},
                     {QStringLiteral("ShelfStat"), 0},
                     {QStringLiteral("TheFileType"), QStringLiteral("RTF")},
                     {QStringLiteral("ControlCopy"), QStringLiteral("N")}};
    // Values in more replace the defaults of the same name, such as PrcKey "BLANK" or the control
    // copy fields.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// A J_DAS_V4 row at 10:15 on day for the QUALITY committee, with title and reason numbered after
// reqNo. Div is the key's first three characters, so "[New Proc]" gets "[Ne".
QVariantHash request(int reqNo, const QString& user, const QDate& day, const QString& key, int status,
                     const QString& isDel = QStringLiteral("N"), const QString& comment = QString())
{
    return {{QStringLiteral("ReqNo"), reqNo},
            {QStringLiteral("TheUserID"), user},
            {QStringLiteral("Datum"), QDateTime(day, QTime(10, 15))},
            {QStringLiteral("FullKey"), key},
            {QStringLiteral("Title"), QStringLiteral("Request %1").arg(reqNo)},
            {QStringLiteral("Comm"), QStringLiteral("QUALITY")},
            {QStringLiteral("Reason"), QStringLiteral("Reason %1").arg(reqNo)},
            {QStringLiteral("TheComment"), comment},
            {QStringLiteral("Status"), status},
            {QStringLiteral("Div"), key.left(3)},
            {QStringLiteral("IsDel"), isDel}};
}

// Every row of a report as "col1|col2|..." of the given fields.
QStringList rowsOf(const Reports::Job& job, const QStringList& fields)
{
    QStringList rows;
    // The visitor answers true for every row, so the whole job is read. Each output row lists the
    // values in the order of fields.
    job.rows([&](const Report::Row& row) {
        QStringList values;
        for (const QString& f : fields)
            values << row.value(f);
        rows << values.join(QLatin1Char('|'));
        return true;
    });
    return rows;
}

// Lays out the job's layout over its own rows in memory, with no file, for checks on page texts
// and positions.
std::vector<Report::Page> pagesOf(const Reports::Job& job)
{
    Report::PageCollector pages;
    Report::Build(job.layout, job.rows, pages);
    return std::move(pages.pages);
}

// The words of texts that match pattern, in order.
QStringList matching(const QStringList& texts, const QString& pattern)
{
    // The pattern is anchored and grouped, so a text must match it whole. "w\\d{4}" keeps "w0001"
    // but not "w0001.", and an alternation in pattern stays inside the anchors.
    return texts.filter(QRegularExpression(QStringLiteral("^(%1)$").arg(pattern)));
}

// The pages of a layout printed with the rows given, each row the values of
// the named fields.
std::vector<Report::Page> pagesOfRows(const Report::Layout& layout, const QStringList& fields,
                                      const QList<QStringList>& rows)
{
    // The names are shared by every row, as Report::Row takes them. The visitor's answer is
    // ignored, so every given row is fed.
    const auto names = std::make_shared<const QStringList>(fields);
    Report::PageCollector pages;
    Report::Build(layout, [&](const Report::RowVisitor& visit) {
        for (const QStringList& values : rows)
            visit(Report::Row(names, values));
    }, pages);
    return std::move(pages.pages);
}

// The words of every page's texts, in page order.
QStringList wordsOf(const std::vector<Report::Page>& pages)
{
    // Splitting at runs of white space and dropping empty pieces lets a wrapped text of several
    // words be compared word by word with its source.
    QStringList words;
    for (const Report::Page& page : pages)
        for (const QString& text : page.texts())
            words << text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words;
}

// What is wrong with the pages' placing: a text below the headers that
// overlaps another, or anything that reaches into the page footer.
QStringList misplaced(const std::vector<Report::Page>& pages, const Report::Layout& layout)
{
    // Any text whose bottom passes this point is over the page footer.
    const double footerTop = Report::PrintableSize(layout.page).height() - layout.pageFooter.height;
    QStringList faults;
    for (const Report::Page& page : pages) {
        // The headers are the page and column headers, plus the title band on page 1 only.
        const double headers = layout.pageHeader.height + layout.columnHeader.height
            + (page.number == 1 ? layout.title.height : 0);
        std::vector<const Report::Item*> texts;
        for (const Report::Item& item : page.items) {
            // Only non-empty text items that start in the body are checked, so header, footer and
            // empty items are left out.
            if (item.kind == Report::Item::Kind::Text && !item.text.isEmpty() && item.rect.top() >= headers
                && item.rect.top() < footerTop)
                texts.push_back(&item);
        }
        for (const Report::Item* item : texts) {
            if (item->rect.bottom() > footerTop)
                faults << QStringLiteral("over the footer: ") + item->text;
            // A text measured in its own font may exceed its rectangle by at most half a point,
            // which allows for rounding.
            if (QFontMetricsF(item->font).horizontalAdvance(item->text) > item->rect.width() + 0.5)
                faults << QStringLiteral("wider than its place: ") + item->text;
            // Each overlapping pair is reported from both sides, so one overlap gives two faults.
            for (const Report::Item* other : texts)
                if (other != item && other->rect.intersects(item->rect))
                    faults << item->text + QStringLiteral(" over ") + other->text;
        }
    }
    return faults;
}

// Filters with only the date range set.
Filters period(const QDate& from, const QDate& to)
{
    Filters f;
    f.from = from;
    f.to = to;
    return f;
}

// Finds a dialog's child by object name; the result is null when no child has that name.
template <typename T>
T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QLatin1String(name));
}
} // namespace

class TestReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
    // ADMIN's rights at level 1, loaded once the seed is in. prepare uses them for every report
    // not run under another user's rights.
    Reports::Rights m_admin;

    Reports::Rights rightsOf(const QString& user, int level)
    {
        return Reports::Rights::Load(DataWrapper->Query(3), user, level);
    }

    std::unique_ptr<Reports::Job> prepare(int number, const Filters& f = Filters())
    {
        // Runs report number under ADMIN's rights; the filters default to none.
        return Reports::Prepare(number, f, m_admin);
    }

    void parameters(const QVariantHash& overrides = {})
    {
        // J_PARM is emptied and reseeded with the defaults, shelf life on with 30 days, with
        // overrides replacing any of them.
        m_db->exec(QStringLiteral("DELETE FROM J_PARM"));
        QVariantHash values{{QStringLiteral("Company"), QStringLiteral("Acme Works")},
                            {QStringLiteral("Shelf"), QStringLiteral("Y")},
                            {QStringLiteral("ShelfNum"), 30}};
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        m_db->seedParameters(values);
        // GlobalParms is replaced by a new CParm, built only after the table holds the new values.
        delete GlobalParms;
        GlobalParms = new CParm;
    }

private slots:
    void initTestCase()
    {
        // The database comes first, because insert, parameters and rightsOf all go through the
        // global DataWrapper it installs.
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        // The test modes keep message boxes, file dialogs and report dialogs from waiting on a
        // user. Report dialogs then run the answer given to setNextAnswer.
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
        ReportDialogs::setTestMode(true);
        Printer::setTestMode(m_dir.path());
        // Clock is fixed at 9:30 on today, so print days and each report's idea of today match the
        // seed.
        Clock::setFixed(QDateTime(today, QTime(9, 30)));
        parameters();

        // Two divisions, each with one department and one workflow below. Management's carry
        // SecLvl 2, Quality's 9.
        for (const auto& [abbr, name] : {std::pair{"QUA", "Quality"}, std::pair{"MGT", "Management"}})
            insert(QStringLiteral("J_DIV"), {{QStringLiteral("Abbr"), abbr}, {QStringLiteral("Division"), name}});
        insert(QStringLiteral("J_DEPT"), {{QStringLiteral("Div"), "QUA"}, {QStringLiteral("Abbr"), "AUD"},
                                          {QStringLiteral("Department"), "Audits"}, {QStringLiteral("SecLvl"), 9},
                                          {QStringLiteral("SeqNo"), 1}});
        insert(QStringLiteral("J_DEPT"), {{QStringLiteral("Div"), "MGT"}, {QStringLiteral("Abbr"), "BRD"},
                                          {QStringLiteral("Department"), "Board"}, {QStringLiteral("SecLvl"), 2},
                                          {QStringLiteral("SeqNo"), 1}});
        insert(QStringLiteral("J_WFL"), {{QStringLiteral("Div"), "QUA"}, {QStringLiteral("Dep"), "AUD"},
                                         {QStringLiteral("Abbr"), "PLN"}, {QStringLiteral("Workflow"), "Planning"},
                                         {QStringLiteral("SecLvl"), 9}, {QStringLiteral("SeqNo"), 1}});
        insert(QStringLiteral("J_WFL"), {{QStringLiteral("Div"), "MGT"}, {QStringLiteral("Dep"), "BRD"},
                                         {QStringLiteral("Abbr"), "MIN"}, {QStringLiteral("Workflow"), "Minutes"},
                                         {QStringLiteral("SecLvl"), 2}, {QStringLiteral("SeqNo"), 1}});
        // Users: ADMIN at level 1, the other two at level 3. The rights tests expect only level 1
        // to see Management keys.
        const QList<std::tuple<const char*, const char*, int>> users{
            {"ADMIN", "Administrator", 1}, {"JSMITH", "John Smith", 3}, {"MBROWN", "Mary Brown", 3}};
        for (const auto& [id, name, level] : users)
            insert(QStringLiteral("J_USER_V4"), {{QStringLiteral("TheUserID"), id}, {QStringLiteral("DisplayName"), name},
                                                 {QStringLiteral("SecLvl"), level}});
        // Division links: JSMITH has Management as well as Quality, while MBROWN has Quality only.
        for (const auto& [user, div] : {std::pair{"ADMIN", "Quality"}, std::pair{"ADMIN", "Management"},
                                        std::pair{"JSMITH", "Quality"}, std::pair{"JSMITH", "Management"},
                                        std::pair{"MBROWN", "Quality"}})
            insert(QStringLiteral("J_USRDIV_V4"), {{QStringLiteral("TheUserID"), user}, {QStringLiteral("Division"), div}});
        for (const auto& [comm, descr] : {std::pair{"QUALITY", "Quality committee"}, std::pair{"BOARD", "The board"}})
            insert(QStringLiteral("J_COMM"), {{QStringLiteral("Comm"), comm}, {QStringLiteral("Descr"), descr}});
        // Committee members: ADMIN sits on both committees, the other two on QUALITY only. The
        // user-committee reports list these pairs.
        for (const auto& [comm, user] : {std::pair{"QUALITY", "ADMIN"}, std::pair{"QUALITY", "JSMITH"},
                                         std::pair{"BOARD", "ADMIN"}, std::pair{"QUALITY", "MBROWN"}})
            insert(QStringLiteral("J_USRCOM_V4"), {{QStringLiteral("Comm"), comm}, {QStringLiteral("TheUserID"), user}});

        // Documents: shelf life ends in 40, 20, 0 days; a "BLANK" one; one of management.
        insert(QStringLiteral("J_PROC_V4"), document("QUA-AUD-PLN-00001", "Audit plan", today.addDays(40)));
        // A title with an apostrophe, double quotes and a percent sign, for the CSV quoting check,
        // and a control copy numbered 4.
        insert(QStringLiteral("J_PROC_V4"), document("QUA-AUD-PLN-00002", "Audit it's \"100%\"", today.addDays(20),
                                                     {{QStringLiteral("ControlCopy"), QStringLiteral("Y")},
                                                      {QStringLiteral("ControlCopyNumber"), 4}}));
        insert(QStringLiteral("J_PROC_V4"), document("QUA-AUD-PLN-00003", "Audit findings", today));
        // PrcKey is forced to "BLANK"; the review report leaves this document out.
        insert(QStringLiteral("J_PROC_V4"), document("QUA-AUD-PLN-00004", "Blank form", today,
                                                     {{QStringLiteral("PrcKey"), QStringLiteral("BLANK")}}));
        // The only Management document. Tests about rights look for its MGT key.
        insert(QStringLiteral("J_PROC_V4"), document("MGT-BRD-MIN-00001", "Board minutes", today));

        // Requests: three statuses, a closed one, a new document, one of management.
        insert(QStringLiteral("J_DAS_V4"), request(1, "JSMITH", today, "QUA-AUD-PLN-00001", 0, "N",
                                                   QStringLiteral("first\n\n\tsecond")));
        // Requests 2 to 4 lie one and two days back. Request 4 is marked "C" in IsDel and appears
        // in the status table as Closed.
        insert(QStringLiteral("J_DAS_V4"), request(2, "JSMITH", today.addDays(-1), "QUA-AUD-PLN-00002", 2));
        insert(QStringLiteral("J_DAS_V4"), request(3, "MBROWN", today.addDays(-2), "QUA-AUD-PLN-00003", 3));
        insert(QStringLiteral("J_DAS_V4"), request(4, "ADMIN", today.addDays(-2), "QUA-AUD-PLN-00001", 2, "C"));
        // A request for a new document, whose comment mixes tabs, a blank line and five words.
        insert(QStringLiteral("J_DAS_V4"), request(5, "MBROWN", today, "[New Proc]", 0, "N",
                                                   QStringLiteral("one\ttwo\nthree\n\nfour\nfive")));
        insert(QStringLiteral("J_DAS_V4"), request(6, "ADMIN", today, "MGT-BRD-MIN-00001", 0));
        // Forty days back, outside the two-day periods most tests use.
        insert(QStringLiteral("J_DAS_V4"), request(7, "ADMIN", today.addDays(-40), "QUA-AUD-PLN-00002", 1));
        // Two votes on request 1, both at 08:00 today. The unread summary's vote date and the
        // revision history's member comments are checked against these.
        for (const auto& [req, user, comment] : {std::tuple{1, "ADMIN", "Looks fine"}, std::tuple{1, "MBROWN", "Agreed"}})
            insert(QStringLiteral("J_DASCHK_V4"), {{QStringLiteral("ReqNo"), req}, {QStringLiteral("Comm"), "QUALITY"},
                                                   {QStringLiteral("TheUserID"), user},
                                                   {QStringLiteral("TheComment"), comment},
                                                   {QStringLiteral("Datum"), QDateTime(today, QTime(8, 0))},
                                                   {QStringLiteral("Status"), 0}});
        // Committees by workflow with an empty FullKey: QUALITY for the Quality workflow, BOARD
        // for the Management one.
        insert(QStringLiteral("J_DASCOM"), {{QStringLiteral("Div"), "QUA"}, {QStringLiteral("Dep"), "AUD"},
                                            {QStringLiteral("Wfl"), "PLN"}, {QStringLiteral("FullKey"), ""},
                                            {QStringLiteral("Comm"), "QUALITY"}});
        insert(QStringLiteral("J_DASCOM"), {{QStringLiteral("Div"), "MGT"}, {QStringLiteral("Dep"), "BRD"},
                                            {QStringLiteral("Wfl"), "MIN"}, {QStringLiteral("FullKey"), ""},
                                            {QStringLiteral("Comm"), "BOARD"}});

        // Unread rows of several users, the audit trail, controlled copies.
        int id = 0;
        // id starts at 0 and drives the times and numbers. J_LATEST times are 23:(51+id) before
        // the increment, so the first tuple gets 23:51 and the fifth 23:55. Aud_ID takes ++id, 1
        // to 5, and J_PROC_CONTROL reads the raised id, so control copies are numbered 1 to 5 in
        // tuple order; JSMITH's three rows get 2, 3 and 4.
        for (const auto& [user, key, days] :
             {std::tuple{"ADMIN", "QUA-AUD-PLN-00001", 0}, std::tuple{"JSMITH", "QUA-AUD-PLN-00001", 1},
              std::tuple{"JSMITH", "MGT-BRD-MIN-00001", 1}, std::tuple{"JSMITH", "QUA-AUD-PLN-00002", 3},
              std::tuple{"MBROWN", "QUA-AUD-PLN-00003", 2}}) {
            insert(QStringLiteral("J_LATEST_V4"), {{QStringLiteral("RefNo"), key}, {QStringLiteral("ReadUsr"), user},
                                                   {QStringLiteral("Datum"), QDateTime(today.addDays(-days), QTime(23, 50 + id + 1, 0))},
                                                   {QStringLiteral("Title"), "t"}, {QStringLiteral("Revno"), 2}});
            insert(QStringLiteral("J_AUD_V4"), {{QStringLiteral("TheUserID"), user}, {QStringLiteral("Ref"), key},
                                                {QStringLiteral("Datum"), QDateTime(today.addDays(-days), QTime(1, id + 1))},
                                                {QStringLiteral("Aud_ID"), ++id}, {QStringLiteral("RevNo"), 2},
                                                {QStringLiteral("Details"),
                                                 QStringLiteral("Amendment number %1 with a longer text to wrap").arg(id)}});
            insert(QStringLiteral("J_PROC_CONTROL"), {{QStringLiteral("ControlID"), id}, {QStringLiteral("FullKey"), key},
                                                      {QStringLiteral("TheUserID"), user},
                                                      {QStringLiteral("ControlDate"), QDateTime(today.addDays(-days), QTime(12, 0))},
                                                      {QStringLiteral("ControlCopyNumber"), id}});
        }
        // The session user is ADMIN at level 1, matching m_admin.
        CurrentUserID = QStringLiteral("ADMIN");
        CurrentSecLvl = 1;
        m_admin = rightsOf(QStringLiteral("ADMIN"), 1);
    }

    void cleanupTestCase()
    {
        // Releases the fixed clock and the parameters while the database still exists, then closes
        // it.
        Clock::setFixed(QDateTime());
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    void init()
    {
        // Empties the message and written-file lists, so each test sees only what it causes
        // itself.
        MessageBox::takeShown();
        Printer::takeWritten();
    }

    // ---- Scratch tables -------------------------------------------------------------

    void dasTableByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("rows");
        // status is the filter text, empty for all; rows are Status|ReqNo in report order. In the
        // seed, status 0 shows as Raised, 2 as Approved, 3 as Rejected, and request 4, marked
        // closed, as Closed. "Allocated" selects the Raised ones.
        QTest::newRow("all") << QString() << QStringList{"Approved|DAS-00002", "Closed|DAS-00004", "Raised|DAS-00001",
                                                         "Raised|DAS-00005", "Raised|DAS-00006", "Rejected|DAS-00003"};
        QTest::newRow("allocated") << "Allocated" << QStringList{"Raised|DAS-00001", "Raised|DAS-00005", "Raised|DAS-00006"};
        QTest::newRow("closed") << "Closed" << QStringList{"Closed|DAS-00004"};
        QTest::newRow("rejected") << "Rejected" << QStringList{"Rejected|DAS-00003"};
    }

    void dasTableByStatus()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, rows);
        // Two days back to today covers requests 1 to 6 but not 7.
        Filters f = period(today.addDays(-2), today);
        f.dasStatus = status;
        const auto job = prepare(Reports::DasRequests, f);
        QCOMPARE(rowsOf(*job, {QStringLiteral("Status"), QStringLiteral("ReqNo")}), rows);
    }

    void samedayPeriodListsThatDay()
    {
        // From and to on the same day. Request 2, made at 10:15 that day, must be found, so the
        // upper bound takes in the whole day. DocDetails joins key and title with " - ".
        const auto job = prepare(Reports::DasRequests, period(today.addDays(-1), today.addDays(-1)));
        QCOMPARE(rowsOf(*job, {QStringLiteral("ReqNo"), QStringLiteral("DocDetails")}),
                 QStringList{"DAS-00002|QUA-AUD-PLN-00002 - Request 2"});
    }

    void reviewAndStatusTables()
    {
        Filters all;
        auto review = prepare(Reports::Review, all);
        // Review dates: 10 and -10 days and twice -30: "BLANK" is left out.
        QCOMPARE(rowsOf(*review, {QStringLiteral("FullKey")}),
                 (QStringList{"MGT-BRD-MIN-00001", "QUA-AUD-PLN-00002", "QUA-AUD-PLN-00003"}));
        auto status = prepare(Reports::DocumentStatus, all);
        // Status by shelf date with 30 review days: 40 days ahead is Active, 20 ahead Under
        // Review, and today's three Expired.
        QCOMPARE(rowsOf(*status, {QStringLiteral("Status"), QStringLiteral("FullKey")}),
                 (QStringList{"Active|QUA-AUD-PLN-00001", "Expired|MGT-BRD-MIN-00001", "Expired|QUA-AUD-PLN-00003",
                              "Expired|QUA-AUD-PLN-00004", "Under Review|QUA-AUD-PLN-00002"}));
        // Each run's rows are read into its job and go with the run: both jobs
        // keep what they show, and the shared J_DREP2 is never written.
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2_RUN")), 0);
        // Neither the run table nor the shared table keeps a row once both jobs are prepared.
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2")), 0);
        // Read again after the other job was prepared, each job still yields its own rows.
        QCOMPARE(rowsOf(*review, {QStringLiteral("FullKey")}).size(), 3);
        QCOMPARE(rowsOf(*status, {QStringLiteral("FullKey")}).size(), 5);
    }

    // A preview left open for more than a day: meanwhile the suite's other
    // programs empty and refill the shared table, and another run of this
    // program removes stale rows; the open report still prints what it showed.
    void openReportOutlivesOtherRuns()
    {
        // Prepared first. The statements that follow act as other programs would while its preview
        // stays open.
        const auto job = prepare(Reports::DasRequests, period(today.addDays(-2), today));
        // A run row of some other run, then backdated 25 hours so it counts as stale.
        m_db->exec(QStringLiteral("INSERT INTO J_DREP1_V4_RUN (ReqNo, RunID) VALUES ('DAS-09999', 'left')"));
        m_db->exec(QStringLiteral("UPDATE J_DREP1_V4_RUN SET RunStarted = DATEADD(hour, -25, GETUTCDATE())"));
        // Another program empties the shared table and writes a row of its own.
        m_db->exec(QStringLiteral("DELETE FROM J_DREP1_V4 "));
        m_db->exec(QStringLiteral("INSERT INTO J_DREP1_V4 VALUES(?,?,?,?,?,?,?) "),
                   {QStringLiteral("Raised"), QStringLiteral("DAS-00077"), QStringLiteral("OTHER"),
                    QDateTime(today, QTime(8, 0)), QStringLiteral("Why"), QStringLiteral("Theirs"),
                    QStringLiteral("X - Y")});
        // A later run of this program must remove the stale run row and leave the other program's
        // row alone.
        const auto later = prepare(Reports::DasRequests, period(today, today));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP1_V4_RUN")), 0);
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP1_V4")), 1);
        const QString pdf = m_dir.filePath(QStringLiteral("outlived.pdf"));
        // The first job still prints all six of its requests, and neither the stale run's row nor
        // the other program's.
        QVERIFY(Report::SavePdf(pdf, job->layout, job->rows));
        const QString text = PdfFile::text(pdf);
        for (const char* expected : {"DAS-00001", "DAS-00002", "DAS-00003", "DAS-00004", "DAS-00005", "DAS-00006"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        for (const char* unexpected : {"DAS-09999", "DAS-00077"})
            QVERIFY2(!text.contains(QLatin1String(unexpected)), unexpected);
        // Removes the other program's row, so later tests start from an empty table.
        m_db->exec(QStringLiteral("DELETE FROM J_DREP1_V4"));
    }

    void reviewListsTheFirstDayAfterTheReviewDate()
    {
        // Status of a shelf date with 30 review days: 40 days ahead is Active, 30 and 20 ahead
        // Under Review, and today or no date Expired.
        QCOMPARE(Reports::DocumentStatusText(today.addDays(40), 30, today), QStringLiteral("Active"));
        QCOMPARE(Reports::DocumentStatusText(today.addDays(30), 30, today), QStringLiteral("Under Review"));
        QCOMPARE(Reports::DocumentStatusText(today.addDays(20), 30, today), QStringLiteral("Under Review"));
        QCOMPARE(Reports::DocumentStatusText(today, 30, today), QStringLiteral("Expired"));
        QCOMPARE(Reports::DocumentStatusText(QDate(), 30, today), QStringLiteral("Expired"));
        // In the review report, a shelf date 29 days ahead is listed and one 30 days ahead is not,
        // although DocumentStatusText already calls 30 days Under Review.
        m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'QUA-AUD-PLN-00001'"),
                   {QDateTime(today.addDays(29), QTime(0, 0))});
        Filters f;
        f.division = QStringLiteral("QUA");
        QVERIFY(rowsOf(*prepare(Reports::Review, f), {QStringLiteral("FullKey")}).contains("QUA-AUD-PLN-00001"));
        m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'QUA-AUD-PLN-00001'"),
                   {QDateTime(today.addDays(30), QTime(0, 0))});
        QVERIFY(!rowsOf(*prepare(Reports::Review, f), {QStringLiteral("FullKey")}).contains("QUA-AUD-PLN-00001"));
        // Restores the seed's 40 days for the tests that follow.
        m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'QUA-AUD-PLN-00001'"),
                   {QDateTime(today.addDays(40), QTime(0, 0))});
    }

    void failedFillTellsTheTableAndLeavesNothing()
    {
        // With J_WFL renamed, the Review fill must fail.
        m_db->exec(QStringLiteral("ALTER TABLE J_WFL RENAME TO J_WFL_AWAY"));
        try {
            prepare(Reports::Review, Filters());
            QFAIL("the fill did not fail");
        } catch (const DatabaseError& e) {
            // The error names the table whose reading failed.
            QVERIFY2(e.message().startsWith(QLatin1String("Error reading J_PROC_V4")), qPrintable(e.message()));
        }
        // The table is renamed back, and the failed fill must leave no run row behind.
        m_db->exec(QStringLiteral("ALTER TABLE J_WFL_AWAY RENAME TO J_WFL"));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DREP2_RUN")), 0);
    }

    // ---- The statements ---------------------------------------------------------------

    void everyStatement_data()
    {
        // number picks the report, field the column read, and rows the values expected in report
        // order.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("1 new") << 1 << "ReqNo" << QStringList{"5"};
        QTest::newRow("4 audit") << 4 << "Ref"
                                 << QStringList{"QUA-AUD-PLN-00001", "QUA-AUD-PLN-00001", "MGT-BRD-MIN-00001",
                                                "QUA-AUD-PLN-00003"};
        QTest::newRow("5 unread") << 5 << "Refno"
                                  << QStringList{"QUA-AUD-PLN-00001", "QUA-AUD-PLN-00001", "MGT-BRD-MIN-00001",
                                                 "QUA-AUD-PLN-00003"};
        // Unread rows within two days: ADMIN 1, JSMITH 2, MBROWN 1.
        QTest::newRow("6 summary") << 6 << "NumUnread" << QStringList{"1", "2", "1"};
        QTest::newRow("7 revisions") << 7 << "Ref"
                                     << QStringList{"MGT-BRD-MIN-00001", "QUA-AUD-PLN-00001", "QUA-AUD-PLN-00001",
                                                    "QUA-AUD-PLN-00003"};
        // ADMIN is on two committees, and its second row leaves Code1 empty.
        QTest::newRow("8 by user") << 8 << "Code1" << QStringList{"ADMIN", "", "JSMITH", "MBROWN"};
        QTest::newRow("9 all") << 9 << "ReqNo" << QStringList{"6", "1", "4", "2", "7", "3"};
        // Control copies over sixty days: all five, numbered as in the seed loop.
        QTest::newRow("10 all") << 10 << "ControlCopyNumber" << QStringList{"4", "5", "2", "3", "1"};
        QTest::newRow("11 register") << 11 << "FullKey"
                                     << QStringList{"MGT-BRD-MIN-00001", "QUA-AUD-PLN-00001", "QUA-AUD-PLN-00001",
                                                    "QUA-AUD-PLN-00002", "QUA-AUD-PLN-00002", "QUA-AUD-PLN-00003"};
        QTest::newRow("12 status") << 12 << "ReqNo" << QStringList{"1", "5", "6"};
        QTest::newRow("13 assignment") << 13 << "CommDescr" << QStringList{"Quality committee", "The board"};
    }

    void everyStatement()
    {
        QFETCH(int, number);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        Filters f = period(today.addDays(-2), today);
        f.from = today.addDays(-2);
        f.to = today;
        // Reports 10 and 11 reach back sixty days, so rows older than two days are counted.
        if (number == 10 || number == 11) {
            f.from = today.addDays(-60);
        }
        const auto job = prepare(number, f);
        QCOMPARE(rowsOf(*job, {field}), rows);
    }

    void unreadSummaryCountsAndDates()
    {
        const auto job = prepare(Reports::UnreadSummary, period(today.addDays(-2), today));
        // Per user: unread count and latest unread time over two days, then the number of votes
        // and the latest vote's time. JSMITH cast no vote, so 0 and an empty date.
        QCOMPARE(rowsOf(*job, {"ReadUsr", "DisplayName", "NumUnread", "UnreadLastDate", "NumDas", "DasLastDate"}),
                 (QStringList{QStringLiteral("ADMIN|Administrator|1|%1 23:51:00|1|%1 08:00:00").arg(today.toString("yyyy/MM/dd")),
                              QStringLiteral("JSMITH|John Smith|2|%1 23:52:00|0|").arg(today.addDays(-1).toString("yyyy/MM/dd")),
                              QStringLiteral("MBROWN|Mary Brown|1|%1 23:55:00|1|%2 08:00:00")
                                  .arg(today.addDays(-2).toString("yyyy/MM/dd"), today.toString("yyyy/MM/dd"))}));
    }

    void keyPatterns_data()
    {
        QTest::addColumn<QString>("div");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("wfl");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("requests");
        // KeyPattern joins the parts before the first empty one with dashes and appends %, so a
        // workflow without a department gives "QUA%".
        QTest::newRow("nothing") << "" << "" << "" << "" << QStringList{"6", "1", "4", "2", "7", "3"};
        QTest::newRow("division") << "QUA" << "" << "" << "QUA%" << QStringList{"1", "4", "2", "7", "3"};
        QTest::newRow("workflow") << "MGT" << "BRD" << "MIN" << "MGT-BRD-MIN%" << QStringList{"6"};
        QTest::newRow("workflow without department") << "QUA" << "" << "PLN" << "QUA%" << QStringList{"1", "4", "2", "7", "3"};
        // A quote and a percent in the division stay in the pattern as typed and match no request.
        QTest::newRow("quote and percent") << "Q'%" << "" << "" << "Q'%%" << QStringList{};
    }

    void keyPatterns()
    {
        QFETCH(QString, div);
        QFETCH(QString, dep);
        QFETCH(QString, wfl);
        QFETCH(QString, pattern);
        QFETCH(QStringList, requests);
        // The pattern alone is checked, and then the requests DasPerDocument lists for the same
        // filters, in its order.
        QCOMPARE(Reports::KeyPattern(div, dep, wfl), pattern);
        Filters f;
        f.div = div;
        f.dep = dep;
        f.wfl = wfl;
        QCOMPARE(rowsOf(*prepare(Reports::DasPerDocument, f), {QStringLiteral("ReqNo")}), requests);
    }

    void controlledCopyConditions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("div");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("numbers");
        // The numbers follow the seed loop: JSMITH holds 2, 3 and 4, the first document 1 and 2,
        // Management 3, and only number 1 is dated today.
        QTest::newRow("user") << "JSMITH" << "" << "" << 5 << QStringList{"4", "2", "3"};
        QTest::newRow("document") << "" << "QUA-AUD-PLN-00001" << "" << 5 << QStringList{"2", "1"};
        QTest::newRow("division") << "" << "" << "MGT" << 5 << QStringList{"3"};
        QTest::newRow("nothing, today") << "" << "" << "" << 0 << QStringList{"1"};
    }

    void controlledCopyConditions()
    {
        QFETCH(QString, user);
        QFETCH(QString, key);
        QFETCH(QString, div);
        QFETCH(int, days);
        QFETCH(QStringList, numbers);
        // The period runs days back to today, so 0 days keeps only today's rows.
        Filters f = period(today.addDays(-days), today);
        f.userId = user;
        f.fullKey = key;
        f.div = div;
        QCOMPARE(rowsOf(*prepare(Reports::ControlledCopies, f), {QStringLiteral("ControlCopyNumber")}), numbers);
    }

    // ---- Rights -------------------------------------------------------------------------

    void rightsHideWhatTheTreeHides_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("management");
        // Only ADMIN, at level 1, sees the Management document.
        QTest::newRow("ADMIN") << "ADMIN" << 1 << true;
        QTest::newRow("JSMITH") << "JSMITH" << 3 << false;
        QTest::newRow("MBROWN") << "MBROWN" << 3 << false;
    }

    void rightsHideWhatTheTreeHides()
    {
        QFETCH(QString, user);
        QFETCH(int, level);
        QFETCH(bool, management);
        const Reports::Rights rights = rightsOf(user, level);
        QCOMPARE(rights.MayShowKey(QStringLiteral("MGT-BRD-MIN-00001")), management);
        // A new-document key and the Quality keys are visible at every level.
        QVERIFY(rights.MayShowKey(QStringLiteral("[New Proc]")));
        QVERIFY(rights.MayShowKey(QStringLiteral("QUA-AUD-PLN-00001")));
        const Filters f = period(today.addDays(-60), today);
        // Each report is read under these rights. Whichever key columns it has are joined and
        // searched for MGT, which must appear exactly when the user may see it.
        for (int number : {2, 3, 4, 5, 7, 9, 10, 11, 12, 13}) {
            const auto job = Reports::Prepare(number, f, rights);
            const QStringList keys = rowsOf(*job, {QStringLiteral("FullKey"), QStringLiteral("Ref"),
                                                   QStringLiteral("Refno"), QStringLiteral("FULLKEY"),
                                                   QStringLiteral("DivAbbr")});
            const bool seen = keys.join(QLatin1Char(' ')).contains(QLatin1String("MGT"));
            QVERIFY2(seen == management, qPrintable(QStringLiteral("report %1: %2").arg(number).arg(keys.join(' '))));
        }
        // Below level 1 only the user's own unread rows; counts follow the rights.
        const QStringList readers = rowsOf(*Reports::Prepare(Reports::UnreadSummary, f, rights),
                                           {QStringLiteral("ReadUsr"), QStringLiteral("NumUnread")});
        // Over sixty days JSMITH has three unread rows. At level 3 the Management one is hidden,
        // leaving 2.
        if (level == 1)
            QCOMPARE(readers, (QStringList{"ADMIN|1", "JSMITH|3", "MBROWN|1"}));
        else if (user == QLatin1String("JSMITH"))
            QCOMPARE(readers, QStringList{"JSMITH|2"});
        else
            QCOMPARE(readers, QStringList{"MBROWN|1"});
    }

    // ---- Layouts --------------------------------------------------------------------------

    void sharedHeaderAndFooter()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("unread.pdf"));
        // The saved Unread report must carry the heading, report title, period line, company name,
        // print day, page label, a column caption and a key, on a portrait page.
        const auto job = prepare(Reports::Unread, period(QDate(2024, 10, 12), today));
        QVERIFY(Report::SavePdf(pdf, job->layout, job->rows));
        const QString text = PdfFile::text(pdf);
        for (const char* expected : {"JUVA QUALITY RECORDS COORDINATOR", "UNREAD PROCEDURES",
                                     "For Period: 2024-10-12 to 2024-10-14", "Acme Works", "2024/10/14", "Page:",
                                     "Ref No.", "QUA-AUD-PLN-00003"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        QCOMPARE(PdfFile::pageSize(pdf).width() < PdfFile::pageSize(pdf).height(), true);
    }

    void requestsGroupOnePagePerStatus()
    {
        // Two days hold four statuses, each group on its own page, so there are four pages.
        const auto job = prepare(Reports::DasRequests, period(today.addDays(-2), today));
        const QString pdf = m_dir.filePath(QStringLiteral("das.pdf"));
        QVERIFY(Report::SavePdf(pdf, job->layout, job->rows));
        const QString text = PdfFile::text(pdf);
        QCOMPARE(PdfFile::pageCount(text), 4);
        // Pages are split at form feeds. The groups come in status order, so Raised is the third
        // page, with its three requests.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages[0].contains(QLatin1String("Requests in Approved : 1")));
        QVERIFY(pages[2].contains(QLatin1String("Requests in Raised : 3")));
        QVERIFY(QRegularExpression(QStringLiteral("Page:\\s+2")).match(pages[1]).hasMatch());
        QVERIFY(pages[2].contains(QLatin1String("QUA-AUD-PLN-00001 - Request 1")));
    }

    void memoHeights()
    {
        // Only the NewDocuments layout is used; rows are supplied here with the comment as memo
        // text.
        const auto job = prepare(Reports::NewDocuments, period(today.addDays(-60), today));
        const Report::Layout& layout = job->layout;
        auto names = std::make_shared<const QStringList>(QStringList{"ReqNo", "TheComment", "Title"});
        const QList<std::pair<QString, double>> cases{
            {QString(), 32}, {QStringLiteral("one\n\n\ttwo"), 32}, {QStringLiteral("1\n2\t3\n4\n\n5"), 80}, {QString(), 32}};
        Report::PageCollector pages;
        Report::Build(layout, [&](const Report::RowVisitor& visit) {
            for (int i = 0; i < cases.size(); ++i)
                visit(Report::Row(names, {QString::number(i + 1), cases[i].first, QStringLiteral("Title %1").arg(i)}));
        }, pages);
        QList<double> tops;
        // Tops are taken 16 above each Title text. The step between two tops is the height of the
        // earlier row.
        for (const Report::Item& item : pages.pages.front().items)
            if (item.text.startsWith(QLatin1String("Title ")))
                tops << item.rect.top() - 16;
        QCOMPARE(tops.size(), 4);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(tops[i] - tops[i - 1], cases[i - 1].second);
        // An empty comment after a long one prints no memo lines.
        for (const Report::Item& item : pages.pages.front().items)
            QVERIFY(!(item.rect.left() == 540 && item.rect.top() >= tops[3]));
        // MemoLines splits at line breaks and tabs and drops empty pieces.
        QCOMPARE(ReportLayouts::MemoLines(QStringLiteral("a\tb\n\nc")), (QStringList{"a", "b", "c"}));
        // With a width of 20 characters, words fill each line greedily. Adding "delta" to "alpha
        // beta-gamma" would reach 22 characters, so it starts the next line.
        QCOMPARE(ReportLayouts::MemoLines(QStringLiteral("alpha beta-gamma delta epsilon zeta eta theta"), 20),
                 (QStringList{"alpha beta-gamma", "delta epsilon zeta", "eta theta"}));
    }

    // Rows taller than a page continue on the next pages: every word of the
    // revision details printed, in order, none over the footer.
    void longDetailsContinueOverPages()
    {
        QStringList words;
        // Five hundred numbered words, zero-padded so "w\\d{4}" matches each one.
        for (int i = 1; i <= 500; ++i)
            words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
        // A hundred days back, so this is the only revision in the period.
        const QDate day = today.addDays(-100);
        insert(QStringLiteral("J_AUD_V4"), {{QStringLiteral("TheUserID"), "JSMITH"}, {QStringLiteral("Ref"), "QUA-AUD-PLN-00003"},
                                            {QStringLiteral("Datum"), QDateTime(day, QTime(9, 0))},
                                            {QStringLiteral("Aud_ID"), 900}, {QStringLiteral("RevNo"), 2},
                                            {QStringLiteral("Details"), words.join(QLatin1Char(' '))}});
        const auto job = prepare(Reports::Revisions, period(day, day));
        QStringList overFooter;
        // printedWords saves the PDF and fills overFooter, which must stay empty. The row is
        // deleted at once, so later tests do not see it.
        const QStringList printed = printedWords(*job, m_dir.filePath(QStringLiteral("revisions.pdf")), &overFooter);
        m_db->exec(QStringLiteral("DELETE FROM J_AUD_V4 WHERE Aud_ID = ?"), {900});
        // Every word printed, once each, in order.
        QCOMPARE(matching(printed, QStringLiteral("w\\d{4}")), words);
        QCOMPARE(overFooter, QStringList());
    }

    // The audit trail prints a Details text of several lines line under line.
    void auditDetailsOfSeveralLines()
    {
        const QDate day = today.addDays(-100);
        // Three lines, the second holding a tab before "and its annex".
        const QString details = QStringLiteral("Revised the scope\nAdded the audit checklist\tand its annex\n"
                                               "Brought the approval chain in line with the current procedure");
        insert(QStringLiteral("J_AUD_V4"), {{QStringLiteral("TheUserID"), "MBROWN"}, {QStringLiteral("Ref"), "QUA-AUD-PLN-00002"},
                                            {QStringLiteral("Datum"), QDateTime(day, QTime(9, 0))},
                                            {QStringLiteral("Aud_ID"), 901}, {QStringLiteral("RevNo"), 2},
                                            {QStringLiteral("Details"), details}});
        const auto job = prepare(Reports::AuditTrail, period(day, day));
        const QString pdf = m_dir.filePath(QStringLiteral("audit.pdf"));
        QStringList overFooter;
        const QStringList printed = printedWords(*job, pdf, &overFooter);
        m_db->exec(QStringLiteral("DELETE FROM J_AUD_V4 WHERE Aud_ID = ?"), {901});
        QCOMPARE(overFooter, QStringList());
        const QStringList expected = details.split(QRegularExpression(QStringLiteral("\\s+")));
        // The words come in order, starting at the first "Revised".
        QCOMPARE(printed.mid(printed.indexOf(QStringLiteral("Revised")), expected.size()), expected);
        // One line each: no two words share a place.
        const QList<PdfFile::Word> boxes = PdfFile::words(pdf);
        // No two of these words may share a box. Each line prints below the last, and the tab does
        // not lay "and" over "Added".
        for (const char* word : {"Revised", "Added", "and", "Brought", "procedure"})
            for (const char* other : {"Revised", "Added", "and", "Brought", "procedure"})
                if (qstrcmp(word, other) != 0)
                    QVERIFY(!PdfFile::firstWord(boxes, QLatin1String(word))
                                 .box.intersects(PdfFile::firstWord(boxes, QLatin1String(other)).box));
    }

    // The revision history prints every vote of a request with many, and a
    // comment of several lines above the "Member Comments" caption.
    void everyVoteAndTheWholeComment()
    {
        const QDate day = today.addDays(-100);
        // Request 8, a hundred days back, with a five-line comment.
        insert(QStringLiteral("J_DAS_V4"), request(8, "ADMIN", day, "MGT-BRD-MIN-00001", 1, "N",
                                                   QStringLiteral("Note1 first\nNote2 second\nNote3 third\nNote4 fourth\n"
                                                                  "Note5 fifth")));
        const QStringList voters{"ADMIN", "JSMITH", "MBROWN"};
        QStringList votes;
        // Fourteen votes at 08:01 to 08:14, cast by the three users in turn, so time order is
        // Vote01 to Vote14.
        for (int i = 1; i <= 14; ++i) {
            votes << QStringLiteral("Vote%1").arg(i, 2, 10, QLatin1Char('0'));
            insert(QStringLiteral("J_DASCHK_V4"), {{QStringLiteral("ReqNo"), 8}, {QStringLiteral("Comm"), "BOARD"},
                                                   {QStringLiteral("TheUserID"), voters[i % 3]},
                                                   {QStringLiteral("TheComment"), votes.last()},
                                                   {QStringLiteral("Datum"), QDateTime(day, QTime(8, i))},
                                                   {QStringLiteral("Status"), 0}});
        }
        Filters f;
        f.div = QStringLiteral("MGT");
        const auto job = prepare(Reports::DasPerDocument, f);
        const QString pdf = m_dir.filePath(QStringLiteral("history.pdf"));
        QStringList overFooter;
        const QStringList printed = printedWords(*job, pdf, &overFooter);
        m_db->exec(QStringLiteral("DELETE FROM J_DASCHK_V4 WHERE ReqNo = ?"), {8});
        m_db->exec(QStringLiteral("DELETE FROM J_DAS_V4 WHERE ReqNo = ?"), {8});
        QCOMPARE(overFooter, QStringList());
        // Every vote is printed, in order, and so is every comment line.
        QCOMPARE(matching(printed, QStringLiteral("Vote\\d\\d")), votes);
        QCOMPARE(matching(printed, QStringLiteral("Note\\d")),
                 (QStringList{"Note1", "Note2", "Note3", "Note4", "Note5"}));
        // The caption stands below the comment's last line; each vote's lines stay together.
        const QList<PdfFile::Word> boxes = PdfFile::words(pdf);
        QList<PdfFile::Word> captions;
        // Some "Member" caption on Note5's page must start at or below Note5's bottom.
        for (const PdfFile::Word& w : boxes)
            if (w.text == QLatin1String("Member") && w.page == PdfFile::firstWord(boxes, QStringLiteral("Note5")).page)
                captions << w;
        const PdfFile::Word note5 = PdfFile::firstWord(boxes, QStringLiteral("Note5"));
        QVERIFY(std::any_of(captions.begin(), captions.end(),
                            [&](const PdfFile::Word& w) { return w.box.top() >= note5.box.bottom(); }));
        // For each vote, the last "Comments:" before it in reading order must be on the vote's
        // page, so a vote is never parted from its heading.
        for (const QString& vote : votes) {
            const int page = PdfFile::firstWord(boxes, vote).page;
            int heading = -1; // the page of the vote's "Comments:" line just above it
            for (const PdfFile::Word& w : boxes) {
                if (w.text == vote)
                    break;
                if (w.text == QLatin1String("Comments:"))
                    heading = w.page;
            }
            QCOMPARE(heading, page);
        }
    }

    // Boxes of a text grow to take every line the text needs, and what
    // follows them moves down: no line is dropped, none overlaps another.
    void growingBoxesPrintEveryLine_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text"); // every word printed, in order
        const QString fiveLines = QStringLiteral("Line one\nLine two\nLine three\nLine four\nLine five");
        QStringList words;
        for (int i = 1; i <= 60; ++i)
            words << QStringLiteral("word%1").arg(i);
        // Sixty numbered words, long enough to wrap over several lines in any of these columns.
        const QString longText = words.join(QLatin1Char(' '));
        // 33 characters, one memo line, wider than the details' column.
        const QString wide = QStringLiteral("WWWWWWWWWWWWWWWW WWWWWWWWWWWWWWWW");
        // The fields of a DasRequests row, in the order the values below give them.
        const QStringList das{"Status", "ReqNo", "TheUserid", "Datum", "Reason", "TheComment", "DocDetails"};
        QTest::newRow("requests: a comment of five lines")
            << int(Reports::DasRequests) << das
            << QStringList{"Raised", "210", "JSMITH", "2024/10/14", "Reason", fiveLines, "QUA-1 - Plan"} << fiveLines;
        QTest::newRow("requests: a comment wrapped to many lines")
            << int(Reports::DasRequests) << das
            << QStringList{"Raised", "211", "JSMITH", "2024/10/14", "Reason", longText, "QUA-1 - Plan"} << longText;
        QTest::newRow("new documents: a comment wider than its column")
            << int(Reports::NewDocuments) << QStringList{"ReqNo", "TheComment", "Title"}
            << QStringList{"5", longText, "Title"} << longText;
        // Two such words: every memo line is still wider than the details column, so the text must
        // also break inside words.
        QTest::newRow("revisions: details of wide letters")
            << int(Reports::Revisions) << QStringList{"Ref", "Title", "Details"}
            << QStringList{"QUA-1", "Plan", wide + QLatin1Char(' ') + wide} << wide + QLatin1Char(' ') + wide;
        QTest::newRow("register: a long title")
            << int(Reports::DocumentRegister) << QStringList{"FullKey", "Title", "Reason"}
            << QStringList{"QUA-1", longText, "Due"} << longText;
        QTest::newRow("register: a reason of five lines")
            << int(Reports::DocumentRegister) << QStringList{"FullKey", "Title", "Reason"}
            << QStringList{"QUA-1", "Plan", fiveLines} << fiveLines;
        // A long title in the controlled copies layout, with the key and name beside it.
        QTest::newRow("controlled copies: a long title")
            << int(Reports::ControlledCopies) << QStringList{"Title", "FullKey", "DisplayName"}
            << QStringList{longText, "QUA-1", "John Smith"} << longText;
    }

    void growingBoxesPrintEveryLine()
    {
        QFETCH(int, number);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        // The layout alone, with no database run; the rows come from the data row.
        const Report::Layout layout = ReportLayouts::ForReport(number, ReportLayouts::Heading(), false);
        // The row twice: the second one starts below everything of the first.
        const auto pages = pagesOfRows(layout, fields, {values, values});
        // No overlap, no text wider than its place, and nothing over the footer.
        QCOMPARE(misplaced(pages, layout), QStringList());
        // Every word of the text in order, for each row, the other columns' words between.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
        const QStringList printed = wordsOf(pages);
        // Each word is searched after the last one found, so both copies' words must appear in
        // order, with other columns' words allowed between them.
        qsizetype at = -1;
        for (const QString& word : words + words) {
            at = printed.indexOf(word, at + 1);
            QVERIFY2(at >= 0, qPrintable(word));
        }
    }

    // A comment taller than a page continues on the next pages, cut between
    // its lines: every line printed once, in order, none over the footer, and
    // the request's own line on the first page.
    void commentTallerThanAPage()
    {
        const Report::Layout layout =
            ReportLayouts::ForReport(Reports::DasRequests, ReportLayouts::Heading(), false);
        // Two hundred lines, each its own memo line, far more than one page holds.
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0'));
        const auto pages = pagesOfRows(layout, {"Status", "ReqNo", "TheComment", "DocDetails"},
                                       {{"Raised", "212", lines.join(QLatin1Char('\n')), "QUA-1 - Plan"},
                                        {"Raised", "213", "Short", "QUA-2 - Audit"}});
        QVERIFY(pages.size() >= 3);
        QCOMPARE(misplaced(pages, layout), QStringList());
        const QStringList printed = wordsOf(pages);
        QCOMPARE(matching(printed, QStringLiteral("Line\\d{3}")), lines);
        // The request number and the first comment line start on the first page rather than being
        // pushed to the next.
        QVERIFY(pages.front().contains(QStringLiteral("212")) && pages.front().contains(QStringLiteral("Line001")));
        // The document's line follows the comment's last line, the next request after it.
        QVERIFY(printed.indexOf(QStringLiteral("Line200")) < printed.indexOf(QStringLiteral("QUA-1")));
        QVERIFY(printed.indexOf(QStringLiteral("QUA-1")) < printed.indexOf(QStringLiteral("213")));
        // Every page, continuation pages included, carries the page footer.
        for (const Report::Page& page : pages)
            QVERIFY2(page.contains(QStringLiteral("Page:")), qPrintable(QString::number(page.number)));
    }

    // A request's comment of five lines, printed: every line in the PDF.
    void requestCommentPrinted()
    {
        // Request 9, dated today, with five comment lines.
        insert(QStringLiteral("J_DAS_V4"),
               request(9, "JSMITH", today, "QUA-AUD-PLN-00003", 0, "N",
                       QStringLiteral("Line one\nLine two\nLine three\nLine four\nLine five")));
        const auto job = prepare(Reports::DasRequests, period(today, today));
        QStringList overFooter;
        const QStringList printed = printedWords(*job, m_dir.filePath(QStringLiteral("comment.pdf")), &overFooter);
        m_db->exec(QStringLiteral("DELETE FROM J_DAS_V4 WHERE ReqNo = ?"), {9});
        QCOMPARE(overFooter, QStringList());
        const QStringList lines{"Line", "one", "Line", "two", "Line", "three", "Line", "four", "Line", "five"};
        // The search for comment words starts at the request's number, skipping the texts of the
        // requests before it.
        const qsizetype first = printed.indexOf(QStringLiteral("DAS-00009"));
        QVERIFY(first >= 0);
        const qsizetype comment = printed.indexOf(QStringLiteral("Line"), first);
        QVERIFY(comment > first);
        QCOMPARE(printed.mid(comment, lines.size()), lines);
    }

    // Column captions of the second detail line, and the review's total in the header.
    void captionsAndTotal()
    {
        // The seven texts from the first "Req.No." caption on the first page, which are the second
        // detail line's captions.
        const auto columnTexts = [this](int number) {
            const auto job = prepare(number, period(today.addDays(-60), today));
            QStringList texts = pagesOf(*job).front().texts();
            const int first = texts.indexOf(QStringLiteral("Req.No."));
            return texts.mid(first, 7);
        };
        QCOMPARE(columnTexts(Reports::DasRequests),
                 (QStringList{"Req.No.", "User", "Date", "Reason", "Comment", "User", "Approved"}));
        // For new documents the captions end at Title, and the next text is the first row's
        // number, 5.
        QCOMPARE(columnTexts(Reports::NewDocuments),
                 (QStringList{"Req.No.", "User", "Date", "Reason", "Comment", "Title", "5"}));

        const auto review = prepare(Reports::Review, Filters());
        const QStringList texts = pagesOf(*review).front().texts();
        // The total follows its "Total:" label. It counts three documents and prints before the
        // RefNo caption.
        const qsizetype total = texts.indexOf(QStringLiteral("Total:"));
        QVERIFY(total > 0);
        QCOMPARE(texts.at(total + 1), QStringLiteral("3"));
        QVERIFY(total < texts.indexOf(QStringLiteral("RefNo"))); // in the header, above the columns
    }

    void userCommitteeBothWays()
    {
        Filters f;
        auto byUser = prepare(Reports::UserCommittee, f);
        // By user, a user's first row carries code and name, and further rows leave them empty, as
        // ADMIN's second committee shows.
        QCOMPARE(rowsOf(*byUser, {"Code1", "Name1", "Code2", "Name2"}),
                 (QStringList{"ADMIN|Administrator|BOARD|The board", "||QUALITY|Quality committee",
                              "JSMITH|John Smith|QUALITY|Quality committee", "MBROWN|Mary Brown|QUALITY|Quality committee"}));
        f.byCommittee = true;
        auto byCommittee = prepare(Reports::UserCommittee, f);
        // By committee, the committee code is likewise given on its first row only.
        QCOMPARE(rowsOf(*byCommittee, {"Code1", "Code2"}),
                 (QStringList{"BOARD|ADMIN", "QUALITY|ADMIN", "|JSMITH", "|MBROWN"}));
        const auto pages = pagesOf(*byCommittee);
        // The first three texts are the title and the two captions, spelled as the layout spells
        // them.
        QCOMPARE(pages.front().texts().mid(0, 3),
                 (QStringList{"User Commitee Report", "Commitee Details", "User ID & Name"}));
        // Printed again (the preview, then the printer), it starts from the first row.
        QCOMPARE(pagesOf(*byCommittee).front().texts(), pages.front().texts());
    }

    void votesOfTheRevisionHistory()
    {
        Filters f;
        f.div = QStringLiteral("QUA");
        const auto job = prepare(Reports::DasPerDocument, f);
        QString votes;
        // Request 1's member comments. Each vote gives a user line with display name and day, then
        // "Comments:", the comment and a line of one space.
        job->rows([&](const Report::Row& row) {
            if (row.value(QStringLiteral("ReqNo")) == QLatin1String("1"))
                votes = row.value(QStringLiteral("MemberComments"));
            return true;
        });
        const QString day = today.toString(QStringLiteral("yyyy/MM/dd"));
        QCOMPARE(votes.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("UserID: ADMIN - Administrator (%1)").arg(day), "Comments:", "Looks fine", " ",
                              QStringLiteral("UserID: MBROWN - Mary Brown (%1)").arg(day), "Comments:", "Agreed", " "}));
        const auto pages = pagesOf(*job);
        // The printed first page shows the committee, its caption and the default heading.
        QVERIFY(pages.front().contains(QStringLiteral("QUALITY")));
        QVERIFY(pages.front().contains(QStringLiteral("Commitee")));
        QVERIFY(pages.front().contains(QStringLiteral("JUVA QUALITY RECORDS COORDINATOR")));
    }

    void brandedHeadings_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("heading");
        // With branding on, report 0 shows brand and product title, reports 1, 12 and 13 show the
        // brand before the fixed title, and report 9 keeps the default heading.
        QTest::newRow("0") << 0 << "Acme Quality Suite";
        QTest::newRow("1") << 1 << "Acme QUALITY RECORDS COORDINATOR";
        QTest::newRow("12") << 12 << "Acme QUALITY RECORDS COORDINATOR";
        QTest::newRow("13") << 13 << "Acme QUALITY RECORDS COORDINATOR";
        QTest::newRow("9") << 9 << "JUVA QUALITY RECORDS COORDINATOR";
    }

    void brandedHeadings()
    {
        QFETCH(int, number);
        QFETCH(QString, heading);
        BrandingOn = true;
        BrandName = QStringLiteral("Acme");
        ProductTitleText = QStringLiteral("Quality Suite");
        const auto job = prepare(number, period(today, today));
        // Branding is switched off before the pages are built, so the heading checked is the one
        // taken when the job was prepared.
        BrandingOn = false;
        QVERIFY(pagesOf(*job).front().contains(heading));
    }

    // ---- Exports -------------------------------------------------------------------------

    void exportsReadBack()
    {
        const auto job = prepare(Reports::Review, Filters());
        const QList<ReportLayouts::Column> columns = ReportLayouts::ExportColumns(Reports::Review, false);
        const QString csv = m_dir.filePath(QStringLiteral("review.csv"));
        ReportExport::WriteCsv(csv, columns, job->rows);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines end in CR LF: the header and three review rows.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("RefNo,Revision,Title,Shelf Life Date,RevisionDate"));
        QCOMPARE(lines.size(), 4);
        // A field with quotes is quoted whole and its quotes are doubled; the apostrophe and
        // percent pass unchanged.
        QVERIFY(lines.contains(QStringLiteral("QUA-AUD-PLN-00002,2,\"Audit it's \"\"100%\"\"\",%1,2024/02/06")
                                   .arg(today.addDays(20).toString(QStringLiteral("yyyy/MM/dd")))));

        const QString xlsx = m_dir.filePath(QStringLiteral("review.xlsx"));
        ReportExport::WriteXlsx(xlsx, columns, job->rows);
        QFile book(xlsx);
        QVERIFY(book.open(QIODevice::ReadOnly));
        SpreadsheetBook read;
        QString readError;
        QVERIFY2(Spreadsheet::read(book.readAll(), &read, &readError), qPrintable(readError));
        QCOMPARE(read.sheets.front().cell(0, 0), QStringLiteral("RefNo"));
        // Row 3 of the sheet holds the last of the three documents.
        QCOMPARE(read.sheets.front().cell(3, 0), QStringLiteral("QUA-AUD-PLN-00003"));

        const QString rtf = m_dir.filePath(QStringLiteral("review.rtf"));
        ReportExport::WriteRtf(rtf, columns, job->rows);
        QFile rich(rtf);
        QVERIFY(rich.open(QIODevice::ReadOnly));
        RichTextDocument doc;
        QString error;
        QVERIFY(RichText::read(rich.readAll(), &doc, &error));
        QVERIFY(doc.toPlainText().contains(QLatin1String("Board minutes")));

        const QString txt = m_dir.filePath(QStringLiteral("review.txt"));
        ReportExport::WriteText(txt, columns, job->rows);
        QFile plain(txt);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        // Tab-separated text: the second line's third field is the first document's title.
        QCOMPARE(QString::fromUtf8(plain.readAll()).split(QLatin1Char('\n')).value(1).split(QLatin1Char('\t')).value(2),
                 QStringLiteral("Board minutes"));

        // No export formats are offered for the controlled copies report.
        QVERIFY(ReportExport::Formats(Reports::ControlledCopies, false, job->layout, job->rows).empty());
        const auto committee = prepare(Reports::UserCommittee, Filters());
        const auto formats = ReportExport::Formats(Reports::UserCommittee, false, committee->layout, committee->rows);
        // For the user-committee report the last format is SVG, written through its write
        // callback.
        QCOMPARE(formats.back().name, QStringLiteral("SVG"));
        const QString svg = m_dir.filePath(QStringLiteral("committee.svg"));
        formats.back().write(svg);
        QFile picture(svg);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(picture.readAll().contains("Mary Brown"));
    }

    // ---- Dialogs and the runners -------------------------------------------------------

    void dateGates()
    {
        TfrmDates dates;
        dates.SetStatusVisible(false);
        // OK straight away accepts the dates the dialog opens with, today for both.
        ReportDialogs::setNextAnswer([](QDialog& d) { child<QPushButton>(d, "btnOK")->click(); });
        QCOMPARE(ReportDialogs::ShowModal(dates), int(QDialog::Accepted));
        QVERIFY(dates.OkFlag());
        QCOMPARE(dates.From(), today);
        QCOMPARE(dates.To(), today);
        ReportDialogs::setNextAnswer([](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // After Escape, OkFlag is false.
        ReportDialogs::ShowModal(dates);
        QVERIFY(!dates.OkFlag());
    }

    void typedDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("clickedCharacter"); // of "2024/10/14"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        // clickedCharacter indexes the date text: 0 to 3 are the year, 5 and 6 the month, 8 and 9
        // the day.
        QTest::newRow("digits over the year") << "dtTo" << 1 << "20230517" << QDate(2023, 5, 17);
        QTest::newRow("with slashes") << "dtTo" << 2 << "2023/05/17" << QDate(2023, 5, 17);
        QTest::newRow("single-digit month") << "dtFrom" << 0 << "2023/5/17" << QDate(2023, 5, 17);
        // Typing 03 into the day keeps the year and month.
        QTest::newRow("the day only") << "dtTo" << 9 << "03" << QDate(2024, 10, 3);
        QTest::newRow("the month only") << "dtFrom" << 6 << "02" << QDate(2024, 2, 14);
    }

    // A click into a date field and typing: the digits go into the part
    // clicked and the parts after it, slashes or not.
    void typedDates()
    {
        QFETCH(QString, field);
        QFETCH(int, clickedCharacter);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        TfrmDates dates;
        dates.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dates));
        auto* edit = child<QDateEdit>(dates, field.toLatin1().constData());
        QCOMPARE(edit->date(), today);
        auto* text = edit->findChild<QLineEdit*>();
        int x = 0;
        // x moves right until the cursor position under it passes the clicked character, so the
        // click at x - 1 lands on that character.
        while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) <= clickedCharacter)
            ++x;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x - 1, text->height() / 2));
        // Digits go key by key to the date edit, as a user would type them.
        for (const QChar c : typed)
            QTest::keyClick(edit, c.toLatin1());
        QCOMPARE(edit->date(), date);
        dates.reject();
    }

    void datesTypedAsTheDialogOpens_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("digits only") << "20230517" << "20230601";
        QTest::newRow("with slashes") << "2023/05/17" << "2023/06/01";
    }

    // The dialog opens with its first date ready for typing, and the tab key
    // leads to the second, ready too: digits typed at once give the dates.
    void datesTypedAsTheDialogOpens()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TfrmDates dates;
        ReportDialogs::setNextAnswer([&](QDialog& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The first date edit has focus as soon as the dialog is active.
            QCOMPARE(d.focusWidget(), static_cast<QWidget*>(child<QDateEdit>(d, "dtFrom")));
            QTest::keyClicks(d.focusWidget(), from);
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            // Tab moves on to the second date, which is ready for typing too.
            QCOMPARE(d.focusWidget(), static_cast<QWidget*>(child<QDateEdit>(d, "dtTo")));
            QTest::keyClicks(d.focusWidget(), to);
            child<QPushButton>(d, "btnOK")->click();
        });
        QCOMPARE(ReportDialogs::ShowModal(dates), int(QDialog::Accepted));
        QCOMPARE(dates.From(), QDate(2023, 5, 17));
        QCOMPARE(dates.To(), QDate(2023, 6, 1));
    }

    void selectDivision()
    {
        TfrmRDiv div;
        ReportDialogs::setNextAnswer([](QDialog& d) { child<QPushButton>(d, "btnOK")->click(); });
        ReportDialogs::ShowModal(div);
        // OK with no division chosen warns with ChooseMessage and does not accept.
        QCOMPARE(MessageBox::lastText(), TfrmRDiv::ChooseMessage);
        QVERIFY(!div.OkFlag());
        ReportDialogs::setNextAnswer([](QDialog& d) {
            auto* list = child<QListWidget>(d, "lbDivision");
            // Two divisions are listed, and row 1 is Quality.
            QCOMPARE(list->count(), 2);
            list->setCurrentRow(1);
            emit list->itemClicked(list->item(1));
            // Ticking all divisions gives AllDivisions in place of the chosen row.
            child<QCheckBox>(d, "cbAllDivisions")->setChecked(true);
            child<QPushButton>(d, "btnOK")->click();
        });
        ReportDialogs::ShowModal(div);
        QVERIFY(div.OkFlag());
        QCOMPARE(div.Abbr(), Reports::AllDivisions);
        ReportDialogs::setNextAnswer([](QDialog& d) {
            auto* list = child<QListWidget>(d, "lbDivision");
            list->setCurrentRow(1);
            emit list->itemClicked(list->item(1));
            child<QPushButton>(d, "btnOK")->click();
        });
        ReportDialogs::ShowModal(div);
        // Choosing row 1 alone gives Quality's abbreviation and name.
        QCOMPARE(div.Abbr(), QStringLiteral("QUA"));
        QCOMPARE(div.DivisionName(), QStringLiteral("Quality"));
    }

    void divDepWflTypedNames()
    {
        TfrmRDivDepWfl places;
        ReportDialogs::setNextAnswer([](QDialog& d) {
            child<QComboBox>(d, "cbDivision")->setCurrentText(QStringLiteral("Quality"));
            // A typed department that matches none.
            child<QComboBox>(d, "cbDepartment")->setCurrentText(QStringLiteral("No such department"));
            child<QPushButton>(d, "btnOK")->click();
        });
        ReportDialogs::ShowModal(places);
        QVERIFY(places.OkFlag());
        QCOMPARE(places.Div(), QStringLiteral("QUA"));
        // An unknown department name leaves Dep empty, so the pattern stops at the division.
        QCOMPARE(places.Dep(), QString());
        QCOMPARE(Reports::KeyPattern(places.Div(), places.Dep(), places.Wfl()), QStringLiteral("QUA%"));
    }

    void controlDocsSelection()
    {
        TfrmRControlDocs selection;
        ReportDialogs::setNextAnswer([](QDialog& d) {
            auto* dep = child<QComboBox>(d, "cbDepartment");
            dep->addItem(QStringLiteral("Audits"));
            emit dep->activated(0);
            // Choosing a department before any division makes the dialog ask for the division
            // first.
            QCOMPARE(MessageBox::lastText(), TfrmRControlDocs::DivisionFirst);
            auto* div = child<QComboBox>(d, "cbDivision");
            div->setCurrentIndex(div->findText(QStringLiteral("Quality")));
            emit div->activated(div->currentIndex());
            dep->setCurrentIndex(0);
            emit dep->activated(0);
            auto* wfl = child<QComboBox>(d, "cbWorkflow");
            wfl->setCurrentIndex(0);
            emit wfl->activated(0);
            auto* docs = child<TAdvGridExt>(d, "grDocuments");
            // The grid lists the workflow's four documents. Row 2 is the one with a control copy,
            // row 0 one without.
            QCOMPARE(docs->model()->rowCount(), 4);
            QCOMPARE(docs->Cell(2, 0), QStringLiteral("QUA-AUD-PLN-00002"));
            QCOMPARE(docs->Cell(2, 3), QStringLiteral("Yes"));
            QCOMPARE(docs->Cell(0, 3), QStringLiteral("No"));
            child<QPushButton>(d, "btnOK")->click();
        });
        ReportDialogs::ShowModal(selection);
        QVERIFY(selection.OkFlag());
        // No single document is chosen, so FullKey stays empty and the pattern covers the whole
        // workflow.
        QCOMPARE(selection.FullKey(), QString());
        QCOMPARE(Reports::KeyPattern(selection.Div(), selection.Dep(), selection.Wfl()), QStringLiteral("QUA-AUD-PLN%"));

        // "Select on User" without a user row: a warning, and the dialog stays.
        ReportDialogs::setNextAnswer([](QDialog& d) {
            child<QRadioButton>(d, "rbUser")->setChecked(true);
            child<QPushButton>(d, "btnOK")->click();
            // The dialog is still open after the warning; Cancel then closes it.
            QVERIFY(d.isVisible());
            child<QPushButton>(d, "btnCancel")->click();
        });
        ReportDialogs::ShowModal(selection);
        QCOMPARE(MessageBox::lastText(), TfrmRControlDocs::ChooseUser);
        QVERIFY(!selection.OkFlag());
    }

    void reportsDialogRuns()
    {
        TfrmReports reports;
        // frmReports points at the dialog while it runs and is cleared afterwards.
        frmReports = &reports;
        int previews = 0;
        ReportDialogs::setNextAnswer([&](QDialog& d) {
            auto* list = child<QListWidget>(d, "lbReports");
            // Fourteen reports are listed.
            QCOMPARE(list->count(), 14);
            child<QPushButton>(d, "btnOK")->click(); // nothing selected: nothing runs
            // Counts anything written by the OK with nothing selected; none is expected.
            previews += int(Printer::takeWritten().size());
            // Report 3 with shelf life off: refused before any dialog.
            parameters({{QStringLiteral("Shelf"), QStringLiteral("N")}});
            list->setCurrentRow(3);
            // The refusal comes before any filter dialog, and shelf life is turned back on
            // straight after.
            child<QPushButton>(d, "btnOK")->click();
            QCOMPARE(MessageBox::lastText(), Reports::ShelfOffMessage);
            parameters();
            // Report 12 has no filter: its preview.
            list->setCurrentRow(12);
            child<QPushButton>(d, "btnOK")->click();
            const QStringList written = Printer::takeWritten();
            QCOMPARE(written.size(), 1);
            // Report 12 takes no filter, so OK previews it at once, and the dialog stays open for
            // another choice.
            QVERIFY(PdfFile::text(written.first()).contains(QLatin1String("DAS: REQUEST STATUS REPORT")));
            QVERIFY(d.isVisible());
            child<QPushButton>(d, "btnCancel")->click();
        });
        TfrmReports::ShowReports();
        frmReports = nullptr;
        QCOMPARE(previews, 0);
    }

    // More unread rows than one batch, many of one moment: each row once, in order.
    void unreadRowsInBatches()
    {
        // 2101 rows, 1500 at 12:00 and 601 at 13:00, so many rows share one moment. Refno falls as
        // rows go in and is zero-padded, so sorted output cannot be insertion order, and text
        // order equals number order.
        const int rows = 2101;
        TJUVAConnection& connection = DataWrapper->Connection(2);
        // One transaction around the bulk insert, committed before the report reads.
        connection.StartTransaction();
        for (int i = 0; i < rows; ++i)
            insert(QStringLiteral("J_LATEST_V4"),
                   {{QStringLiteral("RefNo"), QStringLiteral("QUA-AUD-PLN-%1").arg(rows - i, 5, 10, QLatin1Char('0'))},
                    {QStringLiteral("ReadUsr"), QStringLiteral("BULK")},
                    {QStringLiteral("Datum"), QDateTime(today, QTime(i < 1500 ? 12 : 13, 0))},
                    {QStringLiteral("Title"), "t"}, {QStringLiteral("Revno"), 1}});
        connection.Commit();
        QStringList keys;
        prepare(Reports::Unread, period(today, today))->rows([&](const Report::Row& row) {
            if (row.value(QStringLiteral("ReadUsr")) == QLatin1String("BULK"))
                keys << row.value(QStringLiteral("Datum")).right(8) + row.value(QStringLiteral("Refno"));
            return true;
        });
        m_db->exec(QStringLiteral("DELETE FROM J_LATEST_V4 WHERE ReadUsr = 'BULK'"));
        // Every row appears once, by count and by set size, in ascending time and Refno order
        // across the batches.
        QCOMPARE(keys.size(), rows);
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), rows);
    }

    void failingStatementShowsNoPreview()
    {
        TfrmReports reports;
        // With J_COMM renamed, the assignment report's statement fails; the table is restored
        // before the checks.
        m_db->exec(QStringLiteral("ALTER TABLE J_COMM RENAME TO J_COMM_AWAY"));
        reports.RunDasAssignmentReport();
        m_db->exec(QStringLiteral("ALTER TABLE J_COMM_AWAY RENAME TO J_COMM"));
        QVERIFY(Printer::takeWritten().isEmpty());
        // No preview is written, and the message starts with the report-not-prepared text.
        QVERIFY(MessageBox::lastText().startsWith(QLatin1String("The report could not be prepared.")));
    }
};

JUVA_TEST_MAIN(TestReports)
#include "tst_Reports.moc"
