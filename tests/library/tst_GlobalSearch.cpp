// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include "SeedData.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/GlobalSearch.h"
#include "library/Level3Document.h"
#include "library/TfrmSrch.h"
#include "platform/MessageBox.h"
#include "platform/WindowOwner.h"
#include "printing/Printer.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

using namespace Qt::Literals::StringLiterals;
using GlobalSearch::Mode;
using GlobalSearch::Refinement;

// Registering Mode and Refinement as metatypes lets them be QTest data columns and QFETCH
// arguments.
Q_DECLARE_METATYPE(GlobalSearch::Mode)
Q_DECLARE_METATYPE(GlobalSearch::Refinement)

namespace {

// A minimal RTF document, stored as the file data of every seeded document.
const QByteArray kRtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Text\\par}");

// Each level is switched on when its abbreviation is not empty, and the three abbreviations follow
// the flags. For example, levels("PRD", "ASM") gives division and department on, workflow off, and
// an empty workflow abbreviation.
Refinement levels(const QString& div = QString(), const QString& dep = QString(), const QString& wfl = QString())
{
    return {!div.isEmpty(), !dep.isEmpty(), !wfl.isEmpty(), div, dep, wfl};
}

// Collects column c of each row. A row too short for c gives an empty string instead of failing.
QStringList column(const QList<QStringList>& rows, int c)
{
    QStringList cells;
    for (const QStringList& r : rows)
        cells << r.value(c);
    return cells;
}

// Closes the first modal window that comes up while it lives, noting its name.
class ModalCloser : public QObject
{
public:
    // objectName of the modal window that was closed. It stays empty if none came up while the
    // closer lived.
    QString seen;
    // Whether `opener` held its on-top state while the window was up.
    bool openerOnTop = false;
    // A 5 ms timer polls for an active modal window. It runs inside the modal window's own event
    // loop, and it stops when the closer is destroyed.
    explicit ModalCloser(const QWidget* opener = nullptr)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, opener] {
            if (QWidget* modal = ModalWindow::Active()) {
                seen = modal->objectName();
                // The opener's on-top state is read before the modal closes, since the check is
                // about the time the modal is up.
                openerOnTop = opener && WindowOwner::HoldsOnTop(*opener);
                // The timer stops after the first modal, so later windows stay open.
                m_timer.stop();
                modal->close();
            }
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

} // namespace

class TestGlobalSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void patterns_data();
    void patterns();
    void documents_data();
    void documents();
    void gafsAndAttachments_data();
    void gafsAndAttachments();
    void refinementLists();
    void lockedByAnotherClient();

    void windowMessagesAndTotals();
    void resultKeysOnOneLine();
    void browseOpensGafsAndChecksTheirDivision();
    void aGafRowOpensOnce_data();
    void aGafRowOpensOnce();
    void pickModeTakesADocumentAndCloses();
    void attachmentOpensTheImageWindow();
    void cancelResetsAndRestoresFolders_data();
    void cancelResetsAndRestoresFolders();
    void searchOpenFollowsTheWindow();
    void printsEachResultList();

private:
    void doc(const QString& key, const QString& title, const QVariantHash& extra = {});
    std::unique_ptr<TestDatabase> m_db;
    // Stands in for the global message handler. It records each code and text in m_sent, so GAF
    // open commands can be counted.
    TJreadMessageHandler m_relay;
    QList<std::pair<int, QString>> m_sent;
    // One search window is shared by every window test, so each test sets the text and options it
    // needs.
    std::unique_ptr<TfrmSrch> m_window;
    CIni m_ini;
};

void TestGlobalSearch::doc(const QString& key, const QString& title, const QVariantHash& extra)
{
    // Splits a dashed key into its parts. For example, "PRD-ASM-GEN-00001" gives PrcKey
    // "PRDASMGEN", RefNo 1 (from "00001"), and Div, Dep, Wfl "PRD", "ASM", "GEN".
    QVariantHash row{{QStringLiteral("PrcKey"), key.left(3) + key.mid(4, 3) + key.mid(8, 3)},
                     {QStringLiteral("RefNo"), key.right(5).toInt()},
                     {QStringLiteral("Title"), title},
                     {QStringLiteral("Deleted"), QStringLiteral("N")},
                     {QStringLiteral("Div"), key.left(3)},
                     {QStringLiteral("Dep"), key.mid(4, 3)},
                     {QStringLiteral("Wfl"), key.mid(8, 3)},
                     {QStringLiteral("FullKey"), key},
                     {QStringLiteral("TheFileType"), QStringLiteral("RTF")},
                     {QStringLiteral("TheFileData"), kRtf}};
    // Extra columns are added or replace the defaults; for example, Deleted set to "Y" marks the
    // withdrawn document.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    SeedData::insert(DataWrapper->Query(2), QStringLiteral("J_PROC_V4"), row);
}

