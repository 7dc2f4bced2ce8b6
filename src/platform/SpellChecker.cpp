/*
 * Checks words against a hunspell dictionary, underlines unknown words in a text document, and
 * builds the spelling entries of a context menu. open resets all state, picks the first language
 * found in the folders and adds the user's word list, and every later call passes words through
 * encode and decode in that dictionary's encoding. SpellHighlighter and AddSpellingEntries both
 * use wordPattern with trailing apostrophes chopped, so the span that is underlined is the span a
 * suggestion replaces. The highlighter keeps a reference to the checker and the menu actions
 * capture it by reference, so the checker has to outlive both.
 */
#include "platform/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>

#include <hunspell.hxx>

#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

// Empty arguments are skipped, so the result has one to three folders, always ending with the
// system folder; open searches them in this order.
QStringList SpellChecker::folders(const QString& dictionaryPath, const QString& workFolder)
{
    QStringList result;
    if (!dictionaryPath.isEmpty())
        result << dictionaryPath;
    if (!workFolder.isEmpty())
        result << QDir(workFolder).filePath(QStringLiteral("JDictionary"));
    result << QStringLiteral("/usr/share/hunspell");
    return result;
}

bool SpellChecker::open(const QStringList& folders, const QString& wordListFile, const QStringList& languages)
{
    // Everything is cleared first, so an open that finds nothing leaves the checker off rather
    // than still holding an earlier dictionary.
    m_hunspell.reset();
    m_language.clear();
    m_refusal.clear();
    m_ignored.clear();
    m_wordListFile = wordListFile;
    // Languages form the outer loop, so en_GB in the last folder wins over en_US in the first.
    for (const QString& language : languages) {
        for (const QString& folder : folders) {
            const QDir dir(folder);
            const QString aff = dir.filePath(language + QStringLiteral(".aff"));
            const QString dic = dir.filePath(language + QStringLiteral(".dic"));
            if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
                continue;
            // hunspell opens its dictionary by name: only names the gate lets through.
            if (!FileGate::allows(aff, &m_refusal) || !FileGate::allows(dic, &m_refusal))
                continue;
            m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            // Any encoding other than UTF-8 is handled as Latin-1 by encode and decode.
            m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding()).compare(QStringLiteral("UTF-8"),
                                                                                     Qt::CaseInsensitive) == 0;
            m_language = language;
            break;
        }
        if (m_hunspell)
            break;
    }
    if (!m_hunspell)
        return false;
    QByteArray words;
    // A word list that is missing or cannot be read does not stop the dictionary from opening:
    // open still returns true.
    if (!wordListFile.isEmpty() && NamedFile::read(wordListFile, &words) == NamedFile::Outcome::Done) {
        for (const QByteArray& line : words.split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                m_hunspell->add(encode(word).toStdString());
        }
    }
    return true;
}

QByteArray SpellChecker::encode(const QString& word) const
{
    return m_utf8 ? word.toUtf8() : word.toLatin1();
}

QString SpellChecker::decode(const char* text) const
{
    return m_utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

bool SpellChecker::isCorrect(const QString& word) const
{
    // With the checker off, every word counts as known, so nothing gets underlined. Ignored words
    // are looked up before the digit test.
    if (!m_hunspell || word.isEmpty() || m_ignored.contains(word))
        return true;
    // Numbers and words with digits are not checked.
    if (word.contains(QRegularExpression(QStringLiteral("\\d"))))
        return true;
    return m_hunspell->spell(encode(word).toStdString());
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList result;
    if (!m_hunspell)
        return result;
    for (const std::string& s : m_hunspell->suggest(encode(word).toStdString()))
        result << decode(s.c_str());
    return result;
}

bool SpellChecker::addToDictionary(const QString& word, QString* error)
{
    if (!m_hunspell || word.isEmpty())
        return false;
    // The word is added in memory before the file is written, so it stays known even when the
    // append fails.
    m_hunspell->add(encode(word).toStdString());
    if (m_wordListFile.isEmpty())
        return true;
    // Creates the word list's folder if needed, because the first added word may be the one that
    // creates the file.
    QDir().mkpath(QFileInfo(m_wordListFile).absolutePath());
    return NamedFile::append(m_wordListFile, word.toUtf8() + '\n', error);
}

void SpellChecker::ignoreAll(const QString& word)
{
    m_ignored.insert(word);
}

namespace {
const QRegularExpression& wordPattern()
{
    // A letter followed by letters or apostrophes: "don't" is one word, and "'tis" matches as
    // "tis". The pattern is built once and shared by every caller.
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}][\\p{L}']*"));
    return pattern;
}
} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument* document, const SpellChecker& checker)
    : QSyntaxHighlighter(document), m_checker(checker)
{
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    if (!m_checker.isEnabled())
        return;
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelt.setUnderlineColor(Qt::red);
    auto it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString word = m.captured();
        // Trailing apostrophes are dropped, so "dogs'" is checked as "dogs" and the underline does
        // not cover the apostrophe.
        while (word.endsWith(QLatin1Char('\'')))
            word.chop(1);
        if (!m_checker.isCorrect(word))
            setFormat(int(m.capturedStart()), int(word.size()), misspelt);
    }
}

