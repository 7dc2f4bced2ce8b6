/*
 * Reads a DXF text file into a DxfModel in two passes. normalise checks the group-code structure
 * of the whole file and writes a cleaned copy: values are cut to a length the DXF library can
 * read, real numbers are made readable and LWPOLYLINE vertex counts are limited. Only then does
 * the library's DL_Dxf parse that copy, calling back into Collector. Collector turns each entity
 * into a DxfShape, in the model's entity list or in the block being defined. An overflow of the
 * limits, a library failure or an exception leaves the model empty, with a message in m_error.
 */
#include "platform/DxfReader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QStringDecoder>

#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <sstream>

namespace {

const QString kNotDxf = QStringLiteral("The file is not a DXF drawing.");
const QString kDamaged = QStringLiteral("The drawing file is damaged and cannot be shown.");
const QString kIncomplete =
    QStringLiteral("The drawing file is incomplete (it may have been cut off) and cannot be shown.");

// The DXF library reads lines into a buffer of 1024 bytes and stops making
// progress on a longer one; longer values are cut (at a character boundary).
constexpr qsizetype kMaxValueLength = 1000;
// Group codes above this are refused as damage rather than passed to the library.
constexpr int kMaxGroupCode = 1071;
// Multi-line texts come in chunks; more than this is not kept.
constexpr size_t kMaxTextLength = 64 * 1024;

// Only one to four decimal digits after trimming are accepted, so signs and inner spaces fail: "
// 10 " gives 10, while "-1" and "12345" are refused.
bool parseGroupCode(QByteArrayView line, int* code)
{
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 4)
        return false;
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *code = value;
    return value <= kMaxGroupCode;
}

QByteArrayView cutValue(QByteArrayView value)
{
    if (value.size() <= kMaxValueLength)
        return value;
    qsizetype end = kMaxValueLength;
    // Moves the cut back over UTF-8 continuation bytes (10xxxxxx) so no character is split: when
    // byte 1000 continues a two-byte character that starts at 999, the value ends at 999.
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
        --end;
    return value.first(end);
}

// Splits a file into lines; a line ends at LF, a CR before it is dropped.
class LineReader
{
public:
    // Keeps a reference to data, which must outlive the reader; a UTF-8 byte-order mark is
    // skipped.
    explicit LineReader(const QByteArray& data) : m_data(data), m_pos(data.startsWith("\xEF\xBB\xBF") ? 3 : 0) {}

    bool atEnd() const { return m_pos >= m_data.size(); }