void TestGlobalSearch::initTestCase()
{
    // Mode is registered at run time as well, for the QVariant conversions the data columns use.
    qRegisterMetaType<Mode>();
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_db->seedParameters();
    GlobalParms = new CParm;
    GlobalParms->AsteriskValues.AddValue(QStringLiteral("*C*"), QStringLiteral("Clients"));
    IniSettings = &m_ini;

    // User U1 is linked to Production and Quality but not Others, so the OTH document should not
    // appear in U1's results.
    for (const QVariantList& d : QList<QVariantList>{{QStringLiteral("PRD"), QStringLiteral("Production")},
                                                     {QStringLiteral("QUA"), QStringLiteral("Quality")},
                                                     {QStringLiteral("OTH"), QStringLiteral("Others")}}) {
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division, ShelfLife) VALUES (?,?,'N')"), d);
        if (d.at(0) != QLatin1String("OTH"))
            m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES ('U1', ?)"), {d.at(1)});
    }
    // Department SecLvl is compared with the user's level 5. The expected results leave out
    // PRD/PNT at 4 and keep ASM at 5 and QUA/ASM at 9. SeqNo sets the list order.
    for (const QVariantList& d : QList<QVariantList>{
             {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("Assembly"), 5, 1},
             {QStringLiteral("PRD"), QStringLiteral("PNT"), QStringLiteral("Paint"), 4, 2},
             {QStringLiteral("QUA"), QStringLiteral("ASM"), QStringLiteral("Audit"), 9, 1},
             {QStringLiteral("OTH"), QStringLiteral("ASM"), QStringLiteral("Other"), 9, 1}})
        m_db->exec(QStringLiteral("INSERT INTO J_DEPT (Div, Abbr, Department, SecLvl, SeqNo) VALUES (?,?,?,?,?)"), d);
    // Under PRD/ASM, Safety has SeqNo 1 and General has SeqNo 2, so Workflows lists Safety first.
    for (const QVariantList& w : QList<QVariantList>{
             {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("GEN"), QStringLiteral("General"), 5, 2},
             {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("SAF"), QStringLiteral("Safety"), 5, 1},
             {QStringLiteral("PRD"), QStringLiteral("PNT"), QStringLiteral("GEN"), QStringLiteral("General"), 9, 1},
             {QStringLiteral("QUA"), QStringLiteral("ASM"), QStringLiteral("INT"), QStringLiteral("Internal"), 9, 1},
             {QStringLiteral("OTH"), QStringLiteral("ASM"), QStringLiteral("GEN"), QStringLiteral("General"), 9, 1}})
        m_db->exec(QStringLiteral("INSERT INTO J_WFL (Div, Dep, Abbr, Workflow, SecLvl, SeqNo) VALUES (?,?,?,?,?,?)"), w);

    // Beyond its title, this document carries an ISO reference, a keyword and internal keywords,
    // each found only by some modes.
    doc(QStringLiteral("PRD-ASM-GEN-00001"), QStringLiteral("Torque settings 50%"),
        {{QStringLiteral("ISO"), QStringLiteral("ISO-9001")},
         {QStringLiteral("KEYWORDS"), QStringLiteral("bolt")},
         {QStringLiteral("InternalKeywords"), QStringLiteral("torque wrench")}});
    doc(QStringLiteral("PRD-ASM-SAF-00001"), QStringLiteral("Safety torque"));
    // Deleted documents are expected to stay out of the document list, but an attachment on one is
    // still listed.
    doc(QStringLiteral("PRD-ASM-GEN-00002"), QStringLiteral("Withdrawn torque"), {{QStringLiteral("Deleted"), QStringLiteral("Y")}});
    doc(QStringLiteral("PRD-PNT-GEN-00001"), QStringLiteral("Paint torque"));
    doc(QStringLiteral("OTH-ASM-GEN-00001"), QStringLiteral("Other torque"));
    // These titles hold literal %, _, [, ! and quote characters for the escaping cases.
    doc(QStringLiteral("QUA-ASM-INT-00001"), QStringLiteral("Audit 50_50 plan"));
    doc(QStringLiteral("QUA-ASM-INT-00002"), QStringLiteral("Rate 5000 and 50A50"));
    doc(QStringLiteral("QUA-ASM-INT-00003"), QStringLiteral("Operator's [a] guide! now"));

    // GAF keys have no dashes, so the division, department and workflow are cut from positions 0,
    // 3 and 6.
    const auto flow = [this](const QString& key, const QString& title) {
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, Title, Div, Dep, Wfl) VALUES (?,?,?,?,?)"),
                   {key, title, key.left(3), key.mid(3, 3), key.mid(6, 3)});
    };
    // Every object row is written with type 6 and a link key that may be empty.
    const auto object = [this](const QString& key, const QString& title, const QString& text, const QString& link) {
        m_db->exec(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, TheType, Title, TextData, LnkKey) VALUES (?,?,?,?,?)"),
                   {key, 6, title, text, link});
    };
    flow(QStringLiteral("PRDASMGEN"), QStringLiteral("Assembly map"));
    object(QStringLiteral("PRDASMGEN"), QStringLiteral("Torque station"), QString(), QStringLiteral("PRD-ASM-GEN-00001"));
    // PRDASMGEN gets two matching objects, yet the expected GAF list shows it once.
    object(QStringLiteral("PRDASMGEN"), QStringLiteral("Second torque object"), QString(), QString());
    // This GAF has "torque" in its title but no objects, so it should not be found.
    flow(QStringLiteral("PRDASMSAF"), QStringLiteral("Torque GAF without objects"));
    flow(QStringLiteral("QUAASMINT"), QStringLiteral("Quality"));
    // QUAASMINT is found only through its label's text.
    object(QStringLiteral("QUAASMINT"), QStringLiteral("Label"), QStringLiteral("a label about torque"), QString());

    // One attachment of each kind: an image on GEN-00001, a link on SAF-00001 and an OLE object on
    // the deleted GEN-00002.
    m_db->exec(QStringLiteral("INSERT INTO J_IMB (ImKey, ImName, ImFile, SeqNo, Title) VALUES (?,?,?,?,?)"),
               {QStringLiteral("PRD-ASM-GEN-00001"), QStringLiteral("Wrench"), QStringLiteral("w.png"), 1,
                QStringLiteral("Torque wrench picture")});
    m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, LnkDB, PrcOrFlow, Title) VALUES (?,?,?,?,?,?)"),
               {QStringLiteral("PRD-ASM-SAF-00001"), QStringLiteral("SeeAlso"), QStringLiteral("PRD-ASM-GEN-00001"),
                QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("Torque link")});
    m_db->exec(QStringLiteral("INSERT INTO J_OLE_V4 (LnkKey, LnkName, OLEPath, OLEParams, Title, OLEType) VALUES (?,?,?,?,?,?)"),
               {QStringLiteral("PRD-ASM-GEN-00002"), QStringLiteral("Sheet"), QStringLiteral("x.xls"), QString(),
                QStringLiteral("Torque sheet"), 0});

    // Only the code and the text are kept; the widget and integer arguments are ignored.
    m_relay.OnMessage = [this](QWidget*, quint8 code, QWidget*, int, QString& text) { m_sent.append({code, text}); };
    MessageHandler = &m_relay;
    m_window = std::make_unique<TfrmSrch>();
}

