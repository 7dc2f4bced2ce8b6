#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <memory>

class Hunspell;
class QMenu;
class QStringDecoder;
class QStringEncoder;
class QTextCursor;
class QTextEdit;

// Spelling on hunspell. The dictionary is looked for in a list of folders
// (the first language found wins, British English before American by
// default); the user's own words are kept in a word list file, one per line,
// added to the dictionary when it opens. Without a dictionary the checker is
// off: every word counts as known and nothing is suggested.
class SpellChecker
{
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The folders of the system's dictionaries after the configured ones.
    static QStringList folders(const QString& dictionaryPath, const QString& workFolder);
    // Opens the first of languages ("en_GB") that has a .dic and .aff in one of
    // folders, then reads wordListFile. False (checker off) when none is found.
    // hunspell opens the dictionary by name: a dictionary that is a file of
    // the program's database (FileGate) is passed over.
    bool open(const QStringList& folders, const QString& wordListFile,
              const QStringList& languages = {QStringLiteral("en_GB"), QStringLiteral("en_US")});
    bool isEnabled() const { return bool(m_hunspell); }
    // Why the last dictionary passed over was not opened; empty when none was.
    QString refusal() const { return m_refusal; }
    QString language() const { return m_language; }
    QString wordListFile() const { return m_wordListFile; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // Known from now on and written to the word list file; false, with the
    // reason in *error when the word list could not be written (the word is
    // known until the checker closes).
    bool addToDictionary(const QString& word, QString* error = nullptr);
    // Known for as long as the checker lives.
    void ignoreAll(const QString& word);

private:
    QByteArray encode(const QString& word) const;
    QString decode(const char* text) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    QString m_wordListFile;
    QString m_refusal;
    bool m_utf8 = true;
    QSet<QString> m_ignored;
};

// Underlines the words of a text that the checker does not know. The underline
// is part of the layout only: it is never written with the document.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    SpellHighlighter(QTextDocument* document, const SpellChecker& checker);

    // The word at a position of the document (letters and apostrophes).
    static QTextCursor wordAt(QTextDocument* document, int position);

protected:
    void highlightBlock(const QString& text) override;

private:
    const SpellChecker& m_checker;
};

// Puts the spelling entries for the misspelt word under the cursor at the top
// of a context menu: one per suggestion (it replaces the word) or a disabled
// "(no suggestions)", "-", "&Add to Dictionary" and "&Ignore All" (both check
// the text again). Nothing is added when the word is known or the checker is off.
void AddSpellingEntries(QMenu* menu, QTextEdit* editor, const QTextCursor& word, SpellChecker& checker,
                        SpellHighlighter* highlighter);