    bool next(QByteArrayView* line)
    {
        if (atEnd())
            return false;
        qsizetype end = m_data.indexOf('\n', m_pos);
        // The last line may lack its LF; m_pos then passes the end and atEnd() turns true, so a
        // file ending in LF yields no extra empty line.
        if (end < 0)
            end = m_data.size();
        QByteArrayView view(m_data.constData() + m_pos, end - m_pos);
        if (view.endsWith('\r'))
            view.chop(1);
        m_pos = end + 1;
        *line = view;
        return true;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos;
};

// The codes whose values the library reads as real numbers; their values go through realValue.
bool isRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
           || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// A real number as the library reads it (a decimal comma is taken too); what
// is not a finite number becomes one so large that the entity is skipped,
// where the library would read it as 0.
QByteArray realValue(QByteArrayView value)
{
    bool ok = false;
    const QByteArray text = value.trimmed().toByteArray().replace(',', '.');
    const double number = text.toDouble(&ok);
    // Example: "1,5" becomes "1.5", while "abc" or "nan" become 1e300.
    return ok && std::isfinite(number) ? text : QByteArrayLiteral("1e300");
}

// The number of vertices (code 10) that follow in the current entity.
int verticesAhead(LineReader reader)
{
    // The reader is a copy, so scanning ahead leaves the caller's position alone. The scan stops
    // at the next code 0 (the next entity), at an unreadable code, or at the end.
    int count = 0;
    QByteArrayView codeLine;
    QByteArrayView value;
    int code = 0;
    while (reader.next(&codeLine) && reader.next(&value) && parseGroupCode(codeLine, &code) && code != 0)
        count += code == 10;
    return count;
}

// Our own pass over the group codes: checks that the file is a complete DXF
// text file and writes the normalised pairs (code and value on lines of their
// own, values of a length the library can take) that the library then reads.
// The vertex count of an LWPOLYLINE, which the library allocates room for
// before it reads a vertex, is limited to the vertices that really follow.
bool normalise(const QByteArray& data, QByteArray* out, QString* error)
{
    // Top expects "0 SECTION" pairs (with comments between them and a final "0 EOF"). SectionName
    // expects the code 2 name pair. InSection passes pairs through until "0 ENDSEC".
    enum class State { Top, SectionName, InSection };
    State state = State::Top;
    bool sawSection = false;
    bool sawEntities = false;
    bool inEntities = false;
    QByteArrayView entity;
    int entityVertices = -1; // counted once per entity

    LineReader reader(data);
    // An unexpected pair at the very end is most likely a file cut off there.
    auto broken = [&] { return reader.atEnd() ? kIncomplete : sawSection ? kDamaged : kNotDxf; };

    out->clear();
    out->reserve(data.size());
    QByteArrayView codeLine;
    QByteArrayView value;
    while (reader.next(&codeLine)) {
        int code = 0;
        if (!parseGroupCode(codeLine, &code)) {
            *error = sawSection ? kDamaged : kNotDxf;
            return false;
        }
        // A code line with no value line after it means the file was cut off.
        if (!reader.next(&value)) {
            *error = kIncomplete;
            return false;
        }
        // A NUL byte in a value is taken as damage, or as a non-DXF file when no section has been
        // seen yet.
        if (value.contains('\0')) {
            *error = sawSection ? kDamaged : kNotDxf;
            return false;
        }
        QByteArray real;
        // real owns the rewritten number, so the view in value stays valid until the pair is
        // written.
        if (isRealCode(code))
            value = real = realValue(value);
        else
            value = cutValue(value);
        const QByteArrayView word = value.trimmed();

        switch (state) {
        case State::Top:
            // Comments between sections are left out of the copy.
            if (code == 999)
                continue; // comment
            if (code != 0) {
                *error = broken();
                return false;
            }
            if (word == "EOF") {
                // A file without a finished ENTITIES section counts as cut off, even when it ends
                // with EOF.
                if (!sawEntities) {
                    *error = kIncomplete;
                    return false;
                }
                // Anything after EOF is ignored.
                out->append("0\nEOF\n");
                return true;
            }
            if (word != "SECTION") {
                *error = broken();
                return false;
            }
            sawSection = true;
            state = State::SectionName;
            break;
        case State::SectionName:
            if (code != 2) {
                *error = broken();
                return false;
            }
            // Only a section named ENTITIES counts for sawEntities, and only once its ENDSEC is
            // seen.
            inEntities = word == "ENTITIES";
            state = State::InSection;
            break;
        case State::InSection:
            // A new SECTION, or EOF, before ENDSEC means the section was never closed.
            if (code == 0 && (word == "SECTION" || word == "EOF")) {
                *error = word == "EOF" ? kIncomplete : kDamaged;
                return false;
            }
            if (code == 0 && word == "ENDSEC") {
                sawEntities = sawEntities || inEntities;
                state = State::Top;
            }
            // Every code 0 starts a new entity (ENDSEC included), so the vertex count is taken
            // afresh for the next LWPOLYLINE.
            if (code == 0) {
                entity = word;
                entityVertices = -1;
            }
            // Example: an LWPOLYLINE that claims 1000000 vertices in code 90 but is followed by 3
            // code 10 pairs is written with 90 = 3.
            if (code == 90 && entity == "LWPOLYLINE") {
                if (entityVertices < 0)
                    entityVertices = verticesAhead(reader);
                out->append("90\n" + QByteArray::number(std::min(entityVertices, word.toInt())) + '\n');
                continue;
            }
            break;
        }
        out->append(QByteArray::number(code));
        out->append('\n');
        out->append(value.data(), value.size());
        out->append('\n');
    }
    *error = sawSection ? kIncomplete : kNotDxf;
    return false;
}

QString decode(const std::string& bytes)
{
    // A stateless decoder lets hasError cover the whole string; invalid UTF-8 falls back to
    // Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return text;
}

// Resolves "\U+XXXX" at position i of text; returns the character and advances i.
bool unicodeEscape(const QString& text, qsizetype* i, QString* out)
{
    // All seven characters are needed, "\U+" and four hex digits: "\U+0041" gives 'A' and moves i
    // by 7. Fewer or invalid digits leave i unchanged and return false.
    if (text.mid(*i, 3) != QLatin1String("\\U+") || *i + 7 > text.size())
        return false;
    bool ok = false;
    const uint code = text.mid(*i + 3, 4).toUInt(&ok, 16);
    if (!ok)
        return false;
    // One UTF-16 unit is written, which any four hex digits fit.
    out->append(QChar(char16_t(code)));
    *i += 7;
    return true;
}

// The text of a TEXT entity: special characters written as %%d, %%p, %%c and
// \U+XXXX become the characters; the underline and overline switches go.
QString plainText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (unicodeEscape(text, &i, &out))
            continue;
        // A "%%" as the last two characters fails this test and is copied as it is.
        if (text.mid(i, 2) == QLatin1String("%%") && i + 2 < text.size()) {
            const QChar c = text.at(i + 2).toLower();
            if (c == u'd')
                out.append(QChar(0x00B0));
            else if (c == u'p')
                out.append(QChar(0x00B1));
            else if (c == u'c')
                out.append(QChar(0x2300));
            else if (c == u'%')
                out.append(u'%');
            else if (c != u'u' && c != u'o' && c != u'k')
                out.append(text.mid(i, 3));
            i += 3;
            continue;
        }
        out.append(text.at(i++));
    }
    return out;
}

