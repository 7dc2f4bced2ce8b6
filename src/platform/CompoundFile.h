#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

// The streams in the root storage of an OLE2 compound file, the container of
// legacy Office documents. Every chain of sectors is checked against the file's
// bounds and for loops, and no size the file claims is believed beyond the
// bytes it holds. A failure gives its reason in words ("a chain of sectors
// runs in a circle.").
class CompoundFile
{
public:
    // Checks the header and reads the allocation tables and the directory.
    bool open(const QByteArray& file, QString* reason);

    // Stream names are compared without regard to case.
    bool contains(const QString& name) const;
    bool read(const QString& name, QByteArray* stream, QString* reason) const;

private:
    struct Entry
    {
        quint32 start = 0;
        quint64 size = 0;
    };

    bool readHeader(QString* reason);
    bool readAllocationTable(QString* reason);
    bool readDirectory(QString* reason);
    bool readStream(const Entry& entry, bool mini, QByteArray* stream, QString* reason) const;
    const char* sector(quint32 id) const;

    QByteArray m_file; // padded to whole sectors
    int m_sectorShift = 9;
    quint32 m_sectorCount = 0;
    quint32 m_firstDirectorySector = 0;
    quint32 m_firstMiniFatSector = 0;
    quint32 m_miniFatSectors = 0;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_miniStream;
    QHash<QString, Entry> m_streams; // by upper-case name
};
