// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "library/StructureChoice.h"
#include "library/StructureListing.h"
#include "library/TfrmPrtFil.h"
#include "library/TfrmZoom.h"
#include "library/ZoomTree.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "printing/TfrmQRstruc.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

using StructureListing::Filter;
// Registering Filter lets walkFollowsTheTreesRule_data hold it in a QTest column for QFETCH.
Q_DECLARE_METATYPE(Filter)

class TestStructureListing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void walkFollowsTheTreesRule_data();
    void walkFollowsTheTreesRule();
    void runRowsGoWithTheRun();
    void listingPages();
    void listingOutlivesTheRunsRows();
    void dialogResetsAndEnables();
    void dialogFiltersAndStopsOnError();
    void okPreviewsAndCloses();
    void zoomPrintOpensTheDialog();

private:
    // The run's lines "Division|Department|Workflow|RefNo|Title|EffDate", checking SeqNo counts from 0.
    QStringList lines(const ScratchRun& run);
    // Fills a fresh run for user at level with the filter and returns its lines; the run is
    // destroyed on return, after its rows are read.
    QStringList walk(const QString& user, int level, const Filter& filter);
    // Full paths of the preview-*.pdf files Printer's test mode left in m_printFolder.
    QStringList previews() const;
    std::unique_ptr<TestDatabase> m_db;
    // Folder the printer writes into in test mode; init empties its previews so each test counts
    // only its own.
    QString m_printFolder;
};