// The text of an MTEXT entity without its formatting codes: paragraphs become
// line breaks, font, height, colour and similar settings are dropped, stacked
// fractions are written with a slash.
QString plainMText(const QString& text)
{
    // Codes whose argument runs up to a semicolon; when the semicolon is missing, the rest of the
    // text is dropped.
    static const QString settingsUpToSemicolon = QStringLiteral("ACcFfHhQqTtWwp");
    static const QString switches = QStringLiteral("LlOoKk");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        // Braces only group formatting and are dropped; escaped braces are kept by the backslash
        // branch below.
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        // A backslash as the last character is kept.
        if (c != u'\\' || i + 1 >= text.size()) {
            out.append(c);
            ++i;
            continue;
        }
        if (unicodeEscape(text, &i, &out))
            continue;
        const QChar code = text.at(i + 1);
        i += 2;
        if (code == u'P' || code == u'X') {
            out.append(u'\n');
        } else if (code == u'~') {
            out.append(u' ');
        } else if (code == u'S') {
            // Example: "\S1^2;" gives "1/2" and "\S3#4;" gives "3/4"; without a semicolon the
            // fraction runs to the end of the text.
            qsizetype end = text.indexOf(u';', i);
            if (end < 0)
                end = text.size();
            QString stacked = text.mid(i, end - i);
            stacked.replace(u'^', u'/').replace(u'#', u'/');
            out.append(stacked);
            i = end + 1;
        } else if (settingsUpToSemicolon.contains(code)) {
            const qsizetype end = text.indexOf(u';', i);
            i = end < 0 ? text.size() : end + 1;
        } else if (!switches.contains(code)) {
            out.append(code); // \\ \{ \} and anything unknown stand for themselves
        }
    }
    return out;
}

bool sane(double v)
{
    return std::isfinite(v) && std::fabs(v) <= DxfReader::maxCoordinate;
}

bool saneLength(double v)
{
    // Radii and other lengths must also be positive.
    return sane(v) && v > 0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// Appends to path the segment of a polyline from its current point to `to`;
// a non-zero bulge makes it an arc (bulge = tan(included angle / 4), positive
// counter-clockwise). Paths are in drawing units, y upwards, hence the
// negated angles for QPainterPath, which counts them on a y-down screen.
void appendSegment(QPainterPath& path, QPointF from, QPointF to, double bulge)
{
    const QPointF d = to - from;
    const double chord = std::hypot(d.x(), d.y());
    // The segment is straight for no bulge, a non-finite bulge, or two equal points.
    if (bulge == 0 || !std::isfinite(bulge) || chord == 0) {
        path.lineTo(to);
        return;
    }
    // Example: from (0, 0) to (2, 0) with bulge 1, theta is pi, a half circle. toCentre is about
    // 0, so the centre is (1, 0) with radius 1, and the arc starts at 180 degrees and sweeps 180
    // degrees counter-clockwise in drawing units.
    const double theta = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
    // The distance is signed: a negative bulge gives a negative theta and puts the centre on the
    // other side of the chord.
    const double toCentre = (chord / 2) / std::tan(theta / 2);
    // A tiny bulge gives a huge radius; such a segment is drawn straight.
    if (!sane(radius) || !std::isfinite(toCentre)) {
        path.lineTo(to);
        return;
    }
    const QPointF normal(-d.y() / chord, d.x() / chord);
    const QPointF centre = (from + to) / 2 + normal * toCentre;
    const double start = std::atan2(from.y() - centre.y(), from.x() - centre.x());
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -degrees(start),
               -degrees(theta));
}

