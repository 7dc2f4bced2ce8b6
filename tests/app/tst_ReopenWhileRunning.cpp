// A window asked for again while it runs (from a GAF or a viewer that it
// opened) is only brought back: what the user typed and the request it works
// on stay, and the user is told. Run on the demo database with the main
// window's joins.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/TfrmJread.h"
#include "changerequests/DasEvaluation.h"
#include "changerequests/DasRaise.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASapp.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDrafts.h"
#include "core/CurrentUser.h"
#include "core/LimitedMemo.h"
#include "core/ModalWindow.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/TfrmSrch.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"

// One opening routine: the window it runs, how it opens it, what the user does
// while it runs, and what of the window's state a reset would change.
struct Reopening
{
    // Called at each use and returning the global window pointer, so each row reaches the dialog
    // that initTestCase created.
    std::function<QDialog*()> window;
    // Runs twice in a row of the test: once to run the window, and once more from inside that run,
    // where it must only bring the window back.
    std::function<void()> open;
    std::function<void()> work;
    // Joins the parts that a reset would change with '|', so the two snapshots compare equal only
    // if every part is unchanged; the separators also keep the string non-empty once it has been
    // taken.
    std::function<QString()> state;
};
// Needed so Reopening can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Reopening)

namespace {

// The part of the notice that three of the four rows expect; the search row expects its own
// wording.
const QString OwnWords = QStringLiteral("is open already.");

} // namespace

class TestReopenWhileRunning : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmJread> m_main;

private slots:
    // Every window the rows use is created here before the main window is shown, since the rows'
    // lambdas reach them only through their globals.
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        LogOnAsDemoUser();
        MayRaiseDAS = true;
        QVERIFY(WorkFolder::create({m_dir.path()}));
        frmDAS = new TfrmDAS;
        frmDASapp = new TfrmDASapp;
        frmDASedit = new TfrmDASedit;
        frmDraftRejects = new TfrmDraftRejects;
        frmSrch = new TfrmSrch;
        // The rows wait on this window being the active one before the windows under test are
        // opened over it.
        m_main = ShowLoggedOnMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanupTestCase()
    {
        m_main.reset();
    }

    void openedAgainWhileRunning_data()
    {
        QTest::addColumn<Reopening>("routine");
        QTest::addColumn<QString>("told");

        QTest::newRow("request form, from a GAF's change-request panel") << Reopening{
            [] { return static_cast<QDialog*>(frmDAS); },
            [] { DasRaise::OpenRequestForm(); },
            [] {
                frmDAS->cbTypeClick(1);
                frmDAS->cbType->setCurrentIndex(1);
                frmDAS->dfRefno->setText(QStringLiteral("QUA-DOC-PRC-00001"));
                frmDAS->dfTitle->setText(QStringLiteral("Control of Documents"));
                // Setting the flag means a second open that clears the pending request shows up in
                // the state string.
                PendingDasRequest.RaisedFromRequestForm = true;
            },
            [] {
                // The type count is included so a second open that refills the type list changes
                // the snapshot, even if the same index stays chosen.
                return QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(frmDAS->cbType->count())
                    .arg(frmDAS->cbType->currentIndex())
                    .arg(frmDAS->dfRefno->text(), frmDAS->dfTitle->text())
                    .arg(PendingDasRequest.RaisedFromRequestForm);
            }} << OwnWords;

        QTest::newRow("evaluation, from the request list") << Reopening{
            [] { return static_cast<QDialog*>(frmDASapp); },
            [] { frmDASapp->Evaluate(101); },
            [] { frmDASapp->Memo1->setPlainText(QStringLiteral("Agreed, with the new form number.")); },
            [] {
                // The request number is included so a second open that loads another request
                // changes the snapshot.
                return QStringLiteral("%1|%2").arg(frmDASapp->Memo1->toPlainText()).arg(CurrentDasRequest.ReqNo);
            }} << OwnWords;

        QTest::newRow("search in pick mode, from the request form") << Reopening{
            [] { return static_cast<QDialog*>(frmSrch); },
            [] { RequestJoins().searchPick(frmDAS); },
            [] { frmSrch->dfText->setPlainText(QStringLiteral("Document Control")); },
            [] {
                return QStringLiteral("%1|%2").arg(SearchOrigin).arg(frmSrch->dfText->toPlainText());
            }} << "Search Function Already Open";

        QTest::newRow("draft editor, from a GAF's DAS command") << Reopening{
            [] { return static_cast<QDialog*>(frmDASedit); },
            [] { DasRaise::DraftFromGaf(QStringLiteral("Quality overview")); },
            [] { frmDASedit->RichViewEditDASEdit->setPlainText(QStringLiteral("First lines of the draft.")); },
            [] {
                return QStringLiteral("%1|%2|%3|%4")
                    .arg(PendingDasRequest.Title, PendingDasRequest.FullKey,
                         frmDASedit->RichViewEditDASEdit->toPlainText())
                    .arg(PendingDasRequest.OpenedFromGaf);
            }} << OwnWords;
    }

    // The lambda records into these locals while the window runs; the checks after the run read
    // them, so none of the checks can pass if the lambda never ran.
    void openedAgainWhileRunning()
    {
        QFETCH(Reopening, routine);
        QFETCH(QString, told);
        QDialog* window = routine.window();
        QString before;
        QString after;
        QString message;
        bool cameBack = false;
        whenActive(window, [&] {
            // Ends the run without the question the evaluation asks on its own close.
            const auto close = qScopeGuard([window] { window->done(QDialog::Rejected); });
            routine.work();
            before = routine.state();
            // Minimised first, so cameBack can show that the second open restored the window.
            window->showMinimized();
            // Throws away the notices shown before this point, so only the one raised by the
            // second open is counted.
            MessageBox::takeShown();
            // Asked for again, as the GAF it opened asks for it.
            routine.open();
            after = routine.state();
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            message = shown.first().text;
            // A window that came back is restored, visible, and still the modal window in use.
            cameBack = !window->isMinimized() && ModalWindow::Active() == window && window->isVisible();
        });
        routine.open();
        // An empty string means the lambda never ran, because a snapshot taken there always holds
        // the '|' separators.
        QVERIFY2(!before.isEmpty(), "the window did not run");
        QCOMPARE(after, before);
        QVERIFY2(message.contains(told), qPrintable(message));
        QVERIFY(cameBack);
        QVERIFY(!window->isVisible());
    }
};

JUVA_TEST_MAIN(TestReopenWhileRunning)
#include "tst_ReopenWhileRunning.moc"