namespace {

const QString Admin = QStringLiteral("ADMIN");
const QString Smith = QStringLiteral("JSMITH");

// Fields in Filter's order: division, department and workflow abbreviations, then whether
// procedures are listed.
Filter limits(const QString& div, const QString& dep, const QString& wfl, bool procedures)
{
    return Filter{div, dep, wfl, procedures};
}

// Item texts in list order, so comparisons check order as well as content.
QStringList comboTexts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

void TestStructureListing::initTestCase()
{
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // LIB, the division set as Librarian_DIV, appears in no expected listing or division list,
    // although both users hold it; the company name is printed in every page heading.
    m_db->seedParameters({{QStringLiteral("Librarian_DIV"), QStringLiteral("LIB")},
                          {QStringLiteral("Company"), QStringLiteral("Acme Works")}});
    GlobalParms = new CParm;
    QVERIFY(!GlobalParms->LoadFailed);
    m_printFolder = m_db->tempPath() + QStringLiteral("/prints");
    QVERIFY(QDir().mkpath(m_printFolder));
    Printer::setTestMode(m_printFolder);

    // ADMIN holds every division and JSMITH all but MGT; EMP has no departments and lists as a
    // division line with blank levels.
    const QList<QVariantList> divisions = {{QStringLiteral("PRD"), QStringLiteral("Production")},
                                           {QStringLiteral("QUA"), QStringLiteral("Quality")},
                                           {QStringLiteral("LIB"), QStringLiteral("Library")},
                                           {QStringLiteral("MGT"), QStringLiteral("Management")},
                                           {QStringLiteral("EMP"), QStringLiteral("Empty Division")}};
    for (const QVariantList& d : divisions) {
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division, ShelfLife) VALUES (?,?,'N')"), d);
        m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES (?, ?)"), {Admin, d.at(1)});
        if (d.at(0) != QLatin1String("MGT"))
            m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES (?, ?)"), {Smith, d.at(1)});
    }
    // Columns are division, abbreviation, name, SecLvl and SeqNo. At level 5 JSMITH sees SecLvl 5
    // and 9 but not Secret's 2, which ADMIN at level 1 sees; departments then list by SeqNo:
    // Assembly, Welding, Secret.
    const QList<QVariantList> departments = {{QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("Assembly"), 5, 1},
                                             {QStringLiteral("PRD"), QStringLiteral("WEL"), QStringLiteral("Welding"), 9, 2},
                                             {QStringLiteral("PRD"), QStringLiteral("SEC"), QStringLiteral("Secret"), 2, 3},
                                             {QStringLiteral("QUA"), QStringLiteral("AUD"), QStringLiteral("Audit"), 9, 1},
                                             {QStringLiteral("LIB"), QStringLiteral("BKS"), QStringLiteral("Books"), 9, 1},
                                             {QStringLiteral("MGT"), QStringLiteral("BRD"), QStringLiteral("Board"), 9, 1}};
    for (const QVariantList& d : departments)
        m_db->exec(QStringLiteral("INSERT INTO J_DEPT (Div, Abbr, Department, SecLvl, SeqNo) VALUES (?,?,?,?,?)"), d);
    // Within Assembly, Safety (SeqNo 1) lists before General (2), and Restricted (SecLvl 3) is
    // hidden from level 5.
    const QList<QVariantList> workflows = {
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("GEN"), QStringLiteral("General"), 5, 2},
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("SAF"), QStringLiteral("Safety"), 5, 1},
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("RST"), QStringLiteral("Restricted"), 3, 3},
        {QStringLiteral("PRD"), QStringLiteral("SEC"), QStringLiteral("TOP"), QStringLiteral("Top"), 9, 1},
        {QStringLiteral("QUA"), QStringLiteral("AUD"), QStringLiteral("INT"), QStringLiteral("Internal Audits"), 9, 1},
        {QStringLiteral("MGT"), QStringLiteral("BRD"), QStringLiteral("MIN"), QStringLiteral("Minutes"), 9, 1}};
    for (const QVariantList& w : workflows)
        m_db->exec(QStringLiteral("INSERT INTO J_WFL (Div, Dep, Abbr, Workflow, SecLvl, SeqNo) VALUES (?,?,?,?,?,?)"), w);

    // PrcKey is the key's three abbreviations without dashes, "PRDASMGEN" for the first, and
    // EffDate's day is the RefNo, so 00002 prints 2024/03/02; 00003 is marked deleted and appears
    // in no listing.
    const QList<QVariantList> documents = {
        {QStringLiteral("PRD-ASM-GEN-00002"), 2, QStringLiteral("Torque settings"), QStringLiteral("N")},
        {QStringLiteral("PRD-ASM-GEN-00001"), 1, QStringLiteral("Line start-up"), QStringLiteral("N")},
        {QStringLiteral("PRD-ASM-GEN-00003"), 3, QStringLiteral("Withdrawn"), QStringLiteral("Y")},
        {QStringLiteral("PRD-SEC-TOP-00001"), 1, QStringLiteral("Top secret"), QStringLiteral("N")},
        {QStringLiteral("QUA-AUD-INT-00001"), 1, QStringLiteral("Audit plan"), QStringLiteral("N")},
        {QStringLiteral("MGT-BRD-MIN-00001"), 1, QStringLiteral("Board minutes"), QStringLiteral("N")}};
    for (const QVariantList& d : documents) {
        const QString key = d.at(0).toString();
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, Title, Deleted, Div, Dep, Wfl, FullKey, EffDate) "
                                  "VALUES (?,?,?,?,?,?,?,?,?)"),
                   {key.left(3) + key.mid(4, 3) + key.mid(8, 3), d.at(1), d.at(2), d.at(3), key.left(3), key.mid(4, 3),
                    key.mid(8, 3), key, QDate(2024, 3, d.at(1).toInt())});
    }
}

