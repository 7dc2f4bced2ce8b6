// Legacy binary workbooks: the "Workbook" stream (BIFF8, Excel 97 on) or the
// "Book" stream (BIFF5, Excel 5 and 95) of a compound file, read record by
// record. The workbook globals give the sheets, the shared strings, the number
// formats, the date system and the code page; each sheet's records give its
// cells. Counts and dimensions that a file claims are never used to set aside
// memory or to loop: only the records present are read, and each part of the
// stream once.

#include "platform/CompoundFile.h"
#include "platform/SpreadsheetReaders.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <QtEndian>

#include <bit>
#include <optional>

namespace {

enum RecordType : quint16 {
    FormulaRecord = 0x0006,
    EofRecord = 0x000A,
    DateModeRecord = 0x0022,
    FilePassRecord = 0x002F,
    ContinueRecord = 0x003C,
    CodePageRecord = 0x0042,
    ColInfoRecord = 0x007D,
    BoundSheetRecord = 0x0085,
    MulRkRecord = 0x00BD,
    RichLabelRecord = 0x00D6,
    XfRecord = 0x00E0,
    MergedCellsRecord = 0x00E5,
    SstRecord = 0x00FC,
    LabelSstRecord = 0x00FD,
    NumberRecord = 0x0203,
    LabelRecord = 0x0204,
    BoolErrRecord = 0x0205,
    StringRecord = 0x0207,
    RowRecord = 0x0208,
    RkRecord = 0x027E,
    FormatRecord = 0x041E,
    BofRecord = 0x0809,
};

constexpr quint16 Biff8 = 0x0600;
constexpr quint16 Biff5 = 0x0500;
constexpr quint16 WorkbookGlobals = 0x0005;
constexpr quint8 ChartSheet = 2;
constexpr quint8 ModuleSheet = 6;
// An SST record of the largest stream that may be shown needs some 33 000.
constexpr int MaxContinuations = 65536;

QString passwordProtected()
{
    return QStringLiteral("The spreadsheet is protected by a password and cannot be shown.");
}

// The bytes of one record and of the CONTINUE records that carry it on. A
// read past the end gives zeros and marks the data as cut short, so that a
// parser checks once, after the record.
class RecordData
{
public:
    void clear()
    {
        m_segments.clear();
        m_segment = 0;
        m_pos = 0;
        m_ok = true;
    }
    void append(QByteArrayView segment) { m_segments.append(segment); }
    int segments() const { return int(m_segments.size()); }
    bool ok() const { return m_ok; }

    qint64 remaining() const
    {
        qint64 count = 0;
        for (qsizetype s = m_segment; s < m_segments.size(); ++s)
            count += m_segments.at(s).size() - (s == m_segment ? m_pos : 0);
        return count;
    }

    bool atEnd() const
    {
        for (qsizetype s = m_segment; s < m_segments.size(); ++s) {
            if ((s == m_segment ? m_pos : 0) < m_segments.at(s).size())
                return false;
        }
        return true;
    }

    quint8 u8()
    {
        while (m_segment < m_segments.size() && m_pos >= m_segments.at(m_segment).size()) {
            ++m_segment;
            m_pos = 0;
        }
        if (m_segment >= m_segments.size()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_segments.at(m_segment).at(m_pos++));
    }

    quint16 u16()
    {
        const quint16 low = u8();
        return quint16(low | u8() << 8);
    }

    quint32 u32()
    {
        const quint32 low = u16();
        return low | quint32(u16()) << 16;
    }

    quint64 u64()
    {
        const quint64 low = u32();
        return low | quint64(u32()) << 32;
    }

    void skip(qint64 count)
    {
        while (count > 0 && m_segment < m_segments.size()) {
            const qint64 n = std::min<qint64>(count, m_segments.at(m_segment).size() - m_pos);
            m_pos += n;
            count -= n;
            if (count > 0) {
                ++m_segment;
                m_pos = 0;
            }
        }
        m_ok = m_ok && count == 0;
    }

    QByteArray bytes(int count)
    {
        QByteArray result;
        for (int i = 0; i < count && m_ok; ++i)
            result.append(char(u8()));
        return result;
    }