void TestGlobalSearch::cleanupTestCase()
{
    m_window.reset();
    MessageHandler = nullptr;
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestGlobalSearch::init()
{
    // Resets the user, the level 5 and SearchOrigin 1 before each test. Pick-mode tests set
    // SearchOrigin to 0 themselves.
    CurrentUserID = QStringLiteral("U1");
    CurrentSecLvl = 5;
    SearchOrigin = 1;
    m_sent.clear();
    MessageBox::takeShown();
}

void TestGlobalSearch::patterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Refinement>("refinement");
    QTest::addColumn<QStringList>("expected"); // text, div, dep, wfl, gaf key, document key

    // With no refinement, only the text is wrapped in % and every other pattern is the bare %.
    QTest::newRow("none") << u"abc"_s << levels() << QStringList{u"%abc%"_s, u"%"_s, u"%"_s, u"%"_s, u"%"_s, u"%"_s};
    QTest::newRow("division") << u"abc"_s << levels(u"PRD"_s) << QStringList{u"%abc%"_s, u"PRD"_s, u"%"_s, u"%"_s, u"PRD%"_s, u"PRD%"_s};
    // The GAF key pattern has no dashes ("PRDASM%") while the document key pattern has them
    // ("PRD-ASM%"). With all three levels set, the GAF key is exact.
    QTest::newRow("division and department")
        << u"abc"_s << levels(u"PRD"_s, u"ASM"_s) << QStringList{u"%abc%"_s, u"PRD"_s, u"ASM"_s, u"%"_s, u"PRDASM%"_s, u"PRD-ASM%"_s};
    QTest::newRow("all three") << u"abc"_s << levels(u"PRD"_s, u"ASM"_s, u"GEN"_s)
                               << QStringList{u"%abc%"_s, u"PRD"_s, u"ASM"_s, u"GEN"_s, u"PRDASMGEN"_s, u"PRD-ASM-GEN%"_s};
    // Each %, _, [ and ! is prefixed with "!", so "5%_[!'" becomes "%5!%!_![!!'%". The quote stays
    // as it is.
    QTest::newRow("wildcards literal") << u"5%_[!'"_s << levels()
                                       << QStringList{u"%5!%!_![!!'%"_s, u"%"_s, u"%"_s, u"%"_s, u"%"_s, u"%"_s};
    // Abbreviations are escaped too: "A_B" becomes "A!_B".
    QTest::newRow("abbreviation literal") << u"x"_s << levels(u"A_B"_s) << QStringList{u"%x%"_s, u"A!_B"_s, u"%"_s, u"%"_s, u"A!_B%"_s, u"A!_B%"_s};
}

