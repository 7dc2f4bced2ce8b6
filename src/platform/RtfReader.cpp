/*
 * Reads an RTF byte stream into a RichTextDocument in a single pass, writing through one
 * QTextCursor. parse() scans bytes, keeps a stack of GroupState copies for the braces, and sends
 * each control word to controlWord(), which acts according to the current group's destination.
 * Text is buffered as raw bytes, decoded in the current font's code page, then placed with the
 * innermost group's format, so every format change or group boundary flushes the buffers first.
 * Tables are built from row definitions as cells arrive, footnotes are collected and appended at
 * the end, and PNG or JPEG pictures become document resources. read() runs one Parser inside one
 * edit block, with undo switched off, and clears the document when parsing fails or is stopped.
 */
#include "platform/RtfReader.h"

#include "platform/RichTextDocument.h"
#include "platform/RtfFormats.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// pushGroup refuses a group once the state stack holds more than this many entries; parse then
// ends with the nesting error.
constexpr int MaxDepth = 1000;
// The most \cellx definitions kept for a row and the most columns a table grows to; further
// boundaries are dropped.
constexpr int MaxColumns = 63;
// Counted in m_cellCount; once a table would pass it, table paragraphs become plain paragraphs or
// share the last cell.
constexpr int MaxCells = 100000; // in all tables of a document
// Decoded bytes per picture; beyond it the picture is marked tooLarge, its data dropped, and the
// picture left out.
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;
// Checked on width times height from the image header, before any pixels are decoded.
constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;
constexpr double DefaultPointSize = 12.0; // \fs24, RTF's size where none is given

// Reported when the outer group never closes, a backslash ends the data, a \' lacks its two
// digits, or \bin runs past the end.
const QString DamagedMessage = QStringLiteral("The document is damaged or truncated.");

// What the text of a group feeds.
enum class Destination {
    Text,          // the document
    Footnote,      // a footnote's text, placed at the end of the document
    Skip,          // nothing (unknown or unwanted destinations)
    Object,        // an embedded object: skipped except for its \result
    FontTable,
    ColorTable,
    StyleSheet,
    // Collects the instruction text that hyperlinkTarget reads when the group ends.
    FieldInstruction,
    // Collects hex digits or \bin bytes into m_picture.
    Picture,
    // Both bookmark destinations collect a name into m_bookmarkName.
    BookmarkStart,
    BookmarkEnd,
};

// The control words the parser acts on; any name missing from words() is Unknown, which only
// matters after \*, where it skips its group.
enum class Word {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, DefaultTab,
    // destinations
    FontTable, ColorTable, StyleSheet, Field, FieldInst, FieldResult, Pict, ShapePict, Object, Result,
    // Names listed in words() as destinations whose whole group is skipped.
    BookmarkStart, BookmarkEnd, SkipDestination,
    // font, colour and style tables
    Font, FontCharset, CodePage, Red, Green, Blue, Style, OtherStyle, BasedOn,
    // character format
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Foreground, Background,
    // Everything from Plain up to PageBreakBefore is treated as a format by style sheet entries,
    // so the order of this enum matters.
    Super, Sub, NoSuperSub, Hidden, Caps, SmallCaps,
    // paragraph format
    Pard, AlignLeft, AlignRight, AlignCenter, AlignJustify, LeftIndent, RightIndent, FirstIndent,
    SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, TabPosition, TabRight, TabCenter, TabDecimal,
    TabLeaderDots, TabLeaderHyphens, TabLeaderLine, PageBreakBefore,
    // special characters
    Par, Line, Tab, Page, Bin, EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote,
    EmSpace, EnSpace,
    // footnotes
    Footnote, FootnoteMark,
    // tables
    RowDefaults, CellX, InTable, Cell, Row, NestCell, NestRow, Border, NoBorder, CellShading, CellMergedLeft,
    CellMergedUp,
    // pictures
    PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
};

// The table is a function-local static, so it is built once on first call even when parsers run on
// several threads, and only read afterwards.
const QHash<QByteArray, Word>& words()
{
    static const QHash<QByteArray, Word> table = [] {
        // Several names share a word: striked as Strike, highlight and chcbpat as Background, sect
        // as Par, and the three tab leader variants.
        QHash<QByteArray, Word> t{
            {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCpg}, {"deff", Word::Deff}, {"uc", Word::Uc}, {"u", Word::U},
            {"deftab", Word::DefaultTab}, {"stylesheet", Word::StyleSheet}, {"s", Word::Style},
            {"cs", Word::OtherStyle}, {"ds", Word::OtherStyle}, {"ts", Word::OtherStyle},
            {"sbasedon", Word::BasedOn}, {"sl", Word::LineSpacing}, {"slmult", Word::LineMultiple},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable}, {"field", Word::Field},
            {"fldinst", Word::FieldInst}, {"fldrslt", Word::FieldResult}, {"pict", Word::Pict},
            {"shppict", Word::ShapePict}, {"object", Word::Object}, {"result", Word::Result},
            {"bkmkstart", Word::BookmarkStart}, {"bkmkend", Word::BookmarkEnd},
            {"f", Word::Font}, {"fcharset", Word::FontCharset}, {"cpg", Word::CodePage},
            {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"plain", Word::Plain}, {"b", Word::Bold}, {"i", Word::Italic}, {"ul", Word::Underline},
            {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike}, {"striked", Word::Strike},
            {"fs", Word::FontSize}, {"cf", Word::Foreground}, {"cb", Word::Background},
            {"highlight", Word::Background}, {"chcbpat", Word::Background}, {"super", Word::Super},
            {"sub", Word::Sub}, {"nosupersub", Word::NoSuperSub}, {"v", Word::Hidden},
            {"caps", Word::Caps}, {"scaps", Word::SmallCaps},
            {"pard", Word::Pard}, {"ql", Word::AlignLeft}, {"qr", Word::AlignRight}, {"qc", Word::AlignCenter},
            {"qj", Word::AlignJustify}, {"li", Word::LeftIndent}, {"ri", Word::RightIndent},
            {"fi", Word::FirstIndent}, {"sb", Word::SpaceBefore}, {"sa", Word::SpaceAfter},
            {"tx", Word::TabPosition}, {"tqr", Word::TabRight}, {"tqc", Word::TabCenter},
            {"tqdec", Word::TabDecimal}, {"tldot", Word::TabLeaderDots}, {"tlmdot", Word::TabLeaderDots},
            {"tlhyph", Word::TabLeaderHyphens}, {"tlul", Word::TabLeaderLine}, {"tlth", Word::TabLeaderLine},
            {"tleq", Word::TabLeaderLine}, {"pagebb", Word::PageBreakBefore},
            {"par", Word::Par}, {"sect", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab},
            {"page", Word::Page}, {"bin", Word::Bin}, {"emdash", Word::EmDash}, {"endash", Word::EnDash},
            {"bullet", Word::Bullet}, {"lquote", Word::LQuote}, {"rquote", Word::RQuote},
            {"ldblquote", Word::LDblQuote}, {"rdblquote", Word::RDblQuote}, {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace}, {"footnote", Word::Footnote}, {"chftn", Word::FootnoteMark},
            {"trowd", Word::RowDefaults}, {"cellx", Word::CellX}, {"intbl", Word::InTable}, {"cell", Word::Cell},
            {"row", Word::Row}, {"nestcell", Word::NestCell}, {"nestrow", Word::NestRow},
            {"clcbpat", Word::CellShading}, {"clmrg", Word::CellMergedLeft}, {"clvmrg", Word::CellMergedUp},
            {"brdrs", Word::Border}, {"brdrth", Word::Border}, {"brdrdb", Word::Border},
            {"brdrnone", Word::NoBorder}, {"brdrnil", Word::NoBorder},
            {"pngblip", Word::PngBlip}, {"jpegblip", Word::JpegBlip}, {"emfblip", Word::OtherBlip},
            {"wmetafile", Word::OtherBlip}, {"macpict", Word::OtherBlip}, {"dibitmap", Word::OtherBlip},
            {"wbitmap", Word::OtherBlip}, {"pmmetafile", Word::OtherBlip},
            {"picw", Word::PicW}, {"pich", Word::PicH}, {"picwgoal", Word::PicWGoal}, {"pichgoal", Word::PicHGoal},
            {"picscalex", Word::PicScaleX}, {"picscaley", Word::PicScaleY},
        };
        // Underline styles all show as a plain underline.
        for (const char* ul : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                               "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
                               "ulw", "ulwave"})
            t.insert(ul, Word::Underline);
        // Destinations whose text is not part of the document body.
        for (const char* skip : {"info", "header", "headerl", "headerr", "headerf", "footer",
                                 "footerl", "footerr", "footerf", "listtable", "listoverridetable", "pn",
                                 "pntxta", "pntxtb", "annotation", "atnid", "atnauthor", "xe",
                                 "tc", "txe", "rxe", "nonshppict", "filetbl", "revtbl", "template", "ftnsep",
                                 "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "comment", "doccomm",
                                 "title", "author", "operator", "subject", "keywords", "company", "category",
                                 "manager", "hlinkbase", "buptim", "creatim", "printim", "revtim", "private",
                                 "objdata", "objclass", "objname", "fldtype", "datafield", "userprops"})
            t.insert(skip, Word::SkipDestination);
        // Fills in the lists added below the initializer before the static is set.
        return t;
    }();
    return table;
}

