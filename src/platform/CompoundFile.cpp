#include "platform/CompoundFile.h"

#include <QBitArray>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr int HeaderSize = 512;
constexpr int HeaderFatEntries = 109;
constexpr int DirectoryEntrySize = 128;
constexpr int MiniSectorSize = 64;
constexpr quint32 MiniStreamCutoff = 4096;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;
const QByteArray Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Follows a chain of sectors through `table` from `start`: `count` links, or
// up to the end marker when count is negative. Each link must be one of the
// first `limit` sectors, and none may come twice.
bool followChain(const QVector<quint32>& table, quint32 start, qint64 count, quint32 limit, QVector<quint32>* chain,
                 QString* reason)
{
    QBitArray seen(int(std::min<qint64>(table.size(), limit)));
    for (quint32 id = start; count < 0 ? id != EndOfChain : chain->size() < count; id = table.at(id)) {
        if (id >= quint32(seen.size())) {
            *reason = QStringLiteral("a chain of sectors leads outside the file.");
            return false;
        }
        if (seen.testBit(int(id))) {
            *reason = QStringLiteral("a chain of sectors runs in a circle.");
            return false;
        }
        seen.setBit(int(id));
        chain->append(id);
    }
    return true;
}

} // namespace

bool CompoundFile::open(const QByteArray& file, QString* reason)
{
    m_file = file;
    m_fat.clear();
    m_miniFat.clear();
    m_miniStream.clear();
    m_streams.clear();
    return readHeader(reason) && readAllocationTable(reason) && readDirectory(reason);
}

bool CompoundFile::contains(const QString& name) const
{
    return m_streams.contains(name.toUpper());
}

bool CompoundFile::read(const QString& name, QByteArray* stream, QString* reason) const
{
    const auto entry = m_streams.constFind(name.toUpper());
    if (entry == m_streams.cend()) {
        *reason = QStringLiteral("the stream \"%1\" is missing.").arg(name);
        return false;
    }
    return readStream(*entry, entry->size < MiniStreamCutoff, stream, reason);
}

bool CompoundFile::readHeader(QString* reason)
{
    if (m_file.size() < HeaderSize || !m_file.startsWith(Magic)) {
        *reason = QStringLiteral("the file is too short for its header.");
        return false;
    }
    const char* h = m_file.constData();
    const quint16 version = u16(h + 26);
    m_sectorShift = u16(h + 30);
    if (u16(h + 28) != 0xFFFE || !((version == 3 && m_sectorShift == 9) || (version == 4 && m_sectorShift == 12))
        || u16(h + 32) != 6 || u32(h + 56) != MiniStreamCutoff) {
        *reason = QStringLiteral("the header is not valid.");
        return false;
    }
    m_firstDirectorySector = u32(h + 48);
    m_firstMiniFatSector = u32(h + 60);
    m_miniFatSectors = u32(h + 64);
    // Sector n follows the header sector. Writers may leave the last sector
    // short; its missing bytes read as zeros.
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    m_sectorCount = quint32((m_file.size() - 1) / sectorSize);
    const qint64 shortBy = (m_sectorCount + 1) * sectorSize - m_file.size();
    if (shortBy > 0)
        m_file.append(QByteArray(shortBy, '\0'));
    return true;
}

const char* CompoundFile::sector(quint32 id) const
{
    return m_file.constData() + ((qint64(id) + 1) << m_sectorShift);
}