QTextCursor SpellHighlighter::wordAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    const QTextBlock block = cursor.block();
    const int offset = position - block.position();
    auto it = wordPattern().globalMatch(block.text());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString word = m.captured();
        while (word.endsWith(QLatin1Char('\'')))
            word.chop(1);
        // The end is inclusive, so a position just after a word still finds it: in "cat sat",
        // position 3 selects "cat".
        if (offset >= m.capturedStart() && offset <= m.capturedStart() + word.size()) {
            cursor.setPosition(block.position() + int(m.capturedStart()));
            cursor.setPosition(block.position() + int(m.capturedStart()) + int(word.size()), QTextCursor::KeepAnchor);
            return cursor;
        }
    }
    // When no word touches the position, the cursor stays at the position with nothing selected,
    // and AddSpellingEntries then adds nothing.
    cursor.clearSelection();
    return cursor;
}

void AddSpellingEntries(QMenu* menu, QTextEdit* editor, const QTextCursor& word, SpellChecker& checker,
                        SpellHighlighter* highlighter)
{
    const QString text = word.selectedText();
    if (text.isEmpty() || checker.isCorrect(text))
        return;
    // New entries go before the menu's current first action, or at the end of an empty menu.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    QList<QAction*> entries;
    const QStringList suggestions = checker.suggestions(text);
    for (const QString& suggestion : suggestions) {
        QAction* a = new QAction(suggestion, menu);
        QObject::connect(a, &QAction::triggered, editor, [editor, word, a] {
            QTextCursor c = word;
            // The text is read back from the action with every '&' removed, so a shortcut marker
            // in the action text does not reach the document.
            c.insertText(a->text().remove(QLatin1Char('&')));
            editor->setTextCursor(c);
        });
        entries << a;
    }
    if (suggestions.isEmpty()) {
        QAction* none = new QAction(QStringLiteral("(no suggestions)"), menu);
        none->setEnabled(false);
        entries << none;
    }
    QAction* separator = new QAction(menu);
    separator->setSeparator(true);
    entries << separator;
    QAction* add = new QAction(QStringLiteral("&Add to Dictionary"), menu);
    // The highlighter is refreshed even when the write fails, because the word is already known in
    // memory; the message appears only when the write failed and gave a reason.
    QObject::connect(add, &QAction::triggered, editor, [&checker, editor, highlighter, text] {
        QString error;
        const bool kept = checker.addToDictionary(text, &error);
        if (highlighter)
            highlighter->rehighlight();
        if (!kept && !error.isEmpty())
            MessageBox::error(editor, QStringLiteral("\"%1\" is known until this window closes but could not be kept "
                                                     "in your word list.\n\n%2").arg(text, error));
    });
    QAction* ignore = new QAction(QStringLiteral("&Ignore All"), menu);
    QObject::connect(ignore, &QAction::triggered, editor, [&checker, highlighter, text] {
        checker.ignoreAll(text);
        if (highlighter)
            highlighter->rehighlight();
    });
    entries << add << ignore;
    QAction* after = new QAction(menu);
    after->setSeparator(true);
    entries << after;
    menu->insertActions(first, entries);
}
