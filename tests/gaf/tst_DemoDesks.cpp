// The Service Desk and the Team desk of the demo installation as a user meets
// them: the graphical script's "Account locked" answer, Jane's day calendar
// and the editors' record logs. Run with the main window's GAF command handling.
#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include "app/MainWindowCommands.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"
#include "gaf/TFrameCalendar.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "gaf/TFrameEditorBase.h"
#include "gaf/TGAFFlowData.h"
#include "gaf/TfrmGAF.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"

namespace {

// A click on the answer's circle (a radio button takes clicks on its circle and text only).
void choose(QRadioButton* radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

QRadioButton* answer(TFrameCallCentreGraphical& frame, const QString& text)
{
    for (QRadioButton* radio : frame.RadioAnswer)
        if (!radio->isHidden() && radio->text() == text)
            return radio;
    return nullptr;
}

QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

} // namespace

class TestDemoDesks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        LogOnAsDemoUser();
        QVERIFY(WorkFolder::create({m_dir.path()}));
        m_main = ShowLoggedOnMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanupTestCase()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmGAF*>(w))
                w->close();
        m_main.reset();
    }

    void init() { MessageBox::takeShown(); }

    // "Account locked" demands a note: it stays chosen while the notes box asks
    // for it; with the note, "Next Question" goes on in the password-reset
    // script, and the run's answers are recorded under one session, the last
    // when the script finishes.
    void accountLockedAsksForItsNote()
    {
        TfrmGAF* desk = openGaf(QStringLiteral("OPSMNTSDK"));
        QVERIFY(desk);
        auto* script = desk->findChild<TFrameCallCentreGraphical*>();
        QVERIFY(script);
        const int before = resultRows();
        QTest::mouseClick(script->iNextScriptQuestion, Qt::LeftButton);
        QRadioButton* locked = answer(*script, QStringLiteral("Account locked"));
        QVERIFY(locked);
        // The note is missing: the choice is undone, the cursor waits in the
        // notes box and "Next Question:" shows where the answer leads.
        choose(locked);
        QVERIFY(!locked->isChecked());
        QVERIFY(script->AnswerPanel->isVisible());
        QVERIFY(script->NotesMemo->hasFocus());
        QCOMPARE(script->NextQuestionText->text(), QStringLiteral("Has the caller's identity been verified?"));
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(resultRows(), before);

        QTest::keyClicks(script->NotesMemo, QStringLiteral("Locked after holidays"));
        choose(locked);
        QCOMPARE(script->HeadingPanel->text(), QStringLiteral("Password reset"));
        QCOMPARE(script->QuestionBox->toPlainText(), QStringLiteral("Has the caller's identity been verified?"));
        QCOMPARE(resultRows(), before + 1);

        QTest::mouseClick(script->iNextScriptQuestion, Qt::LeftButton);
        choose(answer(*script, QStringLiteral("Verified")));
        QTest::mouseClick(script->iNextScriptQuestion, Qt::LeftButton);
        choose(answer(*script, QStringLiteral("No, thank you")));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Script is finished.")});
        QCOMPARE(script->HeadingPanel->text(), QStringLiteral("Service Desk call"));

        const QList<QStringList> rows = lastResults(3);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"1", "Account locked", "Locked after holidays", "JSMITH", "OPSMNTSDK"}));
        QCOMPARE(rows[1].mid(0, 2), (QStringList{"2", "Verified"}));
        QCOMPARE(rows[2].mid(0, 2), (QStringList{"2", "No, thank you"}));
        QCOMPARE(sessions(3).size(), 1);
        desk->close();
    }

    // Jane's day: the untimed reminder first, then the entries by time; the
    // comments fit the frame, each whole.
    void dayCalendarInOrderAndWhole()
    {
        const QString today = QDate::currentDate().toString(DateFormats::ShortDate);
        TJUVAQuery& q = DataWrapper->Query(3);
        JCommon::AddCalendarItem(q, QStringLiteral("G"), today, QStringLiteral("00:00"), QStringLiteral("JSMITH"),
                                 QStringLiteral("MNUMNUMNU"), QStringLiteral("Team notes"), QStringLiteral("Main menu"),
                                 QStringLiteral("Text Editor"),
                                 QStringLiteral("Night shift hand-over: the press line stopped twice, see the log"));
        TfrmGAF* desk = openGaf(QStringLiteral("OPSMNTTDK"));
        QVERIFY(desk);
        auto* calendar = desk->findChild<TFrameCalendar*>();
        QVERIFY(calendar);
        QTableWidget* grid = calendar->ProfGrid1;
        QStringList times;
        for (int row = 0; row < grid->rowCount(); ++row)
            times << grid->item(row, 1)->text();
        QCOMPARE(times, (QStringList{QString(), "00:00", "10:30"}));

        QTRY_VERIFY(grid->isVisible());
        const int right = grid->columnViewportPosition(3) + grid->columnWidth(3);
        QVERIFY2(right <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(right).arg(grid->viewport()->width())));
        // Each comment wraps within its column, its row as high as its lines.
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString text = grid->item(row, 3)->text();
            const QRect lines = grid->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(3) - 8, 10000),
                                                                 Qt::TextWordWrap, text);
            QVERIFY2(lines.height() <= grid->rowHeight(row), qPrintable(text));
        }
        desk->close();
    }

    // Each entry of a record log shows whole in the open list.
    void recordLogEntriesWhole()
    {
        TfrmGAF* desk = openGaf(QStringLiteral("OPSMNTTDK"));
        QVERIFY(desk);
        const QList<TFrameEditorBase*> editors = desk->findChildren<TFrameEditorBase*>();
        QCOMPARE(editors.size(), 2);
        for (TFrameEditorBase* editor : editors) {
            QComboBox* log = editor->cbAvailable;
            QVERIFY(log->count() > 1);
            log->showPopup();
            QAbstractItemView* list = log->view();
            QTRY_VERIFY(list->isVisible());
            for (int row = 1; row < log->count(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                QVERIFY2(list->visualRect(index).width() >= list->sizeHintForIndex(index).width(),
                         qPrintable(log->itemText(row)));
                QCOMPARE(index.data(Qt::ToolTipRole).toString(), log->itemText(row));
            }
            log->hidePopup();
        }
        desk->close();
    }

private:
    TfrmGAF* openGaf(const QString& key)
    {
        QString text = key;
        m_main->Commands().HandleGafCommand(m_main.get(), GafCommand::Open, nullptr, -1, text);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* gaf = qobject_cast<TfrmGAF*>(w);
            if (gaf && gaf->isVisible() && gaf->FlwKey.trimmed() == key)
                return gaf;
        }
        return nullptr;
    }

    static int resultRows()
    {
        TJUVAQuery& q = DataWrapper->Query(3);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM M_CC_SCRIPT_RESULT"));
        q.PrepareSQL();
        q.Execute();
        const int rows = q.Fetch() ? q.GetFieldInteger(1) : -1;
        q.CloseQuery();
        return rows;
    }

    // The last rows recorded, oldest first: script, answer, notes, user, GAF.
    static QList<QStringList> lastResults(int count)
    {
        TJUVAQuery& q = DataWrapper->Query(3);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT ScriptID, ScriptAnswer, ScriptInserted, TheUserID, TheGAFFlwKey "
                                    "FROM M_CC_SCRIPT_RESULT ORDER BY ScriptResultID DESC"));
        q.PrepareSQL();
        q.Execute();
        QList<QStringList> rows;
        while (rows.size() < count && q.Fetch()) {
            QStringList row;
            for (int c = 1; c <= 5; ++c)
                row << q.GetFieldString(c).trimmed();
            rows.prepend(row);
        }
        q.CloseQuery();
        return rows;
    }

    static QSet<int> sessions(int count)
    {
        TJUVAQuery& q = DataWrapper->Query(3);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT SessionID FROM M_CC_SCRIPT_RESULT ORDER BY ScriptResultID DESC"));
        q.PrepareSQL();
        q.Execute();
        QSet<int> found;
        for (int i = 0; i < count && q.Fetch(); ++i)
            found.insert(q.GetFieldInteger(1));
        q.CloseQuery();
        return found;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmJread> m_main;
};

JUVA_TEST_MAIN(TestDemoDesks)
#include "tst_DemoDesks.moc"
