/*
 * Times paths of the program against baselines that do only the database and file work behind
 * them, on the same database. Each measure alternates program and baseline m_rounds times and
 * reports both medians as one Result. The constructor sets up the program's globals (data wrapper,
 * parameters, bench user, INI file, working folder) and the direct connection used by the
 * baselines and for clean-up; the destructor tears them down. Measures that write audit rows note
 * the highest Audit_ID first and delete every row above it afterwards. Start-up, memory and
 * reports run in child processes that print a ready line.
 */
#include "RoadMeasures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QDeadlineTimer>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

#include "BenchLayout.h"
#include "BenchProbe.h"
#include "app/SessionWorker.h"
#include "app/StartupSequence.h"
#include "core/AuditTrail.h"
#include "library/GlobalSearch.h"
#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/PendingWork.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/SqlText.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAF.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmZoom.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"

namespace {

// The list is taken by value so sorting leaves the caller's untouched. An even count averages the
// middle two: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 2.5. It needs at least one value, so
// rounds must be at least one.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Wall time of work in milliseconds at nanosecond resolution. Whatever work returns is dropped,
// and an exception passes through without a time.
template <typename F>
double elapsedMs(F work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void execDirect(QSqlQuery& q)
{
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
}

constexpr int AuditRows = 1000;

// Reads key and title of a workflow's documents that are not deleted, in key order; the three
// parameters are the parts of the procedure key.
const QString LargestWorkflowDocuments = QStringLiteral(
    "SELECT FullKey,Title FROM J_PROC_V4 WHERE Div = ? AND   Dep = ? AND   Wfl = ? AND   Deleted = 'N'  ORDER BY "
    "PrcKey,RefNo");

// The main window as the start-up sequence sees it, without a screen. Its
// logon dialog logs the bench user on at once and starts the clock: the logon
// runs from there to the end of the sequence.
class LogonHost : public StartupHost
{
public:
    // Started inside showLogonDialog, so the start-up steps before the dialog are not timed;
    // logonProgram reads it when the sequence returns.
    QElapsedTimer logonClock;

    void setStatusText(int, const QString&) override {}
    void repaintNow() override {}
    void pause(int) override {}
    void setCaption(const QString&) override {}
    void showBrandLogo(const QString&) override {}
    void applyToolbar(const ToolbarState&) override {}
    // Returns true only when the single allowed attempt ends with EndProgram; any other result
    // reaches the sequence as false.
    bool showLogonDialog() override
    {
        logonClock.start();
        LogonRules::LogonAttempts dialog(1);
        return dialog.Submit(*DataWrapper, BenchLayout::BenchUser, BenchLayout::BenchPassword, GlobalParms->DasLvl).result
            == LogonRules::LogonAttempts::Result::EndProgram;
    }
    bool programEnding() const override { return false; }
};

// Searches only the direct children, by the key held as UserRole data of column 0, and takes the
// first match. It throws instead of returning null, so a missing node ends the measure with a
// message.
QTreeWidgetItem* childWithKey(QTreeWidgetItem* parent, const QString& key)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->data(0, Qt::UserRole).toString() == key)
            return parent->child(i);
    }
    throw std::runtime_error(qPrintable(QStringLiteral("the tree does not show ") + key));
}

} // namespace

// The measure names run recognises. run executes the chosen ones in this fixed order, whatever
// order only lists them in.
const QStringList RoadMeasures::Names = {QStringLiteral("startup"), QStringLiteral("logon"), QStringLiteral("tree"),
                                         QStringLiteral("viewer"),  QStringLiteral("gaf"),   QStringLiteral("audit"),
                                         QStringLiteral("counts"), QStringLiteral("search"), QStringLiteral("memory"), QStringLiteral("reports")};

