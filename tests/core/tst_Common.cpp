// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/InputQueryBox.h"
#include "core/JCommon.h"
#include "core/ModalWindow.h"
#include "core/TfrmDASRedirectQuestion.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ShellOpener.h"
#include "support/TestDatabase.h"

namespace {
// Creates any missing parent folders first. The default contents make a non-empty file.
void writeFile(const QString& path, const QByteArray& contents = "data")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// Clicks the named button of the next modal dialog once it is shown.
void clickInNextDialog(const QString& buttonName)
{
    // The single-shot fires only once control reaches an event loop, which here is the modal
    // dialog's loop. That is why it must be queued before the blocking call.
    QTimer::singleShot(0, [buttonName] {
        QWidget* dialog = ModalWindow::Active();
        QVERIFY(dialog);
        auto* button = dialog->findChild<QPushButton*>(buttonName);
        QVERIFY(button);
        button->click();
    });
}
} // namespace

// Tests the redirect, UNC, input box and librarian page helpers of Common against a seeded
// database. Globals such as IniSettings, GlobalParms, CurrentUserID, the clock and the recording
// shell opener are set here and reset in init and cleanupTestCase.
class TestCommon : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    // Installed as IniSettings, so tests can set RedirectPath on it directly.
    CIni m_ini;
    // Tells init whether the seeded parameters are the defaults.
    // noLibrarianPictureMeansMembershipOnly reseeds without a picture and clears this so the next
    // init puts the defaults back.
    bool m_defaultParameters = false;

    // Returns the first column of each row as text on connection 1. A query that fails to run
    // gives an empty list, the same as no rows.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        QStringList result;
        if (q.exec())
            while (q.next())
                result.append(q.value(0).toString());
        return result;
    }

    // After reseeding, GlobalParms is replaced with a fresh CParm built against the new rows.
    void setParameters(const QVariantHash& overrides)
    {
        m_db->seedParameters(overrides);
        delete GlobalParms;
        GlobalParms = new CParm;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        IniSettings = &m_ini;
        MessageBox::setTestMode(true);
        ShellOpener::setRecording(true);
        // The EffDate check in librarianPages is made against this fixed day.
        Clock::setFixed(QDateTime(QDate(2024, 4, 15), QTime(9, 30)));
    }

    void init()
    {
        // These tables are emptied before every test so page numbers and row counts start from
        // nothing.
        for (const char* table : {"J_PROC_V4", "J_UNC", "J_FLOW_V4", "J_USRDIV_V4", "J_USER_V4"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        if (!m_defaultParameters) {
            setParameters({{QStringLiteral("Librarian_DIV"), QStringLiteral("LIB")},
                           {QStringLiteral("Librarian_Image"), QStringLiteral("LIB.BMP")}});
            m_defaultParameters = true;
        }
        JCommon::LibrarianDivisionName = QStringLiteral("Librarian");
        CurrentUserID = QStringLiteral("U1");
        MessageBox::takeShown();
        ShellOpener::takeRecorded();
        // An empty handler clears whatever questionAnswers installed.
        Common::setDasRequestHandler({});
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        IniSettings = nullptr;
        m_db.reset();
        Clock::setFixed(QDateTime());
        PathResolver::clearUncMappings();
    }

    void redirectCandidates()
    {
        // Candidates in search order: "MQX" plus the key's second and third parts without dashes,
        // then the full key, then the key's first part, then the root itself. Backslashes in the
        // file name become slashes.
        const QStringList c = Common::RedirectCandidates(QStringLiteral("/r/"), QStringLiteral("DIV-DEP-WFL-00001"),
                                                         QStringLiteral("SUB\\A.PDF"));
        QCOMPARE(c, (QStringList {"/r/MQXDEPWFL/SUB/A.PDF", "/r/DIV-DEP-WFL-00001/SUB/A.PDF", "/r/DIV/SUB/A.PDF",
                                  "/r/SUB/A.PDF"}));
    }

    // Which candidate is taken when files lie in several of the places.
    void findRedirectFile_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        const QString key = QStringLiteral("DIV-DEP-WFL-00001");
        QTest::newRow("only directly under the folder") << QStringList {"a.pdf"} << "a.pdf";
        QTest::newRow("division beats the folder") << QStringList {"a.pdf", "DIV/a.pdf"} << "DIV/a.pdf";
        QTest::newRow("key beats division") << QStringList {"DIV/a.pdf", key + "/a.pdf"} << key + "/a.pdf";
        QTest::newRow("MQX first") << QStringList {key + "/a.pdf", "MQXDEPWFL/a.pdf"} << "MQXDEPWFL/a.pdf";
        QTest::newRow("none") << QStringList {"other.pdf"} << "";
        // The stored name "div/A.pdf" is found for key part DIV and name A.PDF, and the result
        // keeps the case stored on disk.
        QTest::newRow("case of the stored name") << QStringList {"div/A.pdf"} << "div/A.pdf";
    }

    void findRedirectFile()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& f : present)
            writeFile(dir.filePath(f));
        // The root ends in a slash because candidates are built by joining it directly to the
        // rest.
        const QString found =
            Common::FindRedirectFile(dir.path() + QLatin1Char('/'), QStringLiteral("DIV-DEP-WFL-00001"), QStringLiteral("A.PDF"));
        // The expected path is canonicalised, matching the form of path the lookup returns.
        QCOMPARE(found, expected.isEmpty() ? QString() : QFileInfo(dir.filePath(expected)).canonicalFilePath());
    }

    void redirectStaysUnderTheFolder()
    {
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("secret.txt")));
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/redirect/");
        QDir().mkpath(root + QStringLiteral("DIV"));
        // A relative name climbing out of the root with backslashes gives nothing, and so does an
        // absolute path outside it.
        const QString up = QStringLiteral("..\\..\\") + QFileInfo(outside.path()).fileName() + QStringLiteral("\\secret.txt");
        QCOMPARE(Common::FindRedirectFile(root, QStringLiteral("DIV-DEP-WFL-00001"), up), QString());
        QCOMPARE(Common::FindRedirectFile(root, QStringLiteral("DIV-DEP-WFL-00001"), outside.filePath("secret.txt")),
                 QString());
        // A symbolic link inside the root that resolves outside it also gives nothing.
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")), root + QStringLiteral("link.txt")));
        QCOMPARE(Common::FindRedirectFile(root, QStringLiteral("DIV-DEP-WFL-00001"), QStringLiteral("link.txt")),
                 QString());
    }

    void openRedirectedDocument()
    {
        QTemporaryDir dir;
        m_ini.RedirectPath = dir.path() + QLatin1Char('/');
        writeFile(dir.filePath(QStringLiteral("A.PDF")));
        // Row 1 names a file with trailing spaces that still opens, row 2 has a blank name, and
        // row 3 names a file that does not exist.
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, RedirectOLE, DASRedirect) "
                                  "VALUES ('DIVDEPWFL',1,?,?,?), ('DIVDEPWFL',2,?,?,?), ('DIVDEPWFL',3,?,?,?)"),
                   {"DIV-DEP-WFL-00001", "A.PDF  ", "N", "DIV-DEP-WFL-00002", "   ", "N", "DIV-DEP-WFL-00003",
                    "MISSING.PDF", "N"});

        QCOMPARE(Common::OpenRedirectedDocument(QStringLiteral("DIV-DEP-WFL-00001")), Common::RedirectOutcome::Opened);
        // The shell opener recorded the canonical path of the file instead of opening it.
        QCOMPARE(ShellOpener::takeRecorded(), QStringList {QFileInfo(dir.filePath("A.PDF")).canonicalFilePath()});
        QVERIFY(MessageBox::takeShown().isEmpty());

        // A blank redirect name or an unknown key gives NotOpened without any message.
        QCOMPARE(Common::OpenRedirectedDocument(QStringLiteral("DIV-DEP-WFL-00002")), Common::RedirectOutcome::NotOpened);
        QCOMPARE(Common::OpenRedirectedDocument(QStringLiteral("NO-SUCH-KEY")), Common::RedirectOutcome::NotOpened);
        QVERIFY(MessageBox::takeShown().isEmpty());

        // A named but missing file gives NotOpened with a message, and nothing is passed to the
        // shell.
        QCOMPARE(Common::OpenRedirectedDocument(QStringLiteral("DIV-DEP-WFL-00003")), Common::RedirectOutcome::NotOpened);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Redirect file not found. Please contact your administrator."));
        QVERIFY(ShellOpener::takeRecorded().isEmpty());
    }

    void programsAreNotOpened()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("run.sh"));
        writeFile(script, "#!/bin/sh\n");
        // A script file is refused with a message saying it is a program, and nothing is passed to
        // the shell.
        QCOMPARE(Common::OpenRedirect(script, QStringLiteral("K"), false), Common::RedirectOutcome::NotOpened);
        QVERIFY(ShellOpener::takeRecorded().isEmpty());
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("is a program")));
    }

    void questionAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("dasKey");
        // Each button maps to one outcome. Only the DAS Request button calls the handler, and it
        // passes the document key.
        QTest::newRow("OK opens") << "btnOK" << int(Common::RedirectOutcome::Opened) << true << "";
        QTest::newRow("Cancel does nothing") << "btnCancel" << int(Common::RedirectOutcome::Cancelled) << false << "";
        QTest::newRow("DAS Request") << "btnDASRequest" << int(Common::RedirectOutcome::DasRequest) << false
                                     << "DIV-DEP-WFL-00001";
    }

    void questionAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, outcome);
        QFETCH(bool, opened);
        QFETCH(QString, dasKey);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.pdf"));
        writeFile(file);
        QString requestedFor;
        Common::setDasRequestHandler([&](const QString& key) { requestedFor = key; });
        // The click is queued before OpenRedirect, which blocks in the question dialog because its
        // third argument is true.
        clickInNextDialog(button);
        QCOMPARE(int(Common::OpenRedirect(file, QStringLiteral("DIV-DEP-WFL-00001"), true)), outcome);
        QCOMPARE(ShellOpener::takeRecorded().size(), opened ? 1 : 0);
        QCOMPARE(requestedFor, dasKey);
    }

    void questionDialog()
    {
        TfrmDASRedirectQuestion withRequests(QStringLiteral("/r/a.pdf"), true);
        QCOMPARE(withRequests.windowTitle(), QStringLiteral("Redirect confirmation"));
        QCOMPARE(withRequests.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Redirect to: /r/a.pdf"));
        // The second constructor argument decides whether the DAS Request button is enabled.
        QVERIFY(withRequests.findChild<QPushButton*>(QStringLiteral("btnDASRequest"))->isEnabled());
        TfrmDASRedirectQuestion withoutRequests(QStringLiteral("/r/a.pdf"), false);
        QVERIFY(!withoutRequests.findChild<QPushButton*>(QStringLiteral("btnDASRequest"))->isEnabled());
    }

    void mapUncPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mapped");
        // Row 1, with prefix "\\SRV\DOCS" and trailing spaces, is tried before row 2, "\\SRV". The
        // path becomes "S:\Docs\a.pdf", not "T:\Docs\a.pdf", although both prefixes fit.
        QTest::newRow("first fitting row") << "\\\\SRV\\Docs\\a.pdf" << "S:\\Docs\\a.pdf";
        QTest::newRow("case ignored") << "\\\\srv\\docs\\b.pdf" << "S:\\Docs\\b.pdf";
        // A path no row fits comes back unchanged.
        QTest::newRow("no row fits") << "C:\\x\\y.doc" << "C:\\x\\y.doc";
    }

    void mapUncPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, mapped);
        m_db->exec(QStringLiteral("INSERT INTO J_UNC (PathPrefix, MappedPath, UNC_ID) VALUES (?,?,1), (?,?,2)"),
                   {"\\\\SRV\\DOCS   ", "S:\\Docs", "\\\\SRV", "T:"});
        QCOMPARE(Common::MapUNCPath(path), mapped);
    }

    void mapUncPathWithEmptyPrefix()
    {
        // An empty prefix fits every path, so "\a\b" becomes "X:" followed by the whole path.
        m_db->exec(QStringLiteral("INSERT INTO J_UNC (PathPrefix, MappedPath, UNC_ID) VALUES ('', 'X:', 1)"));
        QCOMPARE(Common::MapUNCPath(QStringLiteral("\\a\\b")), QStringLiteral("X:\\a\\b"));
    }

    void loadUncMappings()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("share/sub")));
        writeFile(dir.filePath(QStringLiteral("share/sub/f.txt")));
        m_db->exec(QStringLiteral("INSERT INTO J_UNC (PathPrefix, MappedPath, UNC_ID) VALUES (?,?,1), (?,?,2)"),
                   {"\\\\SRV\\SHARE", dir.filePath(QStringLiteral("share")), "S:\\", "T:\\"});
        // Of the two rows, LoadUncMappings reports one mapping loaded.
        QCOMPARE(Common::LoadUncMappings(), 1);
        // The UNC path is matched without regard to case and resolves to the real file with the
        // case it has on disk.
        QCOMPARE(PathResolver::toLocal(QStringLiteral("\\\\srv\\share\\SUB\\F.TXT")), dir.filePath("share/sub/f.txt"));
        // Cleared here so later tests do not resolve through this mapping.
        PathResolver::clearUncMappings();
    }

    void removeEmptyLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Tabs act as line breaks. Empty lines are dropped and each kept line ends with a single
        // "\n".
        QTest::newRow("two tabs") << "one\t\ttwo" << "one\ntwo\n";
        // "\r\n" and "\n" are both treated as breaks, so three lines remain.
        QTest::newRow("empty lines") << "a\r\n\r\nb\n\nc" << "a\nb\nc\n";
        QTest::newRow("nothing") << "" << "";
        // Text made only of breaks gives an empty string, not a lone new line.
        QTest::newRow("only breaks") << "\t\n\r\n" << "";
    }

    void removeEmptyLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(Common::RemoveEmptyLines(text), result);
    }

    void inputQueryBox()
    {
        // The limit becomes the edit's maxLength, and the initial text starts selected.
        InputQueryBox limited(QStringLiteral("Caption"), QStringLiteral("Prompt"), QStringLiteral("abc"), 5);
        QCOMPARE(limited.windowTitle(), QStringLiteral("Caption"));
        QCOMPARE(limited.edit()->maxLength(), 5);
        QCOMPARE(limited.edit()->selectedText(), QStringLiteral("abc"));
        // A limit of 0 means no limit: all 300 typed characters are kept.
        InputQueryBox unlimited(QStringLiteral("C"), QStringLiteral("P"), QString(), 0);
        QTest::keyClicks(unlimited.edit(), QString(300, QLatin1Char('x')));
        QCOMPARE(unlimited.text().size(), 300);
    }

    void inputQueryMax()
    {
        QString value = QStringLiteral("old");
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<InputQueryBox*>(ModalWindow::Active());
            QVERIFY(box);
            box->edit()->setText(QStringLiteral("new text"));
            box->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        // OK returns true and copies the edited text into value.
        QVERIFY(Common::InputQueryMax(QStringLiteral("C"), QStringLiteral("P"), value, 20));
        QCOMPARE(value, QStringLiteral("new text"));

        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<InputQueryBox*>(ModalWindow::Active());
            QVERIFY(box);
            box->edit()->setText(QStringLiteral("typed"));
            box->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        // Cancel returns false, and value becomes the default passed in, neither the typed text
        // nor the old value.
        QVERIFY(!Common::InputQueryDefault(QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("default"), 20, value));
        QCOMPARE(value, QStringLiteral("default"));
    }

    void librarianPages()
    {
        // Page keys join the Librarian_DIV value, "LBRLBR", the user and a number. The first
        // private page takes 2 and the first public page 1; after that each new page of either
        // kind takes the next number, 3 and then 4.
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PRI")), QStringLiteral("LIBLBRLBRU12"));
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PUB")), QStringLiteral("LIBLBRLBRU11"));
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PUB")), QStringLiteral("LIBLBRLBRU13"));
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PRI")), QStringLiteral("LIBLBRLBRU14"));
        QCOMPARE(column(QStringLiteral("SELECT Title FROM J_FLOW_V4 WHERE FlwKey = 'LIBLBRLBRU12'")),
                 QStringList {"Private Page for U1 Page 2"});
        QCOMPARE(column(QStringLiteral("SELECT Title FROM J_FLOW_V4 WHERE FlwKey = 'LIBLBRLBRU13'")),
                 QStringList {"Public Page for U1 Page 3"});
        QCOMPARE(column(QStringLiteral("SELECT Division FROM J_USRDIV_V4 WHERE TheUserID = 'U1'")),
                 QStringList {"Librarian"});
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT TheImage, PrepBy, AppBy, NoObj, Dep, Wfl, GafAnimate, RevNo, RemoteVer, "
                                      "LibUser, PubPriv, LinNo, EffDate FROM J_FLOW_V4 WHERE FlwKey = 'LIBLBRLBRU12'")));
        QVERIFY(q.next());
        // Expected values in the order of the SELECT list; EffDate, column 12, is checked
        // separately.
        const QVariantList expected = {"LIB.BMP", "U1", "U1", -1, "LBR", "LBR", "N", 0, 1, "U1", "PRI", 2};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(q.value(i).toString(), expected.at(i).toString());
        QVERIFY(q.value(12).toString().startsWith(QStringLiteral("2024-04-15")));
        // DIV is an operator keyword in MySQL, so the column name is quoted with backticks there.
        QCOMPARE(column(m_db->isMySQL() ? QStringLiteral("SELECT `Div` FROM J_FLOW_V4 WHERE FlwKey = 'LIBLBRLBRU12'")
                                        : QStringLiteral("SELECT Div FROM J_FLOW_V4 WHERE FlwKey = 'LIBLBRLBRU12'")),
                 QStringList {"LIB"});
        // The flow key returned for a user is that user's page 1. A user without pages gets an
        // empty string.
        QCOMPARE(Common::GetLibrarianFlowKey(QStringLiteral("U1")), QStringLiteral("LIBLBRLBRU11"));
        QCOMPARE(Common::GetLibrarianFlowKey(QStringLiteral("U2")), QString());
    }

    void librarianPageThatExistsIsNotCreated()
    {
        // The key LIBLBRLBRU11 already exists for another user. Creation returns an empty string
        // and adds no row.
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, LibUser, PubPriv, LinNo) VALUES ('LIBLBRLBRU11', 'OTHER', 'PUB', 1)"));
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PUB")), QString());
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4")), QStringList {"1"});
    }

    void noLibrarianPictureMeansMembershipOnly()
    {
        // Without Librarian_Image no page is made. The flag is cleared so the next init reseeds
        // the defaults.
        setParameters({{QStringLiteral("Librarian_DIV"), QStringLiteral("LIB")}});
        m_defaultParameters = false;
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PUB")), QString());
        QCOMPARE(Common::CreateLibrarianPage(QStringLiteral("PUB")), QString());
        // Two calls still leave a single division row, so membership is not duplicated, and no
        // flow row is written.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM J_USRDIV_V4")), QStringList {"1"});
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4")), QStringList {"0"});
        QCOMPARE(Common::CreateProjectPage(QStringLiteral("PRJ1"), QStringLiteral("Roof")), QString());
    }

    void projectPages()
    {
        // Project pages are numbered 1, 2 and so on per project. The key carries the project code
        // before the number.
        QCOMPARE(Common::CreateProjectPage(QStringLiteral("PRJ1"), QStringLiteral("Roof")), QStringLiteral("LIBLBRLBRPRJ11"));
        QCOMPARE(Common::CreateProjectPage(QStringLiteral("PRJ1"), QStringLiteral("Roof")), QStringLiteral("LIBLBRLBRPRJ12"));
        QCOMPARE(column(QStringLiteral("SELECT Title FROM J_FLOW_V4 ORDER BY LinNo")),
                 (QStringList {"Project Page for [PRJ1] Roof - Page 1", "Project Page for [PRJ1] Roof - Page 2"}));
        QCOMPARE(column(QStringLiteral("SELECT PrepBy FROM J_FLOW_V4 WHERE LinNo = 1")), QStringList {"U1"});
    }

    void pagesForAllUsers()
    {
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES ('A', 'Ann'), ('B', 'Bob')"));
        m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES ('A', 'Librarian')"));
        // Each of the two users gets a public and a private page, 4 in all. A second run finds
        // them and creates none.
        QCOMPARE(Common::CreateLibrarianPagesForAllUsers(), 4);
        QCOMPARE(Common::CreateLibrarianPagesForAllUsers(), 0);
        QCOMPARE(column(QStringLiteral("SELECT Title FROM J_FLOW_V4 WHERE LibUser = 'B' ORDER BY LinNo")),
                 (QStringList {"Public Page for Bob", "Private Page for Bob"}));
        QCOMPARE(column(QStringLiteral("SELECT FlwKey FROM J_FLOW_V4 WHERE LibUser = 'A' ORDER BY LinNo")),
                 (QStringList {"LIBLBRLBRA1", "LIBLBRLBRA2"}));
        // PrepBy is "Admin" on every page, although the current user is U1.
        QCOMPARE(column(QStringLiteral("SELECT DISTINCT PrepBy FROM J_FLOW_V4")), QStringList {"Admin"});
        // Bob is added to the Librarian division, and Ann, already a member, is not added twice.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM J_USRDIV_V4")), QStringList {"2"});
    }
};

QTEST_MAIN(TestCommon)
#include "tst_Common.moc"
