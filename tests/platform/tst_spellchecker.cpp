/*
 * Exercises SpellChecker with a four-word dictionary written into a temporary folder, with the
 * system's en_GB and en_US dictionaries, and with no dictionary at all. It also checks how
 * SpellHighlighter and AddSpellingEntries use the checker in a QTextEdit. open takes a list of
 * folders, which may include missing ones, a word-list path and the preferred languages.
 * Underlines are read back from the block layout's format ranges, and added words are checked in
 * the word-list file. MessageBox in test mode captures what the user is told.
 */
#include <QtTest>

#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/SpellChecker.h"

// Spelling on hunspell: a tiny dictionary of our own, Debian's English ones,
// and no dictionary at all.
class TestSpellChecker : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, so a word list written by one test is still there for later
    // ones.
    QTemporaryDir m_dir;

    // Rewrites the same two files on each call and returns their folder, which open searches for
    // files named after the language.
    QString writeFixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("dict"));
        QDir().mkpath(folder);
        QFile aff(folder + QStringLiteral("/xx_TEST.aff"));
        aff.open(QIODevice::WriteOnly);
        // The .aff only sets the encoding and the characters tried when making suggestions.
        aff.write("SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n");
        aff.close();
        QFile dic(folder + QStringLiteral("/xx_TEST.dic"));
        dic.open(QIODevice::WriteOnly);
        // The first line is the word count, followed by one word per line.
        dic.write("4\nhello\nworld\ndraft\nrequest\n");
        return folder;
    }

    // Only SpellCheckUnderline ranges are kept, so other formats in the layout do not disturb the
    // checks.
    static QList<QTextLayout::FormatRange> underlines(const QTextBlock& block)
    {
        QList<QTextLayout::FormatRange> result;
        for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                result << r;
        }
        return result;
    }