// Destinations whose text is shown.
bool takesText(Destination d)
{
    // Used to decide whether symbol mapping applies and whether a backslash-newline ends a
    // paragraph.
    return d == Destination::Text || d == Destination::Footnote;
}

// Bytes that are text in every destination but the tables.
bool isRunByte(char c)
{
    // Control bytes, the three RTF delimiters and ';' end a run; ';' is kept out because the font
    // and colour tables use it to end an entry.
    return static_cast<unsigned char>(c) >= 0x20 && c != '{' && c != '}' && c != '\\' && c != ';';
}

// The names are handed to QStringDecoder; unknown code pages fall back to windows-1252, and
// decoder() falls back to Latin-1 if a name is rejected.
const char* codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return "windows-1252";
    }
}

// The code page of a font's \fcharset (0 when the document's code page holds).
int charsetCodePage(int charset)
{
    // For example, \fcharset204 gives 1251, so that font's bytes decode as windows-1251.
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

using RtfFormats::Symbols;

// One font table entry, keyed by its \f number in m_fonts; codePage 0 leaves decoding to the
// document's code page.
struct FontEntry
{
    QString family;
    int charset = 0;
    int codePage = 0;
    Symbols symbols = Symbols::None;
};

// Symbol fonts draw their own glyphs at Latin code points (and at U+F020 to
// U+F0FF); the bullets and signs that documents use are mapped to Unicode.
char16_t symbolCharacter(Symbols font, uchar code)
{
    // The lookup is by byte value; a code missing from the table gives 0, which callers take as no
    // mapping and decode the byte normally.
    static const QHash<uchar, char16_t> symbol{
        {0xB7, 0x2022}, {0xD7, 0x22C5}, {0xE0, 0x25CA}, {0xAE, 0x2192}, {0xDE, 0x21D2}, {0xA7, 0x2663},
        {0xA8, 0x2666}, {0xA9, 0x2665}, {0xAA, 0x2660}, {0x2D, 0x2212}, {0xB0, 0x00B0}, {0xB1, 0x00B1},
        {0xB4, 0x00D7}, {0xB8, 0x00F7}, {0xA3, 0x2264}, {0xB3, 0x2265}, {0xB9, 0x2260}, {0xBB, 0x2248},
        {0xD6, 0x221A}, {0xA5, 0x221E}};
    static const QHash<uchar, char16_t> wingdings{
        {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x75, 0x25C6}, {0x76, 0x2756},
        {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xFC, 0x2713}, {0xFB, 0x2717}, {0xF0, 0x21E8},
        {0xE8, 0x2794}, {0x9F, 0x2022}, {0xA1, 0x25CB}};
    // Anything that is not Wingdings, None included, uses the Symbol table.
    return (font == Symbols::Wingdings ? wingdings : symbol).value(code, 0);
}

// A symbol font's private code point (U+F020 to U+F0FF, low byte code) as
// Unicode: through the current symbol font's table first, then through the
// Symbol and the Wingdings table, whatever the font. So a code point that
// stays private after one reading stays private in any font, and text that is
// written and read again reads the same.
char16_t symbolCodePoint(Symbols font, uchar code)
{
    // The current font's own table wins where both tables map the same code.
    if (font != Symbols::None) {
        if (const char16_t mapped = symbolCharacter(font, code))
            return mapped;
    }
    if (const char16_t mapped = symbolCharacter(Symbols::Symbol, code))
        return mapped;
    return symbolCharacter(Symbols::Wingdings, code);
}

// A paragraph style of the style sheet.
struct StyleEntry
{
    // Both formats hold only what the entry named, merged over its base by commitStyle.
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
};

// What a group ({...}) sets; its end brings back what the enclosing group had.
struct GroupState
{
    // pushGroup copies the whole state, so each field is inherited by nested groups and restored
    // when they close.
    Destination destination = Destination::Text;
    bool ownsDestination = false; // this group started its destination
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
    int font = -1; // -1: the document's default font
    bool hidden = false;
    bool inTable = false;
    // Set by \tqr, \tqc or \tqdec and consumed by the next \tx, which resets it to a left tab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    // Set by the leader words and consumed, like the tab type, by the next \tx.
    RtfFormats::TabLeader nextTabLeader = RtfFormats::TabLeader::None;
    int lineSpacing = 0; // \sl in twips
    bool lineMultiple = false; // \slmult1: \sl counts 240ths of a line
    int unicodeSkip = 1;
    // Within the style sheet: the entry's style number, or -1 for one that is
    // not a paragraph style, and the style it is based on.
    int styleNumber = 0;
    // -1 when no \sbasedon was given.
    int basedOn = -1;
    QString fieldHref; // set on a field group once its instruction is read
    QString linkHref;  // the link that text of this group belongs to
};

// A cell of a row definition: its right boundary and what was said of it
// before its \cellx.
struct CellDefinition
{
    int right = 0; // twips from the row's start
    // Invalid when the cell has no shading or names a colour index out of range.
    QColor shading;
    bool mergedLeft = false; // \clmrg: part of the cell on its left
    bool mergedUp = false;   // \clvmrg: part of the cell above
};

// A run of footnote text with the format it was read in, kept until appendFootnotes writes it.
struct FootnoteRun
{
    QString text;
    QTextCharFormat format;
};

struct Picture
{
    // Only Png and Jpeg are decoded; None and Other leave the picture out.
    enum Type { None, Png, Jpeg, Other } type = None;
    QByteArray data;
    // The next hex digit starts a new byte: "8" then "9" gives one byte 0x89.
    bool highNibble = true;
    // Once set, the data stays empty and later digits or \bin bytes are ignored.
    bool tooLarge = false;
    int widthGoal = 0, heightGoal = 0; // twips
    int scaleX = 100, scaleY = 100;    // percent
};

// One instance per read; it keeps references to the data and the progress callbacks, so both must
// outlive it, as they do in read().
class Parser
{
public:
    // The cursor starts at the beginning of the document that read() has just cleared.
    Parser(const QByteArray& data, RichTextDocument* doc, const RichText::ReadProgress& progress)
        : m_data(data), m_progress(progress), m_doc(doc), m_cursor(doc)
    {
    }

    bool parse(QString* error);

private:
    // The base state is never popped, so the stack is never empty once parse has started.
    GroupState& state() { return m_states.last(); }
    bool pushGroup();
    void popGroup();
    void controlWord(const QByteArray& name, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void textChar(QChar c);
    void beginDestination(Destination d);
    void endDestination(const GroupState& popped);

    void flushBytes();
    void flushText();
    void placeSymbol(QChar c);
    void placeText(const QString& text, bool mappedSymbol);
    void insertText(const QString& text, const QTextCharFormat& format);
    void prepareContent(bool content);
    void enterCell();
    void createTable();
    void startRow();
    bool addColumnBoundary(int right);
    void setColumnWidths();
    void moveToCell(int column, bool covered);
    void endParagraph();
    void applyBlockFormat(QTextBlockFormat format);
    void drawTabLeaders(const QTextBlock& block, const QTextBlockFormat& format);
    void pageBreak();
    void finishCell();
    void finishRow();
    void closeTable();
    void finishPicture();
    void paragraphMark();
    void startFootnoteParagraph();
    void appendFootnotes();
    void commitFont();
    void commitColor();
    void readBinary(int length);
    void textRun(qsizetype end);
    void commitStyle(const GroupState& entry);
    void setLineSpacing(GroupState& s);
    Symbols currentSymbols() const;

    int currentCodePage() const;
    QStringDecoder& decoder(int codePage);
    QTextCharFormat textFormat(bool mappedSymbol) const;
    static QString hyperlinkTarget(const QString& instruction);

    // Held by reference, so textRun can take views into it without copying.
    const QByteArray& m_data;
    const RichText::ReadProgress& m_progress;
    // firstPartRead is called at most once, when the first paragraph end reaches the character
    // count.
    bool m_firstPartDue = true;
    qsizetype m_pos = 0;
    bool m_failed = false;
    // \* was the last token; the next control word, if the parser does not know it, skips its
    // group.
    bool m_sawStar = false;
    int m_skipChars = 0; // fallback characters still to skip after \u

    RichTextDocument* m_doc;
    QTextCursor m_cursor;
    QList<GroupState> m_states;
    // Windows-1252 until \ansicpg, \mac, \pc or \pca names another.
    int m_documentCodePage = 1252;
    // Set by \deff; -1 means no default font, so unset group fonts find no entry.
    int m_defaultFont = -1;
    // One decoder per code page, made on first use and kept for the whole read.
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    QByteArray m_pendingBytes;  // 8-bit text not yet decoded
    QString m_pendingText;      // decoded text not yet placed

    bool m_paragraphPending = false; // \par seen, the new block not yet made
    bool m_pageBreakPending = false;
    QTextBlockFormat m_lastBlockFormat; // paragraph format when text last arrived

    QHash<int, FontEntry> m_fonts;
    // The font table entry being read; commitFont stores it at ';', at the next \f or when the
    // table ends, then resets these.
    int m_fontIndex = -1;
    int m_fontCharset = 0;
    int m_fontCodePage = 0;
    QString m_fontName;

    QList<QColor> m_colors;
    // -1 marks a component the entry did not name; all three -1 at ';' makes the automatic colour.
    int m_red = -1, m_green = -1, m_blue = -1;

    // Paragraph styles keyed by their \s number, applied by a later \s word.
    QHash<int, StyleEntry> m_styles;

    // One list of runs per footnote paragraph, in reading order.
    QList<QList<FootnoteRun>> m_footnoteParagraphs;
    int m_footnoteMarks = 0; // automatic footnote numbers given so far

    QString m_fieldInstruction;
    QString m_bookmarkName;
    QStringList m_openBookmarks;  // names whose text is being read
    QStringList m_pointBookmarks; // names that go on the next character

    Picture m_picture;
    // Numbers the picture resources so that each name is unique within the document.
    int m_imageCount = 0;

    QList<CellDefinition> m_rowCells; // the current row definition
    CellDefinition m_nextCell;        // said of the cell whose \cellx comes next
    bool m_rowHasBorders = false;
    // Null outside a table; set by createTable, cleared by closeTable.
    QTextTable* m_table = nullptr;
    int m_cellCount = 0; // cells of all tables so far
    // The table's columns are bounded by the right boundaries of the cells of
    // all its rows; a cell spans the columns between its boundaries.
    QList<int> m_columnRights;
    QList<int> m_rowCellColumns; // the column each cell of the current row starts in
    QList<bool> m_rowCellCovered; // the cell is part of another (a merge)
    // The row of m_table that content now goes to.
    int m_tableRow = 0;
    // The column of the cell the cursor is in.
    int m_tableColumn = 0;
    // Index into m_rowCellColumns of the cell the cursor is in.
    int m_rowCell = 0;
    bool m_coveredCell = false; // content goes after that of the cell it is merged into
    bool m_cellDone = false; // \cell seen: content goes to the next cell
    bool m_rowDone = false;  // \row seen: content goes to a new row
};

// Reads the whole stream: braces push and pop states, backslashes start control words or symbols,
// and other bytes go in as text.
bool Parser::parse(QString* error)
{
    m_states.append(GroupState{});
    // RTF's default size, so text with no \fs still gets 12 points.
    m_states.last().charFormat.setFontPointSize(DefaultPointSize);
    m_pos = m_data.indexOf("{\\rtf"); // RichText::isRtf() holds: only blanks before
    const qsizetype size = m_data.size();
    bool closed = false;
    unsigned steps = 0;
    while (!closed && !m_failed && m_pos < size) {
        // The stop callback is asked only every 4096 steps to keep it cheap; stopping returns its
        // own message, and read() then clears the document.
        if (m_progress.stopRequested && ++steps % 4096 == 0 && m_progress.stopRequested()) {
            if (error)
                *error = QStringLiteral("The reading of the document was stopped.");
            return false;
        }
        const char c = m_data.at(m_pos++);
        switch (c) {
        case '{':
            if (!pushGroup()) {
                if (error)
                    *error = QStringLiteral("The document is damaged: its groups are nested too deeply.");
                return false;
            }
            break;
        case '}':
            popGroup();
            // Closed when the stack is back to the base state: the \rtf group has ended and any
            // bytes after it are not read.
            closed = m_states.size() == 1;
            break;
        case '\\': {
            // A backslash as the last byte leaves a token unfinished, so the read fails.
            if (m_pos >= size) {
                m_failed = true;
                break;
            }
            const char next = m_data.at(m_pos);
            // A non-letter after the backslash is a control symbol such as \', \*, \{ or \~.
            if (!isalpha(static_cast<unsigned char>(next))) {
                ++m_pos;
                controlSymbol(next);
                break;
            }
            const qsizetype start = m_pos;
            // A control word's name is read up to 32 letters.
            while (m_pos < size && m_pos - start < 32 && isalpha(static_cast<unsigned char>(m_data.at(m_pos))))
                ++m_pos;
            const QByteArray name = m_data.mid(start, m_pos - start);
            bool negative = false;
            if (m_pos < size && m_data.at(m_pos) == '-') {
                negative = true;
                ++m_pos;
            }
            qint64 value = 0;
            int digits = 0;
            // Only the first ten digits count, so the value fits in qint64 before clamping;
            // "\fs99999999999" gives 9999999999, clamped to 2147483647.
            while (m_pos < size && isdigit(static_cast<unsigned char>(m_data.at(m_pos)))) {
                if (digits < 10)
                    value = value * 10 + (m_data.at(m_pos) - '0');
                ++digits;
                ++m_pos;
            }
            // One space after a control word delimits it and is not text.
            if (m_pos < size && m_data.at(m_pos) == ' ')
                ++m_pos;
            value = qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL);
            // A word without digits has no parameter: "\b" turns bold on and "\b0" turns it off.
            controlWord(name, digits > 0, static_cast<int>(value));
            break;
        }
        // Raw line breaks and NUL bytes in the stream are never text.
        case '\r':
        case '\n':
        case '\0':
            break;
        default: {
            // A run of plain text goes in at once.
            qsizetype end = m_pos;
            while (end < size && isRunByte(m_data.at(end)))
                ++end;
            if (end > m_pos && m_skipChars == 0 && isRunByte(c)) {
                --m_pos;
                textRun(end);
            } else {
                textByte(c);
            }
        }
        }
    }
    // Ending inside a group or after a failed token discards the document as damaged.
    if (!closed || m_failed) {
        if (error)
            *error = DamagedMessage;
        return false;
    }
    // A last \par ends the last paragraph; text after it is one more paragraph.
    flushText();
    // A table still open at the end is closed, which also trims its spare rows; otherwise the last
    // paragraph takes the format last seen with text.
    if (m_table)
        closeTable();
    else if (!m_paragraphPending)
        applyBlockFormat(m_lastBlockFormat);
    // Footnotes go after all the body text and tables.
    appendFootnotes();
    return true;
}

// Flushes first, so pending text gets the enclosing group's format before the copy is made.
bool Parser::pushGroup()
{
    if (m_states.size() > MaxDepth)
        return false;
    flushText();
    m_skipChars = 0;
    m_states.append(state());
    // The new group inherits the destination but has not started it, so only the group that named
    // it finishes it.
    state().ownsDestination = false;
    return true;
}

void Parser::popGroup()
{
    // Flushing before the state is popped gives pending text the inner group's format.
    flushText();
    m_skipChars = 0;
    m_sawStar = false;
    // A surplus closing brace at the base level only flushes.
    if (m_states.size() <= 1)
        return;
    const GroupState popped = m_states.takeLast();
    if (popped.ownsDestination)
        endDestination(popped);
    else if (popped.destination == Destination::StyleSheet && state().ownsDestination
             && state().destination == Destination::StyleSheet)
        commitStyle(popped);
}

// An entry of the style sheet: a paragraph style's own formats, over those of
// the style it is based on.
void Parser::commitStyle(const GroupState& entry)
{
    // Entries marked -1 by \cs, \ds or \ts and any past 4096 styles are not kept.
    if (entry.styleNumber < 0 || m_styles.size() >= 4096)
        return;
    StyleEntry style{entry.charFormat, entry.blockFormat};
    const auto base = m_styles.constFind(entry.basedOn);
    // The base must be committed earlier in the sheet; for example base \s1 bold and \s2\sbasedon1
    // italic give \s2 bold and italic. A style based on itself keeps only its own formats.
    if (base != m_styles.cend() && entry.basedOn != entry.styleNumber) {
        StyleEntry combined = *base;
        combined.charFormat.merge(style.charFormat);
        combined.blockFormat.merge(style.blockFormat);
        style = combined;
    }
    m_styles.insert(entry.styleNumber, style);
}

void Parser::textRun(qsizetype end)
{
    // A view into m_data; m_pos moves past the run at once.
    const QByteArrayView run(m_data.constData() + m_pos, end - m_pos);
    m_pos = end;
    switch (state().destination) {
    case Destination::Skip:
    case Destination::Object:
        break;
    // Body text is appended in bulk; other destinations take each byte through textByte so that
    // picture digits and table names are handled.
    case Destination::Text:
        m_pendingBytes.append(run);
        break;
    default:
        for (char c : run)
            textByte(c);
    }
}

void Parser::beginDestination(Destination d)
{
    // Text before the destination word still belongs to the old destination.
    flushText();
    GroupState& s = state();
    s.destination = d;
    s.ownsDestination = true;
    switch (d) {
    case Destination::FontTable:
        m_fontIndex = -1;
        m_fontName.clear();
        break;
    case Destination::StyleSheet:
        // Entries hold only the formats they name.
        s.charFormat = QTextCharFormat();
        s.blockFormat = QTextBlockFormat();
        break;
    case Destination::FieldInstruction:
        m_fieldInstruction.clear();
        break;
    case Destination::Picture:
        m_picture = Picture{};
        break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        m_bookmarkName.clear();
        break;
    default:
        break;
    }
}

void Parser::endDestination(const GroupState& popped)
{
    switch (popped.destination) {
    case Destination::FontTable:
        commitFont();
        break;
    case Destination::FieldInstruction:
        // The parent is the field group: its result shows as a link.
        state().fieldHref = hyperlinkTarget(m_fieldInstruction);
        break;
    case Destination::Picture:
        // A picture is placed only when its group returns to the body and is not hidden; pictures
        // in footnotes and other destinations are dropped.
        if (state().destination == Destination::Text && !state().hidden)
            finishPicture();
        break;
    case Destination::BookmarkStart: {
        const QString name = m_bookmarkName.trimmed();
        // A name already open is not opened twice.
        if (!name.isEmpty() && !m_openBookmarks.contains(name))
            m_openBookmarks.append(name);
        break;
    }
    case Destination::BookmarkEnd: {
        const QString name = m_bookmarkName.trimmed();
        // A bookmark that enclosed no text marks the next character.
        if (m_openBookmarks.removeAll(name) > 0 && !m_pointBookmarks.contains(name))
            m_pointBookmarks.append(name);
        break;
    }
    default:
        break;
    }
}

void Parser::controlWord(const QByteArray& name, bool hasParam, int param)
{
    // The star applies only to the word straight after it.
    const bool starred = m_sawStar;
    m_sawStar = false;
    m_skipChars = 0;
    GroupState& s = state();
    const Word word = words().value(name, Word::Unknown);
    // A missing parameter counts as on, so "\i" and "\i1" both turn italics on.
    const bool on = !hasParam || param != 0;

    // \bin is handled in every destination, even skipped ones, because its bytes must be stepped
    // over rather than read as braces or text.
    if (word == Word::Bin) {
        flushText();
        readBinary(hasParam ? param : 0);
        return;
    }
    // Inside a skipped group nothing else counts, and nested groups inherit Skip.
    if (s.destination == Destination::Skip)
        return;
    // Everything in an object is ignored until \result, whose text then shows in the body.
    if (s.destination == Destination::Object) {
        if (word == Word::Result)
            s.destination = Destination::Text;
        return;
    }
    if (word == Word::U) {
        const char16_t unit = static_cast<char16_t>(param & 0xFFFF);
        char16_t mapped = 0;
        if (unit >= 0xF020 && unit <= 0xF0FF)
            mapped = symbolCodePoint(currentSymbols(), uchar(unit & 0xFF));
        // A mapped symbol in shown text goes in through placeSymbol, in the text font; other units
        // below 0x20 are dropped.
        if (mapped && takesText(s.destination)) {
            flushBytes();
            placeSymbol(QChar(mapped));
        } else if (unit >= 0x20) {
            textChar(QChar(mapped ? mapped : unit));
        }
        m_skipChars = s.unicodeSkip;
        return;
    }
    // Flushing here keeps text before a format change in its old format.
    flushText();

    switch (s.destination) {
    case Destination::FontTable:
        if (word == Word::Font) {
            // Each \f commits the entry read so far before starting the next one.
            commitFont();
            m_fontIndex = param;
        } else if (word == Word::FontCharset) {
            m_fontCharset = param;
        } else if (word == Word::CodePage) {
            m_fontCodePage = param;
        } else if (starred || word == Word::SkipDestination) {
            beginDestination(Destination::Skip);
        }
        return;
    case Destination::ColorTable:
        // Colour components are clamped to 0..255.
        if (word == Word::Red)
            m_red = qBound(0, param, 255);
        else if (word == Word::Green)
            m_green = qBound(0, param, 255);
        else if (word == Word::Blue)
            m_blue = qBound(0, param, 255);
        else if (starred)
            beginDestination(Destination::Skip);
        return;
    case Destination::Picture:
        switch (word) {
        case Word::PngBlip: m_picture.type = Picture::Png; break;
        case Word::JpegBlip: m_picture.type = Picture::Jpeg; break;
        case Word::OtherBlip: m_picture.type = Picture::Other; break;
        case Word::PicWGoal: m_picture.widthGoal = param; break;
        case Word::PicHGoal: m_picture.heightGoal = param; break;
        case Word::PicScaleX: m_picture.scaleX = param; break;
        case Word::PicScaleY: m_picture.scaleY = param; break;
        default:
            if (starred)
                beginDestination(Destination::Skip);
        }
        return;
    case Destination::FieldInstruction:
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        if (starred)
            beginDestination(Destination::Skip);
        return;
    case Destination::StyleSheet:
        // In the style sheet \s sets the entry's number; it is not applied as a style here.
        if (word == Word::Style)
            s.styleNumber = param;
        else if (word == Word::OtherStyle)
            s.styleNumber = -1;
        else if (word == Word::BasedOn)
            s.basedOn = param;
        else if (starred || word == Word::SkipDestination)
            beginDestination(Destination::Skip);
        // Only format words and \f fall through, to be set on the entry's own state; everything
        // else in the sheet ends here.
        if (word != Word::Font && (word < Word::Plain || word > Word::PageBreakBefore))
            return;
        break; // a format of the entry
    default:
        break;
    }

    // Inside a footnote, words that would break pages or build tables turn into plain paragraph
    // breaks and tabs.
    if (s.destination == Destination::Footnote) {
        // A footnote is paragraphs of text: page breaks and rows end one, cells are tabs.
        switch (word) {
        case Word::Page:
        case Word::Row:
        case Word::NestRow: paragraphMark(); return;
        case Word::Cell: textChar(QLatin1Char('\t')); return;
        case Word::InTable: return;
        default: break;
        }
    }

    switch (word) {
    case Word::Ansi: m_documentCodePage = 1252; break;
    case Word::Mac: m_documentCodePage = 10000; break;
    case Word::Pc: m_documentCodePage = 437; break;
    case Word::Pca: m_documentCodePage = 850; break;
    case Word::AnsiCpg: m_documentCodePage = param; break;
    case Word::Deff: m_defaultFont = param; break;
    case Word::Uc: s.unicodeSkip = qBound(0, param, 10); break;
    case Word::DefaultTab:
        if (param > 0) {
            QTextOption option = m_doc->defaultTextOption();
            // \deftab counts twips: \deftab720 gives a default tab stop every 48 pixels.
            option.setTabStopDistance(param / RtfFormats::TwipsPerPixel);
            m_doc->setDefaultTextOption(option);
        }
        break;
    case Word::StyleSheet: beginDestination(Destination::StyleSheet); break;
    case Word::Style: {
        // A style not in the sheet changes nothing; a known one is merged over the current
        // formats.
        const auto style = m_styles.constFind(param);
        if (style != m_styles.cend()) {
            s.charFormat.merge(style->charFormat);
            s.blockFormat.merge(style->blockFormat);
        }
        break;
    }
    case Word::FontTable: beginDestination(Destination::FontTable); break;
    case Word::ColorTable:
        beginDestination(Destination::ColorTable);
        // The components start unset so the first entry, usually empty, becomes the automatic
        // colour.
        m_red = m_green = m_blue = -1;
        break;
    // A new field starts without a link until its instruction is read.
    case Word::Field: s.fieldHref.clear(); break;
    case Word::FieldInst: beginDestination(Destination::FieldInstruction); break;
    case Word::FieldResult:
        // The result group is a child of the field group and inherits its fieldHref; its text
        // becomes a link until the group closes.
        if (!s.fieldHref.isEmpty())
            s.linkHref = s.fieldHref;
        break;
    case Word::Pict: beginDestination(Destination::Picture); break;
    case Word::ShapePict: break; // a picture group follows
    case Word::Object:
        // An object's result shows in the document; in a footnote it is left out.
        s.destination = s.destination == Destination::Text ? Destination::Object : Destination::Skip;
        break;
    case Word::BookmarkStart: beginDestination(Destination::BookmarkStart); break;
    case Word::BookmarkEnd: beginDestination(Destination::BookmarkEnd); break;
    case Word::SkipDestination: beginDestination(Destination::Skip); break;

    case Word::Font: {
        s.font = param;
        const auto font = m_fonts.constFind(param);
        // The default font and unknown indexes clear the family, so the document's default font
        // shows.
        if (param == m_defaultFont || font == m_fonts.cend())
            s.charFormat.clearProperty(QTextFormat::FontFamilies);
        else
            s.charFormat.setFontFamilies(QStringList{font->family});
        // The charset is kept on the run so that it is written in the same charset again.
        if (font != m_fonts.cend() && font->charset != 0)
            s.charFormat.setProperty(RtfFormats::CharsetProperty, font->charset);
        else
            s.charFormat.clearProperty(RtfFormats::CharsetProperty);
        break;
    }
    case Word::Plain:
        s.charFormat = QTextCharFormat();
        // In a style entry \plain leaves out the size, so the entry holds only what it names.
        if (s.destination != Destination::StyleSheet)
            s.charFormat.setFontPointSize(DefaultPointSize);
        s.font = -1;
        s.hidden = false;
        break;
    case Word::Bold: s.charFormat.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case Word::Italic: s.charFormat.setFontItalic(on); break;
    case Word::Underline: s.charFormat.setFontUnderline(on); break;
    case Word::UnderlineNone: s.charFormat.setFontUnderline(false); break;
    case Word::Strike: s.charFormat.setFontStrikeOut(on); break;
    case Word::FontSize:
        // \fs counts half-points: \fs24 gives 12 points; the upper bound keeps the size at 1638
        // points or less.
        if (param > 0 && param <= 3276)
            s.charFormat.setFontPointSize(param / 2.0);
        break;
    case Word::Foreground:
        // Index 0 is the automatic colour, so it clears the foreground, as do indexes out of range
        // and automatic entries.
        if (param > 0 && param < m_colors.size() && m_colors.at(param).isValid())
            s.charFormat.setForeground(m_colors.at(param));
        else
            s.charFormat.clearForeground();
        break;
    case Word::Background:
        if (param > 0 && param < m_colors.size() && m_colors.at(param).isValid())
            s.charFormat.setBackground(m_colors.at(param));
        else
            s.charFormat.clearBackground();
        break;
    case Word::Super: s.charFormat.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
    case Word::Sub: s.charFormat.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
    case Word::NoSuperSub: s.charFormat.setVerticalAlignment(QTextCharFormat::AlignNormal); break;
    // Hidden text and pictures are dropped when placed.
    case Word::Hidden: s.hidden = on; break;
    case Word::Caps: s.charFormat.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase); break;
    case Word::SmallCaps: s.charFormat.setFontCapitalization(on ? QFont::SmallCaps : QFont::MixedCase); break;

    case Word::Pard:
        s.blockFormat = QTextBlockFormat();
        // \pard also takes the paragraph out of the table until \intbl comes again.
        s.inTable = false;
        s.nextTabType = QTextOption::LeftTab;
        s.nextTabLeader = RtfFormats::TabLeader::None;
        s.lineSpacing = 0;
        s.lineMultiple = false;
        break;
    case Word::AlignLeft: s.blockFormat.setAlignment(Qt::AlignLeft); break;
    case Word::AlignRight: s.blockFormat.setAlignment(Qt::AlignRight); break;
    case Word::AlignCenter: s.blockFormat.setAlignment(Qt::AlignHCenter); break;
    case Word::AlignJustify: s.blockFormat.setAlignment(Qt::AlignJustify); break;
    // Twips become pixels: \li720 gives a 48-pixel left margin.
    case Word::LeftIndent: s.blockFormat.setLeftMargin(param / RtfFormats::TwipsPerPixel); break;
    case Word::RightIndent: s.blockFormat.setRightMargin(param / RtfFormats::TwipsPerPixel); break;
    case Word::FirstIndent: s.blockFormat.setTextIndent(param / RtfFormats::TwipsPerPixel); break;
    case Word::SpaceBefore: s.blockFormat.setTopMargin(param / RtfFormats::TwipsPerPixel); break;
    case Word::SpaceAfter: s.blockFormat.setBottomMargin(param / RtfFormats::TwipsPerPixel); break;
    case Word::LineSpacing:
        // Bounded so that negating a negative value in setLineSpacing cannot overflow.
        s.lineSpacing = qBound(-32767, param, 32767);
        setLineSpacing(s);
        break;
    case Word::LineMultiple:
        s.lineMultiple = on;
        setLineSpacing(s);
        break;
    case Word::TabRight: s.nextTabType = QTextOption::RightTab; break;
    case Word::TabCenter: s.nextTabType = QTextOption::CenterTab; break;
    case Word::TabDecimal: s.nextTabType = QTextOption::DelimiterTab; break;
    case Word::TabLeaderDots: s.nextTabLeader = RtfFormats::TabLeader::Dots; break;
    case Word::TabLeaderHyphens: s.nextTabLeader = RtfFormats::TabLeader::Hyphens; break;
    case Word::TabLeaderLine: s.nextTabLeader = RtfFormats::TabLeader::Line; break;
    case Word::TabPosition: {
        QList<QTextOption::Tab> tabs = s.blockFormat.tabPositions();
        // At most 64 stops per paragraph; a decimal stop aligns on '.'; a leader is recorded by
        // the stop's position so tabLeader can find it.
        if (tabs.size() < 64) {
            QTextOption::Tab tab(param / RtfFormats::TwipsPerPixel, s.nextTabType);
            if (s.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            tabs.append(tab);
            s.blockFormat.setTabPositions(tabs);
            if (s.nextTabLeader != RtfFormats::TabLeader::None) {
                QVariantList leaders = s.blockFormat.property(RtfFormats::TabLeadersProperty).toList();
                leaders.append(QPointF(tab.position, int(s.nextTabLeader)));
                s.blockFormat.setProperty(RtfFormats::TabLeadersProperty, leaders);
            }
        }
        // The type and leader apply to one stop only, even when that stop was not kept.
        s.nextTabType = QTextOption::LeftTab;
        s.nextTabLeader = RtfFormats::TabLeader::None;
        break;
    }
    case Word::PageBreakBefore:
        s.blockFormat.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        break;

    case Word::Par: paragraphMark(); break;
    case Word::Line: textChar(QChar::LineSeparator); break;
    case Word::Tab: textChar(QLatin1Char('\t')); break;
    case Word::Page: pageBreak(); break;
    case Word::EmDash: textChar(QChar(0x2014)); break;
    case Word::EnDash: textChar(QChar(0x2013)); break;
    case Word::Bullet: textChar(QChar(0x2022)); break;
    case Word::LQuote: textChar(QChar(0x2018)); break;
    case Word::RQuote: textChar(QChar(0x2019)); break;
    case Word::LDblQuote: textChar(QChar(0x201C)); break;
    case Word::RDblQuote: textChar(QChar(0x201D)); break;
    case Word::EmSpace: textChar(QChar(0x2003)); break;
    case Word::EnSpace: textChar(QChar(0x2002)); break;
    case Word::Footnote:
        beginDestination(Destination::Footnote);
        startFootnoteParagraph();
        break;
    case Word::FootnoteMark:
        // The number of the footnote cited; its text repeats it.
        if (s.destination == Destination::Text)
            ++m_footnoteMarks;
        // Inside a footnote the count is not raised, so its \chftn repeats the number of the last
        // mark in the body.
        if (m_footnoteMarks > 0) {
            for (const QChar c : QString::number(m_footnoteMarks))
                textChar(c);
        }
        break;

    case Word::RowDefaults:
        // \trowd starts a new row definition; cells are defined again by the words that follow.
        m_rowCells.clear();
        m_nextCell = CellDefinition();
        m_rowHasBorders = false;
        break;
    case Word::CellX:
        // Boundaries past MaxColumns are dropped, but the cell's pending properties are still
        // reset.
        if (m_rowCells.size() < MaxColumns) {
            m_nextCell.right = param;
            m_rowCells.append(m_nextCell);
        }
        m_nextCell = CellDefinition();
        break;
    case Word::CellShading:
        m_nextCell.shading = param > 0 && param < m_colors.size() ? m_colors.at(param) : QColor();
        break;
    case Word::CellMergedLeft: m_nextCell.mergedLeft = true; break;
    case Word::CellMergedUp: m_nextCell.mergedUp = true; break;
    // Read only when a table is created, so it sets the borders for the whole table.
    case Word::Border: m_rowHasBorders = true; break;
    case Word::InTable: s.inTable = true; break;
    case Word::Cell: finishCell(); break;
    case Word::Row: finishRow(); break;
    // Nested tables are flattened into tabs and line breaks inside the current cell.
    case Word::NestCell: textChar(QLatin1Char('\t')); break;
    case Word::NestRow: textChar(QChar::LineSeparator); break;

    default:
        // An unknown starred word skips its whole group.
        if (starred)
            beginDestination(Destination::Skip);
    }
}

void Parser::controlSymbol(char c)
{
    switch (c) {
    case '*':
        flushText();
        // The star marks the next control word; it is flushed first so text before it keeps its
        // place.
        m_sawStar = true;
        return;
    case '\'': {
        if (m_pos + 2 > m_data.size()) {
            m_failed = true;
            return;
        }
        bool ok = false;
        // Two hex digits give one byte; if they are not hex, both are consumed and nothing is
        // inserted.
        const int value = m_data.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (ok)
            textByte(static_cast<char>(value));
        return;
    }
    // Escaped delimiters are literal text bytes.
    case '\\':
    case '{':
    case '}':
        textByte(c);
        return;
    case '\r':
    case '\n':
        m_skipChars = 0;
        // A backslash before a line break is a paragraph mark in shown text.
        if (takesText(state().destination))
            paragraphMark();
        return;
    case '~': textChar(QChar(0x00A0)); return;
    case '-': textChar(QChar(0x00AD)); return;
    case '_': textChar(QChar(0x2011)); return;
    case '\t': textChar(QLatin1Char('\t')); return;
    default:
        return; // \| \: and unknown symbols
    }
}

void Parser::textByte(char c)
{
    // Fallback skipping counts bytes, and each \'hh is one byte.
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    GroupState& s = state();
    switch (s.destination) {
    case Destination::Skip:
    case Destination::Object:
        return;
    case Destination::ColorTable:
        // Each ';' ends one colour entry, even an empty one.
        if (c == ';')
            commitColor();
        return;
    case Destination::FontTable:
        // ';' ends a font entry; commitFont has already reset the entry's fields.
        if (c == ';') {
            flushText();
            commitFont();
            m_fontIndex = -1;
            return;
        }
        break;
    case Destination::Picture: {
        int nibble = -1;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        // Characters other than hex digits, such as line breaks inside the data, are ignored.
        if (nibble < 0 || m_picture.tooLarge)
            return;
        if (m_picture.highNibble) {
            // The limit is checked before each new byte, so data stops at MaxPictureBytes and is
            // then dropped.
            if (m_picture.data.size() >= MaxPictureBytes) {
                m_picture.tooLarge = true;
                m_picture.data.clear();
                return;
            }
            m_picture.data.append(static_cast<char>(nibble << 4));
        } else {
            m_picture.data.back() = static_cast<char>(m_picture.data.back() | nibble);
        }
        m_picture.highNibble = !m_picture.highNibble;
        return;
    }
    default:
        break;
    }
    if (c == '\t') {
        textChar(QLatin1Char('\t'));
        return;
    }
    // Other control bytes are never text.
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    // Bytes wait here so a run decodes in one call in the right code page.
    m_pendingBytes.append(c);
}

void Parser::textChar(QChar c)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    // Destinations without text ignore characters; the tables take only bytes.
    const Destination d = state().destination;
    if (d == Destination::Skip || d == Destination::Object || d == Destination::ColorTable
        || d == Destination::Picture)
        return;
    // Pending bytes are decoded first so characters keep their order.
    flushBytes();
    m_pendingText.append(c);
}

