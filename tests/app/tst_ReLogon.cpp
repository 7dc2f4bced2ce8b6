// The session as the program runs it on the demo installation: the main
// window's start-up sequence logs a user on through the logon dialog, the
// dashboard comes up and the logon GAF opens. A logon of another user leaves
// nothing of the earlier user's on the screen, a cancelled one keeps it all,
// no GAF ever has two windows up, and closing the main window while the
// dashboard is up ends the program without opening anything more.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "app/JreadToolbar.h"
#include "app/MainWindowCommands.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/TJreadMessageHandler.h"
#include "core/TfrmJLogon.h"
#include "gaf/TFrameCalendar.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmGAF.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/ShownGafs.h"

namespace {

const QString MainMenu = QStringLiteral("MNUMNUMNU");
const QString TeamDesk = QStringLiteral("OPSMNTTDK");
const QString DocumentControl = QStringLiteral("QUADOCPRC");

// The keys of the GAF windows up, in order: a key twice is a GAF with two windows.
QStringList shownKeys()
{
    QStringList keys;
    for (TfrmGAF* gaf : shownGafs())
        keys.append(gaf->FlwKey.trimmed());
    keys.sort();
    return keys;
}

// The user and level each GAF window up shows in its status bar.
QStringList statusBars()
{
    QStringList bars;
    for (TfrmGAF* gaf : shownGafs())
        bars.append(gaf->statusPanelText(1) + QLatin1Char(' ') + gaf->statusPanelText(2));
    bars.removeDuplicates();
    return bars;
}

// The logon dialog, answered with the user's code and the demo's password,
// or cancelled.
void answerLogon(ModalScript& script, const QString& user)
{
    script.then(QStringLiteral("frmJLogon"), [user](QWidget* w) {
        auto* dialog = static_cast<TfrmJLogon*>(w);
        if (user.isEmpty()) {
            dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            return;
        }
        dialog->eUser()->setText(user);
        dialog->ePassword()->setText(QStringLiteral("DEMO"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
}

} // namespace

class TestReLogon : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_startFolder;
    std::unique_ptr<TfrmJread> m_main;
    // "Ignore and continue" on every dashboard that comes up.
    QTimer m_ignoreDashboard;

    std::unique_ptr<TfrmJread> startedMainWindow()
    {
        auto main = std::make_unique<TfrmJread>();
        main->Arguments = {};
        if (!main->FormCreate())
            return nullptr;
        main->show();
        return main;
    }

    // The Logon button, answered with user (empty: Cancel).
    void reLogon(const QString& user)
    {
        ModalScript script;
        answerLogon(script, user);
        QTest::mouseClick(m_main->Commands().Toolbar->button(QStringLiteral("cmdLogon")), Qt::LeftButton);
        QVERIFY(script.done());
    }

    void openGaf(const QString& key, int fromIndex)
    {
        QString text = key;
        m_main->Commands().HandleGafCommand(m_main.get(), GafCommand::Open, nullptr, fromIndex, text);
        QVERIFY2(shownGaf(key), qPrintable(key));
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        m_startFolder = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        frmUnrd = new TfrmUnrd;
        connect(&m_ignoreDashboard, &QTimer::timeout, this, [] {
            if (frmUnrd && ModalWindow::Active() == frmUnrd && frmUnrd->isActiveWindow())
                QTest::mouseClick(frmUnrd->Image3, Qt::LeftButton);
        });
        m_ignoreDashboard.start(10);

        m_main = startedMainWindow();
        QVERIFY(m_main);
        ModalScript script;
        answerLogon(script, QStringLiteral("JSMITH"));
        m_main->FormActivate();
        QVERIFY(script.done());
        QCOMPARE(CurrentUserID, QStringLiteral("JSMITH"));
        QCOMPARE(shownKeys(), QStringList{MainMenu});
    }

    void cleanupTestCase()
    {
        m_ignoreDashboard.stop();
        for (TfrmGAF* gaf : shownGafs())
            gaf->hide();
        delete frmCalendar;
        m_main.reset();
        delete frmUnrd;
        QDir::setCurrent(m_startFolder);
    }

    // Jane's Team desk with her calendar on top and a GAF beside it: once
    // Mark has logged on, only his logon GAF is up, showing him.
    void logonOfAnotherUserClosesTheEarlierUsersWindows()
    {
        TfrmGAF* mainMenu = shownGaf(MainMenu);
        QVERIFY(mainMenu);
        openGaf(TeamDesk, mainMenu->Index);
        TfrmGAF* teamDesk = shownGaf(TeamDesk);
        QVERIFY(teamDesk);
        auto* calendar = teamDesk->findChild<TFrameCalendar*>();
        QVERIFY(calendar);
        calendar->Button3Click();
        QVERIFY(frmCalendar && frmCalendar->isVisible());
        openGaf(DocumentControl, -1);
        QCOMPARE(shownKeys(), (QStringList{TeamDesk, DocumentControl}));
        const QString janeBar = teamDesk->statusPanelText(1) + QLatin1Char(' ') + teamDesk->statusPanelText(2);
        QVERIFY(janeBar.startsWith(QStringLiteral("JSMITH ")));

        reLogon(QStringLiteral("MBROWN"));
        QCOMPARE(CurrentUserID, QStringLiteral("MBROWN"));
        QCOMPARE(shownKeys(), QStringList{MainMenu});
        QCOMPARE(statusBars(), QStringList{QStringLiteral("MBROWN 7")});
        QVERIFY(!frmCalendar->isVisible());
        QCOMPARE(m_main->statusPanelText(1), QStringLiteral("MBROWN"));
        QCOMPARE(m_main->Commands().pCurrentGAF->text(), MainMenu);
        // None of Jane's GAFs comes back when Mark closes his.
        shownGaf(MainMenu)->close();
        QVERIFY(shownGafs().isEmpty());
        QCOMPARE(m_main->Commands().pCurrentGAF->text(), QStringLiteral("No current GAF"));
    }

    void cancelledReLogonKeepsTheWindows()
    {
        openGaf(DocumentControl, -1);
        TfrmGAF* documents = shownGaf(DocumentControl);
        const QStringList keysBefore = shownKeys();
        const int flowsBefore = GafFlowList->Count();
        reLogon(QString());
        QCOMPARE(CurrentUserID, QStringLiteral("MBROWN"));
        QCOMPARE(shownGaf(DocumentControl), documents);
        // The screen stays as it was: no GAF is opened again, none is added.
        QCOMPARE(shownKeys(), keysBefore);
        QCOMPARE(GafFlowList->Count(), flowsBefore);
        QCOMPARE(statusBars(), QStringList{QStringLiteral("MBROWN 7")});
    }

    // Whatever the user does between logons, each GAF has at most one window
    // up, and every one up shows the user logged on.
    void oneWindowPerGafWhateverHappens_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("logons of other users") << QStringList{"ADMIN", "JSMITH", "MBROWN", "ADMIN"};
        QTest::newRow("same user again") << QStringList{"ADMIN", "ADMIN", "ADMIN"};
        QTest::newRow("cancelled in between") << QStringList{"JSMITH", "", "", "MBROWN", ""};
        QTest::newRow("Escape on the main window") << QStringList{"JSMITH", "Esc", "", "Esc", "ADMIN", "Esc"};
        QTest::newRow("GAF closed by Escape") << QStringList{"JSMITH", "GafEsc", "", "GafEsc", "MBROWN", "GafEsc"};
    }
    void oneWindowPerGafWhateverHappens()
    {
        QFETCH(QStringList, steps);
        openGaf(DocumentControl, -1);
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("Esc")) {
                m_main->activateWindow();
                QTest::keyClick(m_main.get(), Qt::Key_Escape);
            } else if (step == QLatin1String("GafEsc")) {
                if (TfrmGAF* gaf = shownGafs().value(0))
                    QTest::keyClick(gaf, Qt::Key_Escape);
            } else {
                reLogon(step);
            }
            QStringList keys = shownKeys();
            keys.removeDuplicates();
            QCOMPARE(shownKeys(), keys);
            const QStringList bars = statusBars();
            QVERIFY2(bars.size() <= 1, qPrintable(bars.join(QLatin1String(", "))));
            if (!bars.isEmpty())
                QVERIFY2(bars.first().startsWith(CurrentUserID + QLatin1Char(' ')), qPrintable(bars.first()));
        }
        QVERIFY(m_main->isVisible());
    }