void TestStructureListing::cleanupTestCase()
{
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestStructureListing::init()
{
    // JSMITH at level 5 is the default user; tests that switch to ADMIN get reset here.
    CurrentUserID = Smith;
    CurrentSecLvl = 5;
    MessageBox::takeShown();
    for (const QString& f : previews())
        QFile::remove(f);
}

QStringList TestStructureListing::lines(const ScratchRun& run)
{
    // Only the run's own rows are read: the condition from ScratchRun is bound by run.Bind on slot
    // 4.
    TJUVAQuery& q = DataWrapper->Query(4);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT Division,Department,Workflow,RefNo,Title,EffDate,SeqNo FROM %1 WHERE %2 "
                                "ORDER BY SeqNo")
                     .arg(run.Table(), ScratchRun::Condition()));
    q.PrepareSQL();
    run.Bind(q);
    q.Execute();
    QStringList out;
    while (q.Fetch()) {
        // SeqNo must run 0, 1, 2 in order; on the first gap a single explanatory line is returned,
        // so the comparison fails and shows where.
        if (q.GetFieldInteger(7) != out.size())
            return {QStringLiteral("SeqNo %1 at line %2").arg(q.GetFieldInteger(7)).arg(out.size())};
        QStringList values;
        for (int c = 1; c <= 5; ++c)
            values << (q.IsFieldNull(c) ? QStringLiteral("-") : q.GetFieldString(c));
        // NULL columns read as "-", while blank levels come back as empty text; dates read in the
        // "2024/03/01" form.
        values << (q.IsFieldNull(6) ? QStringLiteral("-") : q.GetFieldDateStr(6));
        out << values.join(QLatin1Char('|'));
    }
    q.CloseQuery();
    return out;
}

QStringList TestStructureListing::walk(const QString& user, int level, const Filter& f)
{
    ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
    StructureListing::Fill(run, ZoomTree(user, level), f);
    return lines(run);
}

QStringList TestStructureListing::previews() const
{
    QStringList files;
    for (const QString& name : QDir(m_printFolder).entryList({QStringLiteral("preview-*.pdf")}, QDir::Files))
        files << QDir(m_printFolder).filePath(name);
    return files;
}

void TestStructureListing::walkFollowsTheTreesRule_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("expected");

    // A missing level is written as a blank (not NULL), which reads back trimmed.
    const QString empty = QStringLiteral("Empty Division|||-|-|-");
    // A workflow without documents lists once with the procedure columns NULL, as Safety does.
    const QString safety = QStringLiteral("Production|Assembly|Safety|-|-|-");
    const QString general1 = QStringLiteral("Production|Assembly|General|PRD-ASM-GEN-00001|Line start-up|2024/03/01");
    const QString general2 = QStringLiteral("Production|Assembly|General|PRD-ASM-GEN-00002|Torque settings|2024/03/02");
    const QString welding = QStringLiteral("Production|Welding||-|-|-");
    const QString audit = QStringLiteral("Quality|Audit|Internal Audits|QUA-AUD-INT-00001|Audit plan|2024/03/01");
    // JSMITH sees six lines: the empty division, Safety, General's two live documents, Welding
    // with no workflows, and Audit; Management, Secret, Restricted and Library are missing.
    QTest::newRow("JSMITH, everything") << Smith << 5 << limits({}, {}, {}, true)
                                        << QStringList{empty, safety, general1, general2, welding, audit};
    QTest::newRow("ADMIN, everything")
        << Admin << 1 << limits({}, {}, {}, true)
        << QStringList{empty,
                       QStringLiteral("Management|Board|Minutes|MGT-BRD-MIN-00001|Board minutes|2024/03/01"),
                       safety,
                       general1,
                       general2,
                       QStringLiteral("Production|Assembly|Restricted|-|-|-"),
                       welding,
                       QStringLiteral("Production|Secret|Top|PRD-SEC-TOP-00001|Top secret|2024/03/01"),
                       audit};
    // Without procedures each workflow lists once with NULL procedure columns, General included.
    QTest::newRow("JSMITH, no procedures")
        << Smith << 5 << limits({}, {}, {}, false)
        << QStringList{empty, safety, QStringLiteral("Production|Assembly|General|-|-|-"), welding,
                       QStringLiteral("Quality|Audit|Internal Audits|-|-|-")};
    QTest::newRow("JSMITH, division") << Smith << 5 << limits(QStringLiteral("PRD"), {}, {}, true)
                                      << QStringList{safety, general1, general2, welding};
    QTest::newRow("JSMITH, department") << Smith << 5 << limits(QStringLiteral("PRD"), QStringLiteral("WEL"), {}, true)
                                        << QStringList{welding};
    // "gen " in lower case with a trailing space still selects General's two documents.
    QTest::newRow("JSMITH, workflow")
        << Smith << 5 << limits(QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("gen "), true)
        << QStringList{general1, general2};
    // A workflow above the user's level leaves only its department line with a blank workflow.
    QTest::newRow("JSMITH, hidden workflow")
        << Smith << 5 << limits(QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("RST"), true)
        << QStringList{QStringLiteral("Production|Assembly||-|-|-")};
    QTest::newRow("JSMITH, division not his") << Smith << 5 << limits(QStringLiteral("MGT"), {}, {}, true) << QStringList();
    // NoAbbr as the department matches none, leaving only the division line.
    QTest::newRow("JSMITH, department gone")
        << Smith << 5 << limits(QStringLiteral("PRD"), StructureChoice::NoAbbr, {}, true)
        << QStringList{QStringLiteral("Production|||-|-|-")};
}