    // Characters of one byte (the low half of UTF-16) or two. Where they run
    // on into the next CONTINUE record, it begins with an options byte that
    // says their width from there on.
    QString characters(int count, bool twoBytes)
    {
        QString text;
        while (count > 0 && m_ok) {
            if (m_segment >= m_segments.size() || m_pos >= m_segments.at(m_segment).size()) {
                if (++m_segment >= m_segments.size() || m_segments.at(m_segment).isEmpty()) {
                    m_ok = false;
                    break;
                }
                twoBytes = m_segments.at(m_segment).at(0) & 0x01;
                m_pos = 1;
                continue;
            }
            const QByteArrayView segment = m_segments.at(m_segment);
            const int width = twoBytes ? 2 : 1;
            const int n = int(std::min<qsizetype>(count, (segment.size() - m_pos) / width));
            if (n == 0) {
                m_ok = false; // half a character
                break;
            }
            const char* p = segment.data() + m_pos;
            for (int i = 0; i < n; ++i)
                text.append(QChar(twoBytes ? qFromLittleEndian<quint16>(p + 2 * i) : quint8(p[i])));
            m_pos += qsizetype(n) * width;
            count -= n;
        }
        return text;
    }

private:
    QVarLengthArray<QByteArrayView, 2> m_segments;
    qsizetype m_segment = 0;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Walks the records of the workbook stream from an offset on.
class RecordStream
{
public:
    RecordStream(const QByteArray& stream, qint64 offset) : m_stream(stream), m_pos(offset) {}

    qint64 position() const { return m_pos; }

    // The next record, with the CONTINUE records after it for the types that
    // use them; false at the end of the stream or where a record overruns it.
    bool next(quint16* type, RecordData* data)
    {
        quint16 length = 0;
        if (!header(type, &length))
            return false;
        data->clear();
        take(length, data);
        if (*type != SstRecord && *type != StringRecord && *type != LabelRecord)
            return true;
        quint16 nextType = 0;
        while (header(&nextType, &length) && nextType == ContinueRecord && data->segments() < MaxContinuations)
            take(length, data);
        return true;
    }

private:
    bool header(quint16* type, quint16* length) const
    {
        if (m_pos < 0 || m_pos + 4 > m_stream.size())
            return false;
        *type = qFromLittleEndian<quint16>(m_stream.constData() + m_pos);
        *length = qFromLittleEndian<quint16>(m_stream.constData() + m_pos + 2);
        return m_pos + 4 + *length <= m_stream.size();
    }

    void take(quint16 length, RecordData* data)
    {
        data->append(QByteArrayView(m_stream.constData() + m_pos + 4, length));
        m_pos += 4 + length;
    }

    const QByteArray& m_stream;
    qint64 m_pos;
};

double rkValue(quint32 rk)
{
    const double value = rk & 0x02 ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & ~0x03u) << 32);
    return rk & 0x01 ? value / 100 : value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    default:
        return QString();
    }
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The character set of BIFF5 byte strings, by Windows code page number.
QStringDecoder codePageDecoder(quint16 codePage)
{
    QByteArray name;
    switch (codePage) {
    case 367:
        name = "US-ASCII";
        break;
    case 720:
        name = "ibm-720";
        break;
    case 10000:
    case 32768:
        name = "macintosh";
        break;
    case 32769:
        name = "windows-1252";
        break;
    case 65001:
        name = "UTF-8";
        break;
    default:
        name = (codePage >= 1250 && codePage <= 1258 ? "windows-" : "cp") + QByteArray::number(codePage);
    }
    return QStringDecoder(name.constData(), QStringDecoder::Flag::Stateless);
}

struct SheetEntry
{
    QString name;
    quint32 offset = 0;
    quint8 type = 0;
};

struct Cell
{
    int row = 0;
    int column = 0;
};

class BiffReader
{
public:
    explicit BiffReader(const QByteArray& stream) : m_stream(stream) {}

