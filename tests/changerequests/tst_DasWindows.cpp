// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDASEnq.h"
#include "changerequests/TfrmDASInfo.h"
#include "changerequests/TfrmDASapp.h"
#include "changerequests/TfrmDASchk.h"
#include "changerequests/TfrmDASpmt.h"
#include "changerequests/TfrmDASstr.h"
#include "changerequests/TfrmDrafts.h"
#include "changerequests/TfrmShowMemo.h"
#include "core/CurrentUser.h"
#include "core/LimitedMemo.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/TestDatabase.h"

namespace {

// Document key shared by request 1 and the draft rows, so the checks on CurrentDocKey, the
// returned draft and the summary window all compare against one value.
const QString Doc = QStringLiteral("QUA-DOC-PRC-00001");

// Turns plain text into the bytes RichText::write produces, so seeded TheFileData and the working
// file written from a draft can be compared byte for byte.
QByteArray rtf(const QString& text)
{
    QTextDocument d;
    d.setPlainText(text);
    return RichText::write(&d);
}

// Collects the horizontal header text of every model column in order, for comparison with the
// expected column list.
QStringList headers(const TAdvGridExt* grid)
{
    QStringList h;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        h << grid->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

} // namespace

// The slots run in declaration order on one shared database, so later slots depend on the votes
// and rows left by earlier ones.
class TestDasWindows : public QObject
{
    Q_OBJECT

private:
    // Owns the test database; reset last in cleanupTestCase, after the windows that use it are
    // deleted.
    std::unique_ptr<TestDatabase> m_db;
    // Temporary folder handed to WorkFolder::create in initTestCase; the DAS and DAS2 working
    // files are looked up under it.
    QTemporaryDir m_work;

    // Runs a statement with positional '?' values bound in list order.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    // Seeds a request for MBROWN with status 0 and RTF content, plus one pending check row (Appr
    // 0, '[new request]') for each of JSMITH and ADMIN under the request's committee.
    void request(int reqNo, int chgType, const QString& key, const QString& comm, const QString& reason,
                 const QString& origComm)
    {
        // The 20 columns get the 7 bound values in order: ReqNo, ChgType, FullKey, Comm, Reason,
        // TheFileData and OrigComm; Div, Dep and Wfl are stored as a single space.
        exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Datum, ChgType, FullKey, Title, Comm, Reason, "
                            "TheComment, Status, Div, Dep, Wfl, TheFileData, FromJIW, IsDel, Notified, OrigComm, "
                            "TheFileType, FromReqNo) VALUES (?, 'MBROWN', '2026/12/01', ?, ?, 'Control of Documents', ?, "
                            "?, 'Notes here', 0, ' ', ' ', ' ', ?, 0, 'O', 0, ?, 'RTF', 0)"),
             {reqNo, chgType, key, comm, reason, rtf(QStringLiteral("Request text")), origComm});
        // Column-order insert with no column list, so it depends on the J_DASCHK_V4 column order;
        // the fourth value, 0, is the Appr value voteOf later reads.
        exec(QStringLiteral("INSERT INTO J_DASCHK_V4 VALUES (?, ?, 'JSMITH', 0, '[new request]', '2026/12/01', 0, ' ')"),
             {reqNo, comm});
        exec(QStringLiteral("INSERT INTO J_DASCHK_V4 VALUES (?, ?, 'ADMIN', 0, '[new request]', '2026/12/01', 0, ' ')"),
             {reqNo, comm});
    }
    // Returns "Appr|TheComment" for the user's check row, for example "1|Looks good", or an empty
    // string when the query fails or finds no row.
    QString voteOf(int reqNo, const QString& user)
    {
        // Reads through connection 1 of the global wrapper, the one installed by
        // installGlobalWrapper in initTestCase.
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(QStringLiteral("SELECT Appr, TheComment FROM J_DASCHK_V4 WHERE ReqNo = ? AND TheUserID = ?"));
        q.addBindValue(reqNo);
        q.addBindValue(user);
        // Only the first matching row is read.
        return q.exec() && q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
    }