void TestStructureListing::walkFollowsTheTreesRule()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(Filter, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(walk(user, level, filter), expected);
}

void TestStructureListing::runRowsGoWithTheRun()
{
    QString id;
    {
        // Two runs on separate query slots in one table keep apart: 6 and 9 lines, the same as the
        // walk rows for JSMITH and ADMIN.
        ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
        ScratchRun other(DataWrapper->Query(5), StructureListing::Table, StructureListing::Columns);
        StructureListing::Fill(run, ZoomTree(Smith, 5), Filter());
        StructureListing::Fill(other, ZoomTree(Admin, 1), Filter());
        QCOMPARE(run.Count(), 6);
        QCOMPARE(other.Count(), 9);
        id = run.Id();
    }
    // Both runs have gone out of scope, and J_SREP_RUN is empty afterwards.
    TJUVAQuery& q = DataWrapper->Query(4);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_SREP_RUN"));
    q.PrepareSQL();
    q.Execute();
    QVERIFY(q.Fetch());
    QCOMPARE(q.GetFieldInteger(1), 0);
    q.CloseQuery();
    // The shared table of the suite's other programs is never written.
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_SREP")), 0);
}

// A preview left open for more than a day: another client's listing removes
// the run's rows as stale, and the open listing still prints what it showed.
void TestStructureListing::listingOutlivesTheRunsRows()
{
    ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
    StructureListing::Fill(run, ZoomTree(Smith, 5), Filter());
    // The row feed is taken before the run's rows are removed, and the PDF below is printed from
    // it alone.
    const Report::RowFeed rows = TfrmQRstruc::Rows(run);
    // Dating the run 25 hours back makes it older than a day for the other client's listing.
    m_db->exec(QStringLiteral("UPDATE J_SREP_RUN SET RunStarted = DATEADD(hour, -25, GETUTCDATE()) WHERE RunID = ?"),
               {run.Id()});
    {
        // A second wrapper stands for another client; its listing, filled on its own connection,
        // removes the stale run's rows.
        TJUVADataWrapper other;
        m_db->connect(other);
        ScratchRun later(other.Query(3), StructureListing::Table, StructureListing::Columns);
        StructureListing::Fill(later, ZoomTree(Admin, 1), Filter());
    }
    QCOMPARE(run.Count(), 0);
    const QString pdf = m_db->tempPath() + QStringLiteral("/outlived.pdf");
    QVERIFY(Report::SavePdf(pdf, TfrmQRstruc::Layout(TfrmQRstruc::CurrentHeading()), rows));
    const QString text = PdfFile::text(pdf);
    for (const char* expected : {"Empty Division", "PRD-ASM-GEN-00002", "Torque settings", "QUA-AUD-INT-00001"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // Only JSMITH's lines are printed; Board minutes, which only ADMIN sees, stays out.
    QVERIFY(!text.contains(QLatin1String("Board minutes")));
}

void TestStructureListing::listingPages()
{
    ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
    StructureListing::Fill(run, ZoomTree(Admin, 1), Filter());
    ReportLayouts::Heading heading = TfrmQRstruc::CurrentHeading();
    // A fixed print time makes the heading's date predictable.
    heading.printed = QDateTime(QDate(2024, 10, 14), QTime(9, 0));
    const QString pdf = m_db->tempPath() + QStringLiteral("/structure.pdf");
    QVERIFY(Report::SavePdf(pdf, TfrmQRstruc::Layout(heading), TfrmQRstruc::Rows(run)));
    // Landscape pages; ADMIN's nine lines break into four pages, one per division in name order.
    QVERIFY(PdfFile::pageSize(pdf).width() > PdfFile::pageSize(pdf).height());
    const QString text = PdfFile::text(pdf);
    QCOMPARE(PdfFile::pageCount(text), 4);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& page : pages)
        for (const char* expected : {"STRUCTURE LISTING", "2024/10/14", "Acme Works", "Division", "Department", "Workflow",
                                     "Procedure", "Eff.Date", "Title", "Page:"})
            QVERIFY2(page.contains(QLatin1String(expected)), expected);
    const QStringList divisions{QStringLiteral("Empty Division"), QStringLiteral("Management"),
                                QStringLiteral("Production"), QStringLiteral("Quality")};
    for (int i = 0; i < divisions.size(); ++i)
        QVERIFY2(pages[i].contains(divisions[i]), qPrintable(divisions[i]));
    // The department and workflow headings print once where they change.
    QCOMPARE(pages[2].count(QStringLiteral("Assembly")), 1);
    QCOMPARE(pages[2].count(QStringLiteral("General")), 1);
    for (const char* expected : {"PRD-ASM-GEN-00001", "Line start-up", "2024/03/02", "Restricted", "Welding", "Secret",
                                 "PRD-SEC-TOP-00001"})
        QVERIFY2(pages[2].contains(QLatin1String(expected)), expected);
    QVERIFY(!text.contains(QLatin1String("Library")));
}

void TestStructureListing::dialogResetsAndEnables()
{
    TfrmPrtFil dialog;
    dialog.show();
    // The dialog has no close button; JSMITH's division list leaves out Management and Library.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(comboTexts(dialog.cbDiv),
             (QStringList{QStringLiteral("Empty Division"), QStringLiteral("Production"), QStringLiteral("Quality")}));
    QVERIFY(dialog.chkProcs->isChecked());
    // Each filter box starts unchecked with its list disabled, and checking it enables the list.
    for (QCheckBox* check : {dialog.chkDiv, dialog.chkDep, dialog.chkWfl}) {
        QComboBox* list = check == dialog.chkDiv ? dialog.cbDiv : check == dialog.chkDep ? dialog.cbDep : dialog.cbWfl;
        QVERIFY(!check->isChecked());
        QVERIFY(!list->isEnabled());
        check->click();
        QVERIFY(list->isEnabled());
    }
    dialog.chkProcs->setChecked(false);
    dialog.cbDiv->setCurrentText(QStringLiteral("Production"));
    dialog.cbDivClick();
    dialog.hide();
    // Showing again resets everything: boxes unchecked, lists disabled, departments emptied,
    // procedures on and no division in the filter.
    dialog.show();
    for (QCheckBox* check : {dialog.chkDiv, dialog.chkDep, dialog.chkWfl})
        QVERIFY(!check->isChecked());
    QVERIFY(!dialog.cbDiv->isEnabled() && !dialog.cbDep->isEnabled() && !dialog.cbWfl->isEnabled());
    QCOMPARE(dialog.cbDep->count(), 0);
    QVERIFY(dialog.chkProcs->isChecked());
    QCOMPARE(dialog.CurrentFilter().div, QString());

    CurrentUserID = Admin;
    CurrentSecLvl = 1;
    dialog.hide();
    // The division list is rebuilt for the current user on each show, so ADMIN now gets
    // Management.
    dialog.show();
    QVERIFY(comboTexts(dialog.cbDiv).contains(QStringLiteral("Management")));
}