    bool read(SpreadsheetBook* book, QString* error)
    {
        if (!readGlobals(error))
            return false;
        qint64 cellBudget = Spreadsheet::MaxCells;
        for (const SheetEntry& entry : std::as_const(m_sheets)) {
            SheetBuilder builder(entry.name);
            if (entry.type != ChartSheet && !readSheet(entry, &builder, error))
                return false;
            SpreadsheetSheet sheet;
            if (!builder.finish(&cellBudget, &sheet, error))
                return false;
            book->sheets.append(std::move(sheet));
        }
        return true;
    }

private:
    bool readGlobals(QString* error);
    bool readSheet(const SheetEntry& entry, SheetBuilder* builder, QString* error);
    bool readCell(quint16 type, RecordData& d, SheetBuilder* builder, std::optional<Cell>* pendingText,
                  const QString& where, QString* error);
    void resolveFormats();

    // A string as BIFF8 writes it (a count of one or two bytes, options,
    // rich-text runs and phonetic data, both skipped), or as BIFF5 does (a
    // count and bytes in the code page).
    QString string(RecordData& d, int countBytes)
    {
        const int count = countBytes == 1 ? d.u8() : d.u16();
        if (!m_biff8)
            return m_codePage(d.bytes(count));
        const quint8 options = d.u8();
        const int runs = options & 0x08 ? d.u16() : 0;
        const quint32 phonetic = options & 0x04 ? d.u32() : 0;
        const QString text = d.characters(count, options & 0x01);
        d.skip(4 * qint64(runs) + phonetic);
        return text;
    }

    QString numberText(quint16 xf, double value) const
    {
        return xf < m_xfNumberFormats.size() ? m_xfNumberFormats.at(xf).text(value, m_date1904)
                                             : Spreadsheet::numberText(value);
    }

    const QByteArray& m_stream;
    qint64 m_scanned = 0; // bytes of the stream read so far; each part is read once
    bool m_biff8 = true;
    bool m_date1904 = false;
    QStringDecoder m_codePage{"windows-1252", QStringDecoder::Flag::Stateless};
    QStringList m_sharedStrings;
    QHash<quint16, QString> m_formatCodes;
    QVector<quint16> m_xfFormats;
    QVector<NumberFormat::Format> m_xfNumberFormats;
    QList<SheetEntry> m_sheets;
};

QString cutShort(quint16 type)
{
    return QStringLiteral("a record (type %1) is cut short.").arg(type, 4, 16, QLatin1Char('0'));
}

bool BiffReader::readGlobals(QString* error)
{
    const QString where = QStringLiteral("workbook globals");
    RecordStream records(m_stream, 0);
    quint16 type = 0;
    RecordData d;
    if (!records.next(&type, &d) || type != BofRecord) {
        *error = spreadsheetDamaged(where, QStringLiteral("the workbook stream does not begin with a workbook."));
        return false;
    }
    const quint16 version = d.u16();
    if (version != Biff8 && version != Biff5) {
        *error = QStringLiteral("The spreadsheet is written in an Excel format older than Excel 5 and cannot be read.");
        return false;
    }
    m_biff8 = version == Biff8;
    if (d.u16() != WorkbookGlobals) {
        *error = spreadsheetDamaged(where, QStringLiteral("the workbook stream does not begin with a workbook."));
        return false;
    }
    while (records.next(&type, &d)) {
        switch (type) {
        case EofRecord:
            m_scanned = records.position();
            resolveFormats();
            return true;
        case FilePassRecord:
            *error = passwordProtected();
            return false;
        case CodePageRecord:
            // BIFF8 keeps its byte strings in Latin-1 whatever the code page.
            if (!m_biff8) {
                m_codePage = codePageDecoder(d.u16());
                if (!m_codePage.isValid()) {
                    *error = QStringLiteral("The spreadsheet is written in a character set that cannot be read.");
                    return false;
                }
            }
            break;
        case DateModeRecord:
            m_date1904 = d.u16() != 0;
            break;
        case BoundSheetRecord: {
            SheetEntry entry;
            entry.offset = d.u32();
            d.u8(); // visibility: hidden sheets are shown as well
            entry.type = d.u8();
            entry.name = string(d, 1);
            if (entry.type == ModuleSheet)
                break;
            if (m_sheets.size() >= Spreadsheet::MaxSheets) {
                *error = QStringLiteral("The workbook has more than %1 sheets.").arg(Spreadsheet::MaxSheets);
                return false;
            }
            m_sheets.append(entry);
            break;
        }
        case SstRecord:
            d.skip(8); // the counts, which need not be believed
            while (d.ok() && !d.atEnd()) {
                if (m_sharedStrings.size() >= Spreadsheet::MaxCells) {
                    *error = spreadsheetDamaged(where, QStringLiteral("too many shared strings."));
                    return false;
                }
                m_sharedStrings.append(string(d, 2));
            }
            break;
        case FormatRecord: {
            const quint16 id = d.u16();
            m_formatCodes.insert(id, string(d, m_biff8 ? 2 : 1));
            break;
        }
        case XfRecord:
            d.skip(2);
            m_xfFormats.append(d.u16());
            break;
        default:
            break;
        }
        if (!d.ok()) {
            *error = spreadsheetDamaged(where, cutShort(type));
            return false;
        }
    }
    *error = spreadsheetDamaged(where, QStringLiteral("the workbook stream ends before the workbook globals do."));
    return false;
}

