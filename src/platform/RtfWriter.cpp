/*
 * Turns a QTextDocument into RTF bytes. RichText::write makes a one-off Writer whose write() first
 * walks every fragment and table cell to fill the font and colour lists, then writes both header
 * tables from them, and then recurses through frames, tables, blocks and fragments, appending to
 * one output buffer. The indices written into the body (\f, \cf, \highlight, \clcbpat) are
 * positions in those lists, so collectFormats must run before any body output for the indices to
 * match the tables. All text, font names and field targets go through writeText for RTF escaping.
 */
#include "platform/RichText.h"

#include "platform/RtfFormats.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

// Columns without a width constraint share this equally (three columns get 3120 each), and
// percentage widths are taken of it.
constexpr int PageTextWidth = 9360; // twips, 6.5 inches: tables without fixed widths
constexpr int MaxCellWidth = 31680;  // twips, 22 inches
constexpr double ListHanging = 24;    // pixels (360 twips) between a list marker and its text

// Rounded and held within what an RTF number can carry.
int rtfNumber(double value)
{
    // Clamping before rounding keeps qRound from overflowing an int on huge or infinite values.
    return qRound(qBound(-1e9, value, 1e9));
}

int twips(double pixels)
{
    // Every pixel length written to RTF passes through here, so it is rounded and bounded as well.
    return rtfNumber(pixels * RtfFormats::TwipsPerPixel);
}

// A font of the font table: a family in one character set.
struct Font
{
    QString family;
    int charset = 0;
    // Equality on both members lets QList::contains and indexOf treat the same family in two
    // character sets as two font-table entries.
    bool operator==(const Font&) const = default;
};

QString familyOf(const QTextCharFormat& format)
{
    // Prefers the first of the family list and falls back to the single FontFamily property; an
    // empty string means the format names no family.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        return families.first();
    return format.hasProperty(QTextFormat::FontFamily) ? format.stringProperty(QTextFormat::FontFamily) : QString();
}

// A brush's colour; none for no brush or a picture (HTML's background
// pictures), which RTF cannot hold.
QColor colorOf(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush || brush.style() == Qt::TexturePattern ? QColor() : brush.color();
}

// All blocks of a frame, those of nested frames included, in document order.
void collectBlocks(QTextFrame* frame, QList<QTextBlock>& blocks)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            collectBlocks(it.currentFrame(), blocks);
        else
            blocks.append(it.currentBlock());
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument* doc) : m_doc(doc) {}
    QByteArray write();

private:
    void collectFormats();
    void collectCellShading(QTextFrame* frame);
    Font fontOf(const QTextCharFormat& format) const;
    int fontIndex(const QTextCharFormat& format) const;
    int colorIndex(const QColor& color);
    void writeFrame(QTextFrame* frame);
    void writeTable(QTextTable* table);
    void writeBlock(const QTextBlock& block, bool inTable);
    void writeRun(const QTextFragment& fragment);
    void writeImage(const QTextImageFormat& format);
    void writeText(const QString& text, bool escapeAll = false);
    void writeParagraphFormat(const QTextBlockFormat& format);
    void writeListMarker(const QTextBlock& block);
    void writeCharFormat(const QTextCharFormat& format);
    double pointSize(const QTextCharFormat& format) const;

    const QTextDocument* m_doc;
    // Output buffer; write() overwrites it, then every write* method appends to it.
    QByteArray m_out;
    QList<Font> m_fonts;    // index 0: the document's default font
    QList<QColor> m_colors; // index 0 of the table is "auto" and not listed here
};

QByteArray Writer::write()
{
    collectFormats();
    m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(m_fonts.at(i).charset) + ' ';
        // A semicolon ends a font-table entry, so it is dropped from the name.
        writeText(QString(m_fonts.at(i).family).remove(QLatin1Char(';')));
        m_out += ";}";
    }
    // The leading semicolon is the empty "auto" entry 0, which is why m_colors[i] is written as
    // colour i + 1.
    m_out += "}\n{\\colortbl;";
    for (const QColor& c : std::as_const(m_colors))
        m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                 + QByteArray::number(c.blue()) + ';';
    m_out += "}\n\\viewkind4\n";
    writeFrame(m_doc->rootFrame());
    m_out += "}\n";
    return m_out;
}

