// Offscreen GUI tests of the core windows on a SQLite database.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include "app/StartupWindows.h"
#include "core/ModalWindow.h"
#include "printing/TfrmMprnt.h"
#include "app/TStartupForm.h"
#include "app/TfrmJread.h"
#include "app/TfrmWhichINI.h"
#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/TfrmChgPswd.h"
#include "core/TfrmGetServerName.h"
#include "core/TfrmJLogon.h"
#include "core/TfrmSystemInfo.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/TfrmGAFRoutes.h"
#include "gaf/TfrmGAFsOnRoute.h"
#include "gaf/TfrmGAFsVisited.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "gaf/TfrmLkImg.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/WorkFolder.h"
#include "support/TestDatabase.h"

namespace {

// Runs work on the modal window of type T as soon as it is shown.
template <typename T>
void whenModal(std::function<void(T*)> work)
{
    // The zero timer fires only once an event loop runs, which here is the modal window's own
    // loop. It must therefore be queued before the call that opens the window. A failing QVERIFY2
    // inside it returns from this lambda only.
    QTimer::singleShot(0, [work] {
        T* window = qobject_cast<T*>(ModalWindow::Active());
        QVERIFY2(window, "the expected modal window is not shown");
        work(window);
    });
}

} // namespace

class TestGuiCore : public QObject
{
    Q_OBJECT

private:
    // Made anew by prepare and destroyed in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    // prepare changes the current folder; cleanup goes back here.
    QString m_startFolder;