void TestGlobalSearch::patterns()
{
    QFETCH(QString, text);
    QFETCH(Refinement, refinement);
    QFETCH(QStringList, expected);
    const GlobalSearch::Patterns p = GlobalSearch::MakePatterns(text, refinement);
    QCOMPARE((QStringList{p.text, p.division, p.department, p.workflow, p.gafKey, p.documentKey}), expected);
}

void TestGlobalSearch::documents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Refinement>("refinement");
    QTest::addColumn<QStringList>("keys");

    // Deleted documents, a department above the user's level and a division
    // not his are never listed.
    QTest::newRow("titles") << u"torque"_s << Mode::Titles << levels()
                            << QStringList{u"PRD-ASM-GEN-00001"_s, u"PRD-ASM-SAF-00001"_s};
    QTest::newRow("keywords") << u"bolt"_s << Mode::Titles << levels() << QStringList{u"PRD-ASM-GEN-00001"_s};
    // The ISO reference is searched only in TitlesAndReference and Full modes.
    QTest::newRow("reference not in quick search") << u"9001"_s << Mode::Titles << levels() << QStringList{};
    QTest::newRow("reference") << u"9001"_s << Mode::TitlesAndReference << levels() << QStringList{u"PRD-ASM-GEN-00001"_s};
    QTest::newRow("internal keywords only in full") << u"wrench"_s << Mode::TitlesAndReference << levels() << QStringList{};
    // GEN-00001 has "torque" in both its title and its internal keywords, and Full mode is
    // expected to list it twice.
    QTest::newRow("full lists a double find twice")
        << u"torque"_s << Mode::Full << levels()
        << QStringList{u"PRD-ASM-GEN-00001"_s, u"PRD-ASM-SAF-00001"_s, u"PRD-ASM-GEN-00001"_s};
    // With % escaped, "50%" matches "Torque settings 50%" and not "Rate 5000".
    QTest::newRow("percent literal") << u"50%"_s << Mode::Titles << levels() << QStringList{u"PRD-ASM-GEN-00001"_s};
    // With _ escaped, "50_5" matches "Audit 50_50 plan" and not "50A50".
    QTest::newRow("underscore literal") << u"50_5"_s << Mode::Titles << levels() << QStringList{u"QUA-ASM-INT-00001"_s};
    QTest::newRow("bracket, quote, escape") << u"'s [a] guide!"_s << Mode::Titles << levels()
                                            << QStringList{u"QUA-ASM-INT-00003"_s};
    QTest::newRow("division and department") << u"torque"_s << Mode::Titles << levels(u"PRD"_s, u"ASM"_s)
                                             << QStringList{u"PRD-ASM-GEN-00001"_s, u"PRD-ASM-SAF-00001"_s};
    QTest::newRow("workflow") << u"torque"_s << Mode::Titles << levels(u"PRD"_s, u"ASM"_s, u"SAF"_s)
                              << QStringList{u"PRD-ASM-SAF-00001"_s};
    // No QUA document title contains "torque".
    QTest::newRow("other division") << u"torque"_s << Mode::Titles << levels(u"QUA"_s) << QStringList{};
    QTest::newRow("found nowhere") << u"zzzz"_s << Mode::Full << levels() << QStringList{};
}

void TestGlobalSearch::documents()
{
    QFETCH(QString, text);
    QFETCH(Mode, mode);
    QFETCH(Refinement, refinement);
    QFETCH(QStringList, keys);
    // The search runs as U1 at level 5 on query slot 1. No errors are expected in any row.
    const GlobalSearch::Results r = GlobalSearch::Run(DataWrapper->Query(1), text, mode, refinement, CurrentUserID, 5);
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(column(r.documents, 0), keys);
}