void Writer::collectFormats()
{
    // The default font goes in first with charset 0, so fontIndex returns 0 for runs that use it
    // and writeCharFormat then writes no \f.
    m_fonts = QList<Font>{Font{m_doc->defaultFont().family()}};
    // Walking from begin() through next() reaches every block in the document, those inside tables
    // and frames included.
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const Font font = fontOf(format);
            if (!m_fonts.contains(font))
                m_fonts.append(font);
            // Called only so that new colours get a table slot; the returned index is not needed
            // here.
            colorIndex(colorOf(format.foreground()));
            colorIndex(colorOf(format.background()));
        }
    }
    // Cell backgrounds live in table cell formats rather than in fragments, so the loop above does
    // not see them.
    collectCellShading(m_doc->rootFrame());
}

void Writer::collectCellShading(QTextFrame* frame)
{
    // Recursing into each child, tables included, reaches tables nested inside other frames or
    // cells.
    for (QTextFrame* child : frame->childFrames()) {
        if (const auto* table = qobject_cast<QTextTable*>(child)) {
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c)
                    colorIndex(colorOf(table->cellAt(r, c).format().background()));
            }
        }
        collectCellShading(child);
    }
}

// The run's family (the document's default where it names none) in the
// character set it was read in.
Font Writer::fontOf(const QTextCharFormat& format) const
{
    const QString family = familyOf(format);
    // The charset comes from a custom property; when it is absent, intProperty gives 0, the same
    // as the default font's charset.
    return Font{family.isEmpty() ? m_fonts.first().family : family, format.intProperty(RtfFormats::CharsetProperty)};
}

int Writer::fontIndex(const QTextCharFormat& format) const
{
    // A font missing from the table (indexOf gives -1) falls back to 0, the default font.
    return qMax(0, int(m_fonts.indexOf(fontOf(format))));
}

// The colour's index in the colour table (added when new); 0 for none.
int Writer::colorIndex(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    qsizetype i = m_colors.indexOf(rgb);
    if (i < 0) {
        m_colors.append(rgb);
        i = m_colors.size() - 1;
    }
    // The offset of one skips the "auto" entry: the first colour added gets index 1.
    return int(i) + 1;
}

// Each block ends with \par (a table cell's last with \cell); tables are rows
// of cells; other frames are written as their paragraphs.
void Writer::writeFrame(QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // qobject_cast yields null both for frames that are not tables and for plain blocks, where
        // currentFrame() is null.
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            writeTable(table);
        } else if (it.currentFrame()) {
            writeFrame(it.currentFrame());
        } else {
            writeBlock(it.currentBlock(), false);
            // Outside tables every block is closed with \par; inside tables writeTable places the
            // separators itself.
            m_out += "\\par\n";
        }
    }
}