private slots:
    void fixtureDictionary()
    {
        SpellChecker checker;
        // The word list lives in a subfolder that no earlier step creates.
        const QString words = m_dir.filePath(QStringLiteral("JDictionary/JSMITH_sp.adl"));
        // The missing folder comes first, so open has to pass over it and find the dictionary in
        // the next one.
        QVERIFY(checker.open({m_dir.filePath(QStringLiteral("missing")), writeFixture()}, words,
                             {QStringLiteral("xx_TEST")}));
        QCOMPARE(checker.language(), QStringLiteral("xx_TEST"));
        QVERIFY(checker.isCorrect(QStringLiteral("hello")));
        QVERIFY(!checker.isCorrect(QStringLiteral("helo")));
        QVERIFY(checker.isCorrect(QStringLiteral("ISO9001"))); // words with digits are not checked
        QVERIFY(checker.suggestions(QStringLiteral("helo")).contains(QStringLiteral("hello")));

        // A word added is known at once and kept in the user's word list.
        QVERIFY(checker.addToDictionary(QStringLiteral("Juva")));
        QVERIFY(checker.isCorrect(QStringLiteral("Juva")));
        // A second checker on the same word list knows the added word, so it was written out and
        // not only kept in memory.
        SpellChecker again;
        QVERIFY(again.open({writeFixture()}, words, {QStringLiteral("xx_TEST")}));
        QVERIFY(again.isCorrect(QStringLiteral("Juva")));
        // An ignored word is known for this checker only.
        again.ignoreAll(QStringLiteral("Qwerty"));
        QVERIFY(again.isCorrect(QStringLiteral("Qwerty")));
        // A word ignored on again is not ignored by checker.
        QVERIFY(!checker.isCorrect(QStringLiteral("Qwerty")));
    }

    void debianDictionaries()
    {
        SpellChecker checker;
        // With no language asked for, the checker here settles on en_GB.
        QVERIFY(checker.open(SpellChecker::folders(QString(), m_dir.path()), QString()));
        QCOMPARE(checker.language(), QStringLiteral("en_GB"));
        QVERIFY(checker.isCorrect(QStringLiteral("colour")));
        QVERIFY(!checker.isCorrect(QStringLiteral("recieve")));
        QVERIFY(checker.suggestions(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
        SpellChecker american;
        QVERIFY(american.open(SpellChecker::folders(QString(), QString()), QString(), {QStringLiteral("en_US")}));
        QVERIFY(american.isCorrect(QStringLiteral("color")));
    }

    void noDictionaryTurnsSpellingOff()
    {
        SpellChecker checker;
        // No folder holds zz_ZZ, so open fails and the checker is off.
        QVERIFY(!checker.open({m_dir.filePath(QStringLiteral("nothing"))}, QString(), {QStringLiteral("zz_ZZ")}));
        QVERIFY(!checker.isEnabled());
        // A disabled checker calls every word correct, so nothing is underlined and the menu gains
        // no entries.
        QVERIFY(checker.isCorrect(QStringLiteral("xqzzy")));
        QVERIFY(checker.suggestions(QStringLiteral("xqzzy")).isEmpty());
        QTextEdit edit;
        SpellHighlighter highlighter(edit.document(), checker);
        edit.setPlainText(QStringLiteral("xqzzy text"));
        QVERIFY(underlines(edit.document()->firstBlock()).isEmpty());
        QMenu menu;
        AddSpellingEntries(&menu, &edit, SpellHighlighter::wordAt(edit.document(), 1), checker, &highlighter);
        QVERIFY(menu.actions().isEmpty());
    }

    // Misspelt words are underlined in the layout only: the document as
    // written carries no trace of it.
    void underlineIsNeverStored()
    {
        SpellChecker checker;
        QVERIFY(checker.open({writeFixture()}, QString(), {QStringLiteral("xx_TEST")}));
        QTextEdit edit;
        SpellHighlighter highlighter(edit.document(), checker);
        // Only wrld is unknown: it starts at 6 and is 4 long.
        edit.setPlainText(QStringLiteral("hello wrld draft"));
        const auto marked = underlines(edit.document()->firstBlock());
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.first().start, 6);
        QCOMPARE(marked.first().length, 4);
        const QByteArray rtf = RichText::write(edit.document());
        QVERIFY(!rtf.contains("\\ul"));
        QVERIFY(rtf.contains("wrld"));
    }

    void contextMenu()
    {
        SpellChecker checker;
        QVERIFY(checker.open({writeFixture()}, m_dir.filePath(QStringLiteral("menu_sp.adl")),
                             {QStringLiteral("xx_TEST")}));
        QTextEdit edit;
        SpellHighlighter highlighter(edit.document(), checker);
        edit.setPlainText(QStringLiteral("hello wrld xqzzyv"));

        QMenu menu;
        menu.addAction(QStringLiteral("Copy"));
        // Position 8 falls inside wrld.
        AddSpellingEntries(&menu, &edit, SpellHighlighter::wordAt(edit.document(), 8), checker, &highlighter);
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The suggestion comes first; Add to Dictionary and Ignore All follow a separator, and the
        // menu's own Copy comes last after another.
        QCOMPARE(texts.first(), QStringLiteral("world"));
        QCOMPARE(texts.mid(texts.size() - 5),
                 (QStringList{QStringLiteral("-"), QStringLiteral("&Add to Dictionary"), QStringLiteral("&Ignore All"),
                              QStringLiteral("-"), QStringLiteral("Copy")}));
        // Triggering the suggestion replaces the misspelt word in the edit.
        menu.actions().first()->trigger();
        QCOMPARE(edit.toPlainText(), QStringLiteral("hello world xqzzyv"));

        QMenu none;
        // Position 14 falls inside xqzzyv, which has no suggestion, so a disabled placeholder
        // heads the menu.
        AddSpellingEntries(&none, &edit, SpellHighlighter::wordAt(edit.document(), 14), checker, &highlighter);
        QCOMPARE(none.actions().first()->text(), QStringLiteral("(no suggestions)"));
        QVERIFY(!none.actions().first()->isEnabled());
        // Add to Dictionary: known, no longer underlined, and in the word list.
        none.actions().at(2)->trigger();
        QVERIFY(checker.isCorrect(QStringLiteral("xqzzyv")));
        QVERIFY(underlines(edit.document()->firstBlock()).isEmpty());
        QFile list(m_dir.filePath(QStringLiteral("menu_sp.adl")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        // The list holds exactly the one word, ended by a newline.
        QCOMPARE(list.readAll(), QByteArray("xqzzyv\n"));
    }

    // A word list that is a pipe is neither read nor written (opening it
    // would wait for the other end): Add to Dictionary knows the word for now
    // and tells why it is not kept.
    void wordListPipe()
    {
        const QString pipe = m_dir.filePath(QStringLiteral("pipe_sp.adl"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Held open, so that a writer opening the pipe would write into it rather than wait.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const auto closeReader = qScopeGuard([reader] { ::close(reader); });
        SpellChecker checker;
        QVERIFY(checker.open({writeFixture()}, pipe, {QStringLiteral("xx_TEST")}));
        QTextEdit edit;
        SpellHighlighter highlighter(edit.document(), checker);
        edit.setPlainText(QStringLiteral("xqzzyw"));
        QMenu menu;
        AddSpellingEntries(&menu, &edit, SpellHighlighter::wordAt(edit.document(), 1), checker, &highlighter);
        // Test mode records messages rather than showing them; takeShown clears what earlier tests
        // left, so lastText is this trigger's message.
        MessageBox::setTestMode(true);
        MessageBox::takeShown();
        menu.actions().at(2)->trigger();
        QVERIFY(checker.isCorrect(QStringLiteral("xqzzyw")));
        const QString told = MessageBox::lastText();
        QVERIFY2(told.contains(QStringLiteral("xqzzyw")) && told.contains(pipe + QStringLiteral(" is not a file")),
                 qPrintable(told));
        char byte = 0;
        // No byte came through the pipe, so nothing was written to the word list.
        QVERIFY(::read(reader, &byte, 1) <= 0);
    }
};

QTEST_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