// Receives the entities from the DXF library and keeps them as DxfShapes.
class Collector : public DL_CreationAdapter
{
public:
    // m_target starts at the model's entities and points at a block's shape list between addBlock
    // and endBlock.
    Collector(DxfModel& model, int maxEntities, int maxVertices)
        : m_model(model), m_target(&model.entities), m_maxEntities(maxEntities), m_maxVertices(maxVertices)
    {
    }

    bool overflowed() const { return m_overflow; }
    void finish() { finishPolyline(); }

    void addLayer(const DL_LayerData& data) override
    {
        DxfLayer layer;
        const int index = attributes.getColor();
        // A negative colour index marks a layer switched off; its absolute value is still the
        // colour.
        layer.colorIndex = std::abs(index);
        layer.color = attributes.getColor24() >= 0 ? QColor::fromRgb(QRgb(attributes.getColor24()))
                                                   : DxfReader::indexColor(layer.colorIndex);
        // Flag bit 1 marks a frozen layer.
        layer.visible = index >= 0 && !(data.flags & 1);
        m_model.layers.insert(decode(data.name).toUpper(), layer);
    }

    void addBlock(const DL_BlockData& data) override
    {
        // Each entity callback first closes a pending polyline, because its end shows only by what
        // comes next or by endSequence.
        finishPolyline();
        // A block defined twice keeps only the shapes of its last definition.
        DxfBlock& block = m_model.blocks[decode(data.name).toUpper()];
        block.shapes.clear();
        block.base = sane(data.bpx) && sane(data.bpy) ? QPointF(data.bpx, data.bpy) : QPointF();
        m_target = &block.shapes;
    }

    void endBlock() override
    {
        finishPolyline();
        m_target = &m_model.entities;
    }

    void addLine(const DL_LineData& d) override
    {
        finishPolyline();
        if (!sane(d.x1) || !sane(d.y1) || !sane(d.x2) || !sane(d.y2))
            return;
        DxfShape s = shape(DxfShape::Line);
        s.path.moveTo(d.x1, d.y1);
        s.path.lineTo(d.x2, d.y2);
        keep(std::move(s));
    }

    void addArc(const DL_ArcData& d) override
    {
        finishPolyline();
        if (!sane(d.cx) || !sane(d.cy) || !saneLength(d.radius) || !sane(d.angle1) || !sane(d.angle2))
            return;
        // Angles are in degrees, counter-clockwise from angle1 to angle2: 350 to 10 gives
        // fmod(-340, 360) = -340, plus 360 = 20. Equal angles give a full 360.
        double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        const QRectF box(d.cx - d.radius, d.cy - d.radius, 2 * d.radius, 2 * d.radius);
        DxfShape s = shape(DxfShape::Arc);
        // Negated for QPainterPath's y-down angles, as in appendSegment.
        s.path.arcMoveTo(box, -d.angle1);
        s.path.arcTo(box, -d.angle1, -sweep);
        keep(std::move(s));
    }

    void addCircle(const DL_CircleData& d) override
    {
        finishPolyline();
        if (!sane(d.cx) || !sane(d.cy) || !saneLength(d.radius))
            return;
        DxfShape s = shape(DxfShape::Circle);
        s.path.addEllipse(QPointF(d.cx, d.cy), d.radius, d.radius);
        keep(std::move(s));
    }