void BiffReader::resolveFormats()
{
    QHash<quint16, NumberFormat::Format> formats;
    for (auto it = m_formatCodes.cbegin(); it != m_formatCodes.cend(); ++it)
        formats.insert(it.key(), NumberFormat::Format(it.value()));
    for (quint16 id : std::as_const(m_xfFormats)) {
        const auto custom = formats.constFind(id);
        m_xfNumberFormats.append(custom != formats.cend() ? *custom : NumberFormat::Format::builtIn(id));
    }
}

bool BiffReader::readSheet(const SheetEntry& entry, SheetBuilder* builder, QString* error)
{
    const QString where = QStringLiteral("sheet \"%1\"").arg(entry.name);
    RecordStream records(m_stream, entry.offset);
    quint16 type = 0;
    RecordData d;
    if (!records.next(&type, &d) || type != BofRecord) {
        *error = spreadsheetDamaged(where, QStringLiteral("the sheet does not begin where the workbook says."));
        return false;
    }
    // Embedded charts bring substreams of their own, each within BOF and EOF.
    int depth = 1;
    std::optional<Cell> pendingText; // a formula whose text result follows in a STRING record
    while (depth > 0 && records.next(&type, &d)) {
        if (type == BofRecord)
            ++depth;
        else if (type == EofRecord)
            --depth;
        else if (depth == 1 && !readCell(type, d, builder, &pendingText, where, error))
            return false;
        if (!d.ok()) {
            *error = spreadsheetDamaged(where, cutShort(type));
            return false;
        }
    }
    if (depth > 0) {
        *error = spreadsheetDamaged(where, QStringLiteral("the workbook stream ends before the sheet does."));
        return false;
    }
    m_scanned += records.position() - entry.offset;
    if (m_scanned > m_stream.size()) {
        *error = spreadsheetDamaged(where, QStringLiteral("the sheet overlaps another part of the workbook."));
        return false;
    }
    return true;
}