// An empty only list selects every measure.
RoadMeasures::RoadMeasures(const BenchDatabase& database, int rounds, const QStringList& only)
    : m_database(database)
    , m_rounds(rounds)
    , m_only(only.isEmpty() ? Names : only)
{
    // Message boxes are not shown; the measures read them afterwards through lastText and
    // takeShown.
    MessageBox::setTestMode(true);
    DataWrapper = new TJUVADataWrapper;
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7})
        m_database.connect(DataWrapper->Connection(n));
    GlobalParms = new CParm;
    CurrentUserID = BenchLayout::BenchUser;
    CurrentSecLvl = 1;
    m_direct = m_database.openDirect(QStringLiteral("bench-direct"));

    // Points the data, flow and bitmap paths at the working folder. The child programs started
    // there by runChild and this process's IniSettings then use the same database and folders.
    QFile ini(m_work.filePath(QStringLiteral("JUVA.INI")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write JUVA.INI for the start-up runs");
    ini.write((m_database.iniSection()
               + QStringLiteral("\n[DataPaths]\nDataPath=%1\nFLOWpath=%1\nBitmapPath=%1/FLOWBMP\n").arg(m_work.path()))
                  .toUtf8());
    ini.close();
    // Folders that do not exist are not taken from the INI file.
    if (!QDir(m_work.path()).mkpath(QStringLiteral("FLOWBMP")))
        throw std::runtime_error("cannot make the bitmap folder");
    IniFileName = ini.fileName();
    IniSettings = new CIni;
    if (!IniSettings->Load())
        throw std::runtime_error("cannot read JUVA.INI");
    if (!WorkFolder::create({m_work.path()}))
        throw std::runtime_error("cannot make the working folder");
}

// The windows go first, while the globals they may use still exist. m_direct is emptied before
// removeDatabase so that no handle to the connection remains. Each global is set to null after
// deletion.
RoadMeasures::~RoadMeasures()
{
    m_viewer.reset();
    m_zoom.reset();
    m_direct = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-direct"));
    delete IniSettings;
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

void RoadMeasures::run(const std::function<void(const Result&)>& report)
{
    const auto wanted = [this](const char* name) { return m_only.contains(QLatin1String(name)); };
    if (wanted("startup"))
        startup(report);
    if (wanted("logon"))
        report(compare(QStringLiteral("logon to the end of the logon step"), QStringLiteral("its statements run directly"),
                       [this] { return logonProgram(); }, [this] { return logonBaseline(); }));
    if (wanted("tree"))
        report(compare(QStringLiteral("expand the largest workflow"), QStringLiteral("its statement run directly"),
                       [this] { return treeProgram(); }, [this] { return treeBaseline(); }));
    // Each rich-text document is measured twice, to its first page and fully laid out; the
    // spreadsheet is measured once. Both rich-text measures use the same baseline.
    if (wanted("viewer")) {
        const std::pair<const char*, int> documents[] = {{"open 1 MB rich text", BenchLayout::RichText1MbRefNo},
                                                         {"open 5 MB rich text", BenchLayout::RichText5MbRefNo},
                                                         {"open 10,000-row spreadsheet", BenchLayout::SpreadsheetRefNo}};
        for (const auto& [name, refNo] : documents) {
            const bool richText = refNo != BenchLayout::SpreadsheetRefNo;
            report(compare(QString::fromLatin1(name) + (richText ? QStringLiteral(": first page shown") : QString()),
                           QStringLiteral("read the file, write the working copy"),
                           [this, refNo = refNo] { return viewerProgram(refNo, false); },
                           [this, refNo = refNo] { return viewerBaseline(refNo); }));
            if (richText)
                report(compare(QString::fromLatin1(name) + QStringLiteral(": fully laid out"),
                               QStringLiteral("read the file, write the working copy"),
                               [this, refNo = refNo] { return viewerProgram(refNo, true); },
                               [this, refNo = refNo] { return viewerBaseline(refNo); }));
        }
    }
    if (wanted("gaf")) {
        // Drawn once before the rounds, so drawing the pictures is in neither timing.
        drawGafPictures();
        report(compare(QStringLiteral("open the 200-object GAF"), QStringLiteral("its rows read, its background loaded"),
                       [this] { return gafProgram(); }, [this] { return gafBaseline(); }));
    }
    if (wanted("audit"))
        report(compare(QStringLiteral("1,000 audit rows (WriteSystemAudit)"), QStringLiteral("1,000 plain INSERTs"),
                       [this] { return auditProgram(); }, [this] { return auditBaseline(); }));
    if (wanted("counts"))
        report(compare(QStringLiteral("the logon's count run"), QStringLiteral("its statements run directly"),
                       [this] { return countsProgram(); }, [this] { return countsBaseline(); }));
    if (wanted("search")) {
        const std::pair<const char*, QString> searches[] = {
            {"search titles: a rare keyword (10 of 100,000)", BenchLayout::RareKeyword},
            {"search titles: a text found nowhere", BenchLayout::NowhereText}};
        for (const auto& [name, text] : searches)
            report(compare(QString::fromLatin1(name), QStringLiteral("its statements run directly"),
                           [this, text = text] { return searchProgram(text); },
                           [this, text = text] { return searchBaseline(text); }));
    }
    if (wanted("memory"))
        report(memory());
    if (wanted("reports"))
        reports(report);
}

// One pass of logon, tree expansion and the three viewer documents fully laid out, or of their
// baselines. The times each step returns are dropped.
void RoadMeasures::walkRoad(bool program)
{
    if (program) {
        logonProgram();
        treeProgram();
        for (int refNo : {BenchLayout::RichText1MbRefNo, BenchLayout::RichText5MbRefNo, BenchLayout::SpreadsheetRefNo})
            viewerProgram(refNo, true);
    } else {
        logonBaseline();
        treeBaseline();
        for (int refNo : {BenchLayout::RichText1MbRefNo, BenchLayout::RichText5MbRefNo, BenchLayout::SpreadsheetRefNo})
            viewerBaseline(refNo);
    }
}

// Program and baseline alternate within each round, so slow drift in the database or machine
// touches both. With 5 rounds each side gets five times, and their medians are reported in ms.
RoadMeasures::Result RoadMeasures::compare(const QString& name, const QString& baselineName,
                                           const std::function<double()>& program,
                                           const std::function<double()>& baseline)
{
    QList<double> programMs, baselineMs;
    for (int round = 0; round < m_rounds; ++round) {
        programMs << program();
        baselineMs << baseline();
    }
    return {m_database.label(), name, median(programMs), baselineName, median(baselineMs), QStringLiteral("ms")};
}

// Starts the named executable from this program's folder, with the working folder as its current
// directory, the offscreen platform, and T0 read just before the start. After five minutes the
// child is killed. "ready 812.345 65536" gives 812.345 ms and 64 MB.
RoadMeasures::ChildRun RoadMeasures::runChild(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setWorkingDirectory(m_work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JUVA_BENCH_T0_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    if (!child.waitForFinished(300000))
        child.kill();
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    // Any output other than exactly the three words of the ready line, as after a crash or a kill,
    // becomes an error carrying the child's standard error.
    if (words.size() != 3 || words.at(0) != "ready")
        throw std::runtime_error(qPrintable(program + QStringLiteral(" did not finish: ")
                                            + QString::fromLocal8Bit(child.readAllStandardError())));
    return {words.at(1).toDouble(), words.at(2).toDouble() / 1024};
}

// Start-up to the first paint of the main window, and the peak memory of the
// process at that moment, beside a bare Qt program showing one window.
void RoadMeasures::startup(const std::function<void(const Result&)>& report)
{
    // The medians of time and memory are taken separately, so the two reported figures may come
    // from different rounds.
    QList<double> programMs, baselineMs, programMb, baselineMb;
    for (int round = 0; round < m_rounds; ++round) {
        const ChildRun program = runChild(QStringLiteral("juva-bench-startup"));
        const ChildRun baseline = runChild(QStringLiteral("juva-bench-window"));
        programMs << program.readyMs;
        programMb << program.peakMb;
        baselineMs << baseline.readyMs;
        baselineMb << baseline.peakMb;
    }
    report({m_database.label(), QStringLiteral("start-up to main window ready"), median(programMs),
            QStringLiteral("bare Qt program, one window"), median(baselineMs), QStringLiteral("ms")});
    report({m_database.label(), QStringLiteral("peak memory after start-up"), median(programMb),
            QStringLiteral("bare Qt program, one window"), median(baselineMb), QStringLiteral("MB")});
}

// Report 5 of the bench user over every unread row written as a PDF file, in
// a child process, beside a child reading the same rows through QSqlQuery:
// the time of the work and the peak memory, which must not grow with the rows.
void RoadMeasures::reports(const std::function<void(const Result&)>& report)
{
    QList<double> programMs, baselineMs, programMb, baselineMb;
    const QString pdf = m_work.filePath(QStringLiteral("unread-report.pdf"));
    for (int round = 0; round < m_rounds; ++round) {
        const ChildRun program = runChild(QStringLiteral("juva-bench-report"),
                                          m_database.arguments() << QStringLiteral("--program") << pdf);
        // The program child writes the PDF; the baseline child is given no file.
        const ChildRun baseline =
            runChild(QStringLiteral("juva-bench-report"), m_database.arguments() << QStringLiteral("--baseline"));
        programMs << program.readyMs;
        programMb << program.peakMb;
        baselineMs << baseline.readyMs;
        baselineMb << baseline.peakMb;
    }
    // Every round writes the same path, so the PDF is removed once, after all rounds.
    QFile::remove(pdf);
    report({m_database.label(), QStringLiteral("report 5, every unread row to PDF"), median(programMs),
            QStringLiteral("its rows read through QSqlQuery"), median(baselineMs), QStringLiteral("ms")});
    report({m_database.label(), QStringLiteral("peak memory, report 5 to PDF"), median(programMb),
            QStringLiteral("its rows read through QSqlQuery"), median(baselineMb), QStringLiteral("MB")});
}

// The peak memory of a process walking the road after the start-up once (see
// walkRoad), beside one walking the baselines with one bare window shown.
RoadMeasures::Result RoadMeasures::memory()
{
    // Only peak memory is reported; the children's ready times are dropped.
    QList<double> program, baseline;
    for (int round = 0; round < m_rounds; ++round) {
        program << runChild(QStringLiteral("juva-bench-road"), m_database.arguments() << QStringLiteral("--program"))
                       .peakMb;
        baseline << runChild(QStringLiteral("juva-bench-road"), m_database.arguments() << QStringLiteral("--baseline"))
                        .peakMb;
    }
    return {m_database.label(), QStringLiteral("peak memory, logon to the viewer"), median(program),
            QStringLiteral("the baselines, one bare window"), median(baseline), QStringLiteral("MB")};
}

// The start-up sequence with the bench user logging on in its logon step,
// timed from the dialog's OK to the end of the sequence.
double RoadMeasures::logonProgram()
{
    // The highest Audit_ID before the run marks which audit rows the logon adds.
    const int before = maximumAuditId();
    LogonHost host;
    StartupSequence sequence(host);
    sequence.SvrIniPath = m_work.filePath(QStringLiteral("JUVASVR.INI"));
    // Reset each round, so the sequence runs its logon step again and success can be read from
    // LoggedOn.
    LogonDue = true;
    LoggedOn = false;
    const StartupSequence::Outcome outcome = sequence.Run({});
    // Read before the clean-up, so deleting the audit rows is not timed.
    const double ms = host.logonClock.nsecsElapsed() / 1e6;
    // The last message is kept for the error text, and takeShown empties the list for the next
    // round.
    const QString message = MessageBox::lastText();
    MessageBox::takeShown();
    // Done before the check, so a failed logon leaves no audit rows behind either.
    removeAuditRowsAbove(before);
    if (outcome != StartupSequence::Outcome::Completed || !LoggedOn || CurrentUserID != BenchLayout::BenchUser)
        throw std::runtime_error(qPrintable(QStringLiteral("the bench user could not log on: ") + message));
    return ms;
}

// The statements of the logon step: the user's row, the audit row with its
// number read in the same transaction, the librarian division, the home GAF
// and the remote-user mark.
double RoadMeasures::logonBaseline()
{
    const int before = maximumAuditId();
    const QString user = BenchLayout::BenchUser;
    const QDateTime now = QDateTime::currentDateTime();
    const double ms = elapsedMs([&] {
        fetchAllDirect(QStringLiteral("SELECT ThePassword,DisplayName,SecLvl,Email FROM J_USER_V4 WHERE TheUserid = ?"),
                       {user});
        if (!m_direct.transaction())
            throw DatabaseError(m_direct.lastError().text());
        // The new Audit_ID is the maximum plus one. It is read on m_direct after the transaction
        // began, so it falls inside the transaction; date and time use the program's formats.
        execDirect(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, TheDate, "
                                  "TheTime, WhatWasDone, MoreDetails) VALUES (?,?,?,?,?,?,?,?)"),
                   {maximumAuditId() + 1, QStringLiteral("JReadV4"), QStringLiteral("Logon"), user,
                    now.toString(DateFormats::ShortDate), now.toString(DateFormats::LongTime), QStringLiteral("Logon"),
                    QStringLiteral("User %1 logged on. \r\n").arg(user)});
        if (!m_direct.commit())
            throw DatabaseError(m_direct.lastError().text());
        // The librarian division comes from the loaded parameters.
        fetchAllDirect(QStringLiteral("SELECT Division FROM J_DIV WHERE abbr = ? "), {GlobalParms->Librarian_DIV});
        fetchAllDirect(QStringLiteral("SELECT LogFlowKey FROM J_USER_V4 WHERE TheUserid = ?"), {user});
        fetchAllDirect(QStringLiteral("SELECT RemoteUser FROM J_USER_V4 Where TheUserID=?"), {user});
    });
    removeAuditRowsAbove(before);
    return ms;
}

// Expanding the largest workflow in the structure tree until it is painted,
// its division and department expanded before.
double RoadMeasures::treeProgram()
{
    // The window is made and shown once and kept for later rounds; processEvents lets its first
    // show and paint pass before any timing.
    if (!m_zoom) {
        m_zoom = std::make_unique<TfrmZoom>();
        m_zoom->show();
        QCoreApplication::processEvents();
    }
    // Default sizes must match those the database was generated with. Workflow 0 is the largest.
    const BenchLayout::Sizes layout;
    const QString prc = BenchLayout::procedureKey(layout, 0);
    // The items are looked up again after FormActivate in every round, rather than kept from an
    // earlier one.
    m_zoom->FormActivate();
    QTreeWidgetItem* division = childWithKey(m_zoom->TreeView1->topLevelItem(0), prc.left(3));
    division->setExpanded(true);
    QTreeWidgetItem* department = childWithKey(division, prc.mid(3, 3));
    department->setExpanded(true);
    QTreeWidgetItem* workflow = childWithKey(department, prc.mid(6, 3));
    // Only the workflow's expansion and the synchronous repaint of the viewport are timed;
    // expanding its division and department is not.
    const double ms = elapsedMs([&] {
        workflow->setExpanded(true);
        m_zoom->TreeView1->viewport()->repaint();
    });
    // At least the three fixed documents must appear; otherwise the time would be that of an empty
    // expansion.
    if (workflow->childCount() < BenchLayout::FixedDocuments)
        throw std::runtime_error("the largest workflow shows no documents");
    return ms;
}

double RoadMeasures::treeBaseline()
{
    const BenchLayout::Sizes layout;
    const QString prc = BenchLayout::procedureKey(layout, 0);
    // The same three parts of the procedure key as the tree's statement.
    return elapsedMs([&] { fetchAllDirect(LargestWorkflowDocuments, {prc.left(3), prc.mid(3, 3), prc.mid(6, 3)}); });
}

// Opening a document in the Level-3 viewer until its first page is painted
// (a long text is read on a worker thread and its first part shown early),
// or, with laidOut, until the whole text is read and the editor has laid it
// out (Qt lays out the rest of a long text in later passes of the event loop)
// and no event waits.
double RoadMeasures::viewerProgram(int refNo, bool laidOut)
{
    // The highest Audit_ID before opening, so that the view's audit rows can be removed
    // afterwards.
    const int before = maximumAuditId();
    // The document to open is named through the global CurrentDocKey, set before FormActivate.
    CurrentDocKey = BenchLayout::documentKey({}, 0, refNo);
    // The viewer is made and shown once; processEvents lets that first show pass before timing.
    if (!m_viewer) {
        m_viewer = std::make_unique<TfrmLevel3>();
        m_viewer->SkipNextActivate = true;
        m_viewer->show();
        QCoreApplication::processEvents();
    }
    // One two-minute deadline covers every wait of this call, including the untimed one after the
    // measure.
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    const auto waitUntil = [&](const std::function<bool()>& done) {
        while (!done()) {
            if (deadline.hasExpired())
                throw std::runtime_error("the viewer did not finish showing the text");
            // WaitForMoreEvents blocks until an event arrives rather than spinning.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    };
    const auto reading = [this] { return m_viewer->lastLoad().outcome == Level3Loader::Outcome::Reading; };
    const double ms = elapsedMs([&] {
        m_viewer->FormActivate();
        if (!laidOut) {
            // The first page counts as shown once loading is no longer Reading (a text shown
            // whole, or a failure) or once the editor already holds some text.
            waitUntil([&] { return !reading() || !m_viewer->RichViewEditL3->document()->isEmpty(); });
            m_viewer->repaint();
            return;
        }
        waitUntil([&] { return !reading(); });
        // The last block is taken once reading is over; when its layout has lines, the layout has
        // reached the end of the text.
        const QTextBlock last = m_viewer->RichViewEditL3->document()->lastBlock();
        waitUntil([&] { return last.layout() && last.layout()->lineCount() > 0; });
        // One more pass handles the events still pending, so the measure ends with the loop idle.
        QCoreApplication::processEvents();
    });
    // The rest of a text shown by its first part, untimed: its view is recorded then.
    waitUntil([&] { return !reading(); });
    removeAuditRowsAbove(before);
    // Checked after the clean-up; a failure carries the loader's own message.
    if (m_viewer->lastLoad().outcome != Level3Loader::Outcome::Shown)
        throw std::runtime_error(qPrintable(QStringLiteral("the viewer did not show %1: %2")
                                                .arg(CurrentDocKey, m_viewer->lastLoad().message)));
    return ms;
}

// Reading the document's file from its row and writing the working copy.
double RoadMeasures::viewerBaseline(int refNo)
{
    const QString key = BenchLayout::documentKey({}, 0, refNo);
    // The same working copy is overwritten in each round.
    const QString workingCopy = m_work.filePath(QStringLiteral("HEPROC.BIN"));
    return elapsedMs([&] {
        QSqlQuery q(m_direct);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT TheFileData FROM J_PROC_V4 WHERE FullKey = ?"));
        q.bindValue(0, key);
        ::execDirect(q);
        if (!q.next())
            throw std::runtime_error(qPrintable(QStringLiteral("no document ") + key));
        QFile file(workingCopy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(q.value(0).toByteArray()) < 0)
            throw std::runtime_error("cannot write the working copy");
    });
}

void RoadMeasures::drawGafPictures()
{
    // The 200 rounded rectangles form a grid 20 wide: object i sits at column i % 20 and row i /
    // 20. Object 199 starts at x = 30 + 19·155 = 2975 and y = 30 + 9·225 = 2055 and ends at 3115
    // by 2255, inside 3200 × 2400.
    QImage background(BenchLayout::LargeGafWidth, BenchLayout::LargeGafHeight, QImage::Format_RGB32);
    background.fill(QColor(230, 240, 250));
    {
        QPainter p(&background);
        p.setPen(QPen(QColor(40, 80, 140), 2));
        for (int i = 0; i < BenchLayout::LargeGafObjects; ++i)
            p.drawRoundedRect(QRect(30 + (i % 20) * 155, 30 + (i / 20) * 225, 140, 200), 8, 8);
    }
    // One plain 32 × 32 icon is saved under both bitmap names in FLOWBMP.
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(QColor(240, 190, 60));
    if (!background.save(m_work.filePath(BenchLayout::LargeGafImage), "BMP")
        || !icon.save(m_work.filePath(QStringLiteral("FLOWBMP/05000.BMP")), "BMP")
        || !icon.save(m_work.filePath(QStringLiteral("FLOWBMP/06000.BMP")), "BMP"))
        throw std::runtime_error("cannot write the GAF pictures");
}

// Opening the large GAF: its flow read, its window built and shown until painted.
double RoadMeasures::gafProgram()
{
    const int before = maximumAuditId();
    const QString key = BenchLayout::procedureKey({}, 0);
    TGAFFlowList flows;
    // The flow list makes its windows as TfrmGAF, which the static_cast below depends on.
    flows.CreateWindow = [](int index, const QString& flwKey) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, flwKey);
    };
    TfrmGAF* window = nullptr;
    // Timed: adding and reading the flow, building its window, showing it and painting it
    // synchronously.
    const double ms = elapsedMs([&] {
        // The value AddFlow returns is taken as one past the new flow's index.
        TGAFFlow& flow = flows.Flow(flows.AddFlow(key) - 1);
        flow.Display(CurrentSecLvl, CurrentUserID, WorkFolder::path());
        window = static_cast<TfrmGAF*>(flow.Window());
        window->show();
        window->repaint();
    });
    removeAuditRowsAbove(before);
    // Checked after timing: all LargeGafObjects objects were made and the background was loaded. A
    // failure names the last message box text.
    if (window->Objects->Count() != BenchLayout::LargeGafObjects || window->BackgroundImage->pixmap().isNull())
        throw std::runtime_error(qPrintable(QStringLiteral("the GAF %1 was not shown whole: %2")
                                                .arg(key, MessageBox::lastText())));
    return ms;
}

// The same GAF's header and object rows read directly and its background loaded.
double RoadMeasures::gafBaseline()
{
    const QString key = BenchLayout::procedureKey({}, 0);
    return elapsedMs([&] {
        fetchAllDirect(QStringLiteral("SELECT TheImage,Title,GafAnimate, RevNo, RevDate, LibUser, LinNo, "
                                      "AdjustResolution FROM J_FLOW_V4  WHERE FlwKey = ?"),
                       {key});
        fetchAllDirect(QStringLiteral("SELECT * FROM J_FLDATA_V4 WHERE FlwKey = ? Order By TheType"), {key});
        // Loading the background from disk belongs to the baseline, as it belongs to the program's
        // window.
        if (QImage(m_work.filePath(BenchLayout::LargeGafImage)).isNull())
            throw std::runtime_error("cannot read the GAF background");
    });
}

// 1,000 audit rows through WriteSystemAudit.
double RoadMeasures::auditProgram()
{
    const QString details = QStringLiteral("FullKey: ") + BenchLayout::documentKey({}, 0, BenchLayout::RichText1MbRefNo);
    const int before = maximumAuditId();
    const double ms = elapsedMs([&] {
        // Each call writes one audit row through the program's own writer.
        for (int i = 0; i < AuditRows; ++i)
            WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), QStringLiteral("View Document"), details);
    });
    removeAuditRowsAbove(before);
    return ms;
}