    void addEllipse(const DL_EllipseData& d) override
    {
        finishPolyline();
        const double major = std::hypot(d.mx, d.my);
        // The ratio is minor over major axis, so it must lie in (0, 1].
        if (!sane(d.cx) || !sane(d.cy) || !sane(d.mx) || !sane(d.my) || !saneLength(major) || !std::isfinite(d.ratio)
            || d.ratio <= 0 || d.ratio > 1 || !sane(d.angle1) || !sane(d.angle2))
            return;
        constexpr double fullTurn = 2 * std::numbers::pi;
        // These angles are radians of the curve's parameter; a sweep of almost zero is taken as a
        // full turn.
        double sweep = std::fmod(d.angle2 - d.angle1, fullTurn);
        if (sweep <= 1e-9)
            sweep += fullTurn;
        const QPointF centre(d.cx, d.cy);
        const QPointF majorAxis(d.mx, d.my);
        // The minor axis is the major axis turned 90 degrees counter-clockwise and shortened by
        // the ratio.
        const QPointF minorAxis = QPointF(-d.my, d.mx) * d.ratio;
        // A full turn gets 96 segments and part of a turn proportionally fewer, never below 8: a
        // half turn gives 48.
        const int steps = std::max(8, int(std::ceil(96 * sweep / fullTurn)));
        DxfShape s = shape(DxfShape::Ellipse);
        for (int i = 0; i <= steps; ++i) {
            const double t = d.angle1 + sweep * i / steps;
            const QPointF p = centre + majorAxis * std::cos(t) + minorAxis * std::sin(t);
            if (i == 0)
                s.path.moveTo(p);
            else
                s.path.lineTo(p);
        }
        keep(std::move(s));
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        finishPolyline();
        // Polyface and polygon meshes are 3D surfaces; they are not drawn.
        if (d.flags & (16 | 64))
            return;
        m_polyline = shape(DxfShape::Polyline);
        m_inPolyline = true;
        // Flag bit 1 makes finishPolyline close the outline.
        m_closed = d.flags & 1;
        m_vertices = 0;
        m_lastBulge = 0;
    }

    void addVertex(const DL_VertexData& d) override
    {
        // Vertices outside a polyline, or with bad coordinates, are skipped; a skipped vertex
        // leaves the previous bulge in force for the next segment.
        if (!m_inPolyline || !sane(d.x) || !sane(d.y))
            return;
        // The cap counts points over all polylines. Passing it abandons the current polyline
        // entirely, so none of it is kept.
        if (++m_totalVertices > m_maxVertices) {
            m_overflow = true;
            m_inPolyline = false;
            return;
        }
        const QPointF p(d.x, d.y);
        if (m_vertices == 0) {
            m_polyline.path.moveTo(p);
            m_first = p;
        } else {
            appendSegment(m_polyline.path, m_last, p, m_lastBulge);
        }
        ++m_vertices;
        m_last = p;
        // A vertex's bulge shapes the segment that leaves it, so it is held until the next vertex
        // or the closing segment.
        m_lastBulge = std::isfinite(d.bulge) ? d.bulge : 0;
    }

    void endSequence() override { finishPolyline(); }

    void addSolid(const DL_SolidData& d) override { addQuadrilateral(d); }
    void addTrace(const DL_TraceData& d) override { addQuadrilateral(d); }

    void addPoint(const DL_PointData& d) override
    {
        finishPolyline();
        if (!sane(d.x) || !sane(d.y))
            return;
        DxfShape s = shape(DxfShape::Point);
        s.point = QPointF(d.x, d.y);
        keep(std::move(s));
    }

    void addText(const DL_TextData& d) override
    {
        finishPolyline();
        // Aligned (3) and fitted (5) texts and plain left-baseline texts are
        // placed at their first point, all others at their alignment point.
        const bool atFirstPoint = (d.hJustification == 0 && d.vJustification == 0) || d.hJustification == 3
                                  || d.hJustification == 5;
        const double x = atFirstPoint ? d.ipx : d.apx;
        const double y = atFirstPoint ? d.ipy : d.apy;
        if (!sane(x) || !sane(y) || !saneLength(d.height) || !sane(d.angle))
            return;
        DxfShape s = shape(DxfShape::Text);
        s.point = QPointF(x, y);
        s.text = plainText(decode(d.text));
        s.height = d.height;
        s.angle = degrees(d.angle);
        // A width factor outside 0.01 to 100 is drawn as 1.
        s.widthFactor = std::isfinite(d.xScaleFactor) && d.xScaleFactor >= 0.01 && d.xScaleFactor <= 100
                            ? d.xScaleFactor
                            : 1.0;
        // Horizontal 1, 2 and 4 are kept for the builder. 3 and 5 (aligned and fitted), and
        // anything else, are drawn left-aligned from the first point.
        s.hAlign = (d.hJustification == 1 || d.hJustification == 2 || d.hJustification == 4) ? d.hJustification : 0;
        s.vAlign = d.vJustification >= 0 && d.vJustification <= 3 ? d.vJustification : 0;
        // Whitespace-only texts are dropped after the escapes are resolved, without counting as an
        // entity.
        if (s.text.trimmed().isEmpty())
            return;
        keep(std::move(s));
    }