// Each row is defined by its own cells: a cell that spans columns ends at the
// boundary of its last column, one that spans rows is merged into from below.
void Writer::writeTable(QTextTable* table)
{
    const QTextTableFormat format = table->format();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    const int columns = table->columns();
    QList<int> rights;
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        // Columns beyond the constraint list get a default QTextLength, which is neither fixed nor
        // a percentage and so takes the equal share.
        const QTextLength width = c < widths.size() ? widths.at(c) : QTextLength();
        int cellWidth = PageTextWidth / columns;
        if (width.type() == QTextLength::FixedLength)
            cellWidth = twips(width.rawValue());
        else if (width.type() == QTextLength::PercentageLength)
            cellWidth = rtfNumber(PageTextWidth * width.rawValue() / 100.0);
        // rights holds cumulative right edges, as \cellx needs. For example, three 3120-twip
        // columns give 3120, 6240 and 9360. Each width is held between 1 twip and MaxCellWidth.
        right += qBound(1, cellWidth, MaxCellWidth);
        rights.append(right);
    }
    // When the table has any border, every cell gets single 10-twip lines on all four sides;
    // otherwise no borders are written.
    const QByteArray borders = format.border() > 0 ? "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                                     "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                                                   : QByteArray();
    for (int r = 0; r < table->rows(); ++r) {
        // \trgaph30 puts half a gap of 30 twips on each side of the cell text.
        QByteArray definition = "\\trowd\\trgaph30";
        QList<QTextTableCell> cells;
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a cell that starts at column 1 and spans two of four columns, last is 2: it ends
            // at rights[2], and the loop resumes at column 3. The clamp keeps last within the row
            // even for odd spans.
            const int last = qBound(c, cell.column() + cell.columnSpan() - 1, columns - 1);
            if (cell.rowSpan() > 1)
                definition += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
            if (const int shading = colorIndex(colorOf(cell.format().background())))
                definition += "\\clcbpat" + QByteArray::number(shading);
            definition += borders + "\\cellx" + QByteArray::number(rights.at(last));
            cells.append(cell);
            c = last + 1;
        }
        // The whole row definition comes before any cell content, as RTF requires.
        m_out += definition + '\n';
        for (const QTextTableCell& cell : std::as_const(cells)) {
            QList<QTextBlock> blocks;
            // A cell merged into the one above is written empty.
            if (cell.row() == r) {
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame())
                        collectBlocks(it.currentFrame(), blocks);
                    else
                        blocks.append(it.currentBlock());
                }
            }
            // A cell with no blocks, such as a merged one, still opens an in-table paragraph
            // before its \cell.
            if (blocks.isEmpty())
                m_out += "\\pard\\intbl";
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                // Blocks inside a cell are separated by \par; the last one is ended by the \cell
                // written below instead.
                if (i > 0)
                    m_out += "\\par\n";
                writeBlock(blocks.at(i), true);
            }
            m_out += "\\cell\n";
        }
        m_out += "\\row\n";
    }
}

void Writer::writeBlock(const QTextBlock& block, bool inTable)
{
    // \pard resets paragraph properties, so each block starts from RTF defaults and writes only
    // its own settings.
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    QTextBlockFormat format = block.blockFormat();
    if (const QTextList* list = block.textList()) {
        // The marker hangs in the list's indent, where Qt draws it.
        format.setLeftMargin(format.leftMargin() + list->format().indent() * m_doc->indentWidth());
        if (format.textIndent() == 0)
            format.setTextIndent(-ListHanging);
        writeParagraphFormat(format);
        writeListMarker(block);
    } else {
        writeParagraphFormat(format);
    }
    // A following space would become text after a closing brace, so it is added only after a
    // control word.
    if (!m_out.endsWith('}'))
        m_out += ' '; // ends the last control word
    // href of the field that is currently open. Consecutive fragments with the same href share one
    // field, and it closes when the href changes or the block ends.
    QString openLink;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // Qt's HTML import leaves the anchor flag off after a named first
        // character, so the href alone makes the link.
        const QString href = format.anchorHref();
        if (href != openLink) {
            // The two braces close the \fldrslt group and the \field group.
            if (!openLink.isEmpty())
                m_out += "}}";
            if (!href.isEmpty()) {
                // Field syntax: a backslash or quote inside the quoted target is escaped with a backslash.
                QString target = href;
                QString bookmark;
                // An href starting with '#' points inside the document and becomes HYPERLINK \l
                // "name" rather than a quoted URL.
                if (target.startsWith(QLatin1Char('#'))) {
                    bookmark = target.mid(1);
                    target.clear();
                }
                const auto quoted = [](QString s) {
                    s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
                    return QLatin1Char('"') + s + QLatin1Char('"');
                };
                m_out += "{\\field{\\*\\fldinst HYPERLINK ";
                // writeText escapes the backslashes again for RTF, so one backslash in the href
                // ends up as four in the output.
                writeText(bookmark.isEmpty() ? quoted(target) : QLatin1String("\\l ") + quoted(bookmark));
                m_out += "}{\\fldrslt ";
            }
            openLink = href;
        }
        writeRun(fragment);
    }
    if (!openLink.isEmpty())
        m_out += "}}";
}