void TestGlobalSearch::gafsAndAttachments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Refinement>("refinement");
    QTest::addColumn<QStringList>("gafs");
    QTest::addColumn<QStringList>("attachments");

    // A GAF is found by an object's title or label text, never without objects;
    // attachments ignore the owner's Deleted flag.
    QTest::newRow("all") << u"torque"_s << levels() << QStringList{u"PRDASMGEN"_s, u"QUAASMINT"_s}
                         << QStringList{u"i PRD-ASM-GEN-00001 Wrench"_s, u"L PRD-ASM-SAF-00001 SeeAlso"_s,
                                        u"O PRD-ASM-GEN-00002 Sheet"_s};
    QTest::newRow("division and department") << u"torque"_s << levels(u"PRD"_s, u"ASM"_s) << QStringList{u"PRDASMGEN"_s}
                                             << QStringList{u"i PRD-ASM-GEN-00001 Wrench"_s, u"L PRD-ASM-SAF-00001 SeeAlso"_s,
                                                            u"O PRD-ASM-GEN-00002 Sheet"_s};
    // Limited to PRD/ASM/SAF, the only GAF there has no objects, so only the link owned by
    // SAF-00001 is left.
    QTest::newRow("workflow") << u"torque"_s << levels(u"PRD"_s, u"ASM"_s, u"SAF"_s) << QStringList{}
                              << QStringList{u"L PRD-ASM-SAF-00001 SeeAlso"_s};
    // An escaped % matches nothing, because no object or attachment title holds a percent sign.
    QTest::newRow("percent matches nothing") << u"%"_s << levels() << QStringList{} << QStringList{};
}

void TestGlobalSearch::gafsAndAttachments()
{
    QFETCH(QString, text);
    QFETCH(Refinement, refinement);
    QFETCH(QStringList, gafs);
    QFETCH(QStringList, attachments);
    const GlobalSearch::Results r
        = GlobalSearch::Run(DataWrapper->Query(1), text, Mode::Titles, refinement, CurrentUserID, 5);
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(column(r.gafs, 0), gafs);
    QStringList found;
    for (const QStringList& row : r.attachments)
        found << row.mid(0, 3).join(QLatin1Char(' '));
    QCOMPARE(found, attachments);
}

void TestGlobalSearch::refinementLists()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    QCOMPARE(GlobalSearch::UserDivisions(q, QStringLiteral("U1")), (QStringList{u"Production"_s, u"Quality"_s}));
    QCOMPARE(GlobalSearch::DivisionAbbr(q, QStringLiteral("Quality")), QStringLiteral("QUA"));
    // An unknown division name returns the NotFound value, not an empty string.
    QCOMPARE(GlobalSearch::DivisionAbbr(q, QStringLiteral("Nowhere")), GlobalSearch::NotFound);
    // At level 5, Paint (SecLvl 4) is left out, so only Assembly remains.
    QCOMPARE(GlobalSearch::Departments(q, QStringLiteral("PRD"), 5), QStringList{u"Assembly"_s});
    QCOMPARE(GlobalSearch::Workflows(q, QStringLiteral("PRD"), QStringLiteral("ASM"), 5),
             (QStringList{u"Safety"_s, u"General"_s}));
    QCOMPARE(GlobalSearch::WorkflowAbbr(q, QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("Safety")),
             QStringLiteral("SAF"));
}

// Another client holds the strongest lock it can take on the documents. On
// MariaDB (LOCK TABLES ... WRITE) the search waits the lock timeout once and
// stops with one message that names the cause, not a lost connection; on
// SQLite (a write transaction; the file is in WAL mode) readers are not held
// up at all. Either way the next search after the lock is gone works.
void TestGlobalSearch::lockedByAnotherClient()
{
    // The 1-second lock timeout applies only while the searcher connects, then the default is put
    // back. The holder connection gets the default.
    DatabaseTimeouts timeouts;
    timeouts.lockSeconds = 1;
    DatabaseTimeouts::set(timeouts);
    TJUVAConnection searcher(QStringLiteral("searcher"));
    searcher.SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
    searcher.Connect();
    DatabaseTimeouts::set(DatabaseTimeouts());
    TJUVAQuery q;
    q.DBConnection = &searcher;

    TJUVAConnection holder(QStringLiteral("lock-holder"));
    holder.SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
    holder.Connect();
    // The lock is taken through a separate connection, so it belongs to another client as far as
    // the searcher is concerned.
    QSqlQuery lock(holder.database());
    if (m_db->isMySQL()) {
        QVERIFY(lock.exec(QStringLiteral("LOCK TABLES J_PROC_V4 WRITE")));
    } else {
        // BEGIN IMMEDIATE takes SQLite's write lock, and the no-op UPDATE makes the transaction
        // write to the documents table.
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(lock.exec(QStringLiteral("UPDATE J_PROC_V4 SET Title = Title")));
    }

    QElapsedTimer waited;
    waited.start();
    GlobalSearch::Results r = GlobalSearch::Run(q, QStringLiteral("torque"), Mode::Full, {}, QStringLiteral("U1"), 5);
    const qint64 ms = waited.elapsed();
    // The lock is released before any check, so a failing check cannot return early and leave it
    // held.
    QVERIFY(lock.exec(m_db->isMySQL() ? QStringLiteral("UNLOCK TABLES") : QStringLiteral("ROLLBACK")));
    if (m_db->isMySQL()) {
        QCOMPARE(r.errors.size(), 1);
        // The one error is the document search error, then the locked message, then the server's
        // own text, separated by blank lines.
        QVERIFY2(r.errors.first().startsWith(GlobalSearch::ProcError + QStringLiteral("\n\n")
                                             + DatabaseError::LockedMessage + QStringLiteral("\n\n")),
                 qPrintable(r.errors.first()));
        QVERIFY2(r.errors.first().contains(QStringLiteral("Lock wait timeout")), qPrintable(r.errors.first()));
    } else {
        QVERIFY(r.errors.isEmpty());
        // On SQLite, readers go through the write transaction and get the three documents of a
        // Full "torque" search.
        QCOMPARE(r.documents.size(), 3);
    }
    // One wait of the 1-second timeout must keep the search under 5000 ms, which rules out
    // repeated waits.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));

    // The same query object works again once the lock is gone.
    r = GlobalSearch::Run(q, QStringLiteral("torque"), Mode::Full, {}, QStringLiteral("U1"), 5);
    QVERIFY(r.errors.isEmpty());
    QCOMPARE(r.documents.size(), 3);
}