    // Attributes are drawn as plain texts.
    void addAttribute(const DL_AttributeData& d) override { addText(d); }

    void addMTextChunk(const std::string& text) override
    {
        // The size is checked before appending, so the kept text may pass the cap by one chunk.
        if (m_mtextChunks.size() < kMaxTextLength)
            m_mtextChunks += text;
    }

    void addMText(const DL_MTextData& d) override
    {
        finishPolyline();
        // The collected chunks come before the final part of the text in d.text.
        const std::string raw = m_mtextChunks + d.text;
        // Cleared before the checks so a rejected MTEXT leaves nothing behind for the next one.
        m_mtextChunks.clear();
        if (!sane(d.ipx) || !sane(d.ipy) || !saneLength(d.height))
            return;
        // The direction vector, when given, wins over the rotation angle.
        double angle = d.angle;
        if (sane(d.dirx) && sane(d.diry) && (d.dirx != 0 || d.diry != 0))
            angle = degrees(std::atan2(d.diry, d.dirx));
        if (!sane(angle))
            return;
        DxfShape s = shape(DxfShape::MText);
        s.point = QPointF(d.ipx, d.ipy);
        s.text = plainMText(decode(raw));
        s.height = d.height;
        s.angle = angle;
        // Attachments 1 to 9 run row by row from the top left: 6 gives hAlign 2 (right) and vAlign
        // 1 (middle). Any other value is taken as 1.
        const int attachment = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint : 1;
        s.hAlign = (attachment - 1) % 3;
        s.vAlign = (attachment - 1) / 3;
        if (s.text.trimmed().isEmpty())
            return;
        keep(std::move(s));
    }

    void addInsert(const DL_InsertData& d) override
    {
        finishPolyline();
        // A zero scale cannot be inverted, so it is refused here along with scales beyond 1e6.
        const auto saneScale = [](double v) { return std::isfinite(v) && v != 0 && std::fabs(v) <= 1e6; };
        if (!sane(d.ipx) || !sane(d.ipy) || !saneScale(d.sx) || !saneScale(d.sy) || !sane(d.angle)
            || !sane(d.colSp) || !sane(d.rowSp))
            return;
        DxfShape s = shape(DxfShape::Insert);
        // Upper-cased to match the block names stored by addBlock.
        s.text = decode(d.name).toUpper();
        s.point = QPointF(d.ipx, d.ipy);
        s.scaleX = d.sx;
        s.scaleY = d.sy;
        s.angle = d.angle;
        // Arrays smaller than 1 by 1 are drawn once.
        s.columns = std::max(1, d.cols);
        s.rows = std::max(1, d.rows);
        s.columnSpacing = d.colSp;
        s.rowSpacing = d.rowSp;
        keep(std::move(s));
    }

private:
    DxfShape shape(DxfShape::Kind kind) const
    {
        DxfShape s;
        s.kind = kind;
        // Layer and colour come from the adapter's attributes at the time of the callback; the
        // layer is upper-cased to match the layer table.
        s.layer = decode(attributes.getLayer()).toUpper();
        s.color = attributes.getColor();
        if (attributes.getColor24() >= 0)
            s.trueColor = QColor::fromRgb(QRgb(attributes.getColor24()));
        return s;
    }

    void keep(DxfShape&& s)
    {
        // Past the cap the shape is dropped, and m_overflow makes read() discard the whole model.
        if (++m_entities > m_maxEntities) {
            m_overflow = true;
            return;
        }
        m_target->append(std::move(s));
    }