// 1,000 plain INSERTs of the same rows (one prepared statement, each row
// committed on its own).
double RoadMeasures::auditBaseline()
{
    const QString details = QStringLiteral("FullKey: ") + BenchLayout::documentKey({}, 0, BenchLayout::RichText1MbRefNo);
    const int before = maximumAuditId();
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time are formatted once for all rows.
    const QString date = now.toString(DateFormats::ShortDate);
    const QString time = now.toString(DateFormats::LongTime);
    const QString text = details + QStringLiteral("\r\n");
    const double ms = elapsedMs([&] {
        QSqlQuery q(m_direct);
        // Prepared once outside the loop. The ids before + 1 to before + 1000 follow the maximum
        // read first, and without a transaction each exec commits on its own.
        q.prepare(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, "
                                 "TheDate, TheTime, WhatWasDone, MoreDetails) VALUES (?,?,?,?,?,?,?,?)"));
        for (int i = 1; i <= AuditRows; ++i) {
            q.bindValue(0, before + i);
            q.bindValue(1, QStringLiteral("JReadV4"));
            q.bindValue(2, QStringLiteral("Lvl3"));
            q.bindValue(3, CurrentUserID);
            q.bindValue(4, date);
            q.bindValue(5, time);
            q.bindValue(6, QStringLiteral("View Document"));
            q.bindValue(7, text);
            ::execDirect(q);
        }
    });
    removeAuditRowsAbove(before);
    return ms;
}

