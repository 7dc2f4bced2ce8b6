/*
 * Tests the memo viewer TfrmShowMemo and the length limit of LimitedMemo. showAndEdit drives the
 * blocking ShowText call through a ModalScript step that types into the memo and closes it, then
 * checks that the text handed back is cut to the limit passed in. limit types keys, presses Return
 * and pastes from the clipboard into a LimitedMemo with MaxLength 6. It starts from a cursor at
 * the end or from a selection, and compares the resulting plain text.
 */
#include <QtTest>

#include <QClipboard>
#include <QPushButton>

#include "changerequests/TfrmShowMemo.h"
#include "core/LimitedMemo.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"

class TestShowMemo : public QObject
{
    Q_OBJECT

private slots:
    // ShowText is called on the global frmShowMemo, so one dialog serves the whole run.
    void initTestCase() { frmShowMemo = new TfrmShowMemo; }
    void cleanupTestCase() { delete frmShowMemo; }

    // The caller's caption and text; what the user typed comes back, up to the limit.
    void showAndEdit()
    {
        ModalScript script;
        // The step runs once the modal window named frmShowMemo is up. ShowText blocks until
        // CloseButton closes it.
        script.then(QStringLiteral("frmShowMemo"), [](QWidget* w) {
            auto* memo = static_cast<TfrmShowMemo*>(w);
            QCOMPARE(memo->windowTitle(), QStringLiteral("Large View for -- DAS Comments."));
            QCOMPARE(memo->CloseButton->toolTip(), QStringLiteral("Close Me"));
            QTest::keyClicks(memo->MemoDisplay, QStringLiteral(" and more text"));
            memo->CloseButton->click();
        });
        const QString edited = frmShowMemo->ShowText(QStringLiteral("Large View for -- DAS Comments."),
                                                     QStringLiteral("Looks fine"), 20);
        QVERIFY(script.done());
        // "Looks fine" is 10 characters and the typed " and more text" adds 14, making 24. With a
        // limit of 20, the first 20 characters "Looks fine and more " come back.
        QCOMPARE(edited, QStringLiteral("Looks fine and more "));
    }

    // Typing and pasting stop at the limit; a longer text set by the program stays whole.
    void limit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        // "abc" leaves room for 3 more of the 6, so "def" is kept and "gh" dropped.
        QTest::newRow("typed to the limit") << "abc" << -1 << "defgh" << "" << "abcdef";
        // A paste is cut to the remaining room: 3 characters of "123456".
        QTest::newRow("paste cut") << "abc" << -1 << "" << "123456" << "abc123";
        // The selection covers "def". The first key replaces it, leaving "abcx", and "y" still
        // fits, giving 5 characters.
        QTest::newRow("selection makes room") << "abcdef" << 3 << "xy" << "" << "abcxy";
        // The 8 characters set by setPlainText stay whole. The memo is already over the limit, so
        // both the key and the paste are refused.
        QTest::newRow("longer text kept") << "abcdefgh" << -1 << "x" << "1" << "abcdefgh";
        // The first Return makes 6 characters and reaches the limit, so the second Return is
        // dropped.
        QTest::newRow("new lines count") << "abcde" << -1 << "\n\n" << "" << "abcde\n";
    }
    void limit()
    {
        QFETCH(QString, start);
        QFETCH(int, selectFrom);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        LimitedMemo memo;
        memo.MaxLength = 6;
        memo.setPlainText(start);
        QTextCursor cursor = memo.textCursor();
        cursor.movePosition(QTextCursor::End);
        // The anchor stays at the end and the position moves back to selectFrom, selecting from
        // there to the end.
        if (selectFrom >= 0)
            cursor.setPosition(selectFrom, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        for (const QChar c : typed) {
            // A new line is sent as a Return key press, the way a user enters it, rather than as a
            // character in keyClicks.
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&memo, Qt::Key_Return);
            else
                QTest::keyClicks(&memo, QString(c));
        }
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            memo.paste();
        }
        QCOMPARE(memo.toPlainText(), result);
    }
};

JUVA_TEST_MAIN(TestShowMemo)
#include "tst_ShowMemo.moc"