    void finishPolyline()
    {
        if (!m_inPolyline)
            return;
        m_inPolyline = false;
        // A polyline of fewer than two points is dropped without counting as an entity.
        if (m_vertices < 2)
            return;
        if (m_closed) {
            // The closing segment uses the last vertex's bulge.
            appendSegment(m_polyline.path, m_last, m_first, m_lastBulge);
            m_polyline.path.closeSubpath();
        }
        keep(std::move(m_polyline));
    }

    void addQuadrilateral(const DL_TraceData& d)
    {
        finishPolyline();
        for (int i = 0; i < 4; ++i)
            if (!sane(d.x[i]) || !sane(d.y[i]))
                return;
        // The corners are given in the order 1, 2, 4, 3 around the outline.
        DxfShape s = shape(DxfShape::Solid);
        s.path.moveTo(d.x[0], d.y[0]);
        s.path.lineTo(d.x[1], d.y[1]);
        s.path.lineTo(d.x[3], d.y[3]);
        s.path.lineTo(d.x[2], d.y[2]);
        s.path.closeSubpath();
        keep(std::move(s));
    }

    DxfModel& m_model;
    QList<DxfShape>* m_target;
    int m_maxEntities;
    int m_maxVertices;
    int m_entities = 0;
    int m_totalVertices = 0;
    bool m_overflow = false;

    DxfShape m_polyline;
    bool m_inPolyline = false;
    bool m_closed = false;
    int m_vertices = 0;
    QPointF m_first;
    QPointF m_last;
    double m_lastBulge = 0;

    std::string m_mtextChunks;
};

} // namespace

DxfReader::DxfReader(int maxEntities, int maxVertices) : m_maxEntities(maxEntities), m_maxVertices(maxVertices)
{
}

bool DxfReader::read(const QByteArray& data)
{
    // Reset first so a failure never leaves part of an earlier model.
    m_model = DxfModel();
    m_error.clear();
    QByteArray normalised;
    if (!normalise(data, &normalised, &m_error))
        return false;

    Collector collector(m_model, m_maxEntities, m_maxVertices);
    try {
        // The library reads from a standard stream, so the normalised copy is handed over as a
        // std::string.
        std::istringstream stream(normalised.toStdString());
        DL_Dxf dxf;
        if (!dxf.in(stream, &collector)) {
            m_error = kDamaged;
            return false;
        }
        // A polyline still open at the end of the file is kept here.
        collector.finish();
    } catch (const std::exception&) {
        m_model = DxfModel();
        m_error = kDamaged;
        return false;
    }
    if (collector.overflowed()) {
        m_model = DxfModel();
        m_error = QStringLiteral("The drawing has more than %1 entities or %2 polyline points and cannot be shown.")
                      .arg(m_maxEntities)
                      .arg(m_maxVertices);
        return false;
    }
    return true;
}

QColor DxfReader::indexColor(int index)
{
    // Built once, on the first call, and shared by all later calls.
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> t{};
        const QRgb basic[10] = {qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 0),
                                qRgb(0, 255, 255), qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 0, 0),
                                qRgb(128, 128, 128), qRgb(192, 192, 192)};
        for (int i = 0; i < 10; ++i)
            t[i] = basic[i];
        // 10 to 249: 24 hues 15 degrees apart, each in five shades, every
        // shade once saturated and once half way to grey.
        const int values[5] = {255, 165, 127, 76, 38};
        // Example: index 21 has hue (21 - 10) / 10 * 15 = 15 degrees and value 255, from (21 % 10)
        // / 2 = 0. Being odd, it is blended half way toward the grey of that value. Index 10 is
        // the pure hue 0 at 255.
        for (int i = 10; i < 250; ++i) {
            const int value = values[(i % 10) / 2];
            QColor c = QColor::fromHsv((i - 10) / 10 * 15, 255, value);
            if (i % 2) {
                c = QColor(c.red() + (value - c.red()) / 2, c.green() + (value - c.green()) / 2,
                           c.blue() + (value - c.blue()) / 2);
            }
            t[i] = c.rgb();
        }
        const int greys[6] = {51, 80, 105, 130, 190, 255};
        for (int i = 0; i < 6; ++i)
            t[250 + i] = qRgb(greys[i], greys[i], greys[i]);
        return t;
    }();
    // Indices outside 1 to 255, including 0 and 256, give entry 7.
    return QColor::fromRgb(table[index >= 1 && index <= 255 ? index : 7]);
}