namespace {

// The count run with the unread documents and the re-reading reminders
// counted (J_PARM ShowRead and Freq), as long as it lives.
class CountedSwitches
{
public:
    // Saves both switches and turns them on; the destructor restores the saved values, also when
    // the measure throws.
    CountedSwitches()
        : m_showRead(GlobalParms->ShowRead.Value)
        , m_freq(GlobalParms->Freq.Value)
    {
        GlobalParms->ShowRead.Value = true;
        GlobalParms->Freq.Value = true;
    }
    ~CountedSwitches()
    {
        GlobalParms->ShowRead.Value = m_showRead;
        GlobalParms->Freq.Value = m_freq;
    }

private:
    bool m_showRead;
    bool m_freq;
};

} // namespace

// The bench user's count run as the logon runs it: on a worker thread with a
// connection of its own, its result taken into the counters on this thread.
double RoadMeasures::countsProgram()
{
    // Lives for the whole function, so the switches stay on through the count run and the checks.
    const CountedSwitches counted;
    // The counter is zeroed and old messages are cleared, so the checks below see only this run.
    UnreadCount = 0;
    MessageBox::takeShown();
    SessionWorker worker;
    // Only the count run itself is timed.
    const double ms = elapsedMs([&] { worker.countPendingWork(QDate::currentDate()); });
    const QList<MessageBox::Shown> failures = MessageBox::takeShown();
    if (!failures.isEmpty())
        throw std::runtime_error(qPrintable(QStringLiteral("a count failed: ") + failures.first().text));
    // All four counters must be non-zero; otherwise the database lacks the rows this measure is
    // meant to count.
    if (UnreadCount == 0 || PendingDasCount == 0 || ExpiredDocCount == 0 || FrequencyCount == 0)
        throw std::runtime_error("the count run found nothing to count");
    return ms;
}