bool CompoundFile::readAllocationTable(QString* reason)
{
    // The allocation table's own sectors are listed in the header, and beyond
    // the first 109 in a chain of index sectors whose last entry links on.
    const char* h = m_file.constData();
    const quint32 fatSectors = u32(h + 44);
    if (fatSectors > m_sectorCount) {
        *reason = QStringLiteral("the allocation table is larger than the file.");
        return false;
    }
    const int perSector = (1 << m_sectorShift) / 4;
    QVector<quint32> ids;
    for (int i = 0; i < HeaderFatEntries && ids.size() < qsizetype(fatSectors); ++i)
        ids.append(u32(h + 76 + 4 * i));
    QBitArray seen{qsizetype(m_sectorCount)};
    for (quint32 next = u32(h + 68); ids.size() < qsizetype(fatSectors);) {
        if (next >= m_sectorCount || seen.testBit(int(next))) {
            *reason = QStringLiteral("the index of the allocation table is broken.");
            return false;
        }
        seen.setBit(int(next));
        const char* index = sector(next);
        for (int i = 0; i < perSector - 1 && ids.size() < qsizetype(fatSectors); ++i)
            ids.append(u32(index + 4 * i));
        next = u32(index + 4 * (perSector - 1));
    }
    m_fat.reserve(ids.size() * perSector);
    for (quint32 id : std::as_const(ids)) {
        if (id >= m_sectorCount) {
            *reason = QStringLiteral("the allocation table lies outside the file.");
            return false;
        }
        const char* table = sector(id);
        for (int i = 0; i < perSector; ++i)
            m_fat.append(u32(table + 4 * i));
    }

    QVector<quint32> miniFatChain;
    if (!followChain(m_fat, m_firstMiniFatSector, m_miniFatSectors, m_sectorCount, &miniFatChain, reason))
        return false;
    for (quint32 id : std::as_const(miniFatChain)) {
        const char* table = sector(id);
        for (int i = 0; i < perSector; ++i)
            m_miniFat.append(u32(table + 4 * i));
    }
    return true;
}

bool CompoundFile::readDirectory(QString* reason)
{
    QVector<quint32> chain;
    if (!followChain(m_fat, m_firstDirectorySector, -1, m_sectorCount, &chain, reason))
        return false;
    const int perSector = (1 << m_sectorShift) / DirectoryEntrySize;
    const quint32 count = quint32(chain.size()) * perSector;
    const auto entryData = [&](quint32 id) { return sector(chain.at(id / perSector)) + (id % perSector) * DirectoryEntrySize; };
    const auto entry = [&](const char* e) {
        // Version 3 files may leave junk in the high half of the size.
        const quint64 size = m_sectorShift == 9 ? u32(e + 120) : qFromLittleEndian<quint64>(e + 120);
        return Entry{u32(e + 116), size};
    };
    if (count == 0 || quint8(entryData(0)[66]) != RootEntry) {
        *reason = QStringLiteral("the directory has no root.");
        return false;
    }
    if (!readStream(entry(entryData(0)), false, &m_miniStream, reason))
        return false;

    // The root's streams hang in a tree of siblings below its child.
    QBitArray seen{qsizetype(count)};
    QVector<quint32> pending{u32(entryData(0) + 76)};
    while (!pending.isEmpty()) {
        const quint32 id = pending.takeLast();
        if (id == NoEntry)
            continue;
        if (id >= count || seen.testBit(int(id))) {
            *reason = id >= count ? QStringLiteral("the directory refers to an entry that does not exist.")
                                  : QStringLiteral("the directory runs in a circle.");
            return false;
        }
        seen.setBit(int(id));
        const char* e = entryData(id);
        if (quint8(e[66]) == StreamEntry) {
            const int length = std::clamp(u16(e + 64) / 2 - 1, 0, 31);
            QString name(length, Qt::Uninitialized);
            for (int i = 0; i < length; ++i)
                name[i] = QChar(u16(e + 2 * i));
            m_streams.insert(name.toUpper(), entry(e));
        }
        pending.append(u32(e + 68));
        pending.append(u32(e + 72));
    }
    return true;
}

bool CompoundFile::readStream(const Entry& entry, bool mini, QByteArray* stream, QString* reason) const
{
    if (entry.size > quint64(m_file.size())) {
        *reason = QStringLiteral("a stream is larger than the file.");
        return false;
    }
    const qint64 size = qint64(entry.size);
    const qint64 unit = mini ? MiniSectorSize : qint64(1) << m_sectorShift;
    QVector<quint32> chain;
    if (!followChain(mini ? m_miniFat : m_fat, entry.start, (size + unit - 1) / unit,
                     mini ? quint32(m_miniStream.size() / MiniSectorSize) : m_sectorCount, &chain, reason))
        return false;
    stream->clear();
    stream->reserve(size);
    for (quint32 id : std::as_const(chain)) {
        const char* data = mini ? m_miniStream.constData() + qint64(id) * MiniSectorSize : sector(id);
        stream->append(data, std::min(unit, size - stream->size()));
    }
    return true;
}
