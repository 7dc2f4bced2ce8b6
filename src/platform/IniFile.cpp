/*
 * Loads an INI file through NamedFile into an ordered list of sections, each an ordered list of
 * key/value entries, and answers lookups on that list. load records the name, drops earlier
 * sections and calls parse only when the read succeeded; parse can also be given bytes directly.
 * Lookups walk every section in file order and match names without case, so a section written
 * twice reads as one and the first occurrence of a key wins.
 */
#include "platform/IniFile.h"

#include <QStringDecoder>

#include "platform/NamedFile.h"

IniFile::IniFile(const QString& fileName)
{
    // The outcome is not returned here; exists() tells whether the file was read, and a failed
    // read leaves no sections.
    load(fileName);
}

bool IniFile::load(const QString& fileName, QString* error)
{
    m_fileName = fileName;
    m_sections.clear();
    QByteArray contents;
    m_exists = NamedFile::read(fileName, &contents, error) == NamedFile::Outcome::Done;
    if (m_exists)
        parse(contents);
    return m_exists;
}

void IniFile::parse(const QByteArray& contents)
{
    // INI files written on Windows are usually in the ANSI code page; take UTF-8
    // when the bytes are valid UTF-8 and Latin-1 otherwise.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A stateless decoder reports invalid bytes through hasError, so the whole text is decoded
    // again as Latin-1, which takes any byte.
    QString text = utf8.decode(contents);
    if (utf8.hasError())
        text = QString::fromLatin1(contents);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    m_sections.clear();
    // Lookups skip sections with an empty name, so keys here, like keys under a header such as
    // "[]", are never found.
    m_sections.append(Section{}); // keys before the first section header
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // The name ends at the first ']', or at the line's end when there is none: "[Main] ;
            // note" gives "Main".
            m_sections.append(Section{line.mid(1, close < 0 ? -1 : close - 1).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' and lines whose key would be empty, such as "=x", are skipped.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Only one enclosing pair of quotes is removed; a value that is a lone '"' stays as it is.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        m_sections.last().entries.append(Entry{line.left(eq).trimmed(), value});
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return keys(section).contains(key, Qt::CaseInsensitive);
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    // A section may appear more than once; the first occurrence of the key wins.
    for (const Section& s : m_sections) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        }
    }
    return defaultValue;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty() && !names.contains(s.name, Qt::CaseInsensitive))
            names.append(s.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    for (const Section& s : m_sections) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries) {
            if (!names.contains(e.key, Qt::CaseInsensitive))
                names.append(e.key);
        }
    }
    return names;
}