// The statements of the count run: the counts, the committee, the module
// table, the managed sites and the four event tables, the reminders and, for
// each, its rule rows.
double RoadMeasures::countsBaseline()
{
    const QString user = BenchLayout::BenchUser;
    // Built once through the program's own query and kept for later rounds, so building it is not
    // timed.
    if (m_expiredSql.isEmpty()) {
        // The expiry statement exactly as the program sends it.
        TJUVAQuery& q = DataWrapper->Query(1);
        PendingWork::RunExpiredDocuments(q, QStringLiteral("COUNT(*)"), user);
        m_expiredSql = q.GetSQLText();
        q.CloseQuery();
    }
    const QDateTime now = QDateTime::currentDateTime();
    // MariaDB gets a date-time value, and SQLite gets the same moment as text.
    const QVariant nowValue = m_database.isMySQL() ? QVariant(now) : QVariant(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString notDeleted = QStringLiteral(" AND (ISDEL = 'N' OR ISDEL = '')");
    return elapsedMs([&] {
        fetchAllDirect(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE ReadUsr = ?"), {user});
        fetchAllDirect(QStringLiteral("SELECT Comm FROM J_USRCOM_V4 WHERE TheUserid = ?"), {user});
        fetchAllDirect(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 DC, J_DAS_V4 D "
                                      "WHERE D.ReqNo = DC.ReqNo AND DC.TheUserid = ? AND DC.Status = 0"),
                       {user});
        fetchAllDirect(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 "
                                      "WHERE TheUserid = ? AND FromReqNo IS NOT NULL AND FromReqNo > 0"),
                       {user});
        // Bound in order: the current time, then the user twice.
        fetchAllDirect(m_expiredSql, {nowValue, user, user});
        fetchAllDirect(QStringLiteral("SELECT COUNT(*)") + PendingWork::WaitingFormsFrom(), {user});
        fetchAllDirect(QStringLiteral("SELECT * FROM M_MODULE_V4"), {});
        fetchAllDirect(QStringLiteral("SELECT * FROM M_SITE WHERE SITEMANAGER=?"), {user});
        fetchAllDirect(QStringLiteral("SELECT STATUS, Auditee, ActionPerson, ApprovalManager FROM M_AUDIT WHERE "
                                      "((Auditee = ? OR ActionPerson = ? OR ApprovalManager = ?))")
                           + notDeleted,
                       {user, user, user});
        fetchAllDirect(QStringLiteral("SELECT STATUS, OfficialInCharge, InsidentInvestigator FROM M_COMPLAINT WHERE "
                                      "((InsidentInvestigator = ? OR OfficialInCharge = ?))")
                           + notDeleted,
                       {user, user});
        fetchAllDirect(QStringLiteral("SELECT STATUS, OfficialInCharge, Investigator FROM M_INSIDENT1 WHERE "
                                      "((Investigator = ? OR OfficialInCharge = ?))")
                           + notDeleted,
                       {user, user});
        fetchAllDirect(QStringLiteral("SELECT i1.STATUS, i2.OfficialInCharge, i3.NegNameID, i3.NoNegNameID, "
                                      "i2.Investigator FROM M_INSURANCE1 i1, M_INSURANCE2 i2, M_INSURANCE3 i3 "
                                      "WHERE i1.INSURANCE_ID = i2.INSURANCE_ID AND i1.INSURANCE_ID = i3.INSURANCE_ID "
                                      "AND ((i2.Investigator = ? OR i2.OfficialInCharge = ? OR i3.NegNameID = ? "
                                      "OR i3.NoNegNameID = ?)) AND (i1.ISDEL = 'N' OR i1.ISDEL = '')"),
                       {user, user, user, user});
        // The reminder rows are read to the end and the query closed before the rule tables are
        // queried. Column 0 gives the number and column 7 the type, which picks the table: a type
        // "X" reads J_FREQX.
        QList<QPair<int, QString>> reminders;
        {
            QSqlQuery q(m_direct);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT * FROM J_FREQUENCY_V4 WHERE TheUserID = ? AND FREQDEFINED = 'Y'"));
            q.bindValue(0, user);
            ::execDirect(q);
            while (q.next())
                reminders.append({q.value(0).toInt(), q.value(7).toString().trimmed().toUpper()});
        }
        for (const auto& [number, type] : reminders)
            fetchAllDirect(QStringLiteral("SELECT * FROM J_FREQ%1 WHERE FreqNo=?").arg(type), {number});
        fetchAllDirect(QStringLiteral("SELECT * FROM M_TRAIN_COMPULSARY WHERE TrainUserID = ? AND FREQDEFINED = 'Y'"),
                       {user});
    });
}