void Parser::readBinary(int length)
{
    // A negative length or one past the end of the data fails the read.
    if (length < 0 || length > m_data.size() - m_pos) {
        m_failed = true;
        return;
    }
    // The bytes feed the picture only in a picture destination; elsewhere they are stepped over.
    if (state().destination == Destination::Picture && !m_picture.tooLarge) {
        if (m_picture.data.size() + length > MaxPictureBytes) {
            m_picture.tooLarge = true;
            m_picture.data.clear();
        } else {
            m_picture.data.append(m_data.constData() + m_pos, length);
        }
    }
    m_pos += length;
}

Symbols Parser::currentSymbols() const
{
    const GroupState& s = m_states.last();
    // The group's own font or, without one, the document's default font.
    const auto it = m_fonts.constFind(s.font >= 0 ? s.font : m_defaultFont);
    return it != m_fonts.constEnd() ? it->symbols : Symbols::None;
}

void Parser::setLineSpacing(GroupState& s)
{
    // \sl360\slmult1 gives 150% proportional spacing; \sl360 alone a minimum of 24 pixels; \sl-360
    // exactly 24 pixels.
    const int n = s.lineSpacing;
    if (n == 0) {
        s.blockFormat.clearProperty(QTextFormat::LineHeight);
        s.blockFormat.clearProperty(QTextFormat::LineHeightType);
    } else if (s.lineMultiple && n > 0) {
        s.blockFormat.setLineHeight(n / 2.4, QTextBlockFormat::ProportionalHeight); // 240ths of a line, in percent
    } else if (n > 0) {
        s.blockFormat.setLineHeight(n / RtfFormats::TwipsPerPixel, QTextBlockFormat::MinimumHeight);
    } else {
        s.blockFormat.setLineHeight(-n / RtfFormats::TwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
}

int Parser::currentCodePage() const
{
    const GroupState& s = m_states.last();
    // The font's own code page wins; otherwise the document's.
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_documentCodePage;
}

QStringDecoder& Parser::decoder(int codePage)
{
    std::unique_ptr<QStringDecoder>& d = m_decoders[codePage];
    if (!d) {
        // Stateless, so each flush decodes on its own.
        d = std::make_unique<QStringDecoder>(codecName(codePage), QStringConverter::Flag::Stateless);
        if (!d->isValid())
            d = std::make_unique<QStringDecoder>(QStringConverter::Latin1);
    }
    return *d;
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_pendingBytes, QByteArray());
    // Names in the font table decode in the entry's \cpg or charset, since the entry is not yet in
    // m_fonts.
    const int codePage = state().destination == Destination::FontTable
                             ? (m_fontCodePage ? m_fontCodePage : charsetCodePage(m_fontCharset))
                             : currentCodePage();
    QStringDecoder& decode = decoder(codePage ? codePage : m_documentCodePage);
    // Some converters substitute a control character for a byte that has no meaning.
    const auto readable = [](QString text) {
        for (QChar& c : text) {
            if (c.unicode() < 0x20)
                c = QChar::ReplacementCharacter;
        }
        return text;
    };
    // Symbol mapping applies only to shown text; in a symbol font each byte is mapped alone, and
    // unmapped bytes are decoded one at a time.
    const Symbols symbols = takesText(state().destination) ? currentSymbols() : Symbols::None;
    if (symbols == Symbols::None) {
        m_pendingText += readable(decode(bytes));
        return;
    }
    for (const char c : bytes) {
        if (const char16_t mapped = symbolCharacter(symbols, uchar(c)))
            placeSymbol(QChar(mapped));
        else
            m_pendingText += readable(decode(QByteArrayView(&c, 1)));
    }
}

void Parser::flushText()
{
    flushBytes();
    placeText(std::exchange(m_pendingText, QString()), false);
}

// A character that a symbol font's code was mapped to shows in the text font:
// the symbol font itself may not have it.
void Parser::placeSymbol(QChar c)
{
    // Pending text is placed first, in the normal format, so the symbol keeps its place.
    placeText(std::exchange(m_pendingText, QString()), false);
    placeText(QString(c), true);
}

void Parser::placeText(const QString& text, bool mappedSymbol)
{
    if (text.isEmpty())
        return;
    // Routes text to the body, the current footnote paragraph, or the name or instruction being
    // collected.
    switch (state().destination) {
    case Destination::Text:
        if (!state().hidden)
            insertText(text, textFormat(mappedSymbol));
        break;
    case Destination::Footnote:
        // Footnote text needs a paragraph, which \footnote starts.
        if (!state().hidden && !m_footnoteParagraphs.isEmpty())
            m_footnoteParagraphs.last().append(FootnoteRun{text, textFormat(mappedSymbol)});
        break;
    case Destination::FontTable: m_fontName += text; break;
    case Destination::FieldInstruction: m_fieldInstruction += text; break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd: m_bookmarkName += text; break;
    default: break;
    }
}

QTextCharFormat Parser::textFormat(bool mappedSymbol) const
{
    const GroupState& s = m_states.last();
    QTextCharFormat format = s.charFormat;
    if (mappedSymbol) {
        format.clearProperty(QTextFormat::FontFamilies);
        format.clearProperty(QTextFormat::FontFamily);
        format.clearProperty(RtfFormats::CharsetProperty);
    }
    const QStringList& names = m_openBookmarks;
    // Open bookmarks name every character they enclose, and a link's text carries its target.
    if (!s.linkHref.isEmpty() || !names.isEmpty()) {
        format.setAnchor(true);
        if (!s.linkHref.isEmpty())
            format.setAnchorHref(s.linkHref);
        if (!names.isEmpty())
            format.setAnchorNames(names);
    }
    return format;
}

void Parser::insertText(const QString& text, const QTextCharFormat& format)
{
    prepareContent(true);
    qsizetype from = 0;
    // Bookmarks that enclosed no text go on the first character only, or both halves of a
    // surrogate pair, then are cleared.
    if (!m_pointBookmarks.isEmpty()) {
        QTextCharFormat first = format;
        first.setAnchor(true);
        first.setAnchorNames(format.anchorNames() + m_pointBookmarks);
        m_pointBookmarks.clear();
        from = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
        m_cursor.insertText(text.left(from), first);
    }
    if (from < text.size())
        m_cursor.insertText(text.mid(from), format);
}

// Makes the block that content goes into: the next block after a \par, a table
// cell when the paragraph is in a table, the block after a table that ended.
// content: text or a picture follows (not just the end of a paragraph or cell).
void Parser::prepareContent(bool content)
{
    // Remembered for the last paragraph, which no \par formats.
    m_lastBlockFormat = state().blockFormat;
    // Past the cell limit, table paragraphs become plain paragraphs.
    if (state().inTable && (m_table || m_cellCount + qMax<int>(1, m_rowCells.size()) <= MaxCells))
        enterCell();
    else if (m_table)
        closeTable();
    // Paragraph and cell ends in a covered cell add nothing; text there becomes a new paragraph in
    // the cell it is merged into.
    if (m_coveredCell) {
        // The text of a merged cell becomes paragraphs of the cell it is part of.
        if (!content)
            return;
        m_coveredCell = false;
        m_paragraphPending = true;
    }
    if (m_paragraphPending) {
        m_paragraphPending = false;
        QTextBlockFormat format;
        // The new block carries only the page break; its paragraph format is set when the
        // paragraph ends.
        if (m_pageBreakPending)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakPending = false;
        m_cursor.insertBlock(format, QTextCharFormat());
    }
}

// Moves into the cell that table content goes to: a new table, the next row
// after \row, the next cell after \cell.
void Parser::enterCell()
{
    // The first table paragraph creates the table, whose first row is then entered.
    if (!m_table) {
        createTable();
        return;
    }
    const int columns = m_table->columns();
    if (m_rowDone && m_cellCount + columns <= MaxCells) {
        // Rows are added in growing batches and the spare ones removed when the
        // table ends: QTextTable rebuilds its cell grid after each change.
        if (m_tableRow + 1 >= m_table->rows())
            m_table->appendRows(qMin(m_table->rows(), (MaxCells - m_cellCount) / columns));
        ++m_tableRow;
        m_cellCount += columns;
        startRow();
    } else if (m_cellDone && m_rowCell + 1 < m_rowCellColumns.size()) {
        ++m_rowCell;
        moveToCell(m_rowCellColumns.at(m_rowCell), m_rowCellCovered.at(m_rowCell));
    } else if (m_cellDone && m_tableColumn + 1 < MaxColumns && m_cellCount + m_table->rows() <= MaxCells) {
        // A cell the row definition does not give: the column after the last.
        const QTextTableCell last = m_table->cellAt(m_tableRow, m_tableColumn);
        const int column = last.column() + last.columnSpan();
        if (column >= columns) {
            m_table->appendColumns(1);
            m_cellCount += m_table->rows();
        }
        ++m_rowCell;
        moveToCell(column, false);
    } else if (m_rowDone || m_cellDone) {
        // Past the limits, a new paragraph in the current cell takes the content.
        m_paragraphPending = true; // past the limits, cells share the last one
    }
    m_rowDone = m_cellDone = false;
}

void Parser::moveToCell(int column, bool covered)
{
    m_tableColumn = column;
    m_paragraphPending = false;
    const QTextTableCell cell = m_table->cellAt(m_tableRow, column);
    // A cell is covered when the definition merges it or when the grid position belongs to a cell
    // that starts elsewhere; text then goes to that cell's end.
    m_coveredCell = covered || cell.row() != m_tableRow || cell.column() != column;
    m_cursor = m_coveredCell ? cell.lastCursorPosition() : cell.firstCursorPosition();
}

void Parser::createTable()
{
    // The first row's boundaries make the first columns.
    for (const CellDefinition& cell : std::as_const(m_rowCells)) {
        // Boundaries are kept sorted and without duplicates.
        const auto at = std::lower_bound(m_columnRights.begin(), m_columnRights.end(), cell.right);
        if (at == m_columnRights.end() || *at != cell.right)
            m_columnRights.insert(at, cell.right);
    }
    // A row with no \cellx still makes a one-column table.
    const int columns = qMax<int>(1, m_columnRights.size());
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(m_rowHasBorders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    m_paragraphPending = false;
    m_table = m_cursor.insertTable(1, columns, format);
    m_tableRow = 0;
    // The new table's first row counts against MaxCells.
    m_cellCount += columns;
    setColumnWidths();
    startRow();
    m_rowDone = m_cellDone = false;
}

// Lays out the row that content now enters by its own definition: the
// columns its cell boundaries need, its cells' spans, merges and shading.
void Parser::startRow()
{
    bool widened = false;
    // Boundaries this row adds widen the grid before its cells are laid out.
    for (const CellDefinition& cell : std::as_const(m_rowCells))
        widened |= addColumnBoundary(cell.right);
    if (widened)
        setColumnWidths();

    m_rowCellColumns.clear();
    m_rowCellCovered.clear();
    // Spans are worked out only while the boundary list matches the table's columns; a table that
    // grew columns cell by cell keeps single-column cells.
    const bool grid = !m_columnRights.isEmpty() && m_columnRights.size() == m_table->columns();
    struct Span { int first; int last; CellDefinition cell; };
    QList<Span> spans;
    int column = 0;
    // Each cell spans from the column after the previous cell to the column of its own boundary:
    // with boundaries 1000, 2000 and 3000, a row defined at 2000 and 3000 has cells over columns
    // 0..1 and 2..2.
    for (qsizetype k = 0; grid && k < m_rowCells.size() && column < m_table->columns(); ++k) {
        const CellDefinition& cell = m_rowCells.at(k);
        const auto right = std::lower_bound(m_columnRights.cbegin(), m_columnRights.cend(), cell.right);
        const int last = qMax(column, int(qMin(right - m_columnRights.cbegin(), m_columnRights.size() - 1)));
        // \clmrg on the first cell has nothing to join, so that cell gets a span of its own.
        const bool mergedLeft = cell.mergedLeft && !spans.isEmpty();
        if (mergedLeft)
            spans.last().last = last;
        else
            spans.append(Span{column, last, cell});
        m_rowCellColumns.append(spans.last().first);
        m_rowCellCovered.append(mergedLeft);
        column = last + 1;
    }
    for (const Span& span : std::as_const(spans)) {
        const int width = span.last - span.first + 1;
        if (width > 1)
            m_table->mergeCells(m_tableRow, span.first, 1, width);
        if (span.cell.shading.isValid()) {
            QTextTableCell cell = m_table->cellAt(m_tableRow, span.first);
            QTextCharFormat format = cell.format();
            format.setBackground(span.cell.shading);
            cell.setFormat(format);
        }
        // A vertical merge joins the cell above only when it starts in the same column and has the
        // same width.
        if (span.cell.mergedUp && m_tableRow > 0) {
            const QTextTableCell above = m_table->cellAt(m_tableRow - 1, span.first);
            if (above.column() == span.first && above.columnSpan() == width)
                m_table->mergeCells(above.row(), span.first, m_tableRow - above.row() + 1, width);
        }
    }
    m_rowCell = 0;
    // Content starts in the row's first cell.
    moveToCell(0, !m_rowCellCovered.isEmpty() && m_rowCellCovered.first());
}

// Adds a column where a cell boundary falls inside one: the cells of the
// rows so far that held the split column span both parts.
bool Parser::addColumnBoundary(int right)
{
    // A table whose columns came from unplanned cells keeps adding columns that way.
    if (m_columnRights.isEmpty() || m_columnRights.size() != m_table->columns())
        return false; // a table without boundaries keeps adding columns as cells come
    const auto at = std::lower_bound(m_columnRights.begin(), m_columnRights.end(), right);
    if ((at != m_columnRights.end() && *at == right) || m_columnRights.size() >= MaxColumns
        || m_cellCount + m_table->rows() > MaxCells)
        return false;
    // With boundaries 1000 and 3000, a new 2000 splits column 1 and inserts a column after it;
    // cells of earlier rows that ended in column 1 are widened over the new one.
    const int split = int(at - m_columnRights.begin());
    m_columnRights.insert(at, right);
    // Every row gets one more cell.
    m_cellCount += m_table->rows();
    if (split == m_table->columns()) {
        m_table->appendColumns(1);
        return true;
    }
    // Qt widens the cells that span over the new column; the others get a
    // cell of their own there, which is merged into them.
    m_table->insertColumns(split + 1, 1);
    for (int r = 0; r < m_tableRow; ++r) {
        const QTextTableCell cell = m_table->cellAt(r, split);
        if (cell.row() == r && cell.column() + cell.columnSpan() - 1 == split)
            m_table->mergeCells(r, cell.column(), cell.rowSpan(), cell.columnSpan() + 1);
    }
    return true;
}

void Parser::setColumnWidths()
{
    if (m_columnRights.isEmpty())
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : std::as_const(m_columnRights)) {
        // Each width is the gap between boundaries in pixels: boundaries 1440 and 2880 give two
        // 96-pixel columns.
        widths.append(QTextLength(QTextLength::FixedLength, qMax(0, right - left) / RtfFormats::TwipsPerPixel));
        left = right;
    }
    QTextTableFormat format = m_table->format();
    format.setColumnWidthConstraints(widths);
    m_table->setFormat(format);
}

void Parser::endParagraph()
{
    flushText();
    prepareContent(false);
    // A covered cell keeps the format of the cell it is merged into.
    if (!m_coveredCell)
        applyBlockFormat(state().blockFormat);
    // The next block is made only when more content comes, so a final \par adds no empty
    // paragraph.
    m_paragraphPending = true;
    // A table is left out: its rows are added in batches that are trimmed at its end.
    if (m_firstPartDue && m_progress.firstPartRead && !m_table
        && m_doc->characterCount() >= m_progress.firstPartCharacters) {
        m_firstPartDue = false;
        m_progress.firstPartRead(*m_doc);
    }
}

// Sets the current block's format, keeping a page break that \page put there.
// RTF measures tab stops from the margin, Qt from where the line starts: the
// stops become distances from the first line's start, and a hanging indent
// gets the stop at the left indent that word processors give it.
void Parser::applyBlockFormat(QTextBlockFormat format)
{
    // \li720\fi-360\tx720 gives a line start of 24 pixels; the stop at 48 becomes 24, which
    // already covers the hanging indent, so no stop is added.
    const double lineStart = format.leftMargin() + format.textIndent();
    if (format.hasProperty(QTextFormat::TabPositions) || format.textIndent() < 0) {
        QList<QTextOption::Tab> tabs;
        for (QTextOption::Tab tab : format.tabPositions()) {
            tab.position -= lineStart;
            // Stops at or before the line start are dropped.
            if (tab.position > 0)
                tabs.append(tab);
        }
        if (format.textIndent() < 0) {
            const double hanging = -format.textIndent();
            if (std::none_of(tabs.cbegin(), tabs.cend(), [&](const QTextOption::Tab& t) { return qFuzzyCompare(t.position, hanging); }))
                tabs.append(QTextOption::Tab(hanging, QTextOption::LeftTab));
        }
        std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
        if (tabs.isEmpty())
            format.clearProperty(QTextFormat::TabPositions);
        else
            format.setTabPositions(tabs);
        QVariantList leaders;
        for (const QVariant& leader : format.property(RtfFormats::TabLeadersProperty).toList()) {
            const QPointF stop = leader.toPointF() - QPointF(lineStart, 0);
            if (stop.x() > 0)
                leaders.append(stop);
        }
        if (leaders.isEmpty())
            format.clearProperty(RtfFormats::TabLeadersProperty);
        else
            format.setProperty(RtfFormats::TabLeadersProperty, leaders);
    }
    // A \page before the paragraph has already marked this block to break before it, and the
    // paragraph's format must not lose that.
    if (m_cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
    // Leaders are drawn once the paragraph's text is in.
    if (format.hasProperty(RtfFormats::TabLeadersProperty))
        drawTabLeaders(m_cursor.block(), format);
}

// Qt draws no tab leaders: a tab that reaches a stop with a leader is
// underlined in the leader's style. The n-th tab of a line is taken to reach
// the n-th stop, as in tables of contents and forms.
void Parser::drawTabLeaders(const QTextBlock& block, const QTextBlockFormat& format)
{
    // The stops here are already relative to the line start, as are the leaders' positions.
    const QList<QTextOption::Tab> stops = format.tabPositions();
    const QString text = block.text();
    qsizetype stop = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A line break starts the count of stops again.
        if (text.at(i) == QChar::LineSeparator)
            stop = 0;
        if (text.at(i) != QLatin1Char('\t') || stop >= stops.size())
            continue;
        QTextCharFormat leader;
        // The stop index advances even for a stop without a leader, so later tabs still reach
        // their own stops.
        switch (RtfFormats::tabLeader(format, stops.at(stop++).position)) {
        case RtfFormats::TabLeader::Dots: leader.setUnderlineStyle(QTextCharFormat::DotLine); break;
        case RtfFormats::TabLeader::Hyphens: leader.setUnderlineStyle(QTextCharFormat::DashUnderline); break;
        case RtfFormats::TabLeader::Line: leader.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
        case RtfFormats::TabLeader::None: continue;
        }
        // A cursor over the single tab character takes the leader's underline style.
        QTextCursor tab(block);
        tab.setPosition(block.position() + int(i));
        tab.setPosition(block.position() + int(i) + 1, QTextCursor::KeepAnchor);
        tab.mergeCharFormat(leader);
    }
}

void Parser::paragraphMark()
{
    // In a footnote \par starts a new footnote paragraph instead of a body block.
    if (state().destination == Destination::Footnote) {
        flushText();
        startFootnoteParagraph();
    } else {
        endParagraph();
    }
}

// Empty footnote paragraphs are left out.
void Parser::startFootnoteParagraph()
{
    // A new paragraph is added only after one with text, so runs of \par inside a footnote leave
    // no empty paragraphs.
    if (m_footnoteParagraphs.isEmpty() || !m_footnoteParagraphs.last().isEmpty())
        m_footnoteParagraphs.append(QList<FootnoteRun>());
}

// The footnotes follow the text of the document, each with its mark, set
// off from it by a blank of one line.
void Parser::appendFootnotes()
{
    QTextBlockFormat format;
    // Twelve points at 96 pixels an inch is 16 pixels, given to the first footnote paragraph only;
    // the format is reset after it.
    format.setTopMargin(DefaultPointSize * 96 / 72);
    for (const QList<FootnoteRun>& paragraph : std::as_const(m_footnoteParagraphs)) {
        if (paragraph.isEmpty())
            continue;
        // An empty last block takes the first footnote paragraph rather than leaving a blank line.
        if (m_cursor.block().length() > 1)
            m_cursor.insertBlock(format, QTextCharFormat());
        else
            m_cursor.setBlockFormat(format);
        format = QTextBlockFormat();
        for (const FootnoteRun& run : paragraph)
            m_cursor.insertText(run.text, run.format);
    }
}

void Parser::pageBreak()
{
    flushText();
    // On an empty block with no paragraph pending, the break goes on that block itself.
    if (!m_paragraphPending && m_cursor.block().length() <= 1) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.setBlockFormat(format);
        return;
    }
    endParagraph();
    // Otherwise the paragraph ends and the next block made breaks before it.
    m_pageBreakPending = true;
}

