/*
 * Tests the forms-online windows against a test database: the list of forms waiting for the
 * current user, the form window in answering and starting mode, the viewer's start button and the
 * large comment view. Each test writes circulation rows (J_PROC_FORMS) and step rows
 * (J_PROC_FORMS_USERS), opens a window, then checks widget state and what was written back. Calls
 * that open a modal window block until it closes, so each test first registers the window's action
 * with whenModal. The window objects are created once in initTestCase and reused. init resets the
 * tables, colours and current user before each test, and cleanup hides the windows.
 */
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "../library/Level3Fixture.h"
#include "app/TfrmJread.h"
#include "changerequests/FormsCirculation.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "changerequests/TfrmShowMemo.h"
#include "changerequests/TfrmUnreadFormsOnline.h"
#include "core/LimitedMemo.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "library/DashboardJoins.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "library/UnreadLists.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"

using namespace Level3Fixture;

namespace {

// Builds stored form bytes by loading the HTML into a RichTextDocument and writing it with
// RichText::write, so the forms under test can be written as short HTML.
QByteArray rtf(const QString& html)
{
    RichTextDocument doc;
    doc.setHtml(html);
    return RichText::write(&doc);
}

// Acts on the modal window of the given name once it is shown.
void whenModal(const QString& name, const std::function<void(QWidget*)>& action)
{
    // Polls every 10 ms because the caller's next call opens the window modally and only returns
    // once it closes, so nothing can act on the window before that call. On the first match the
    // timer stops and deletes itself, so each whenModal acts once.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
        QWidget* w = ModalWindow::Active();
        // Checking the name and visibility keeps another active modal window, or one not yet
        // shown, from triggering the action.
        if (!w || w->objectName() != name || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // Runs the action from the window's own event loop, after the showing has finished; with w
        // as context, the call is dropped if w is destroyed first.
        QTimer::singleShot(0, w, [w, action] { action(w); });
    });
    timer->start(10);
}

} // namespace

class TestFormsOnlineWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_temp;
    CIni m_ini;
    // Key of document 1, used as the FullKey of every circulation and expected in the form's
    // caption.
    const QString m_key = keyFor(1);

    // Returns the first column of the first row on connection 1, with positional binds; a failed
    // query and an empty result both give an invalid QVariant, so isNull() checks also pass when
    // no row exists.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    // Status 0 stores no form body, and the form then shows the blank document 1 ("Blank form");
    // any status above 0 stores a filled form whose word "other" links to "***LIN***Other".
    void circulation(int id, int status)
    {
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_FORMS (FORMS_ID, FullKey, Status, DateStarted, TheFileBLOB, "
                                  "Description, AutoReset) VALUES (?, ?, ?, ?, ?, 'Quarterly check', 'N')"),
                   {id, m_key, status, QDateTime(QDate(2024, 4, 1), QTime(8, 0)),
                    status > 0 ? QVariant(rtf(QStringLiteral("<p>Filled in: <a href=\"***LIN***Other\">other</a></p>")))
                               : QVariant()});
    }
    // A null comment makes a pending step (Status 0, no comment, no date); any other comment, even
    // an empty string, makes a finished step dated 2024/04/03 09:00, which the other-comments
    // header shows.
    void step(int id, int formsId, const QString& user, int seq, const QString& comment = QString())
    {
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_FORMS_USERS (FORMS_USERS_ID, FORMS_ID, TheUserId, Seq, Status, "
                                  "Comments, CommentDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, formsId, user, seq, comment.isNull() ? 0 : 1,
                    comment.isNull() ? QVariant() : QVariant(comment),
                    comment.isNull() ? QVariant() : QVariant(QDateTime(QDate(2024, 4, 3), QTime(9, 0)))});
    }
    TfrmL3FormsOnline& form() { return *frmL3FormsOnline; }
    // FormsID and ParticipantMode must be set before show, because showing loads the circulation
    // in the chosen mode.
    void showForm(int id, bool participant)
    {
        form().FormsID = id;
        form().ParticipantMode = participant;
        form().show();
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps message boxes from blocking; tests pick answers with setNextAnswer and
        // read the text with lastText.
        MessageBox::setTestMode(true);
        QVERIFY(WorkFolder::create({m_temp.path()}));
        m_db = std::make_unique<TestDatabase>();
        IniSettings = &m_ini;
        m_ini.ArchivePath = m_temp.filePath(QStringLiteral("archive"));
        m_ini.BlankTemplate = m_temp.filePath(QStringLiteral("templates/"));
        QDir().mkpath(m_ini.ArchivePath);
        // A fixed clock keeps dates written by the windows predictable.
        Clock::setFixed(QDateTime(QDate(2024, 4, 15), QTime(9, 30)));
        frmL3FormsOnline = new TfrmL3FormsOnline;
        frmUnreadFormsOnline = new TfrmUnreadFormsOnline;
        frmShowMemo = new TfrmShowMemo;
    }

    void init()
    {
        // ChgCol2 (0x0000FF) is the colour the typing test expects on typed text, and ChgCol3
        // (0x00FF00) the colour expected on links.
        setUp(*m_db, {{QStringLiteral("ChgCol2"), 0x0000FF}, {QStringLiteral("ChgCol3"), 0x00FF00}});
        emptyTables(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM J_PROC_FORMS_USERS"));
        m_db->exec(QStringLiteral("DELETE FROM J_USER_V4"));
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES ('ANNA', 'Anna Ames')"));
        insertStructure(5, 5);
        insertDocument(1, QStringLiteral("RTF"), rtf(QStringLiteral("<p>Blank form</p>")));
        // Steps for TESTER are the current user's steps; steps for ANNA and BOB belong to others.
        CurrentUserID = QStringLiteral("TESTER");
        // Clears messages recorded by earlier tests so lastText and takeShown only see this test's
        // boxes.
        MessageBox::takeShown();
    }

    void cleanup()
    {
        form().hide();
        frmUnreadFormsOnline->hide();
    }

    void cleanupTestCase()
    {
        delete frmShowMemo;
        delete frmUnreadFormsOnline;
        delete frmL3FormsOnline;
        Clock::setFixed(QDateTime());
        IniSettings = nullptr;
        m_db.reset();
    }

    // The list, the form for the answer, Save, and the list filled again.
    void listFormSaveRefill()
    {
        // TESTER's step is the pending one (Seq 2) after ANNA has commented and before BOB, so the
        // list holds exactly one row.
        circulation(1, 1);
        step(1, 1, QStringLiteral("ANNA"), 1, QStringLiteral("Looks right."));
        step(2, 1, QStringLiteral("TESTER"), 2);
        step(3, 1, QStringLiteral("BOB"), 3);
        TfrmUnreadFormsOnline& list = *frmUnreadFormsOnline;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("Online forms"));
        QCOMPARE(list.RemainingCount, 1);
        QCOMPARE(list.grFormsOnline->model()->rowCount(), 1);
        QCOMPARE(list.grFormsOnline->Cell(0, 0), QStringLiteral("1"));
        QCOMPARE(list.grFormsOnline->Cell(0, 1), QStringLiteral("Document 1"));
        QCOMPARE(list.grFormsOnline->Cell(0, 2), QStringLiteral("Quarterly check"));
        QCOMPARE(list.grFormsOnline->Cell(0, 3), QStringLiteral("2024/04/01 08:00:00"));

        bool checked = false;
        // Results are gathered into checked, not QVERIFY, because a failing QVERIFY inside the
        // lambda would only return from the lambda, not fail the test. A pComments height of 113
        // here, against 2 in starting mode, shows the comment panel is open only when answering.
        whenModal(QStringLiteral("frmL3FormsOnline"), [&](QWidget*) {
            checked = form().windowTitle() == QStringLiteral("Forms Online - ") + m_key
                && form().btnSave->text() == QStringLiteral("Save") && form().RichViewEditDASApp->isReadOnly()
                && form().RichViewEditDASApp->toPlainText() == QStringLiteral("Filled in: other")
                && form().mOtherComments->toPlainText()
                       == QStringLiteral("Comments from users\n========================\n"
                                         "[Anna Ames 2024/04/03 09:00:00]\nLooks right.\n  ")
                && form().pComments->height() == 113;
            form().mUserComments->setPlainText(QStringLiteral("Agreed."));
            form().btnSave->click();
        });
        // Opens row 0 modally and returns after Save closes the form; the list is then filled
        // again from the database, so RemainingCount and the row count drop to 0.
        list.grDASClick(0);
        QVERIFY(checked);
        QVERIFY(!form().isVisible());
        QCOMPARE(value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS WHERE TheUserId = 'TESTER'")).toString(),
                 QStringLiteral("Agreed."));
        QCOMPARE(list.RemainingCount, 0);
        QCOMPARE(list.grFormsOnline->model()->rowCount(), 0);
    }

    // The dashboard's row opens the list and takes back what it still holds.
    void dashboardJoin()
    {
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        TfrmJread window;
        // Clicking Label6 ends the modal list, so FormsOnline returns.
        whenModal(QStringLiteral("frmUnreadFormsOnline"), [](QWidget*) {
            QTest::mouseClick(frmUnreadFormsOnline->Label6, Qt::LeftButton);
        });
        // Starts at 7 to show FormsOnline overwrites the count with what the list still holds (1).
        int count = 7;
        DashboardJoins::Get().FormsOnline(count);
        QCOMPARE(count, 1);
    }

    void startFromTheCampaignList()
    {
        // Status 0 is a campaign not yet started; startFormsCampaign opens it in starting mode,
        // where the form is editable and Save reads "Start FOL".
        circulation(2, 0);
        TfrmJread window;
        bool checked = false;
        whenModal(QStringLiteral("frmL3FormsOnline"), [&](QWidget*) {
            checked = form().btnSave->text() == QStringLiteral("Start FOL") && !form().RichViewEditDASApp->isReadOnly()
                && form().RichViewEditDASApp->toPlainText() == QStringLiteral("Blank form")
                && form().pComments->height() == 2;
            // Moves the cursor to the end so the typed text is appended to "Blank form" and the
            // stored form can be compared whole.
            QTextCursor end = form().RichViewEditDASApp->textCursor();
            end.movePosition(QTextCursor::End);
            form().RichViewEditDASApp->setTextCursor(end);
            QTest::keyClicks(form().RichViewEditDASApp, QStringLiteral(" filled"));
            form().btnSave->click();
        });
        UnreadLists::ListJoins().startFormsCampaign(2);
        QVERIFY(checked);
        // Starting sets Status to 1 and stores the edited form in TheFileBLOB.
        QCOMPARE(value(QStringLiteral("SELECT Status FROM J_PROC_FORMS")).toInt(), 1);
        RichTextDocument stored;
        QVERIFY(RichText::read(value(QStringLiteral("SELECT TheFileBLOB FROM J_PROC_FORMS")).toByteArray(), &stored,
                               nullptr));
        QCOMPARE(stored.toPlainText(), QStringLiteral("Blank form filled"));
    }

    void startFromTheViewer()
    {
        circulation(3, 0);
        TfrmJread window;
        // FormActivate finds the prepared campaign for CurrentDocKey, so the viewer shows
        // sbFormsOnline with campaign ID 3; after starting, the ID goes back to -1 and the button
        // is hidden.
        CurrentDocKey = m_key;
        TfrmLevel3 viewer;
        viewer.resize(1000, 700);
        viewer.FormActivate();
        QCOMPARE(viewer.FormsOnlineCampaignID, 3);
        QVERIFY(!viewer.sbFormsOnline->isHidden());
        whenModal(QStringLiteral("frmL3FormsOnline"), [](QWidget*) { frmL3FormsOnline->btnSave->click(); });
        viewer.sbFormsOnline->click();
        QCOMPARE(value(QStringLiteral("SELECT Status FROM J_PROC_FORMS")).toInt(), 1);
        QCOMPARE(viewer.FormsOnlineCampaignID, -1);
        QVERIFY(viewer.sbFormsOnline->isHidden());
        CurrentDocKey.clear();
    }

    void closeQuestion()
    {
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        showForm(1, true);
        form().mUserComments->setPlainText(QStringLiteral("half done"));
        // Answering No to the close question keeps the form open with the unsaved comment; Yes
        // closes it without writing the comment.
        MessageBox::setNextAnswer(MessageBox::No);
        form().FnExit->click();
        QVERIFY(form().isVisible());
        QCOMPARE(MessageBox::lastText(), TfrmL3FormsOnline::CloseQuestion);
        QCOMPARE(form().mUserComments->toPlainText(), QStringLiteral("half done"));
        MessageBox::setNextAnswer(MessageBox::Yes);
        form().FnExit->click();
        QVERIFY(!form().isVisible());
        QVERIFY(value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS")).isNull());

        // Starting mode closes at once and the campaign stays prepared.
        m_db->exec(QStringLiteral("UPDATE J_PROC_FORMS SET Status = 0"));
        // Clears recorded messages so the check below proves starting mode closes without any
        // question.
        MessageBox::takeShown();
        showForm(1, false);
        form().FnExit->click();
        QVERIFY(!form().isVisible());
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT Status FROM J_PROC_FORMS")).toInt(), 0);
    }

    // A failed opening shows nothing of the one before and cannot save.
    void failedLoad_data()
    {
        QTest::addColumn<int>("formsId");
        QTest::addColumn<QByteArray>("stored");
        // Row 99 matches no circulation; row 5 stores a truncated RTF body that cannot be read.
        QTest::newRow("no such circulation") << 99 << QByteArray();
        QTest::newRow("damaged form") << 5 << QByteArray("{\\rtf1 {\\b unfinished");
    }

    void failedLoad()
    {
        QFETCH(int, formsId);
        QFETCH(QByteArray, stored);
        circulation(1, 1);
        step(1, 1, QStringLiteral("ANNA"), 1, QStringLiteral("fine"));
        step(2, 1, QStringLiteral("TESTER"), 2);
        if (!stored.isEmpty()) {
            circulation(formsId, 1);
            m_db->exec(QStringLiteral("UPDATE J_PROC_FORMS SET TheFileBLOB = ? WHERE FORMS_ID = ?"), {stored, formsId});
        }
        // A good form is opened first so the failed opening must clear the texts, caption and key
        // it left behind.
        showForm(1, true);
        QVERIFY(form().btnSave->isEnabled());
        form().hide();
        showForm(formsId, true);
        QVERIFY(MessageBox::lastText().startsWith(FormsCirculation::ProblemReading));
        QVERIFY(!form().btnSave->isEnabled());
        QVERIFY(form().RichViewEditDASApp->toPlainText().isEmpty());
        QVERIFY(form().mOtherComments->toPlainText().isEmpty());
        // Caption, FullKey and Title are only checked when no row was found, since the damaged
        // form's row still supplies them.
        if (stored.isEmpty()) {
            QCOMPARE(form().windowTitle(), QStringLiteral("Forms Online"));
            QVERIFY(form().FullKey.isEmpty());
            QVERIFY(form().Title.isEmpty());
        }
    }

    // Typed text takes the change colour; an address becomes a link.
    void typing()
    {
        circulation(2, 0);
        showForm(2, false);
        QTextEdit* editor = form().RichViewEditDASApp;
        QTextCursor end = editor->textCursor();
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        QTest::keyClicks(editor, QStringLiteral(" see www.example.com "));
        QCOMPARE(editor->toPlainText(), QStringLiteral("Blank form see www.example.com "));
        QTextCursor typed(editor->document());
        typed.setPosition(13);
        QCOMPARE(typed.charFormat().foreground().color(), WindowsColor::toQColor(0x0000FF));
        typed.setPosition(20);
        QVERIFY(typed.charFormat().isAnchor());
        QCOMPARE(typed.charFormat().anchorHref(), QStringLiteral("http://www.example.com"));
        // The form's own text keeps its colour.
        typed.setPosition(2);
        QVERIFY(typed.charFormat().foreground().color() != WindowsColor::toQColor(0x0000FF));
    }

    void linksTakeTheLinkColour()
    {
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        showForm(1, true);
        QTextCursor link(form().RichViewEditDASApp->document());
        // In "Filled in: other", position 13 takes the format of index 12, the "t" of "other",
        // which lies inside the stored link and must show the ChgCol3 colour.
        link.setPosition(13);
        QVERIFY(link.charFormat().isAnchor());
        QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("***LIN***Other"));
        QCOMPARE(link.charFormat().foreground().color(), WindowsColor::toQColor(0x00FF00));
    }

    void commentLimit()
    {
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        showForm(1, true);
        QPlainTextEdit* box = form().mUserComments;
        // 1799 characters plus "yz" leaves only "y" accepted, so CommentLimit is one more than
        // 1799 and the text ends in "xy".
        box->setPlainText(QString(1799, QLatin1Char('x')));
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral("yz"));
        QCOMPARE(box->toPlainText().size(), TfrmL3FormsOnline::CommentLimit);
        QVERIFY(box->toPlainText().endsWith(QStringLiteral("xy")));
        box->clear();
        // A 2500-character paste is cut to CommentLimit characters rather than rejected.
        QApplication::clipboard()->setText(QString(2500, QLatin1Char('p')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString(TfrmL3FormsOnline::CommentLimit, QLatin1Char('p')));
    }

    // A double-click on either box shows the user's comment in the large view
    // and takes the edited text back.
    void largeView_data()
    {
        QTest::addColumn<QString>("box");
        // Both rows open the large view with the user's own comment, so "short" is shown either
        // way and the edited text returns to mUserComments.
        QTest::newRow("Your Comment:") << QStringLiteral("mUserComments");
        QTest::newRow("Other Comments:") << QStringLiteral("mOtherComments");
    }

    void largeView()
    {
        QFETCH(QString, box);
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        showForm(1, true);
        form().mUserComments->setPlainText(QStringLiteral("short"));
        QString caption;
        QString shown;
        whenModal(QStringLiteral("frmShowMemo"), [&](QWidget*) {
            caption = frmShowMemo->windowTitle();
            shown = frmShowMemo->MemoDisplay->toPlainText();
            QTest::keyClicks(frmShowMemo->MemoDisplay, QStringLiteral(" and longer"));
            frmShowMemo->CloseButton->click();
        });
        // The double-click goes to the viewport, because a QPlainTextEdit receives its mouse
        // events there.
        QTest::mouseDClick(form().findChild<QPlainTextEdit*>(box)->viewport(), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Large View for -- DAS Comments."));
        QCOMPARE(shown, QStringLiteral("short"));
        QCOMPARE(form().mUserComments->toPlainText(), QStringLiteral("short and longer"));
    }

    // Following a document link of the form shows the linked document and
    // comes back with the comment, the form and the document key as they were.
    void linkKeepsTheTexts()
    {
        circulation(1, 1);
        step(1, 1, QStringLiteral("TESTER"), 1);
        insertDocument(2, QStringLiteral("RTF"), rtf(QStringLiteral("<p>Linked</p>")));
        // Link "Other" from document 1 to document 2, with no database name, so the jump opens
        // document 2 in the viewer.
        insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), m_key}, {QStringLiteral("LnkName"), QStringLiteral("Other")},
                                                   {QStringLiteral("LnkProc"), keyFor(2)}, {QStringLiteral("LnkDB"), QString()},
                                                   {QStringLiteral("PrcOrFlow"), QStringLiteral("N")},
                                                   {QStringLiteral("Title"), QStringLiteral("Other")}});
        // A marker key that must be restored after the viewer closes.
        CurrentDocKey = QStringLiteral("BEFORE-LINK");
        showForm(1, true);
        // Waits until the form is on screen before jumping, so the viewer opens over a shown form.
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        form().mUserComments->setPlainText(QStringLiteral("typed before"));
        QString shownKey;
        whenModal(QStringLiteral("frmLevel3"), [&](QWidget* viewer) {
            shownKey = CurrentDocKey;
            // Rejecting the viewer ends its modal loop, so RichViewEditDASAppJump returns and the
            // restored state can be checked.
            static_cast<QDialog*>(viewer)->reject();
        });
        form().RichViewEditDASAppJump(QStringLiteral("***LIN***Other"));
        QCOMPARE(shownKey, keyFor(2));
        QCOMPARE(CurrentDocKey, QStringLiteral("BEFORE-LINK"));
        QCOMPARE(form().mUserComments->toPlainText(), QStringLiteral("typed before"));
        QCOMPARE(form().RichViewEditDASApp->toPlainText(), QStringLiteral("Filled in: other"));
        QVERIFY(form().isVisible());
        CurrentDocKey.clear();
    }
};

JUVA_TEST_MAIN(TestFormsOnlineWindows)
#include "tst_FormsOnlineWindows.moc"