private slots:
    // Order matters: the wrapper is installed and parameters are seeded before GlobalParms is
    // created, and the clock and work folder are set before any window is constructed.
    void initTestCase()
    {
        // A fresh database per run; the comment at the top of the file says it runs on both SQLite
        // and MariaDB.
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        // DasRejectToDraft is set to "Y" before CParm is constructed.
        m_db->seedParameters({{QStringLiteral("DasRejectToDraft"), QStringLiteral("Y")}});
        // Deleted and set back to null in cleanupTestCase.
        GlobalParms = new CParm;
        CurrentUserID = QStringLiteral("JSMITH");
        // In test mode the message boxes are recorded and answered from setNextAnswer instead of
        // waiting for a click, which the slots read back with takeShown and lastText.
        MessageBox::setTestMode(true);
        // A failure here stops the test case, since every later slot reads or writes working
        // files.
        QVERIFY(WorkFolder::create({m_work.path()}));
        // Fixed clock, so the proposed shelf-life date and the stored decision dates are the same
        // on every run.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        // The global window pointers are created once here and reused by every slot;
        // cleanupTestCase deletes all nine.
        frmDASpmt = new TfrmDASpmt;
        frmDASapp = new TfrmDASapp;
        frmDASstr = new TfrmDASstr;
        frmShowMemo = new TfrmShowMemo;
        frmDrafts = new TfrmDrafts;
        frmDraftRejects = new TfrmDraftRejects;
        frmDASEnq = new TfrmDASEnq;
        frmDASchk = new TfrmDASchk;
        frmDASInfo = new TfrmDASInfo;
        // Both users sit on the QUALITY committee, which is the Comm of requests 1 and 4 and of
        // the J_DASCOM row below.
        for (const char* user : {"JSMITH", "ADMIN"})
            exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('QUALITY', ?)"), {QString::fromLatin1(user)});
        exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName, Email, JobTitle) VALUES ('JSMITH', 'John Smith', "
                            "'js@example.com', 'Engineer')"));
        exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName, Email, JobTitle) VALUES ('ADMIN', 'Admin', "
                            "'ad@example.com', 'Boss')"));
        exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('QUA', 'Quality')"));
        exec(QStringLiteral("INSERT INTO J_DEPT (Div, Abbr, Department, SeqNo) VALUES ('QUA', 'DOC', 'Documents', 1)"));
        exec(QStringLiteral("INSERT INTO J_WFL (Div, Dep, Abbr, Workflow, SeqNo) VALUES ('QUA', 'DOC', 'PRC', 'Procedures', 1)"));
        // The committee row uses single spaces for Dep, Wfl and FullKey, matching the blank
        // structure fields that request stores.
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', ' ', ' ', ' ', 'QUALITY')"));
        // Links PRODUCTION to QUALITY; together with request 1's OrigComm of PRODUCTION and the
        // J_DASCHKLNK_V4 row below, it gives the linked-committee text evaluateAndApprove expects
        // in MemoLnk.
        exec(QStringLiteral("INSERT INTO J_DASlnk (Comm, LComm) VALUES ('PRODUCTION', 'QUALITY')"));
        // Request 1 is a change (ChgType 1) to an existing document; request 2 below is a new
        // document (ChgType 0) with no structure yet.
        request(1, 1, Doc, QStringLiteral("QUALITY"), QStringLiteral("Shelf life expiring"), QStringLiteral("PRODUCTION"));
        // Column-order insert of MBROWN's PRODUCTION comment, shown in MemoLnk as "MBROWN of the
        // PRODUCTION Committee." followed by the comment.
        exec(QStringLiteral("INSERT INTO J_DASCHKLNK_V4 VALUES (1, 'PRODUCTION', 'MBROWN', 0, 'Production agrees', "
                            "'2026/12/02', 0, '')"));
        // Left pending for allocateThenApprove, which allocates its structure and votes on it.
        request(2, 0, Das::NewDocumentKey, QStringLiteral("NEW"), QStringLiteral("New"), QStringLiteral("NEW"));
    }
    // Windows are deleted before GlobalParms and the database, and the clock is unfixed with a
    // null QDateTime.
    void cleanupTestCase()
    {
        // The braced list is typed explicitly because the pointers have different window types.
        for (QWidget* w : std::initializer_list<QWidget*>{frmDASpmt, frmDASapp, frmDASstr, frmShowMemo, frmDrafts,
                                                          frmDraftRejects, frmDASEnq, frmDASchk, frmDASInfo})
            delete w;
        delete GlobalParms;
        GlobalParms = nullptr;
        Clock::setFixed(QDateTime());
        m_db.reset();
    }

    // The list opens the evaluation of a request: fields, pages, the chain's
    // comments, the shelf-life proposal and the large comment view; Approve
    // stores the vote and the list is read again.
    void evaluateAndApprove()
    {
        frmDASpmt->show();
        // The Date column shows the stored Datum text as it was inserted.
        QCOMPARE(headers(frmDASpmt->grDAS), (QStringList{"Req No", "Date", "User ID", "Full Key", "Reason", "File Type"}));
        // Both seeded requests wait for JSMITH's vote, so both are listed.
        QCOMPARE(frmDASpmt->grDAS->model()->rowCount(), 2);
        QCOMPARE(frmDASpmt->grDAS->Cell(0, 1), QStringLiteral("2026/12/01"));
        // Each then() step runs when a modal window with that object name opens, in the order
        // added; done() reports whether every step ran.
        ModalScript script;
        // Runs inside frmDASapp's modal loop, opened by the grid click below.
        script.then(QStringLiteral("frmDASapp"), [](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            QCOMPARE(app->windowTitle(), QStringLiteral("DAS Change Evaluation"));
            QCOMPARE(app->dfTitle->text(), QStringLiteral("Control of Documents"));
            QCOMPARE(app->Memo2->toPlainText(), QStringLiteral("Notes here"));
            // Request 1 is a change to an existing document, so allocation is off;
            // allocateThenApprove checks the opposite for a new document.
            QVERIFY(!app->FnAlloc->isEnabled());
            QVERIFY(app->PageControl->isTabVisible(0));
            QVERIFY(app->RichViewEditDASApp->isReadOnly());
            QCOMPARE(app->RichViewEditDASApp->toPlainText(), QStringLiteral("Request text"));
            // The text opens at its top.
            QCOMPARE(app->RichViewEditDASApp->textCursor().position(), 0);
            // While the evaluation is open the request text is also held in a working file under
            // the DAS2 subfolder; the check after the window closes shows it is removed.
            QVERIFY(QFile::exists(WorkFolder::subFolder(QStringLiteral("DAS2")) + QStringLiteral("HEPROC.RVF")));
            QVERIFY(app->MemoLnk->isVisibleTo(app));
            // Each linked comment is a heading line, the comment itself and a line holding one
            // space.
            QCOMPARE(app->MemoLnk->toPlainText(), QStringLiteral("MBROWN of the PRODUCTION Committee.\nProduction agrees\n "));
            QCOMPARE(app->Memo1->maximumWidth(), 401);
            QVERIFY(!app->RemoteBox->isVisibleTo(app));
            QVERIFY(app->DateTimePicker1->isVisibleTo(app));
            // The proposed date is the fixed clock's day plus 184 days.
            QCOMPARE(app->DateTimePicker1->date(), QDate(2026, 12, 14).addDays(184));
            // Close, Esc and the close box ask first; No keeps the window.
            MessageBox::takeShown();
            // One No is queued before each of the three ways of closing, since each asks once;
            // takeShown just above clears earlier messages so only these three are counted.
            MessageBox::setNextAnswer(MessageBox::No);
            app->FnExit->click();
            MessageBox::setNextAnswer(MessageBox::No);
            QTest::keyClick(app->Memo1, Qt::Key_Escape);
            MessageBox::setNextAnswer(MessageBox::No);
            app->close();
            QVERIFY(app->isVisible());
            // takeShown returns and clears the recorded messages.
            const QList<MessageBox::Shown> asked = MessageBox::takeShown();
            QCOMPARE(asked.size(), 3);
            for (const MessageBox::Shown& question : asked)
                QVERIFY(question.text.startsWith(QStringLiteral("You should not close this screen")));
            // Typed text is carried into the large view by the double-click, and the frmShowMemo
            // step appends " good", giving "Looks good" after it closes.
            QTest::keyClicks(app->Memo1, QStringLiteral("Looks"));
            // Opens frmShowMemo modally, which runs the second script step before this line
            // returns.
            app->Memo1DblClick();
            QCOMPARE(app->Memo1->toPlainText(), QStringLiteral("Looks good"));
            // Approving closes the window and stores the vote; the checks after grDASClick rely on
            // it.
            app->FnAppr->click();
        });
        // MemoDisplay keeps the MaxLength of 250 characters set for the large view.
        script.then(QStringLiteral("frmShowMemo"), [](QWidget* w) {
            auto* memo = static_cast<TfrmShowMemo*>(w);
            QCOMPARE(memo->windowTitle(), QStringLiteral("Large View for -- DAS Comments."));
            QCOMPARE(memo->MemoDisplay->MaxLength, 250);
            QTest::keyClicks(memo->MemoDisplay, QStringLiteral(" good"));
            memo->CloseButton->click();
        });
        // Cleared first, so the comparison after the click shows that opening the request sets it.
        CurrentDocKey.clear();
        // Blocks until the evaluation window closes, with both script steps run inside it.
        frmDASpmt->grDASClick(0);
        QVERIFY(script.done());
        // The closed evaluation leaves no working copy of the request.
        QVERIFY(!QFile::exists(WorkFolder::subFolder(QStringLiteral("DAS2")) + QStringLiteral("HEPROC.RVF")));
        // Opening the evaluation sets CurrentDocKey to the request's FullKey.
        QCOMPARE(CurrentDocKey, Doc);
        QCOMPARE(voteOf(1, QStringLiteral("JSMITH")), QStringLiteral("1|Looks good"));
        // Only request 2 still waits for JSMITH's vote.
        QCOMPARE(frmDASpmt->grDAS->model()->rowCount(), 1); // read again
        // However the list closes, the dashboard takes back the requests still
        // waiting (the rows and the heading row).
        QTest::mouseClick(frmDASpmt->BackLabel, Qt::LeftButton);
        // One remaining request plus the heading row gives 2; the same count follows the close
        // through LowerPanel below.
        QCOMPARE(frmDASpmt->StoredRowCount, 2);
        frmDASpmt->show();
        QTest::mouseClick(frmDASpmt->LowerPanel, Qt::LeftButton);
        QCOMPARE(frmDASpmt->StoredRowCount, 2);
    }

    // A new document's request: Approve asks for a structure first; the
    // allocation window's choices, then Approve.
    void allocateThenApprove()
    {
        // Request 2 is the new-document request seeded in initTestCase.
        ModalScript script;
        script.then(QStringLiteral("frmDASapp"), [](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            // A request without a structure enables allocation, and MemoLnk is hidden because
            // OrigComm is not a linked committee.
            QVERIFY(app->FnAlloc->isEnabled());
            QVERIFY(!app->MemoLnk->isVisibleTo(app));
            QCOMPARE(app->Memo1->maximumWidth(), 700);
            app->FnAppr->click();
            // Approve on an unallocated request only shows this message and stores no vote.
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Please allocate a structure (Div/Dep/Wfl) for this request"));
            // Opens frmDASstr modally; its step below chooses the structure, after which
            // allocation is turned off and Seen() marks it as allocated in this window.
            app->FnAlloc->click();
            QVERIFY(!app->FnAlloc->isEnabled());
            QVERIFY(app->Seen().allocatedHere);
            // With a structure allocated, the vote is stored with "[Approved]" as its comment.
            app->FnAppr->click();
        });
        // OK checks the three choices in order: division, then department, then workflow, one
        // message per missing level.
        script.then(QStringLiteral("frmDASstr"), [](QWidget* w) {
            auto* str = static_cast<TfrmDASstr*>(w);
            QCOMPARE(str->windowTitle(), QStringLiteral("DAS: Allocate Structure"));
            str->btnOK->click();
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Please select a Division!"));
            str->DivisionChosen(QStringLiteral("Quality"));
            str->btnOK->click();
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Please select a Department!"));
            QCOMPARE(str->cbDepartment->count(), 1);
            str->DepartmentChosen(QStringLiteral("Documents"));
            str->btnOK->click();
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Please select a Workflow!"));
            str->WorkflowChosen(QStringLiteral("Procedures"));
            str->btnOK->click();
        });
        // Evaluate returns true here, which the other slots read as the list needing to be read
        // again after a decision.
        QVERIFY(frmDASapp->Evaluate(2));
        QVERIFY(script.done());
        // An approval with an empty comment is stored as "[Approved]".
        QCOMPARE(voteOf(2, QStringLiteral("JSMITH")), QStringLiteral("1|[Approved]"));
        // ADMIN's row is untouched, still the pending value request seeded.
        QCOMPARE(voteOf(2, QStringLiteral("ADMIN")), QStringLiteral("0|[new request]"));
    }

    // A structure allocated, the window closed without a decision: the next
    // opening of the same request reads it as stored and takes the vote.
    void reopenAfterAllocationThenApprove()
    {
        // A second new-document request; its rows are deleted at the end of this slot so later
        // slots do not see it.
        request(3, 0, Das::NewDocumentKey, QStringLiteral("NEW"), QStringLiteral("New"), QStringLiteral("NEW"));
        ModalScript script;
        script.then(QStringLiteral("frmDASapp"), [](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            app->FnAlloc->click();
            QVERIFY(!app->FnAlloc->isEnabled());
            // Yes leaves without a decision after the allocation has been stored.
            MessageBox::setNextAnswer(MessageBox::Yes);
            app->FnExit->click();
        });
        script.then(QStringLiteral("frmDASstr"), [](QWidget* w) {
            auto* str = static_cast<TfrmDASstr*>(w);
            str->DivisionChosen(QStringLiteral("Quality"));
            str->DepartmentChosen(QStringLiteral("Documents"));
            str->WorkflowChosen(QStringLiteral("Procedures"));
            str->btnOK->click();
        });
        // The third step belongs to the second Evaluate(3), which reads the stored allocation, so
        // allocation is already off.
        script.then(QStringLiteral("frmDASapp"), [](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            QCOMPARE(app->Seen().reqNo, 3);
            QVERIFY(!app->FnAlloc->isEnabled());
            app->FnAppr->click();
        });
        // The return value of this first, undecided opening is not checked.
        frmDASapp->Evaluate(3);
        // The second opening ends in an approval, so Evaluate returns true.
        QVERIFY(frmDASapp->Evaluate(3));
        QVERIFY(script.done());
        QCOMPARE(voteOf(3, QStringLiteral("JSMITH")), QStringLiteral("1|[Approved]"));
        // Removes request 3 from all three tables by ReqNo.
        for (const char* table : {"J_DAS_V4", "J_DASCHK_V4", "J_DASCHKLNK_V4"})
            exec(QStringLiteral("DELETE FROM %1 WHERE ReqNo = 3").arg(QLatin1String(table)));
    }

    // ADMIN decides on a connection of his own while JSMITH's window is open:
    // her decision says the request changed and stores nothing; the window
    // stays with her comment but offers no decision, Close asks nothing (there
    // is nothing left to decide on what it shows), and the list is read again.
    void decisionOnARequestChangedMeanwhile_data()
    {
        QTest::addColumn<bool>("newDocument");
        QTest::newRow("approve after a rejection") << false;
        QTest::newRow("allocate after an allocation") << true;
    }
    void decisionOnARequestChangedMeanwhile()
    {
        QFETCH(bool, newDocument);
        // Removes request 4 and any draft made from it, at the start for rows left by an earlier
        // data row that failed, and again at the end.
        const auto removeRequest = [this] {
            for (const char* table : {"J_DAS_V4", "J_DASCHK_V4", "J_DASCHKLNK_V4"})
                exec(QStringLiteral("DELETE FROM %1 WHERE ReqNo = 4").arg(QLatin1String(table)));
            exec(QStringLiteral("DELETE FROM J_DasDraft_V4 WHERE FromReqNo = 4"));
        };
        // A failed QCOMPARE returns before the final removeRequest, so leftovers are cleared here.
        removeRequest(); // whatever a failed row left
        if (newDocument)
            request(4, 0, Das::NewDocumentKey, QStringLiteral("NEW"), QStringLiteral("New"), QStringLiteral("NEW"));
        else
            request(4, 1, Doc, QStringLiteral("QUALITY"), QStringLiteral("Update"), QStringLiteral("QUALITY"));
        // Counts audit rows, so only the audit written by ADMIN's decision is seen below.
        const auto audits = [this] { return m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT")); };
        const int auditsBefore = audits();
        QStringList told;
        bool stayed = false;
        bool decisionsOff = false;
        QString comment;
        QList<MessageBox::Shown> onClose;
        ModalScript script;
        // Captures by reference so the values read inside the modal window can be checked after
        // Evaluate returns.
        script.then(QStringLiteral("frmDASapp"), [&](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            // A separate wrapper connected as ADMIN decides on the same request while JSMITH's
            // window still shows what it read when it opened.
            TJUVADataWrapper admin;
            m_db->connect(admin);
            // Decides through query 2 of ADMIN's wrapper, with the fixed clock's day as the date.
            DasVoting other(admin.Query(2), QStringLiteral("ADMIN"), Clock::today());
            // Allocates the structure for a new document, otherwise rejects with "Not now"; both
            // must succeed so JSMITH's later click meets a changed request.
            const DasVoting::Result first = newDocument
                ? other.Allocate(app->Seen(), QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"))
                : other.Reject(app->Seen(), QStringLiteral("Not now"), Clock::today());
            QCOMPARE(first.outcome, DasVoting::Outcome::Done);
            MessageBox::takeShown();
            // takeShown just above drops earlier messages, so only those caused by the click are
            // collected.
            QTest::keyClicks(app->Memo1, QStringLiteral("Fine by me"));
            (newDocument ? app->FnAlloc : app->FnAppr)->click();
            for (const MessageBox::Shown& shown : MessageBox::takeShown())
                told << shown.text;
            // Read before the close, as proof that the stale decision left the window open with
            // her comment and all three decision buttons off.
            stayed = app->isVisible();
            comment = app->Memo1->toPlainText();
            decisionsOff = !app->FnAppr->isEnabled() && !app->FnRej->isEnabled() && !app->FnAlloc->isEnabled();
            app->FnExit->click();
            // A stale window is expected to close without a question; the branch below answers Yes
            // only if it stayed open, so the modal loop still ends.
            onClose = MessageBox::takeShown();
            if (app->isVisible()) {
                MessageBox::setNextAnswer(MessageBox::Yes);
                app->FnExit->click();
            }
        });
        // Allocation opens frmDASstr; Cancel is used only if OK leaves the window open.
        if (newDocument)
            script.then(QStringLiteral("frmDASstr"), [](QWidget* w) {
                auto* str = static_cast<TfrmDASstr*>(w);
                str->DivisionChosen(QStringLiteral("Quality"));
                str->DepartmentChosen(QStringLiteral("Documents"));
                str->WorkflowChosen(QStringLiteral("Procedures"));
                str->btnOK->click();
                if (str->isVisible())
                    str->btnCancel->click();
            });
        // Returns true after the stale decision, so the list is read again.
        const bool readAgain = frmDASapp->Evaluate(4);
        QVERIFY(script.done());
        // Exactly one message, StaleMessage, is shown for the stale decision.
        QCOMPARE(told, QStringList{DasVoting::StaleMessage});
        QVERIFY(stayed);
        QCOMPARE(comment, QStringLiteral("Fine by me"));
        QVERIFY(decisionsOff);
        // No question was shown when closing after the stale decision.
        QCOMPARE(onClose.size(), 0);
        QVERIFY(!frmDASapp->isVisible());
        QVERIFY(readAgain);
        QCOMPARE(voteOf(4, QStringLiteral("JSMITH")), QStringLiteral("0|[new request]"));
        if (newDocument) {
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4 WHERE ReqNo = 4 AND Div = 'QUA' AND "
                                                "Dep = 'DOC' AND Wfl = 'PRC' AND Comm = 'QUALITY'")),
                     1);
        } else {
            QCOMPARE(voteOf(4, QStringLiteral("ADMIN")), QStringLiteral("2|Not now"));
            // JSMITH's vote was refused, so the only new audit row is from ADMIN's rejection.
            QCOMPARE(audits(), auditsBefore + 1); // ADMIN's "DAS Rejected" only
        }
        // Runs only if every check above passed; otherwise the next row's removeRequest cleans up.
        removeRequest();
    }

    // The request's text: read-only with its formatting tools off for a normal
    // user; a remote user edits it, typed text taking the change colour and a
    // typed address becoming a link.
    void richTextPage()
    {
        // Typed text in the remote copy takes this colour, read through WindowsColor::toQColor
        // below.
        GlobalParms->ChgCol2 = 0x00FF00;
        ModalScript script;
        script.then(QStringLiteral("frmDASapp"), [](QWidget* w) {
            auto* app = static_cast<TfrmDASapp*>(w);
            QTextEdit* editor = app->RichViewEditDASApp;
            QVERIFY(editor->isReadOnly());
            QVERIFY(!app->FormatBar->isEnabled());
            QCOMPARE(app->FormatBar->findChild<QFontComboBox*>(QStringLiteral("FontName")), app->FontName);
            QCOMPARE(app->FormatBar->findChild<QComboBox*>(QStringLiteral("FontSize")), app->FontSize);
            QStringList colours;
            for (const QAction* a : app->FormatBar->actions())
                if (a->text().contains(QStringLiteral("Colour")))
                    colours << a->text();
            QCOMPARE(colours, (QStringList{"Text &Colour...", "Text &Background Colour...", "Paragraph &Colour..."}));
            // Typing into the read-only editor leaves the text unchanged.
            QTest::keyClicks(editor, QStringLiteral("x"));
            QCOMPARE(editor->toPlainText(), QStringLiteral("Request text"));

            // After this call the editor and its format bar, including the hyperlink action, are
            // enabled.
            app->PerformSelectionClick(); // the remote user's copy of the request
            QVERIFY(!editor->isReadOnly());
            QVERIFY(app->FormatBar->isEnabled());
            QVERIFY(app->actHyperlink->isEnabled());
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral(" see www.example.com "));
            QCOMPARE(editor->toPlainText(), QStringLiteral("Request text see www.example.com "));
            // charFormat() at a position gives the format of the character before it.
            QTextCursor typed(editor->document());
            // Position 15 reads index 14, the 'e' of the typed " see", so it takes the change
            // colour.
            typed.setPosition(15);
            QCOMPARE(typed.charFormat().foreground().color(), WindowsColor::toQColor(0x00FF00));
            typed.setPosition(20);
            QVERIFY(typed.charFormat().isAnchor());
            QCOMPARE(typed.charFormat().anchorHref(), QStringLiteral("http://www.example.com"));
            // Position 3 reads index 2, in the original "Request text", which keeps its own
            // colour.
            typed.setPosition(3);
            QVERIFY(typed.charFormat().foreground().color() != WindowsColor::toQColor(0x00FF00));
            // The font boxes follow the caret and set the typed text's font.
            app->FontSize->setEditText(QStringLiteral("20"));
            // Return in the size box applies 20 points to the editor's current character format.
            QTest::keyClick(app->FontSize->lineEdit(), Qt::Key_Return);
            QCOMPARE(editor->currentCharFormat().fontPointSize(), 20.0);
            MessageBox::setNextAnswer(MessageBox::Yes);
            app->FnExit->click();
        });
        // Leaving with Yes and no decision makes Evaluate return false.
        QVERIFY(!frmDASapp->Evaluate(1));
        QVERIFY(script.done());
    }

    // A draft opened from either list shows its own reason, never one left
    // from an earlier request; a row without one gives an empty reason.
    void draftReason_data()
    {
        QTest::addColumn<bool>("rejectsList");
        QTest::addColumn<QVariant>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rejected, own reason") << true << QVariant(QStringLiteral("Out of date")) << QStringLiteral("Out of date");
        // A null QString variant is bound as SQL NULL, so this row has no Reason.
        QTest::newRow("rejected, no reason") << true << QVariant(QMetaType(QMetaType::QString)) << QString();
        QTest::newRow("all drafts, no reason") << false << QVariant(QMetaType(QMetaType::QString)) << QString();
    }
    void draftReason()
    {
        QFETCH(bool, rejectsList);
        QFETCH(QVariant, reason);
        QFETCH(QString, shown);
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, TheFileData, FromJIW, TheFileType, FromReqNo) VALUES ('JSMITH', 'REASON-DOC', 1, "
                            "'2026/12/03', 1, 'Returned', ?, 'N', ?, 0, 'RTF', 9)"),
             {reason, rtf(QStringLiteral("Returned text"))});
        // A stale reason is set first, so the check shows that opening the draft overwrites it,
        // including with an empty reason.
        PendingDasRequest.Reason = QStringLiteral("Reason of an earlier request");
        // Both lists are used through DraftListWindow, so the row search below works the same on
        // either.
        DraftListWindow* list = rejectsList ? static_cast<DraftListWindow*>(frmDraftRejects) : frmDrafts;
        list->show();
        // The loop keeps the last index whose fullKey matches, and -1 if none does.
        int row = -1;
        for (int i = 0; i < list->Rows().size(); ++i)
            row = list->Rows().at(i).fullKey == QLatin1String("REASON-DOC") ? i : row;
        // In the rejects list, opening asks a question; No keeps the draft and opens it.
        if (rejectsList)
            MessageBox::setNextAnswer(MessageBox::No); // keep it: open it
        // Opening a draft fills PendingDasRequest from the row, including FromReqNo 9.
        rejectsList ? frmDraftRejects->grDASDblClick(row) : list->OpenDraft(row);
        list->hide();
        // Deleted before the comparisons, because a failed QCOMPARE returns early and would leave
        // the row for the next data row.
        exec(QStringLiteral("DELETE FROM J_DasDraft_V4 WHERE FullKey = 'REASON-DOC'"));
        QCOMPARE(PendingDasRequest.Reason, shown);
        QCOMPARE(PendingDasRequest.FromReqNo, 9);
    }

    // A draft row without a type or content opens with a warning that names
    // what it lacks.
    void draftWithoutType()
    {
        // TheFileData and TheFileType are left out, so the row has neither content nor type;
        // sequence 901 tells it apart from other drafts.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, FromJIW) VALUES ('JSMITH', '[New Proc]', 901, '2026/12/03', 0, 'Returned', "
                            "'R', 'N', 0)"));
        frmDrafts->show();
        int row = -1;
        // The last row with sequence 901 is picked.
        for (int i = 0; i < frmDrafts->Rows().size(); ++i)
            row = frmDrafts->Rows().at(i).seqNo == 901 ? i : row;
        MessageBox::takeShown();
        // Opens with one warning that names what the draft lacks; takeShown above clears earlier
        // messages so only this one is counted.
        frmDrafts->OpenDraft(row);
        frmDrafts->hide();
        // Deleted before the checks, so a failure does not leave the row for later slots.
        exec(QStringLiteral("DELETE FROM J_DasDraft_V4 WHERE SeqNo = 901"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Warning);
        QCOMPARE(shown.first().text, QStringLiteral("The draft for [New Proc] sequence 901 has no document type and "
                                                    "no content. It cannot be submitted as it is: delete it, or raise "
                                                    "the change request again."));
    }

    void draftLists()
    {
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, TheFileData, FromJIW, TheFileType, FromReqNo) VALUES ('JSMITH', ?, 1, "
                            "'2026/12/03', 1, 'Returned', 'R', 'N', ?, 0, 'RTF', 7)"),
             {Doc, rtf(QStringLiteral("Returned text"))});
        // The second draft sets no FromReqNo; it is found below as the ordinary draft because its
        // row reports 0.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, FromJIW, TheFileType) VALUES ('JSMITH', '[New Proc]', 1, '2026/12/04', 0, "
                            "'Ordinary', 'R', 'N', 0, 'RTF')"));
        frmDrafts->show();
        QCOMPARE(frmDrafts->windowTitle(), QStringLiteral("DAS Draft Editting"));
        QCOMPARE(headers(frmDrafts->grDAS),
                 (QStringList{"Document Number", "Date", "Sequence", "Reason", "Title", "Rejecting DAS #"}));
        QCOMPARE(frmDrafts->grDAS->model()->rowCount(), 2);
        // Opening writes the draft's file for the editor (none here to open it).
        int returned = -1;
        for (int i = 0; i < frmDrafts->Rows().size(); ++i)
            returned = frmDrafts->Rows().at(i).fullKey == Doc ? i : returned;
        frmDrafts->OpenDraft(returned);
        // OpenDraft writes the draft's TheFileData to the working file for its file type; it must
        // equal the seeded bytes.
        QFile working(Das::WorkingFile(QStringLiteral("RTF")));
        QVERIFY(working.open(QIODevice::ReadOnly));
        QCOMPARE(working.readAll(), rtf(QStringLiteral("Returned text")));
        QCOMPARE(PendingDasRequest.FromReqNo, 7);
        // Opening also leaves a HEPROC_files folder with its file list under the DAS subfolder.
        QVERIFY(QFile::exists(WorkFolder::subFolder(QStringLiteral("DAS")) + QStringLiteral("HEPROC_files/filelist.xml")));
        // Delete the ordinary one: asked, deleted, listed again.
        int ordinary = -1;
        // The last row whose fromReqNo is 0 is taken, which here is the ordinary draft.
        for (int i = 0; i < frmDrafts->Rows().size(); ++i)
            ordinary = frmDrafts->Rows().at(i).fromReqNo == 0 ? i : ordinary;
        frmDrafts->grDAS->selectRow(ordinary);
        // Both the selection and the current index are set before DeleteClick is called.
        frmDrafts->grDAS->setCurrentIndex(frmDrafts->grDAS->model()->index(ordinary, 0));
        MessageBox::setNextAnswer(MessageBox::Yes);
        // With Yes, the draft is deleted, a confirmation is shown and the list is read again,
        // leaving one row.
        frmDrafts->DeleteClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("DAS Draft deleted."));
        QCOMPARE(frmDrafts->grDAS->model()->rowCount(), 1);
        frmDrafts->hide();

        frmDraftRejects->show();
        QCOMPARE(frmDraftRejects->windowTitle(), QStringLiteral("DAS Rejected"));
        // Only the draft with a FromReqNo is counted; column 4 shows that request number, 7.
        QCOMPARE(frmDraftRejects->RemainingCount, 1);
        QCOMPARE(frmDraftRejects->grDAS->Cell(0, 4), QStringLiteral("7"));
        // A list that cannot be read keeps what it shows.
        exec(QStringLiteral("ALTER TABLE J_DasDraft_V4 RENAME TO J_DasDraft_GONE"));
        // On a failed read the grid keeps the row it already showed.
        frmDraftRejects->LoadList();
        exec(QStringLiteral("ALTER TABLE J_DasDraft_GONE RENAME TO J_DasDraft_V4"));
        // The row from before the failed read is still shown.
        QCOMPARE(frmDraftRejects->grDAS->model()->rowCount(), 1);
        MessageBox::setNextAnswer(MessageBox::Yes);
        // Yes, the other answer to the question draftReason answers No to, brings RemainingCount
        // to 0.
        frmDraftRejects->grDASDblClick(0);
        QCOMPARE(frmDraftRejects->RemainingCount, 0);
        frmDraftRejects->hide();
    }

    void enquiryAndSummary()
    {
        // MBROWN raised both seeded requests, so the enquiry lists both; JSMITH is restored after
        // it.
        CurrentUserID = QStringLiteral("MBROWN");
        frmDASEnq->show();
        QCOMPARE(frmDASEnq->DASGrid->model()->rowCount(), 2);
        // Request numbers are shown as "DAS-" plus five digits, so request 1 reads "DAS-00001".
        QCOMPARE(frmDASEnq->DASGrid->Cell(0, 0), QStringLiteral("DAS-00001"));
        ModalScript script;
        script.then(QStringLiteral("frmDASchk"), [](QWidget* w) {
            auto* chk = static_cast<TfrmDASchk*>(w);
            QCOMPARE(chk->dfCase->text(), QStringLiteral("DAS-00001"));
            QCOMPARE(chk->dfComm->text(), QStringLiteral("QUALITY"));
            // The navigation buttons step through the request's check rows, shown through dfUser.
            const QString first = chk->dfUser->text();
            chk->btnBack->click();
            QCOMPARE(chk->dfUser->text(), first);
            // Back at the first row stays put, while End moves to a different row.
            chk->btnEnd->click();
            QVERIFY(chk->dfUser->text() != first);
            // Forward then Beginning returns to the first row.
            chk->btnForward->click();
            chk->btnBeginning->click();
            QCOMPARE(chk->dfUser->text(), first);
            chk->btnClose->click();
        });
        frmDASEnq->DASGridClick(0);
        QVERIFY(script.done());
        frmDASEnq->hide();
        CurrentUserID = QStringLiteral("JSMITH");

        // DocKey is set before show, which fills Memo1 with the request summary starting at
        // request number 1.
        frmDASInfo->DocKey = Doc;
        frmDASInfo->show();
        QVERIFY(frmDASInfo->Memo1->toPlainText().startsWith(QStringLiteral("Request Number: 1\n===================\n\n"
                                                                           "Initiating User: MBROWN")));
        frmDASInfo->hide();
    }
};

// JUVA_TEST_MAIN runs the test class; the moc include provides its Qt meta-object code.
JUVA_TEST_MAIN(TestDasWindows)
#include "tst_DasWindows.moc"