void TestStructureListing::dialogFiltersAndStopsOnError()
{
    TfrmPrtFil dialog;
    dialog.show();
    dialog.cbDiv->setCurrentText(QStringLiteral("Production"));
    dialog.cbDivClick();
    // Only departments and workflows the level-5 user may see are listed, workflows in SeqNo
    // order, and the filter holds General's abbreviation.
    QCOMPARE(comboTexts(dialog.cbDep), (QStringList{QStringLiteral("Assembly"), QStringLiteral("Welding")}));
    dialog.cbDep->setCurrentText(QStringLiteral("Assembly"));
    dialog.cbDepClick();
    QCOMPARE(comboTexts(dialog.cbWfl), (QStringList{QStringLiteral("Safety"), QStringLiteral("General")}));
    dialog.cbWfl->setCurrentText(QStringLiteral("General"));
    dialog.cbWflClick();
    QCOMPARE(dialog.CurrentFilter().wfl, QStringLiteral("GEN"));

    // Another division: the department and workflow filters go off, the workflows are emptied.
    dialog.cbDiv->setCurrentText(QStringLiteral("Quality"));
    // A new division clears the department and workflow filters, reloads departments and empties
    // the workflows.
    dialog.cbDivClick();
    const Filter f = dialog.CurrentFilter();
    QCOMPARE(f.div, QStringLiteral("QUA"));
    QVERIFY(f.dep.isEmpty() && f.wfl.isEmpty());
    QCOMPARE(comboTexts(dialog.cbDep), QStringList{QStringLiteral("Audit")});
    QCOMPARE(dialog.cbWfl->count(), 0);

    // A name that is no longer there: "ERROR", and the next list stays as it was.
    dialog.cbDep->addItem(QStringLiteral("Gone"));
    dialog.cbDep->setCurrentText(QStringLiteral("Gone"));
    // A name no longer in the tables gives NoAbbr, and the dependent list is not reloaded:
    // workflows stay empty, departments keep "Audit" and "Gone".
    dialog.cbDepClick();
    QCOMPARE(dialog.CurrentFilter().dep, StructureChoice::NoAbbr);
    QCOMPARE(dialog.cbWfl->count(), 0);
    dialog.cbDiv->addItem(QStringLiteral("Vanished"));
    dialog.cbDiv->setCurrentText(QStringLiteral("Vanished"));
    dialog.cbDivClick();
    QCOMPARE(dialog.CurrentFilter().div, StructureChoice::NoAbbr);
    QCOMPARE(comboTexts(dialog.cbDep), (QStringList{QStringLiteral("Audit"), QStringLiteral("Gone")}));
}

