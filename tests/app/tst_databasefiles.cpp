// No way of reading or writing a file for the user touches the program's own
// database: choosing the database file, its -wal, its -shm or a link to it,
// or naming one in a setting, is refused with a message, the program keeps
// its SQLite locks (POSIX locks, dropped by the close of any descriptor on
// the file) and another client's rows stay. The readers that take names from
// settings and documents read an ordinary file as before.
#include <QAction>
#include <QLabel>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "app/InfoDialogs.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASedit.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "gaf/GafRouteExport.h"
#include "library/DocumentDetails.h"
#include "library/EmailSender.h"
#include "platform/Drawing.h"
#include "platform/Feed.h"
#include "platform/FileDialog.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/ProcessLauncher.h"
#include "platform/RichText.h"
#include "platform/ShellOpener.h"
#include "platform/SpellChecker.h"
#include "platform/Spreadsheet.h"
#include "platform/XlsxWriter.h"
#include "printing/CommonPrint.h"
#include "printing/Level3Pdf.h"
#include "printing/Printer.h"
#include "printing/ReportEngine.h"
#include "printing/ReportExport.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/TestDatabase.h"

namespace {

// Each way the program reads or writes a file for the user.
enum class Route {
    DraftOpen,     // draft editor, File > Open
    DraftSaveAs,   // draft editor, File > Save As
    DraftPicture,  // draft editor, Insert > Picture
    LocalCopy,     // the submitted request's local copy
    ReportPdf,     // report preview, Save as PDF
    ReportCsv,     // report preview, Save as CSV
    PrintToFile,   // the print dialog's file
    Level3Pdf,     // the viewer's PDF writer, given the name
    Presentation,  // the route presentation's writer, given the name
    Feed,          // a feed's file: address
    DataPicture,   // a picture that a document's data names
    Picture,       // a picture read as the GAF background, icons and printed pictures are
    Animation,     // the GAF's animated picture
    Logo,          // the About box's logo
    DesktopOpen,   // a file handed to the desktop's program
    Drawing,       // a drawing the viewer shows
    Spreadsheet,   // a spreadsheet the viewer shows
    IniFile,       // an INI file (JUVA.INI, JUVASVR.INI)
    Dictionary,    // a spelling dictionary of the configured folder (hunspell opens it)
    MailCertificates, // [Mail] CAFile, the certificates libcurl is given
    MailPassword,  // [Mail] PasswordFile
    HeaderTemplate, // Header.rtf of the template folder, put before exported texts
    ProgramArgument, // a file named to a program the program starts
};

// The readers of names from settings, documents and rows.
const QList<QPair<const char*, Route>> NamedReaders = {
    {"drawing", Route::Drawing},
    {"spreadsheet", Route::Spreadsheet},
    {"INI file", Route::IniFile},
    {"dictionary", Route::Dictionary},
    {"mail certificates", Route::MailCertificates},
    {"mail password", Route::MailPassword},
    {"header template", Route::HeaderTemplate},
    {"program argument", Route::ProgramArgument}};

} // namespace

class TestDatabaseFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_prints;

    static bool writeFile(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
    }

    static QAction* menuAction(TfrmDASedit& editor, const QString& text)
    {
        for (QAction* menu : editor.RichPage->menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }

    // Runs the route on the chosen file; what the user was told. A route that
    // reaches the file through a name of its own sets *named to it.
    QString use(Route route, const QString& file, QString* named = nullptr)
    {
        const Report::RowFeed noRows = [](const Report::RowVisitor&) {};
        QString told;
        switch (route) {
        case Route::DraftOpen:
        case Route::DraftSaveAs:
        case Route::DraftPicture: {
            TfrmDASedit editor;
            const QString text = route == Route::DraftOpen ? QStringLiteral("&Open...")
                : route == Route::DraftSaveAs             ? QStringLiteral("Save &As...")
                                                          : QStringLiteral("&Picture...");
            QAction* action = menuAction(editor, text);
            if (!action)
                return QStringLiteral("no action ") + text;
            FileDialog::setNextAnswer(file);
            action->trigger();
            break;
        }
        case Route::LocalCopy: {
            TfrmDASconf confirmation;
            FileDialog::setNextAnswer(file);
            confirmation.FnYesClick();
            break;
        }
        case Route::ReportPdf:
        case Route::ReportCsv: {
            const Report::SaveFormat csv{QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"),
                                         [noRows](const QString& name) { ReportExport::WriteCsv(name, {}, noRows); }};
            Printer::setNextPreviewCommand(route == Route::ReportPdf ? QStringLiteral("cmdSavePdf")
                                                                     : QStringLiteral("cmdSaveCSV"));
            FileDialog::setNextAnswer(file);
            Report::Preview(nullptr, QStringLiteral("Report"), Report::Layout(), noRows, {csv});
            break;
        }
        case Route::PrintToFile: {
            Printer::DialogSettings toFile;
            toFile.outputFile = file;
            Printer::setNextDialogSettings(toFile);
            Printer::setNextDialogAnswer(true);
            Printer::setNextDialogAnswer(false); // then Cancel
            if (Printer::Choose(nullptr, Printer::PageSetup()))
                return QStringLiteral("a printer on ") + file;
            break;
        }
        case Route::Level3Pdf:
            JCommon::SaveLevel3AsPDF(QStringLiteral("Title"), QStringLiteral("1"), QString(), QString(),
                                     QStringLiteral("QUA-DOC-PRC-00001"), QString(), QString(), QString(),
                                     QStringLiteral("P"), m_prints.filePath(QStringLiteral("doc.rtf")), file);
            break;
        case Route::Presentation: {
            GafRouteExport::Written written;
            GafRouteExport::Write({file, m_prints.filePath(QStringLiteral("route.ppsx"))},
                                  {m_prints.filePath(QStringLiteral("slide.png"))}, &written, &told);
            break;
        }
        case Route::Feed: {
            FeedFetcher fetcher;
            QSignalSpy failed(&fetcher, &FeedFetcher::Failed);
            fetcher.Fetch(QUrl::fromLocalFile(file));
            if (!failed.wait(10000))
                return QStringLiteral("the feed was read");
            told = failed.first().first().toString();
            break;
        }
        case Route::DataPicture:
            DocumentDetails::PictureFile(QFileInfo(file).path() + QLatin1Char('/'), QFileInfo(file).fileName(), &told);
            break;
        case Route::Picture:
            if (!Picture::read(file, &told).isNull())
                return QStringLiteral("the picture was read");
            break;
        case Route::Animation: {
            const std::unique_ptr<QMovie> movie(Picture::movie(file, "gif", nullptr, &told));
            if (movie)
                return QStringLiteral("the animation was read");
            break;
        }
        case Route::Logo: {
            QLabel logo;
            InfoDialogs::LoadPicture(&logo, file, nullptr);
            break;
        }
        case Route::DesktopOpen: {
            ShellOpener::setRecording(true);
            const auto recorded = qScopeGuard([] { ShellOpener::setRecording(false); });
            ShellOpener::open(file, &told);
            if (!ShellOpener::takeRecorded().isEmpty())
                return QStringLiteral("handed to the desktop");
            break;
        }
        case Route::Drawing: {
            ::Drawing drawing;
            if (drawing.load(file) != ::Drawing::Result::Loaded)
                told = drawing.errorText();
            break;
        }
        case Route::Spreadsheet: {
            SpreadsheetBook book;
            ::Spreadsheet::read(file, &book, &told);
            break;
        }
        case Route::IniFile: {
            ::IniFile ini;
            if (ini.load(file, &told) && ini.value(QStringLiteral("Mail"), QStringLiteral("Host")).isEmpty())
                return QStringLiteral("the INI file was read wrongly");
            break;
        }
        case Route::Dictionary: {
            // hunspell takes names: the folder's affix file leads to the file chosen.
            const QString folder = m_prints.filePath(QStringLiteral("dictionary"));
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            const QString affixes = folder + QStringLiteral("/xx_XX.aff");
            if (!QFile::link(file, affixes) || !writeFile(folder + QStringLiteral("/xx_XX.dic"), "1\nword\n"))
                return QStringLiteral("no dictionary");
            if (named)
                *named = affixes;
            SpellChecker checker;
            if (!checker.open({folder}, QString(), {QStringLiteral("xx_XX")}))
                told = checker.refusal().isEmpty() ? QStringLiteral("spelling off") : checker.refusal();
            break;
        }
        case Route::MailCertificates:
        case Route::MailPassword: {
            CIni ini;
            (route == Route::MailCertificates ? ini.MailCAFile : ini.MailPasswordFile) = file;
            IniSettings = &ini;
            const auto restored = qScopeGuard([] { IniSettings = nullptr; });
            Smtp::Server server;
            if (EmailSender::ServerSettings(&server, &told)
                && (route == Route::MailCertificates ? server.caCertificates.isEmpty() : server.password.isEmpty()))
                return QStringLiteral("the file was not used");
            break;
        }
        case Route::HeaderTemplate: {
            const QString folder = m_prints.filePath(QStringLiteral("templates"));
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            if (!QFile::link(file, folder + QStringLiteral("/Header.rtf")))
                return QStringLiteral("no template");
            if (named)
                *named = folder + QStringLiteral("/Header.rtf");
            CIni ini;
            ini.BlankTemplate = folder + QLatin1Char('/');
            IniSettings = &ini;
            const auto restored = qScopeGuard([] { IniSettings = nullptr; });
            QTextDocument text;
            text.setPlainText(QStringLiteral("Exported text"));
            const QString error = Common::WriteRTFWithHeader(text, m_prints.filePath(QStringLiteral("exported.rtf")),
                                                             QStringLiteral("Doc"), QString(), QString(), QString(),
                                                             QString(), &told);
            told += error;
            break;
        }
        case Route::ProgramArgument: {
            ProcessLauncher::setRecording(true);
            const auto recorded = qScopeGuard([] { ProcessLauncher::setRecording(false); });
            const bool started = ProcessLauncher::startDetached(QStringLiteral("/usr/bin/true"), {file}, QString(), &told);
            if (started != !ProcessLauncher::takeRecorded().isEmpty())
                return QStringLiteral("started and recorded disagree");
            break;
        }
        }
        for (const MessageBox::Shown& shown : MessageBox::takeShown())
            told += shown.text;
        return told;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        QImage slide(40, 30, QImage::Format_RGB32);
        slide.fill(Qt::darkCyan);
        QVERIFY(slide.save(m_prints.filePath(QStringLiteral("slide.png"))));
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
        Printer::setTestMode(m_prints.path());
    }

    // A database of its own for each case: locks once lost stay lost.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        GlobalParms = new CParm;
        MessageBox::takeShown();
    }

    void cleanup()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    void databaseFileRefused_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("suffix");
        const QList<QPair<const char*, Route>> routes = {
            {"draft open", Route::DraftOpen},         {"draft save as", Route::DraftSaveAs},
            {"insert picture", Route::DraftPicture},  {"local copy", Route::LocalCopy},
            {"report PDF", Route::ReportPdf},         {"report CSV", Route::ReportCsv},
            {"print to file", Route::PrintToFile},    {"viewer PDF", Route::Level3Pdf},
            {"presentation", Route::Presentation},    {"feed", Route::Feed},
            {"data picture", Route::DataPicture},     {"desktop opener", Route::DesktopOpen},
            {"picture", Route::Picture},              {"animation", Route::Animation},
            {"logo", Route::Logo}};
        for (const auto& [name, route] : routes + NamedReaders) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QTest::addRow("%s, database%s", name, suffix) << int(route) << QString::fromLatin1(suffix);
            QTest::addRow("%s, a link to the database", name) << int(route) << QStringLiteral("link");
        }
    }

    void databaseFileRefused()
    {
        QFETCH(int, route);
        QFETCH(QString, suffix);
        const QString database = m_db->database();
        QString chosen = database + suffix;
        if (suffix == QLatin1String("link")) {
            // Beside the database, so that a reader that keeps to one folder follows it.
            chosen = QFileInfo(database).dir().filePath(QStringLiteral("linked.dat"));
            QFile::remove(chosen);
            QVERIFY(QFile::link(database, chosen));
        }

        // A change under way, as the program makes one; another client writes meanwhile.
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QFileInfo::exists(chosen));

        QString named = chosen;
        const QString told = use(Route(route), chosen, &named);
        // The file is named as given, or as the database it leads to.
        QVERIFY2((told.contains(named) || told.contains(database)) && told.contains(QStringLiteral("the program's database")),
                 qPrintable(told));
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void ordinaryFileRead_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QByteArray>("contents");
        QTextDocument header;
        header.setPlainText(QStringLiteral("Header of <DocName>"));
        XlsxWriter book;
        book.setText(book.addSheet(QStringLiteral("Sheet1")), 0, 0, QStringLiteral("cell"));
        const QByteArray drawing = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                   "0\nENDSEC\n0\nEOF\n";
        const QMap<Route, QByteArray> contents = {
            {Route::Drawing, drawing},
            {Route::Spreadsheet, book.toByteArray()},
            {Route::IniFile, "[Mail]\nHost=mail.example.test\n"},
            {Route::Dictionary, "SET UTF-8\n"},
            {Route::MailCertificates, "-----BEGIN CERTIFICATE-----\n"},
            {Route::MailPassword, "secret\n"},
            {Route::HeaderTemplate, RichText::write(&header)},
            {Route::ProgramArgument, "notes\n"}};
        for (const auto& [name, route] : NamedReaders)
            QTest::newRow(name) << int(route) << contents.value(route);
    }

    // The same readers given an ordinary file (only its owner may read it, as
    // the mail password file must be) read it.
    void ordinaryFileRead()
    {
        QFETCH(int, route);
        QFETCH(QByteArray, contents);
        const QString file = m_prints.filePath(QStringLiteral("ordinary.dat"));
        QVERIFY(writeFile(file, contents));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(use(Route(route), file), QString());
    }
};

JUVA_TEST_MAIN(TestDatabaseFiles)
#include "tst_databasefiles.moc"