// ---- The window -----------------------------------------------------------------------

namespace {

// Shows the window without blocking: the handlers are driven directly.
void showWindow(TfrmSrch& w)
{
    w.show();
    // Waits until the window is really on screen before the handlers are called.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

void TestGlobalSearch::windowMessagesAndTotals()
{
    TfrmSrch& w = *m_window;
    showWindow(w);
    // Searching with an empty text only shows a prompt.
    w.fnOKClick();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Please enter some text to search for!"));

    w.dfText->setPlainText(QStringLiteral("torque"));
    w.fnOKClick();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Your results are ready!"));
    QVERIFY(w.PageControl->isTabVisible(TfrmSrch::ProcTab));
    // The totals match the seeded data: 3 documents, 2 GAFs and 3 attachments. After the search,
    // the attachments tab is the current one.
    QCOMPARE(w.dfTotProc->text(), QStringLiteral("Total documents found: 3"));
    QCOMPARE(w.dfTotFlow->text(), QStringLiteral("Total Graphical Filters found: 2"));
    QCOMPARE(w.dfTotAtt->text(), QStringLiteral("Total Attachments found: 3"));
    QCOMPARE(w.PageControl->currentIndex(), int(TfrmSrch::ImageTab));

    w.rbTitle->setChecked(true);
    w.dfText->setPlainText(QStringLiteral("zzzz"));
    w.fnOKClick();
    // A title search for "zzzz" finds nothing. The test expects a warning and all three result
    // tabs hidden.
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.last().kind, MessageBox::Warning);
    QCOMPARE(shown.last().text, QStringLiteral("No items have been found that meet your criteria"));
    for (int tab : {TfrmSrch::FlowTab, TfrmSrch::ProcTab, TfrmSrch::ImageTab})
        QVERIFY(!w.PageControl->isTabVisible(tab));

    // The refinement through the lists: a division, then its department.
    w.cbDiv->setChecked(true);
    // setChecked does not run the window's handlers, so each one is called directly after the
    // change it reacts to.
    w.cbDivClick();
    w.cmbDiv->setCurrentText(QStringLiteral("Production"));
    w.cmbDivClick();
    // Choosing Production fills the department list with the one department open at level 5.
    QCOMPARE(w.cmbDep->count(), 1);
    w.cbDep->setChecked(true);
    w.cbDepClick();
    w.cmbDep->setCurrentIndex(0);
    w.cmbDepClick();
    // Choosing Assembly fills the workflow list with Safety and General.
    QCOMPARE(w.cmbWfl->count(), 2);
    QVERIFY(w.Refinement().division && w.Refinement().department && !w.Refinement().workflow);
    // Unticking the division switches it off.
    w.cbDiv->setChecked(false);
    w.cbDivClick();
    QVERIFY(!w.Refinement().division && !w.cmbDiv->isEnabled());
    w.close();
}

// The key of each result shows whole on one line (the title may wrap).
void TestGlobalSearch::resultKeysOnOneLine()
{
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.rbFull->setChecked(true);
    w.dfText->setPlainText(QStringLiteral("torque"));
    w.fnOKClick();
    QCoreApplication::processEvents(); // the grids widen their columns once the rows are in
    // The key is in column 0 of the GAF and document lists and column 1 of the attachment list,
    // after the type letter.
    for (auto [g, keyColumn] : {std::pair{w.pgFlow, 0}, {w.pgProc, 0}, {w.pgImage, 1}}) {
        QVERIFY2(g->model()->rowCount() > 0, qPrintable(g->objectName()));
        // The width the view itself asks for a column whose cells show on one line.
        const int oneLine = static_cast<QAbstractItemView*>(g)->sizeHintForColumn(keyColumn);
        // The key column must be at least as wide as the view's own size hint for one-line cells.
        QVERIFY2(g->columnWidth(keyColumn) >= oneLine, qPrintable(g->objectName()));
        // A row lower than two line spacings shows the key on one line.
        for (int row = 0; row < g->model()->rowCount(); ++row)
            QVERIFY2(g->rowHeight(row) < 2 * g->fontMetrics().lineSpacing(), qPrintable(g->Cell(row, keyColumn)));
    }
    MessageBox::takeShown();
    w.close();
}

void TestGlobalSearch::browseOpensGafsAndChecksTheirDivision()
{
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.dfText->setPlainText(QStringLiteral("torque"));
    w.fnOKClick();

    // A document opens in the viewer, a window of its own: the search, kept
    // on top, gives that state up while the viewer is up and takes it back
    // when it closes.
    {
        ModalCloser closer(&w);
        // Double-clicking the first document opens the viewer as a modal window, which the closer
        // shuts.
        w.pgProcDblClick(0);
        QCOMPARE(closer.seen, QStringLiteral("frmLevel3"));
        QVERIFY(!closer.openerOnTop);
        QVERIFY(WindowOwner::HoldsOnTop(w));
        QVERIFY(!w.isMinimized());
    }
    // Opening the document sets the global current document key.
    QCOMPARE(CurrentDocKey, QStringLiteral("PRD-ASM-GEN-00001"));

    // Adds a row whose first three characters are not a seeded division. Clicking it shows a box
    // and sends no command.
    w.pgFlow->AddRow({QStringLiteral("*X*ASMGEN"), QStringLiteral("Unregistered")});
    w.pgFlowClick(w.pgFlow->model()->rowCount() - 1);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("You can only view MQX GAF's "));
    QVERIFY(m_sent.isEmpty());