void TestStructureListing::okPreviewsAndCloses()
{
    TfrmPrtFil dialog;
    dialog.show();
    dialog.cbDiv->setCurrentText(QStringLiteral("Quality"));
    dialog.cbDivClick();
    // OK accepts and hides the dialog and writes one preview PDF with only Quality's page and no
    // message box.
    dialog.btnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    const QStringList files = previews();
    QCOMPARE(files.size(), 1);
    const QString text = PdfFile::text(files.first());
    QVERIFY(text.contains(QLatin1String("QUA-AUD-INT-00001")));
    QVERIFY(!text.contains(QLatin1String("Production")));
    QCOMPARE(PdfFile::pageCount(text), 1);
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestStructureListing::zoomPrintOpensTheDialog()
{
    TfrmZoom zoom;
    zoom.show();
    QWidget* opened = nullptr;
    // The zero timer runs inside the print dialog while click() waits on it, records the active
    // modal window and rejects it so the click returns.
    QTimer::singleShot(0, this, [&opened] {
        opened = ModalWindow::Active();
        if (opened)
            static_cast<QDialog*>(opened)->reject();
    });
    zoom.Print->click();
    QVERIFY(frmPrtFil);
    QCOMPARE(opened, static_cast<QWidget*>(frmPrtFil));
    QCOMPARE(opened->windowTitle(), QStringLiteral("Structure Print Filter"));
    // Deleting the dialog clears frmPrtFil, and the rejected dialog left no preview.
    delete frmPrtFil;
    QVERIFY(!frmPrtFil);
    QVERIFY(previews().isEmpty());
}

QTEST_MAIN(TestStructureListing)
#include "tst_structurelisting.moc"