void Parser::finishCell()
{
    flushText();
    // \cell outside a table paragraph only flushes text.
    if (!state().inTable)
        return;
    prepareContent(false);
    if (!m_coveredCell)
        applyBlockFormat(state().blockFormat);
    // Cleared so that enterCell moves to the next cell instead of starting a paragraph in this
    // one.
    m_paragraphPending = false;
    m_cellDone = true;
}

void Parser::finishRow()
{
    flushText();
    // \row outside a table is ignored.
    if (m_table) {
        m_rowDone = true;
        m_cellDone = false;
    }
}

void Parser::closeTable()
{
    // Removes the spare rows that the last batch left unused.
    if (m_tableRow + 1 < m_table->rows())
        m_table->removeRows(m_tableRow + 1, m_table->rows() - m_tableRow - 1);
    m_cursor = m_table->lastCursorPosition();
    // Content after the table goes into the block Qt keeps after it.
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_columnRights.clear();
    m_paragraphPending = false;
    m_coveredCell = false;
    m_rowDone = m_cellDone = false;
}

void Parser::finishPicture()
{
    // Only PNG and JPEG pictures are shown; any other kind is left out.
    const char* format = m_picture.type == Picture::Png ? "PNG" : m_picture.type == Picture::Jpeg ? "JPEG" : nullptr;
    if (!format || m_picture.tooLarge || m_picture.data.isEmpty())
        return;
    QBuffer buffer(&m_picture.data);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // The header's size is checked before decoding, so a huge declared size is refused without
    // reading pixels.
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPicturePixels)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;

    const QString name = QStringLiteral("rtfimage%1.png").arg(++m_imageCount);
    // The picture becomes a resource of the document, so it needs no loading later.
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat imageFormat;
    // The picture takes the text format, so links and bookmarks cover it too.
    imageFormat.merge(textFormat(false));
    imageFormat.setName(name);
    const double scaleX = (m_picture.scaleX > 0 ? m_picture.scaleX : 100) / 100.0;
    const double scaleY = (m_picture.scaleY > 0 ? m_picture.scaleY : 100) / 100.0;
    // The goal sizes are twips, scaled by percent: \picwgoal2880 with \picscalex50 gives a width
    // of 96 pixels; without both goals the pixel size is scaled.
    if (m_picture.widthGoal > 0 && m_picture.heightGoal > 0) {
        imageFormat.setWidth(m_picture.widthGoal / RtfFormats::TwipsPerPixel * scaleX);
        imageFormat.setHeight(m_picture.heightGoal / RtfFormats::TwipsPerPixel * scaleY);
    } else {
        imageFormat.setWidth(image.width() * scaleX);
        imageFormat.setHeight(image.height() * scaleY);
    }
    prepareContent(true);
    m_cursor.insertImage(imageFormat);
    m_picture.data.clear();
}