    // A fresh database with Anna (who may log on by this account) and a folder
    // to start in holding its JUVA.INI.
    void prepare(const QVariantHash& parameters)
    {
        // The new database becomes the global wrapper the windows use.
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        // The user row the tests log on as. Its network ID is built from the account that runs the
        // tests, so that an automatic logon can match it.
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl, Email, AUTOLOGON, "
                                  "UserNetworkID, LogFlowKey, RemoteUser) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {"ANNA", "SECRET", "Anna Smith", 4, "anna@example.com", "Y",
                    LogonRules::NetworkLogonName(SystemInfo::accountName()), "", "N"});
        m_db->seedParameters(parameters);
        m_db->writeIni();
        QDir::setCurrent(m_db->tempPath());
        // Logon globals are reset because earlier tests leave them set.
        LogonDue = false;
        LoggedOn = false;
        CurrentUserID.clear();
        StatusUserID.clear();
        // Throws away message boxes recorded by earlier tests, so lastText() reflects only this
        // test.
        MessageBox::takeShown();
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        m_startFolder = QDir::currentPath();
    }
    void cleanup()
    {
        QDir::setCurrent(m_startFolder);
        // Deletes the global parameter object and nulls it, so the next test starts without one.
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    void mainWindowOnSqlite()
    {
        // With AutoLogon "Y", the matching network ID logs on without the dialog.
        prepare({{QStringLiteral("AutoLogon"), QStringLiteral("Y")}});
        auto* window = new TfrmJread;
        window->Arguments = {};
        QVERIFY(window->FormCreate());
        QVERIFY(!WorkFolder::path().isEmpty());
        window->FormActivate();
        window->show();
        QCOMPARE(window->windowTitle(), Branding::DesignedCaption());
        // Panels 1 to 3 show the user ID, the security level and the ready text.
        QCOMPARE(window->statusPanelText(1), QStringLiteral("ANNA"));
        QCOMPARE(window->statusPanelText(2), QStringLiteral("4"));
        QCOMPARE(window->statusPanelText(3), QStringLiteral("JUVA HVN Read Module Ready!"));
        QVERIFY(!window->EndRequested());
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Greetings, Anna Smith, Welcome to JUVA HVN version 5"));
        delete window;
        // Deleting the main window leaves no global data wrapper behind.
        QVERIFY(!DataWrapper);
    }

    void logonThroughTheDialog()
    {
        prepare({});
        auto* window = new TfrmJread;
        window->Arguments = {};
        QVERIFY(window->FormCreate());
        // Queued before FormActivate, which opens the logon dialog modally.
        whenModal<TfrmJLogon>([](TfrmJLogon* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Logon to JUVA (Read)"));
            QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("imgModule1"))->isVisibleTo(dialog));
            QVERIFY(!dialog->findChild<QWidget*>(QStringLiteral("imgModule0"))->isVisibleTo(dialog));
            QCOMPARE(dialog->eUser()->maxLength(), 8);
            QCOMPARE(dialog->ePassword()->echoMode(), QLineEdit::Password);
            // The user and both passwords are typed in lowercase against an uppercase stored row,
            // and the second attempt still logs on.
            dialog->eUser()->setText(QStringLiteral("anna"));
            dialog->ePassword()->setText(QStringLiteral("wrong"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            QVERIFY(dialog->isVisible()); // the dialog stays after a wrong password
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Incorrect password!"));
            dialog->ePassword()->setText(QStringLiteral("secret"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        window->FormActivate();
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        QCOMPARE(window->statusPanelText(1), QStringLiteral("ANNA"));
        QSqlQuery q(DataWrapper->Connection(1).database());
        // Both attempts are audited; ordering by Audit_ID gives the failed one first.
        q.exec(QStringLiteral("SELECT WhatWasDone FROM J_SYSTEM_AUDIT ORDER BY Audit_ID"));
        QStringList actions;
        while (q.next())
            actions.append(q.value(0).toString());
        QCOMPARE(actions, (QStringList{QStringLiteral("Logon NOT Successfull"), QStringLiteral("Logon")}));
        delete window;
    }

    // Esc and the close box are Cancel: a re-logon keeps the earlier user, a
    // first logon ends the program.
    void logonDialogLeftWithoutOk_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << "Cancel";
        QTest::newRow("Esc key") << "Esc";
        QTest::newRow("close box") << "close";
    }
    void logonDialogLeftWithoutOk()
    {
        QFETCH(QString, way);
        prepare({});
        LogonCancelled = false;
        TfrmJLogon dialog(nullptr, 1);
        whenModal<TfrmJLogon>([way](TfrmJLogon* shown) {
            shown->eUser()->setText(QStringLiteral("anna"));
            if (way == QLatin1String("Cancel"))
                QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            else if (way == QLatin1String("Esc"))
                QTest::keyClick(shown->eUser(), Qt::Key_Escape);
            else
                shown->close();
        });
        // All three ways leave the dialog's loop with Rejected.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // The dialog marks the logon as cancelled but does not ask the program to end.
        QVERIFY(LogonCancelled);
        QVERIFY(!dialog.EndRequested());
        QVERIFY(!LoggedOn);
    }

    void missingIniStopsStartUp()
    {
        prepare({});
        QFile::remove(m_db->tempPath() + QStringLiteral("/JUVA.INI"));
        TfrmJread window;
        // FormCreate returns false when JUVA.INI is missing, after telling the user why.
        QVERIFY(!window.FormCreate());
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Juva.ini was not found. Aborting."));
    }

    void networkOrStandAloneChoice()
    {
        prepare({});
        // An empty JUVASYNC.INI beside JUVA.INI is enough to make start-up ask which INI to use.
        QFile sync(m_db->tempPath() + QStringLiteral("/JUVASYNC.INI"));
        QVERIFY(sync.open(QIODevice::WriteOnly));
        sync.close();
        TfrmJread window;
        whenModal<TfrmWhichINI>([](TfrmWhichINI* which) {
            QCOMPARE(which->windowTitle(), QStringLiteral("Network vs Stans Alone"));
            // Stand-alone is chosen by default; picking network leads to JUVA.INI.
            QVERIFY(which->rbStandAlone()->isChecked());
            which->rbNetwork()->setChecked(true);
            QTest::mouseClick(which->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        QVERIFY(window.FormCreate());
        QCOMPARE(QFileInfo(IniFileName).fileName(), QStringLiteral("JUVA.INI"));
    }

    void statusBarOpensSystemInformation()
    {
        prepare({});
        // Environment entries whose names or values look secret must not reach the information
        // window.
        qputenv("JUVA_GUI_SECRET_KEY", "do-not-show");
        qputenv("JUVA_GUI_DATABASE_URL", "mysql://u:url-secret@db/x");
        // A value that holds the database password, whatever its name.
        qputenv("JUVA_GUI_NOTE", ("see " + DatabasePasswords::login()).toUtf8());
        CIni ini;
        ini.DOSStartScript = QStringLiteral("mariadb -uroot -pS3cret juva");
        ini.Host = QStringLiteral("db.example.com:3306");
        IniSettings = &ini;
        StatusUserID = QStringLiteral("ANNA");
        StatusSecLvl = 4;
        TfrmJBase window;
        window.setObjectName(QStringLiteral("frmSomeWindow"));
        window.setWindowTitle(QStringLiteral("Some Window"));
        window.show();
        QCOMPARE(window.statusPanelText(1), QStringLiteral("ANNA"));
        QCOMPARE(window.statusPanelText(2), QStringLiteral("4"));
        QHash<QString, QString> seen;
        QString environment;
        // Queued before the click that opens the window; it reads the values and then closes it
        // with accept().
        whenModal<TfrmSystemInfo>([&](TfrmSystemInfo* info) {
            for (const char* caption : {"Caption", "Screen Name", "Computer Name", "Registered Owner", "File Description:",
                                        "DOSStartScript", "Host"})
                seen.insert(QString::fromLatin1(caption), info->valueOf(QString::fromLatin1(caption)));
            environment = info->findChild<QPlainTextEdit*>(QStringLiteral("mBasicEnvironmentOptions"))->toPlainText();
            info->accept();
        });
        // A click on the status bar opens the system information window.
        QTest::mouseClick(window.BaseStatusBar(), Qt::LeftButton);
        QCOMPARE(seen.value(QStringLiteral("Caption")), QStringLiteral("Some Window"));
        QCOMPARE(seen.value(QStringLiteral("Screen Name")), QStringLiteral("frmSomeWindow"));
        QCOMPARE(seen.value(QStringLiteral("Computer Name")), SystemInfo::computerName());
        QCOMPARE(seen.value(QStringLiteral("Registered Owner")), QStringLiteral("n/a"));
        QCOMPARE(seen.value(QStringLiteral("File Description:")), QCoreApplication::applicationName());
        // The offscreen platform setting proves the environment list was filled.
        QVERIFY(environment.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
        QVERIFY(!environment.contains(QStringLiteral("do-not-show")));
        QVERIFY(!environment.contains(QStringLiteral("url-secret")));
        QVERIFY(!environment.contains(DatabasePasswords::login()));
        // The INI settings show their values with the secrets masked.
        QCOMPARE(seen.value(QStringLiteral("DOSStartScript")), QStringLiteral("mariadb -uroot -p******** juva"));
        QCOMPARE(seen.value(QStringLiteral("Host")), QStringLiteral("db.example.com:3306"));
        IniSettings = nullptr;
        qunsetenv("JUVA_GUI_SECRET_KEY");
        qunsetenv("JUVA_GUI_DATABASE_URL");
        qunsetenv("JUVA_GUI_NOTE");
        StatusUserID.clear();
    }

    void loadingWindow()
    {
        TStartupForm loading;
        QCOMPARE(loading.windowTitle(), QStringLiteral("System is loading...  Please wait"));
        // The progress bar's maximum, 74, is also the last value start-up reports.
        QCOMPARE(loading.ProgressBar1()->maximum(), 74);
        QVERIFY(!loading.BaseStatusBar()->isVisibleTo(&loading));
        int last = 0;
        StartupWindows::Create(StartupWindows::BehindLoading(), [&](int value) {
            // Each reported step must be higher than the one before.
            QVERIFY(value > last);
            last = value;
            loading.setProgress(value);
        });
        QCOMPARE(loading.ProgressBar1()->value(), 74);
        QVERIFY(frmChgPswd);
        const QList<QWidget*> routesAndPages = {frmGAFRoutes, frmGAFsVisited, frmGAFsOnRoute, frmLkImg,
                                                frmGetServerName, frmLibrarianGAF, frmHdrDetGAF};
        QVERIFY(!routesAndPages.contains(nullptr));
        QVERIFY(frmMprnt);
        // Destroying the start-up windows also sets their global pointers back to null.
        StartupWindows::DestroyAll();
        QVERIFY(!frmMprnt);
        QVERIFY(!frmChgPswd);
        QVERIFY(!frmGAFRoutes && !frmLkImg && !frmGetServerName && !frmLibrarianGAF && !frmHdrDetGAF);
    }

    void changePasswordDialog()
    {
        prepare({});
        CurrentUserID = QStringLiteral("ANNA");
        TfrmChgPswd dialog;
        dialog.show();
        dialog.eCurrent()->setText(QStringLiteral("secret"));
        dialog.eNew()->setText(QStringLiteral("fresh"));
        dialog.eConfirm()->setText(QStringLiteral("fresh"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Your password has been changed - don't forget it now!"));
        // A successful change closes the dialog after its message.
        QVERIFY(!dialog.isVisible());
        dialog.show(); // each showing starts empty
        QVERIFY(dialog.eCurrent()->text().isEmpty());
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.exec(QStringLiteral("SELECT ThePassword FROM J_USER_V4 WHERE TheUserID='ANNA'"));
        QVERIFY(q.next());
        // The new password typed in lowercase is stored in upper case.
        QCOMPARE(q.value(0).toString(), QStringLiteral("FRESH"));
    }
};

QTEST_MAIN(TestGuiCore)
#include "tst_gui_core.moc"