    // Clicking the first GAF row sends one OpenFromSearch command with its key and sets the
    // current GAF key.
    w.pgFlowClick(0);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().first, int(GafCommand::OpenFromSearch));
    QCOMPARE(m_sent.first().second, QStringLiteral("PRDASMGEN"));
    QCOMPARE(CurrentGafKey, QStringLiteral("PRDASMGEN"));
    // The command handler steps this window aside once the GAF is shown; the
    // window does not minimise itself.
    QVERIFY(w.isVisible() && !w.isMinimized());
    w.close();
}

void TestGlobalSearch::aGafRowOpensOnce_data()
{
    QTest::addColumn<QString>("events");
    // "P" a press, "R" a release, "D" a double click of the left button, as
    // the desktop sends them, at the times given in milliseconds.
    QTest::newRow("click") << "P1000 R1050";
    QTest::newRow("double click") << "P1000 R1050 P1200 D1200 R1250";
    // Some desktops send the second press as a double-click event only. Either form must open the
    // GAF exactly once.
    QTest::newRow("double click, the second press as the double click alone") << "P1000 R1050 D1200 R1250";
}

// A click on a GAF row opens the GAF; a double click, as users give it,
// opens it once.
void TestGlobalSearch::aGafRowOpensOnce()
{
    QFETCH(QString, events);
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.dfText->setPlainText(QStringLiteral("torque"));
    w.fnOKClick();
    w.PageControl->setCurrentIndex(TfrmSrch::FlowTab);
    // Mouse events go to the viewport, which is the widget that receives them in an item view.
    QWidget* rows = w.pgFlow->viewport();
    // Aims at the centre of column 1 in the first row.
    const QPoint at = w.pgFlow->visualRect(w.pgFlow->model()->index(0, 1)).center();
    const QHash<QChar, QEvent::Type> types{{QLatin1Char('P'), QEvent::MouseButtonPress},
                                           {QLatin1Char('R'), QEvent::MouseButtonRelease},
                                           {QLatin1Char('D'), QEvent::MouseButtonDblClick}};
    for (const QString& e : events.split(QLatin1Char(' '))) {
        const QEvent::Type type = types.value(e.at(0));
        QMouseEvent event(type, at, rows->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Explicit timestamps fix the spacing between events, for example 150 ms from the first
        // release to the second press.
        event.setTimestamp(e.mid(1).toULongLong());
        QApplication::sendEvent(rows, &event);
    }
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().first, int(GafCommand::OpenFromSearch));
    // The one command carries the key from the row's first cell.
    QCOMPARE(m_sent.first().second, w.pgFlow->Cell(0, 0));
    w.close();
    // The window state is set back to normal, so the next test starts with a plain window.
    w.setWindowState(Qt::WindowNoState);
}