// The quick search by titles and keywords, as the search window runs it.
double RoadMeasures::searchProgram(const QString& text)
{
    // Uses the program's query 1 and the search's own error list; any error ends the measure.
    return elapsedMs([&] {
        const GlobalSearch::Results r = GlobalSearch::Run(DataWrapper->Query(1), text, GlobalSearch::Mode::Titles, {},
                                                          BenchLayout::BenchUser, CurrentSecLvl);
        if (!r.errors.isEmpty())
            throw std::runtime_error(qPrintable(r.errors.join(QLatin1Char(' '))));
    });
}

double RoadMeasures::searchBaseline(const QString& text)
{
    return elapsedMs([&] {
        // The same statements the search builds, each run and read to the end.
        for (const GlobalSearch::Statement& s :
             GlobalSearch::Statements(text, GlobalSearch::Mode::Titles, {}, BenchLayout::BenchUser, CurrentSecLvl))
            fetchAllDirect(s.sql, s.values);
    });
}

// Binds the values by position in order, then reads every row and turns every column into text, so
// each value is actually fetched rather than the statement only run.
void RoadMeasures::fetchAllDirect(const QString& sql, const QVariantList& values)
{
    // The text as the engine needs it: Div is an operator on MariaDB.
    QSqlQuery q(m_direct);
    q.setForwardOnly(true);
    q.prepare(m_database.isMySQL() ? SqlText::quoteDivColumn(sql) : sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    ::execDirect(q);
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c).toString();
    }
}

// For statements without rows. Unlike fetchAllDirect, it sends the text unchanged, with no Div
// quoting for MariaDB.
void RoadMeasures::execDirect(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_direct);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    ::execDirect(q);
}

int RoadMeasures::maximumAuditId()
{
    QSqlQuery q(m_direct);
    q.prepare(QStringLiteral("SELECT MAX(Audit_ID) FROM J_SYSTEM_AUDIT"));
    ::execDirect(q);
    // An empty table gives NULL, which toInt turns into 0; no row also gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}

void RoadMeasures::removeAuditRowsAbove(int id)
{
    QSqlQuery q(m_direct);
    // Deletes every row with a higher id, including rows that other clients wrote meanwhile.
    q.prepare(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT WHERE Audit_ID > ?"));
    q.bindValue(0, id);
    ::execDirect(q);
}