    // The desktop's close of the main window while the logon's dashboard is
    // up ends the sequence there: no GAF opens and the program's loop ends.
    void closingTheMainWindowDuringTheDashboardEndsTheProgram()
    {
        for (TfrmGAF* gaf : shownGafs())
            gaf->close();
        m_main.reset();
        m_ignoreDashboard.stop();
        std::unique_ptr<TfrmJread> main = startedMainWindow();
        QVERIFY(main);
        const int flowsBefore = GafFlowList->Count();
        ModalScript script;
        answerLogon(script, QStringLiteral("JSMITH"));
        bool dashboardUp = false;
        // Through the window, as the desktop delivers its close.
        script.then(QStringLiteral("frmUnrd"), [&main, &dashboardUp](QWidget* dashboard) {
            dashboardUp = dashboard->isVisible();
            main->windowHandle()->close();
        });
        QTimer::singleShot(0, main.get(), &TfrmJread::FormActivate);
        const int code = QCoreApplication::exec();
        QVERIFY(dashboardUp);
        QVERIFY(script.done());
        QCOMPARE(code, 0);
        QVERIFY(main->EndRequested());
        QCOMPARE(GafFlowList->Count(), flowsBefore);
        QVERIFY(shownGafs().isEmpty());
        QVERIFY(!frmUnrd->isVisible());
    }
};

JUVA_TEST_MAIN(TestReLogon)
#include "tst_ReLogon.moc"
