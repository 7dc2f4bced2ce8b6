#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reader of Windows-style INI files. Sections and keys are matched without
// regard to case; values are kept as written (backslashes and commas are data),
// only surrounding blanks and one pair of enclosing double quotes are removed.
// Lines starting with ';' or '#' are comments. The first occurrence of a key in
// a section wins.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName);

    // False, with nothing read and the reason in *error, when the file is
    // missing or cannot be read (NamedFile: never a file of the program's
    // database).
    bool load(const QString& fileName, QString* error = nullptr);
    void parse(const QByteArray& contents);

    bool exists() const { return m_exists; }
    QString fileName() const { return m_fileName; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The value of key, or defaultValue when the key is missing. A key present
    // with nothing after the equals sign reads as an empty text.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };
    const Section* findSection(const QString& name) const;

    QString m_fileName;
    bool m_exists = false;
    QList<Section> m_sections;
};