void TestGlobalSearch::pickModeTakesADocumentAndCloses()
{
    // SearchOrigin 0 puts the window in pick mode.
    SearchOrigin = 0;
    TfrmSrch& w = *m_window;
    // exec() blocks, so the search and clicks are queued to run inside its event loop.
    QTimer::singleShot(0, [&] {
        w.dfText->setPlainText(QStringLiteral("torque"));
        w.fnOKClick();
        w.pgFlowClick(0); // nothing in pick mode
        // Double-clicking the second document accepts the dialog and sets SAF-00001 as the current
        // document.
        w.pgProcDblClick(1);
    });
    QCOMPARE(w.exec(), int(QDialog::Accepted));
    QVERIFY(m_sent.isEmpty());
    QCOMPARE(CurrentDocKey, QStringLiteral("PRD-ASM-SAF-00001"));
    // After exec() returns, SearchOpen is expected to be false.
    QVERIFY(!SearchOpen);
}

void TestGlobalSearch::attachmentOpensTheImageWindow()
{
    SearchOrigin = 0;
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.dfText->setPlainText(QStringLiteral("wrench"));
    w.fnOKClick();
    {
        ModalCloser closer;
        // Double-clicking an image attachment opens the image window and sets the image name and
        // owning document.
        w.pgImageDblClick(0);
        QCOMPARE(closer.seen, QStringLiteral("frmImage"));
    }
    QCOMPARE(ImageName, QStringLiteral("Wrench"));
    QCOMPARE(CurrentDocKey, QStringLiteral("PRD-ASM-GEN-00001"));
    w.close();
}

void TestGlobalSearch::cancelResetsAndRestoresFolders_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestGlobalSearch::cancelResetsAndRestoresFolders()
{
    QFETCH(bool, escape);
    // The picture folder is changed after the search. Cancel and Esc are both expected to put back
    // the value set before the search.
    m_ini.BMPpath = QStringLiteral("/pictures/");
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.dfText->setPlainText(QStringLiteral("torque"));
    w.cbDiv->setChecked(true);
    w.cbDivClick();
    w.fnOKClick();
    m_ini.BMPpath = QStringLiteral("/elsewhere/");
    if (escape)
        QTest::keyClick(w.dfText, Qt::Key_Escape);
    else
        w.fnCancelClick();
    // Cancel keeps the window open but clears the text and the division filter, shows the filter
    // tab and hides the results.
    QVERIFY(w.isVisible());
    QCOMPARE(m_ini.BMPpath, QStringLiteral("/pictures/"));
    QVERIFY(w.dfText->toPlainText().isEmpty());
    QVERIFY(!w.cbDiv->isChecked() && !w.cmbDiv->isEnabled());
    QCOMPARE(w.PageControl->currentIndex(), int(TfrmSrch::FilterTab));
    QVERIFY(!w.PageControl->isTabVisible(TfrmSrch::ProcTab));

    m_ini.BMPpath = QStringLiteral("/elsewhere/");
    // Exit also restores the folder, and it hides the window.
    w.fnExitClick();
    QCOMPARE(m_ini.BMPpath, QStringLiteral("/pictures/"));
    QVERIFY(!w.isVisible());
}

void TestGlobalSearch::searchOpenFollowsTheWindow()
{
    m_window->show();
    m_window->activateWindow();
    // QTRY_VERIFY polls until the window reports itself open, up to the default timeout of five
    // seconds.
    QTRY_VERIFY(SearchOpen);
    m_window->fnExitClick();
    QVERIFY(!SearchOpen);
}

void TestGlobalSearch::printsEachResultList()
{
    QTemporaryDir folder;
    // In test mode, each print is written as a file in the temporary folder, and takeWritten()
    // returns those files.
    Printer::setTestMode(folder.path());
    TfrmSrch& w = *m_window;
    showWindow(w);
    w.dfText->setPlainText(QStringLiteral("torque"));
    w.fnOKClick();
    // For each result tab: the expected heading and one row text taken from the seeded data.
    const QList<std::tuple<int, QString, QString>> lists{
        {TfrmSrch::FlowTab, QStringLiteral("JUVA - Search results for Graphical Filters."), QStringLiteral("QUAASMINT")},
        {TfrmSrch::ProcTab, QStringLiteral("JUVA - Search results for Document."), QStringLiteral("Safety torque")},
        {TfrmSrch::ImageTab, QStringLiteral("JUVA - Search results for Attachments."), QStringLiteral("Torque sheet")}};
    for (const auto& [tab, heading, row] : lists) {
        // Clears files from earlier prints, so each tab's print is counted alone.
        Printer::takeWritten();
        w.PrintResults(tab);
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        const QString text = PdfFile::text(written.first());
        // The printed PDF must hold the heading, the search text, a found count and the sample
        // row.
        QVERIFY2(text.contains(heading), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Searched for: torque")));
        QVERIFY(text.contains(QStringLiteral("found: ")));
        QVERIFY(text.contains(row));
    }
    // Test mode is switched off before the folder is removed at the end of the scope.
    Printer::setTestMode(QString());
    w.close();
}

JUVA_TEST_MAIN(TestGlobalSearch)
#include "tst_GlobalSearch.moc"