// One record of a sheet; a record that is cut short puts nothing, and the
// caller refuses it.
bool BiffReader::readCell(quint16 type, RecordData& d, SheetBuilder* builder, std::optional<Cell>* pendingText,
                          const QString& where, QString* error)
{
    if (type == MulRkRecord) {
        const int row = d.u16();
        int column = d.u16();
        // Pairs of format and number, then the last column.
        while (d.remaining() > 2) {
            const quint16 xf = d.u16();
            const double value = rkValue(d.u32());
            if (d.ok() && !builder->put(row, column++, numberText(xf, value), error))
                return false;
        }
        return true;
    }
    if (type == MergedCellsRecord) {
        const int count = d.u16();
        for (int i = 0; i < count && d.ok(); ++i) {
            const int firstRow = d.u16();
            const int lastRow = d.u16();
            const int firstColumn = d.u16();
            const int lastColumn = d.u16();
            if (d.ok() && !builder->merge(firstRow, firstColumn, lastRow, lastColumn, error))
                return false;
        }
        return true;
    }
    if (type == RowRecord) {
        const int row = d.u16();
        d.skip(10);
        if (d.u16() & 0x0020 && d.ok()) // fDyZero: the row is hidden
            builder->hideRows(row, row);
        return true;
    }
    if (type == ColInfoRecord) {
        const int first = d.u16();
        const int last = d.u16();
        d.skip(4);
        if (d.u16() & 0x0001 && d.ok()) // fHidden
            builder->hideColumns(first, std::min(last, Spreadsheet::MaxColumns - 1));
        return true;
    }
    if (type == StringRecord) {
        if (*pendingText) {
            const QString text = string(d, 2);
            const Cell cell = **pendingText;
            pendingText->reset();
            return !d.ok() || builder->put(cell.row, cell.column, text, error);
        }
        return true;
    }
    if (type != NumberRecord && type != RkRecord && type != LabelSstRecord && type != LabelRecord
        && type != RichLabelRecord && type != BoolErrRecord && type != FormulaRecord)
        return true;

    const int row = d.u16();
    const int column = d.u16();
    const quint16 xf = d.u16();
    QString text;
    std::optional<quint8> errorCode;
    switch (type) {
    case NumberRecord:
        text = numberText(xf, std::bit_cast<double>(d.u64()));
        break;
    case RkRecord:
        text = numberText(xf, rkValue(d.u32()));
        break;
    case LabelSstRecord: {
        const quint32 index = d.u32();
        if (index < quint32(m_sharedStrings.size())) {
            text = m_sharedStrings.at(index);
        } else if (d.ok()) {
            *error = spreadsheetDamaged(where, QStringLiteral("a cell refers to a shared string that does not exist."));
            return false;
        }
        break;
    }
    case LabelRecord:
    case RichLabelRecord:
        text = string(d, 2);
        break;
    case BoolErrRecord: {
        const quint8 value = d.u8();
        if (d.u8() == 0)
            text = booleanText(value != 0);
        else
            errorCode = value;
        break;
    }
    case FormulaRecord: {
        // The cached result: a number, or a marker in the top two bytes and
        // the kind of result in the lowest.
        const quint64 result = d.u64();
        if (result >> 48 != 0xFFFF) {
            text = numberText(xf, std::bit_cast<double>(result));
            break;
        }
        const quint8 value = quint8(result >> 16);
        switch (quint8(result)) {
        case 0:
            *pendingText = Cell{row, column};
            break;
        case 1:
            text = booleanText(value != 0);
            break;
        case 2:
            errorCode = value;
            break;
        default:
            break; // an empty text
        }
        break;
    }
    }
    if (errorCode && d.ok() && (text = errorText(*errorCode)).isEmpty()) {
        *error = spreadsheetDamaged(where, QStringLiteral("a cell holds the unknown error code %1.").arg(*errorCode));
        return false;
    }
    return !d.ok() || builder->put(row, column, text, error);
}

} // namespace

bool XlsReader::read(const QByteArray& contents, SpreadsheetBook* book, QString* error)
{
    const QString container = QStringLiteral("compound file");
    CompoundFile file;
    QString reason;
    if (!file.open(contents, &reason)) {
        *error = spreadsheetDamaged(container, reason);
        return false;
    }
    // A workbook saved with a password to open is an encrypted package.
    if (file.contains(QStringLiteral("EncryptedPackage"))) {
        *error = passwordProtected();
        return false;
    }
    const QString name = file.contains(QStringLiteral("Workbook")) ? QStringLiteral("Workbook") : QStringLiteral("Book");
    if (!file.contains(name)) {
        *error = QStringLiteral("The file is not a spreadsheet: its compound file holds no workbook.");
        return false;
    }
    QByteArray stream;
    if (!file.read(name, &stream, &reason)) {
        *error = spreadsheetDamaged(container, reason);
        return false;
    }
    return BiffReader(stream).read(book, error);
}