void Writer::writeRun(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    // Bookmarks wrap the run: each name's start comes before the run's group and its end comes
    // after it.
    const QStringList names = format.anchorNames();
    for (const QString& name : names) {
        m_out += "{\\*\\bkmkstart ";
        writeText(name);
        m_out += '}';
    }
    // Each run is its own group, so its character properties end with it and do not leak into the
    // next run.
    m_out += '{';
    writeCharFormat(format);
    if (format.isImageFormat()) {
        // An image fragment's length counts its object replacement characters, and the image is
        // written once for each.
        for (qsizetype i = 0; i < fragment.length(); ++i)
            writeImage(format.toImageFormat());
    } else {
        // Right after the brace no control word needs ending; otherwise a space separates the last
        // word from the text.
        if (!m_out.endsWith('{'))
            m_out += ' '; // ends the last control word
        const Font font = fontOf(format);
        writeText(fragment.text(), RtfFormats::symbolsOf(font.family, font.charset) != RtfFormats::Symbols::None);
    }
    m_out += '}';
    for (const QString& name : names) {
        m_out += "{\\*\\bkmkend ";
        writeText(name);
        m_out += '}';
    }
}

void Writer::writeImage(const QTextImageFormat& format)
{
    // The image is looked up as a document resource by its name; it can be held either as a QImage
    // or as encoded bytes.
    const QVariant resource = m_doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = resource.value<QImage>();
    if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    // An image that cannot be resolved writes nothing, which leaves the run's group empty.
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the source format, the picture is encoded again as PNG.
    image.save(&buffer, "PNG");
    // The shown size comes from the format when it is set, else from the image's pixel size; \picw
    // and \pich always carry the pixel dimensions and the goal values carry twips.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    m_out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
             + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width)) + "\\pichgoal"
             + QByteArray::number(twips(height)) + '\n';
    const QByteArray hex = png.toHex();
    // The hex data goes in lines of 128 digits, which is 64 bytes of PNG per line.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_out += hex.mid(i, 128) + '\n';
    m_out += '}';
}

// Text with RTF's escapes; escapeAll writes every character as \u, which a
// reader takes as it is even in a symbol font.
void Writer::writeText(const QString& text, bool escapeAll)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters below 0x20 skip this path even with escapeAll, so a tab still becomes
        // \tab and others are dropped.
        if (escapeAll && u >= 0x20) {
            m_out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'3f";
            continue;
        }
        switch (u) {
        case '\\': m_out += "\\\\"; break;
        case '{': m_out += "\\{"; break;
        case '}': m_out += "\\}"; break;
        case '\t': m_out += "\\tab "; break;
        // U+2028, the separator Qt uses for a line break within a paragraph, becomes RTF's \line.
        case 0x2028: m_out += "\\line "; break;
        case 0x00A0: m_out += "\\~"; break;
        case 0x00AD: m_out += "\\-"; break;
        case 0x2011: m_out += "\\_"; break;
        default:
            // Other characters below 0x20 reach neither branch and are dropped.
            if (u >= 0x80)
                m_out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'3f";
            else if (u >= 0x20)
                m_out += static_cast<char>(u);
        }
    }
}

void Writer::writeParagraphFormat(const QTextBlockFormat& format)
{
    // Left alignment is RTF's default and writes nothing.
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignJustify)
        m_out += "\\qj";
    else if (align & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (align & Qt::AlignRight)
        m_out += "\\qr";
    const auto length = [this](const char* word, double pixels) {
        // A length that rounds to zero twips is RTF's default and is left out.
        if (const int value = twips(pixels))
            m_out += QByteArray(word) + QByteArray::number(value);
    };
    length("\\li", format.leftMargin());
    length("\\ri", format.rightMargin());
    length("\\fi", format.textIndent());
    length("\\sb", format.topMargin());
    length("\\sa", format.bottomMargin());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Qt gives a proportional height as a percentage, and \sl with \slmult1 counts 240ths of a
        // line: 100% gives 240 and 150% gives 360.
        m_out += "\\sl" + QByteArray::number(rtfNumber(format.lineHeight() * 2.4)) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        length("\\sl", format.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means an exact height, while the positive one above means at least that
        // height.
        length("\\sl", -format.lineHeight());
        break;
    default:
        break;
    }
    // Qt measures tab stops from the start of the line, RTF from the margin.
    const double lineStart = format.leftMargin() + format.textIndent();
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        switch (RtfFormats::tabLeader(format, tab.position)) {
        case RtfFormats::TabLeader::Dots: m_out += "\\tldot"; break;
        case RtfFormats::TabLeader::Hyphens: m_out += "\\tlhyph"; break;
        case RtfFormats::TabLeader::Line: m_out += "\\tlul"; break;
        case RtfFormats::TabLeader::None: break;
        }
        m_out += "\\tx" + QByteArray::number(twips(tab.position + lineStart));
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_out += "\\pagebb";
}