void Parser::commitFont()
{
    flushText();
    if (m_fontIndex >= 0) {
        // Tabs, line breaks and other controls are no part of a name.
        QString family;
        for (const QChar c : std::as_const(m_fontName)) {
            // Tabs, line breaks and other controls are left out of the name.
            if (c.isPrint() && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
                family += c;
        }
        family = family.trimmed();
        if (!family.isEmpty()) {
            // \cpg wins over the charset's code page.
            const int codePage = m_fontCodePage ? m_fontCodePage : charsetCodePage(m_fontCharset);
            m_fonts.insert(m_fontIndex,
                           FontEntry{family, m_fontCharset, codePage, RtfFormats::symbolsOf(family, m_fontCharset)});
            // The default font's family also becomes the document's default font.
            if (m_fontIndex == m_defaultFont) {
                QFont font = m_doc->defaultFont();
                font.setFamilies(QStringList{family});
                m_doc->setDefaultFont(font);
            }
        }
    }
    // Reset even when the entry is not kept, so the next entry starts clean.
    m_fontIndex = -1;
    m_fontCharset = 0;
    m_fontCodePage = 0;
    m_fontName.clear();
}

void Parser::commitColor()
{
    // At most 4096 entries are kept; indexes past them fall back to the default colour.
    if (m_colors.size() < 4096) {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.append(QColor()); // "auto"
        else
            m_colors.append(QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    }
    m_red = m_green = m_blue = -1;
}

// The target of a HYPERLINK field instruction (with "#name" for a \l
// bookmark), or empty for any other field. Quoted arguments take \" and \\ as
// escapes.
QString Parser::hyperlinkTarget(const QString& instruction)
{
    // For example HYPERLINK \l "Intro" gives "#Intro", and HYPERLINK "a.html" \l "x" gives
    // "a.html#x".
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString target;
    QString bookmark;
    QChar lastSwitch;
    // Starts past the nine letters of the keyword.
    qsizetype i = 9;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A backslash and a letter form a switch that names the next argument.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1).isLetter()) {
            lastSwitch = text.at(i + 1);
            i += 2;
            continue;
        }
        QString argument;
        if (c == QLatin1Char('"')) {
            ++i;
            while (i < text.size() && text.at(i) != QLatin1Char('"')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()
                    && (text.at(i + 1) == QLatin1Char('"') || text.at(i + 1) == QLatin1Char('\\')))
                    ++i;
                argument += text.at(i++);
            }
            ++i;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                argument += text.at(i++);
        }
        // \l names a bookmark; \o (tip) and \t (frame) take arguments we ignore.
        if (lastSwitch == QLatin1Char('l'))
            bookmark = argument;
        else if (lastSwitch != QLatin1Char('o') && lastSwitch != QLatin1Char('t') && target.isEmpty())
            target = argument;
        lastSwitch = QChar();
    }
    if (!bookmark.isEmpty())
        target += QLatin1Char('#') + bookmark;
    return target;
}

} // namespace

namespace RtfReader {

bool read(const QByteArray& data, RichTextDocument* doc, QString* error, const RichText::ReadProgress& progress)
{
    // Undo is switched off while reading and restored afterwards, so the read leaves no undo
    // steps.
    const bool undo = doc->isUndoRedoEnabled();
    doc->clear();
    doc->setUndoRedoEnabled(false);
    // All edits fall in one edit block, so the document's layout is not updated for each
    // insertion.
    QTextCursor(doc).beginEditBlock();
    Parser parser(data, doc, progress);
    const bool ok = parser.parse(error);
    QTextCursor(doc).endEditBlock();
    // A failed or stopped read leaves an empty document.
    if (!ok)
        doc->clear();
    doc->setUndoRedoEnabled(undo);
    return ok;
}

} // namespace RtfReader
