/*
 * Walks through change requests on a demo database built in a temporary folder: raising a change
 * for an existing document, saving a draft for a new one, and checking which window each request
 * dialog is kept above. Each test queues steps with when() before making the blocking call. A 10
 * ms timer looks at the active modal window; when its object name matches the first queued step,
 * it takes that step and runs it inside the window on the next event-loop turn. Steps are taken
 * strictly in order, so m_steps is empty after the blocking call only if every expected window
 * came up in sequence.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include "DemoDatabase.h"
#include "changerequests/DasRaise.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDASrsn.h"
#include "changerequests/TfrmSelectTemplate.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/TJreadMessageHandler.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Joins.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/SpellChecker.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "support/TestDatabase.h"

// The demo installation's change-request walk: Jane Smith raises a change of
// QUA-DOC-PRC-00001 and drafts a new document, as a user would in the program.
class TestDasDemo : public QObject
{
    Q_OBJECT

private:
    // Holds the demo database, JUVA.INI and the work folder for the whole run.
    QTemporaryDir m_dir;
    // Queue of window object names and the action to run in each, consumed front first by the
    // timer.
    QList<QPair<QString, std::function<void(QWidget*)>>> m_steps;
    QTimer m_timer;

    // The next modal window of that name gets the step.
    void when(const QString& window, const std::function<void(QWidget*)>& step) { m_steps.append({window, step}); }

    // Runs the SQL on connection 3 through TestDatabase::count; it is also used to read a MAX
    // value.
    int count(const QString& sql) { return TestDatabase::count(DataWrapper->Query(3), sql); }

    // Requires at least two offered templates, then accepts the dialog without changing the
    // selection.
    static void pickFirstTemplate(QWidget* w)
    {
        auto* picker = static_cast<TfrmSelectTemplate*>(w);
        QVERIFY(picker->Grid->model()->rowCount() >= 2);
        picker->accept();
    }

    // Types text at the end of the draft, with a misspelt word.
    static void typeAtEnd(const QString& text)
    {
        // Works on the global frmDASedit, so it is only meaningful while that editor is the window
        // being driven.
        QTextEdit* editor = frmDASedit->RichViewEditDASEdit;
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, text);
    }

    // Finds the first occurrence of the word in each block. It is underlined only if some format
    // range of the block's layout starts exactly there with the spell-check underline style; a
    // range that starts earlier and covers the word does not count.
    static bool underlined(const QString& word)
    {
        QTextDocument* doc = frmDASedit->RichViewEditDASEdit->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const int at = int(b.text().indexOf(word));
            if (at < 0)
                continue;
            for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
                if (r.start == at && r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                    return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        DemoDatabase::create(m_dir.path());
        const IniFile ini(m_dir.filePath(QStringLiteral("JUVA.INI")));
        DataWrapper = new TJUVADataWrapper;
        // Every connection of the wrapper, from 1 to ConnectionCount, is pointed at the demo
        // database named in JUVA.INI and connected before any form is made.
        for (int i = 1; i <= TJUVADataWrapper::ConnectionCount; ++i) {
            TJUVAConnection& c = DataWrapper->Connection(i);
            c.SetupConnection(QStringLiteral("ACCESS"), QString(),
                              ini.value(QStringLiteral("Database"), QStringLiteral("Database")), QString());
            c.Connect();
        }
        GlobalParms = new CParm;
        CurrentUserID = QStringLiteral("JSMITH");
        // Security level 3 and MayRaiseDAS let the current user raise requests.
        CurrentSecLvl = 3;
        MayRaiseDAS = true;
        MessageBox::setTestMode(true);
        QVERIFY(WorkFolder::create({m_dir.path()}));
        // The request flows reach these forms through globals, so all of them exist before any
        // test starts.
        frmDASedit = new TfrmDASedit;
        frmDASrsn = new TfrmDASrsn;
        frmDASconf = new TfrmDASconf;
        frmSelectTemplate = new TfrmSelectTemplate;
        frmDAS = new TfrmDAS;
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = ModalWindow::Active();
            // The step waits if no modal window is up, none is queued, or a different window such
            // as a message box is on top. Nothing is consumed until the named window is active.
            if (!w || m_steps.isEmpty() || w->objectName() != m_steps.first().first)
                return;
            const auto step = m_steps.takeFirst().second;
            // The step runs after this timer handler returns, inside the modal window's own event
            // loop. Using w as the context drops the call if the window is destroyed first.
            QTimer::singleShot(0, w, [step, w] { step(w); });
        });
        m_timer.start(10);
    }

    void cleanupTestCase()
    {
        // The forms are deleted in reverse order of creation, and the data wrapper only after
        // them.
        delete frmDAS;
        delete frmSelectTemplate;
        delete frmDASconf;
        delete frmDASrsn;
        delete frmDASedit;
        delete GlobalParms;
        GlobalParms = nullptr;
        delete DataWrapper;
        DataWrapper = nullptr;
    }

    // The demo's existing requests keep their numbers, so this one should get MAX(ReqNo) + 1; for
    // a demo maximum of 5, the case number compared is DasCaseNumber(6).
    void changeOfAnExistingDocument()
    {
        // The demo's earlier requests keep their numbers; this one takes the next.
        const int next = count(QStringLiteral("SELECT MAX(ReqNo) FROM J_DAS_V4")) + 1;
        QString caseNumber;
        bool marked = false;
        QColor typed;
        QString linkTarget;
        when(QStringLiteral("frmSelectTemplate"), pickFirstTemplate);
        when(QStringLiteral("frmDASedit"), [&](QWidget*) {
            QTextEdit* editor = frmDASedit->RichViewEditDASEdit;
            typeAtEnd(QStringLiteral(" Revised procedur text"));
            QTextCursor at(editor->document());
            at.movePosition(QTextCursor::End);
            // The colour of the format at the end of the text is the colour the typed text
            // received.
            typed = at.charFormat().foreground().color();
            marked = underlined(QStringLiteral("procedur"));
            // The word "Revised" becomes a link to the flow chart picture.
            at = editor->document()->find(QStringLiteral("Revised"));
            // find has left "Revised" selected. The hyperlink action below works on that selection
            // with the first attachment entry chosen.
            editor->setTextCursor(at);
            frmDASedit->Attach1->setCurrentIndex(0);
            frmDASedit->actHyperlink->trigger();
            // charFormat reads the character before the position. At selectionStart that character
            // would be the preceding space, so the cursor moves one character into the word to
            // read the link's href.
            at.setPosition(at.selectionStart() + 1);
            linkTarget = at.charFormat().anchorHref();
            // OK closes the editor; the reason dialog is the next queued step.
            frmDASedit->FnOK->click();
        });
        when(QStringLiteral("frmDASrsn"), [](QWidget*) {
            frmDASrsn->dfReason->setText(QStringLiteral("Clearer review steps"));
            frmDASrsn->fnOK->click();
        });
        when(QStringLiteral("frmDASconf"), [&](QWidget*) {
            caseNumber = frmDASconf->dfCaseNo->text();
            // The case number is read before FnNo closes the confirmation.
            frmDASconf->FnNo->click();
        });
        // The road of the redirect question: the document loaded in a viewer
        // of its own, then the viewer's change request.
        DasRaise::RequestForDocument(QStringLiteral("QUA-DOC-PRC-00001"));
        // RequestForDocument has returned, so every queued dialog was reached in order.
        QVERIFY(m_steps.isEmpty());
        QVERIFY(frmDASedit->spellChecker().isEnabled());
        QVERIFY(marked);
        QCOMPARE(typed, WindowsColor::toQColor(255));
        QCOMPARE(linkTarget, QStringLiteral("***IMA***Document flow chart"));
        QCOMPARE(caseNumber, Das::DasCaseNumber(next));
        // Two unapproved check rows for the QUALITY committee are expected on the new request, one
        // for each of the two listed user IDs.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 WHERE ReqNo = %1 AND Comm = 'QUALITY' AND "
                                      "Appr = 0 AND TheUserID IN ('ADMIN', 'JSMITH')")
                           .arg(next)),
                 2);
    }

    void draftOfANewDocument()
    {
        // Request count before the draft. Saving a draft must leave it unchanged.
        const int requests = count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4"));
        // FormActivate has to succeed before the type, title and OK of the request form are used.
        QVERIFY(frmDAS->FormActivate());
        frmDAS->cbType->setCurrentIndex(0);
        frmDAS->cbTypeClick(0);
        QTest::keyClicks(frmDAS->dfTitle, QStringLiteral("Supplier approval"));
        when(QStringLiteral("frmSelectTemplate"), pickFirstTemplate);
        when(QStringLiteral("frmDASedit"), [](QWidget*) {
            typeAtEnd(QStringLiteral(" New section"));
            frmDASedit->FnOK->click();
        });
        when(QStringLiteral("frmDASrsn"), [](QWidget*) {
            frmDASrsn->dfReason->setText(QStringLiteral("Not finished"));
            // btnSave on the reason dialog stores a draft instead of raising the request.
            frmDASrsn->btnSave->click();
        });
        frmDAS->fnOKClick();
        QVERIFY(m_steps.isEmpty());
        // The draft of a new document is stored under the key '[New Proc]' with sequence 1 and the
        // typed title.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 WHERE TheUserID = 'JSMITH' AND "
                                      "FullKey = '[New Proc]' AND SeqNo = 1 AND Title = 'Supplier approval'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), requests); // a draft, no request
    }

    // A change request from a viewer opened from the search (a window kept
    // above the others): the template choice and the draft editor are
    // transient for the viewer, the editor's own windows and boxes for the
    // editor, so that the desktop keeps each in front of the window it was
    // opened from.
    void requestWindowsStayAboveTheSearchViewer()
    {
        // The viewer's DAS button is routed to DasRaise::RaiseFromViewer for this test and reset
        // at the end so other code sees no hook.
        Level3Joins::Get().DAS = [](TfrmLevel3& viewer) { DasRaise::RaiseFromViewer(viewer); };
        SearchOrigin = 1;
        TfrmSrch search;
        search.show();
        search.activateWindow();
        // The search must be a shown, active window with a native handle, or the transient parent
        // checks below have nothing to compare.
        QVERIFY(QTest::qWaitForWindowActive(&search));
        search.rbFull->setChecked(true);
        search.dfText->setPlainText(QStringLiteral("torque"));
        search.fnOKClick();
        int row = -1;
        // Finds the row whose column 1 holds the wanted title; if several match, the last one
        // wins.
        for (int r = 0; r < search.pgProc->model()->rowCount(); ++r) {
            if (search.pgProc->Cell(r, 1) == QLatin1String("Assembly of Pump Housings"))
                row = r;
        }
        QVERIFY(row >= 0);

        // Each window that came up, and the window it is kept above.
        QStringList owners;
        // Maps the window's transient parent QWindow back to the top-level widget that owns it. If
        // there is none, "nothing" is noted.
        const auto noteOwner = [&owners](QWidget* w) {
            const QWindow* owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            QString name = QStringLiteral("nothing");
            for (const QWidget* top : QApplication::topLevelWidgets()) {
                if (owner && top->windowHandle() == owner)
                    name = top->objectName();
            }
            owners << w->objectName() + QStringLiteral(" over ") + name;
        };
        // The first frmLevel3 step is the viewer opened by the double-click; its DAS button starts
        // the request.
        when(QStringLiteral("frmLevel3"), [&](QWidget* viewer) {
            noteOwner(viewer);
            static_cast<TfrmLevel3*>(viewer)->DASButton->click();
        });
        // Esc on the template choice: the editor comes next, right after it closed.
        when(QStringLiteral("frmSelectTemplate"), [&](QWidget* w) {
            noteOwner(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        when(QStringLiteral("frmDASedit"), [&](QWidget* w) {
            noteOwner(w);
            // Earlier boxes are cleared so that only those from the cancel path are reported. The
            // Yes is queued ahead for the question box that comes up later in this flow.
            MessageBox::takeShown();
            MessageBox::setNextAnswer(MessageBox::Yes);
            frmDASedit->FnOK->click();
        });
        when(QStringLiteral("frmDASrsn"), [&](QWidget* w) {
            noteOwner(w);
            frmDASrsn->reject();
        });
        // The second frmLevel3 step runs when the viewer is back on top after the request ends. It
        // records each box with the name of its parent widget, then closes the viewer so
        // pgProcDblClick can return.
        when(QStringLiteral("frmLevel3"), [&](QWidget* viewer) {
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            for (const MessageBox::Shown& box : shown)
                owners << QStringLiteral("\"%1\" over %2").arg(box.text, box.parent ? box.parent->objectName() : QString());
            viewer->close();
        });
        // Blocks until the viewer closes; all queued steps run inside this call.
        search.pgProcDblClick(row);
        QVERIFY(m_steps.isEmpty());
        QCOMPARE(owners, (QStringList{QStringLiteral("frmLevel3 over frmSrch"),
                                      QStringLiteral("frmSelectTemplate over frmLevel3"),
                                      QStringLiteral("frmDASedit over frmLevel3"),
                                      QStringLiteral("frmDASrsn over frmDASedit"),
                                      QStringLiteral("\"Do you want to cancel this DAS request?\" over frmDASedit")}));
        search.close();
        Level3Joins::Get().DAS = nullptr;
    }
};

QTEST_MAIN(TestDasDemo)
#include "tst_dasdemo.moc"