// The number or bullet of a list item, as its text (which readers that know
// no lists show) and as the paragraph's numbering.
void Writer::writeListMarker(const QTextBlock& block)
{
    // Only reached from writeBlock for blocks that have a text list.
    const QTextListFormat format = block.textList()->format();
    QByteArray numbering;
    QString marker;
    // Numbered styles fill numbering and bullet styles fill marker, so an empty marker below means
    // a numbered list.
    switch (format.style()) {
    case QTextListFormat::ListDecimal: numbering = "\\pndec"; break;
    case QTextListFormat::ListLowerAlpha: numbering = "\\pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: numbering = "\\pnucltr"; break;
    case QTextListFormat::ListLowerRoman: numbering = "\\pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: numbering = "\\pnucrm"; break;
    case QTextListFormat::ListCircle: marker = QString(QChar(0x25E6)); break;
    case QTextListFormat::ListSquare: marker = QString(QChar(0x25AA)); break;
    default: marker = QString(QChar(0x2022)); break;
    }
    const QTextCharFormat charFormat = block.charFormat();
    m_out += "{\\pntext";
    writeCharFormat(charFormat);
    m_out += ' ';
    // For numbered lists the \pntext carries Qt's own item text, such as "3.", followed by a tab.
    writeText((marker.isEmpty() ? block.textList()->itemText(block) : marker) + QLatin1Char('\t'));
    m_out += "}{\\*\\pn";
    if (marker.isEmpty()) {
        m_out += "\\pnlvlbody" + numbering + "\\pnstart1"
                 + "\\pnindent0{\\pntxta .}}";
    } else {
        m_out += "\\pnlvlblt\\pnindent0{\\pntxtb ";
        writeText(marker);
        m_out += "}}";
    }
}

// The size the text shows in: its own, or the document's default scaled as
// HTML's relative sizes (headings) scale it.
double Writer::pointSize(const QTextCharFormat& format) const
{
    if (format.fontPointSize() > 0)
        return format.fontPointSize();
    const QFont font = m_doc->defaultFont();
    // Without a screen a font may have no size: RTF's default stands in.
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 12.0;
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        static const double scale[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // An adjustment from -2 to 4 picks a scale through the +2 offset, with out-of-range values
        // clamped: adjustment 1 scales by 1.2.
        size *= scale[qBound(0, format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 6)];
    }
    return size;
}

void Writer::writeCharFormat(const QTextCharFormat& format)
{
    if (const int font = fontIndex(format))
        m_out += "\\f" + QByteArray::number(font);
    // \fs counts half-points: 10.5 points is written as \fs21.
    if (const double size = pointSize(format); size > 0)
        m_out += "\\fs" + QByteArray::number(rtfNumber(size * 2));
    // Weights from DemiBold (600) upward are written as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (format.fontItalic())
        m_out += "\\i";
    if (format.fontUnderline())
        m_out += "\\ul";
    if (format.fontStrikeOut())
        m_out += "\\strike";
    if (format.fontCapitalization() == QFont::AllUppercase)
        m_out += "\\caps";
    else if (format.fontCapitalization() == QFont::SmallCaps)
        m_out += "\\scaps";
    if (const int fg = colorIndex(colorOf(format.foreground())))
        m_out += "\\cf" + QByteArray::number(fg);
    // A character background is written as \highlight with its colour-table index.
    if (const int bg = colorIndex(colorOf(format.background())))
        m_out += "\\highlight" + QByteArray::number(bg);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
}

} // namespace

namespace RichText {

QByteArray write(const QTextDocument* doc)
{
    // Each call uses a fresh Writer, so no font or colour table carries over between documents.
    return Writer(doc).write();
}

} // namespace RichText
