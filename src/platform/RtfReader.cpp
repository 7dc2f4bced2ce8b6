#include "platform/RtfReader.h"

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

constexpr int MaxDepth = 1000;
constexpr int MaxColumns = 63;
constexpr int MaxCells = 100000; // in all tables of a document
constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;
constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;
constexpr double TwipsPerPixel = 15.0;
constexpr double DefaultPointSize = 12.0; // \fs24, RTF's size where none is given

const QString DamagedMessage = QStringLiteral("The document is damaged or truncated.");

// What the text of a group feeds.
enum class Destination {
    Text,          // the document
    Skip,          // nothing (unknown or unwanted destinations)
    Object,        // an embedded object: skipped except for its \result
    FontTable,
    ColorTable,
    StyleSheet,
    FieldInstruction,
    Picture,
    BookmarkStart,
    BookmarkEnd,
};

enum class Word {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, DefaultTab,
    // destinations
    FontTable, ColorTable, StyleSheet, Field, FieldInst, FieldResult, Pict, ShapePict, Object, Result,
    BookmarkStart, BookmarkEnd, SkipDestination,
    // font, colour and style tables
    Font, FontCharset, CodePage, Red, Green, Blue, Style, OtherStyle, BasedOn,
    // character format
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Foreground, Background,
    Super, Sub, NoSuperSub, Hidden,
    // paragraph format
    Pard, AlignLeft, AlignRight, AlignCenter, AlignJustify, LeftIndent, RightIndent, FirstIndent,
    SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, TabPosition, TabRight, TabCenter, TabDecimal, PageBreakBefore,
    // special characters
    Par, Line, Tab, Page, Bin, EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote,
    EmSpace, EnSpace,
    // tables
    RowDefaults, CellX, InTable, Cell, Row, NestCell, NestRow, Border, NoBorder,
    // pictures
    PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
};

const QHash<QByteArray, Word>& words()
{
    static const QHash<QByteArray, Word> table = [] {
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
            {"pard", Word::Pard}, {"ql", Word::AlignLeft}, {"qr", Word::AlignRight}, {"qc", Word::AlignCenter},
            {"qj", Word::AlignJustify}, {"li", Word::LeftIndent}, {"ri", Word::RightIndent},
            {"fi", Word::FirstIndent}, {"sb", Word::SpaceBefore}, {"sa", Word::SpaceAfter},
            {"tx", Word::TabPosition}, {"tqr", Word::TabRight}, {"tqc", Word::TabCenter},
            {"tqdec", Word::TabDecimal}, {"pagebb", Word::PageBreakBefore},
            {"par", Word::Par}, {"sect", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab},
            {"page", Word::Page}, {"bin", Word::Bin}, {"emdash", Word::EmDash}, {"endash", Word::EnDash},
            {"bullet", Word::Bullet}, {"lquote", Word::LQuote}, {"rquote", Word::RQuote},
            {"ldblquote", Word::LDblQuote}, {"rdblquote", Word::RDblQuote}, {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace},
            {"trowd", Word::RowDefaults}, {"cellx", Word::CellX}, {"intbl", Word::InTable}, {"cell", Word::Cell},
            {"row", Word::Row}, {"nestcell", Word::NestCell}, {"nestrow", Word::NestRow},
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
                                 "pntxta", "pntxtb", "footnote", "annotation", "atnid", "atnauthor", "xe",
                                 "tc", "txe", "rxe", "nonshppict", "filetbl", "revtbl", "template", "ftnsep",
                                 "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "comment", "doccomm",
                                 "title", "author", "operator", "subject", "keywords", "company", "category",
                                 "manager", "hlinkbase", "buptim", "creatim", "printim", "revtim", "private",
                                 "objdata", "objclass", "objname", "fldtype", "datafield", "userprops"})
            t.insert(skip, Word::SkipDestination);
        return t;
    }();
    return table;
}

// Bytes that are text in every destination but the tables.
bool isRunByte(char c)
{
    return static_cast<unsigned char>(c) >= 0x20 && c != '{' && c != '}' && c != '\\' && c != ';';
}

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

struct FontEntry
{
    QString family;
    int codePage = 0;
    enum Symbols { None, Symbol, Wingdings } symbols = None;
};

// Symbol fonts draw their own glyphs at Latin code points (and at U+F020 to
// U+F0FF); the bullets and signs that documents use are mapped to Unicode.
char16_t symbolCharacter(FontEntry::Symbols font, uchar code)
{
    static const QHash<uchar, char16_t> symbol{
        {0xB7, 0x2022}, {0xD7, 0x22C5}, {0xE0, 0x25CA}, {0xAE, 0x2192}, {0xDE, 0x21D2}, {0xA7, 0x2663},
        {0xA8, 0x2666}, {0xA9, 0x2665}, {0xAA, 0x2660}, {0x2D, 0x2212}, {0xB0, 0x00B0}, {0xB1, 0x00B1},
        {0xB4, 0x00D7}, {0xB8, 0x00F7}, {0xA3, 0x2264}, {0xB3, 0x2265}, {0xB9, 0x2260}, {0xBB, 0x2248},
        {0xD6, 0x221A}, {0xA5, 0x221E}};
    static const QHash<uchar, char16_t> wingdings{
        {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x75, 0x25C6}, {0x76, 0x2756},
        {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xFC, 0x2713}, {0xFB, 0x2717}, {0xF0, 0x21E8},
        {0xE8, 0x2794}, {0x9F, 0x2022}, {0xA1, 0x25CB}};
    return (font == FontEntry::Wingdings ? wingdings : symbol).value(code, 0);
}

// A symbol font's private code point (U+F020 to U+F0FF, low byte code) as
// Unicode: through the current symbol font's table first, then through the
// Symbol and the Wingdings table, whatever the font. So a code point that
// stays private after one reading stays private in any font, and text that is
// written and read again reads the same.
char16_t symbolCodePoint(FontEntry::Symbols font, uchar code)
{
    if (font != FontEntry::None) {
        if (const char16_t mapped = symbolCharacter(font, code))
            return mapped;
    }
    if (const char16_t mapped = symbolCharacter(FontEntry::Symbol, code))
        return mapped;
    return symbolCharacter(FontEntry::Wingdings, code);
}

FontEntry::Symbols symbolsOf(const QString& family, int charset)
{
    const QString name = family.toLower();
    if (name.startsWith(QLatin1String("wingdings")) || name == QLatin1String("webdings"))
        return FontEntry::Wingdings;
    if (name == QLatin1String("symbol") || charset == 2)
        return FontEntry::Symbol;
    return FontEntry::None;
}

// A paragraph style of the style sheet.
struct StyleEntry
{
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
};

struct State
{
    Destination destination = Destination::Text;
    bool ownsDestination = false; // this group started its destination
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
    int font = -1; // -1: the document's default font
    bool hidden = false;
    bool inTable = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int lineSpacing = 0; // \sl in twips
    bool lineMultiple = false; // \slmult1: \sl counts 240ths of a line
    int unicodeSkip = 1;
    // Within the style sheet: the entry's style number, or -1 for one that is
    // not a paragraph style, and the style it is based on.
    int styleNumber = 0;
    int basedOn = -1;
    QString fieldHref; // set on a field group once its instruction is read
    QString linkHref;  // the link that text of this group belongs to
};

struct Picture
{
    enum Type { None, Png, Jpeg, Other } type = None;
    QByteArray data;
    bool highNibble = true;
    bool tooLarge = false;
    int widthGoal = 0, heightGoal = 0; // twips
    int scaleX = 100, scaleY = 100;    // percent
};

class Parser
{
public:
    Parser(const QByteArray& data, QTextDocument* doc, const RichText::ReadProgress& progress)
        : m_data(data), m_progress(progress), m_doc(doc), m_cursor(doc)
    {
    }

    bool parse(QString* error);

private:
    State& state() { return m_states.last(); }
    bool pushGroup();
    void popGroup();
    void controlWord(const QByteArray& name, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void textChar(QChar c);
    void beginDestination(Destination d);
    void endDestination(const State& popped);

    void flushBytes();
    void flushText();
    void insertText(const QString& text);
    void prepareContent();
    void enterCell();
    void createTable();
    void endParagraph();
    void applyBlockFormat(QTextBlockFormat format);
    void pageBreak();
    void finishCell();
    void finishRow();
    void closeTable();
    void finishPicture();
    void commitFont();
    void commitColor();
    void readBinary(int length);
    void textRun(qsizetype end);
    void commitStyle(const State& entry);
    void setLineSpacing(State& s);
    FontEntry::Symbols currentSymbols() const;

    int currentCodePage() const;
    QStringDecoder& decoder(int codePage);
    QTextCharFormat textFormat() const;
    static QString hyperlinkTarget(const QString& instruction);

    const QByteArray& m_data;
    const RichText::ReadProgress& m_progress;
    bool m_firstPartDue = true;
    qsizetype m_pos = 0;
    bool m_failed = false;
    bool m_sawStar = false;
    int m_skipChars = 0; // fallback characters still to skip after \u

    QTextDocument* m_doc;
    QTextCursor m_cursor;
    QList<State> m_states;
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    QByteArray m_pendingBytes;  // 8-bit text not yet decoded
    QString m_pendingText;      // decoded text not yet placed

    bool m_paragraphPending = false; // \par seen, the new block not yet made
    bool m_pageBreakPending = false;
    QTextBlockFormat m_lastBlockFormat; // paragraph format when text last arrived

    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = -1;
    int m_fontCharset = 0;
    int m_fontCodePage = 0;
    QString m_fontName;

    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    QHash<int, StyleEntry> m_styles;

    QString m_fieldInstruction;
    QString m_bookmarkName;
    QStringList m_openBookmarks;  // names whose text is being read
    QStringList m_pointBookmarks; // names that go on the next character

    Picture m_picture;
    int m_imageCount = 0;

    QList<int> m_cellBoundaries; // \cellx of the current row definition
    bool m_rowHasBorders = false;
    QTextTable* m_table = nullptr;
    int m_cellCount = 0; // cells of all tables so far
    int m_tableRow = 0;
    int m_tableColumn = 0;
    bool m_cellDone = false; // \cell seen: content goes to the next cell
    bool m_rowDone = false;  // \row seen: content goes to a new row
};

bool Parser::parse(QString* error)
{
    m_states.append(State{});
    m_states.last().charFormat.setFontPointSize(DefaultPointSize);
    m_pos = m_data.indexOf("{\\rtf"); // RichText::isRtf() holds: only blanks before
    const qsizetype size = m_data.size();
    bool closed = false;
    unsigned steps = 0;
    while (!closed && !m_failed && m_pos < size) {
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
            closed = m_states.size() == 1;
            break;
        case '\\': {
            if (m_pos >= size) {
                m_failed = true;
                break;
            }
            const char next = m_data.at(m_pos);
            if (!isalpha(static_cast<unsigned char>(next))) {
                ++m_pos;
                controlSymbol(next);
                break;
            }
            const qsizetype start = m_pos;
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
            while (m_pos < size && isdigit(static_cast<unsigned char>(m_data.at(m_pos)))) {
                if (digits < 10)
                    value = value * 10 + (m_data.at(m_pos) - '0');
                ++digits;
                ++m_pos;
            }
            if (m_pos < size && m_data.at(m_pos) == ' ')
                ++m_pos;
            value = qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL);
            controlWord(name, digits > 0, static_cast<int>(value));
            break;
        }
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
    if (!closed || m_failed) {
        if (error)
            *error = DamagedMessage;
        return false;
    }
    // A last \par ends the last paragraph; text after it is one more paragraph.
    flushText();
    if (m_table)
        closeTable();
    else if (!m_paragraphPending)
        applyBlockFormat(m_lastBlockFormat);
    return true;
}

bool Parser::pushGroup()
{
    if (m_states.size() > MaxDepth)
        return false;
    flushText();
    m_skipChars = 0;
    m_states.append(state());
    state().ownsDestination = false;
    return true;
}

void Parser::popGroup()
{
    flushText();
    m_skipChars = 0;
    m_sawStar = false;
    if (m_states.size() <= 1)
        return;
    const State popped = m_states.takeLast();
    if (popped.ownsDestination)
        endDestination(popped);
    else if (popped.destination == Destination::StyleSheet && state().ownsDestination
             && state().destination == Destination::StyleSheet)
        commitStyle(popped);
}

// An entry of the style sheet: a paragraph style's own formats, over those of
// the style it is based on.
void Parser::commitStyle(const State& entry)
{
    if (entry.styleNumber < 0 || m_styles.size() >= 4096)
        return;
    StyleEntry style{entry.charFormat, entry.blockFormat};
    const auto base = m_styles.constFind(entry.basedOn);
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
    const QByteArrayView run(m_data.constData() + m_pos, end - m_pos);
    m_pos = end;
    switch (state().destination) {
    case Destination::Skip:
    case Destination::Object:
        break;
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
    flushText();
    State& s = state();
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

void Parser::endDestination(const State& popped)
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
        if (state().destination == Destination::Text && !state().hidden)
            finishPicture();
        break;
    case Destination::BookmarkStart: {
        const QString name = m_bookmarkName.trimmed();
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
    const bool starred = m_sawStar;
    m_sawStar = false;
    m_skipChars = 0;
    State& s = state();
    const Word word = words().value(name, Word::Unknown);
    const bool on = !hasParam || param != 0;

    if (word == Word::Bin) {
        flushText();
        readBinary(hasParam ? param : 0);
        return;
    }
    if (s.destination == Destination::Skip)
        return;
    if (s.destination == Destination::Object) {
        if (word == Word::Result)
            s.destination = Destination::Text;
        return;
    }
    if (word == Word::U) {
        char16_t unit = static_cast<char16_t>(param & 0xFFFF);
        if (unit >= 0xF020 && unit <= 0xF0FF) {
            if (const char16_t mapped = symbolCodePoint(currentSymbols(), uchar(unit & 0xFF)))
                unit = mapped;
        }
        if (unit >= 0x20)
            textChar(QChar(unit));
        m_skipChars = s.unicodeSkip;
        return;
    }
    flushText();

    switch (s.destination) {
    case Destination::FontTable:
        if (word == Word::Font) {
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
        if (word == Word::Style)
            s.styleNumber = param;
        else if (word == Word::OtherStyle)
            s.styleNumber = -1;
        else if (word == Word::BasedOn)
            s.basedOn = param;
        else if (starred || word == Word::SkipDestination)
            beginDestination(Destination::Skip);
        if (word != Word::Font && (word < Word::Plain || word > Word::PageBreakBefore))
            return;
        break; // a format of the entry
    default:
        break;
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
            option.setTabStopDistance(param / TwipsPerPixel);
            m_doc->setDefaultTextOption(option);
        }
        break;
    case Word::StyleSheet: beginDestination(Destination::StyleSheet); break;
    case Word::Style: {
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
        m_red = m_green = m_blue = -1;
        break;
    case Word::Field: s.fieldHref.clear(); break;
    case Word::FieldInst: beginDestination(Destination::FieldInstruction); break;
    case Word::FieldResult:
        if (!s.fieldHref.isEmpty())
            s.linkHref = s.fieldHref;
        break;
    case Word::Pict: beginDestination(Destination::Picture); break;
    case Word::ShapePict: break; // a picture group follows
    case Word::Object:
        flushText();
        s.destination = Destination::Object;
        break;
    case Word::BookmarkStart: beginDestination(Destination::BookmarkStart); break;
    case Word::BookmarkEnd: beginDestination(Destination::BookmarkEnd); break;
    case Word::SkipDestination: beginDestination(Destination::Skip); break;

    case Word::Font:
        s.font = param;
        if (param == m_defaultFont || !m_fonts.contains(param))
            s.charFormat.clearProperty(QTextFormat::FontFamilies);
        else
            s.charFormat.setFontFamilies(QStringList{m_fonts.value(param).family});
        break;
    case Word::Plain:
        s.charFormat = QTextCharFormat();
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
        if (param > 0 && param <= 3276)
            s.charFormat.setFontPointSize(param / 2.0);
        break;
    case Word::Foreground:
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
    case Word::Hidden: s.hidden = on; break;

    case Word::Pard:
        s.blockFormat = QTextBlockFormat();
        s.inTable = false;
        s.nextTabType = QTextOption::LeftTab;
        s.lineSpacing = 0;
        s.lineMultiple = false;
        break;
    case Word::AlignLeft: s.blockFormat.setAlignment(Qt::AlignLeft); break;
    case Word::AlignRight: s.blockFormat.setAlignment(Qt::AlignRight); break;
    case Word::AlignCenter: s.blockFormat.setAlignment(Qt::AlignHCenter); break;
    case Word::AlignJustify: s.blockFormat.setAlignment(Qt::AlignJustify); break;
    case Word::LeftIndent: s.blockFormat.setLeftMargin(param / TwipsPerPixel); break;
    case Word::RightIndent: s.blockFormat.setRightMargin(param / TwipsPerPixel); break;
    case Word::FirstIndent: s.blockFormat.setTextIndent(param / TwipsPerPixel); break;
    case Word::SpaceBefore: s.blockFormat.setTopMargin(param / TwipsPerPixel); break;
    case Word::SpaceAfter: s.blockFormat.setBottomMargin(param / TwipsPerPixel); break;
    case Word::LineSpacing:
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
    case Word::TabPosition: {
        QList<QTextOption::Tab> tabs = s.blockFormat.tabPositions();
        if (tabs.size() < 64) {
            QTextOption::Tab tab(param / TwipsPerPixel, s.nextTabType);
            if (s.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            tabs.append(tab);
            s.blockFormat.setTabPositions(tabs);
        }
        s.nextTabType = QTextOption::LeftTab;
        break;
    }
    case Word::PageBreakBefore:
        s.blockFormat.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        break;

    case Word::Par: endParagraph(); break;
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

    case Word::RowDefaults:
        m_cellBoundaries.clear();
        m_rowHasBorders = false;
        break;
    case Word::CellX:
        if (m_cellBoundaries.size() < MaxColumns)
            m_cellBoundaries.append(param);
        break;
    case Word::Border: m_rowHasBorders = true; break;
    case Word::InTable: s.inTable = true; break;
    case Word::Cell: finishCell(); break;
    case Word::Row: finishRow(); break;
    case Word::NestCell: textChar(QLatin1Char('\t')); break;
    case Word::NestRow: textChar(QChar::LineSeparator); break;

    default:
        if (starred)
            beginDestination(Destination::Skip);
    }
}

void Parser::controlSymbol(char c)
{
    switch (c) {
    case '*':
        flushText();
        m_sawStar = true;
        return;
    case '\'': {
        if (m_pos + 2 > m_data.size()) {
            m_failed = true;
            return;
        }
        bool ok = false;
        const int value = m_data.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (ok)
            textByte(static_cast<char>(value));
        return;
    }
    case '\\':
    case '{':
    case '}':
        textByte(c);
        return;
    case '\r':
    case '\n':
        m_skipChars = 0;
        if (state().destination == Destination::Text)
            endParagraph();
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
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    State& s = state();
    switch (s.destination) {
    case Destination::Skip:
    case Destination::Object:
        return;
    case Destination::ColorTable:
        if (c == ';')
            commitColor();
        return;
    case Destination::FontTable:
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
        if (nibble < 0 || m_picture.tooLarge)
            return;
        if (m_picture.highNibble) {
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
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    m_pendingBytes.append(c);
}

void Parser::textChar(QChar c)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    const Destination d = state().destination;
    if (d == Destination::Skip || d == Destination::Object || d == Destination::ColorTable
        || d == Destination::Picture)
        return;
    flushBytes();
    m_pendingText.append(c);
}

void Parser::readBinary(int length)
{
    if (length < 0 || length > m_data.size() - m_pos) {
        m_failed = true;
        return;
    }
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

FontEntry::Symbols Parser::currentSymbols() const
{
    const State& s = m_states.last();
    const auto it = m_fonts.constFind(s.font >= 0 ? s.font : m_defaultFont);
    return it != m_fonts.constEnd() ? it->symbols : FontEntry::None;
}

void Parser::setLineSpacing(State& s)
{
    const int n = s.lineSpacing;
    if (n == 0) {
        s.blockFormat.clearProperty(QTextFormat::LineHeight);
        s.blockFormat.clearProperty(QTextFormat::LineHeightType);
    } else if (s.lineMultiple && n > 0) {
        s.blockFormat.setLineHeight(n / 2.4, QTextBlockFormat::ProportionalHeight); // 240ths of a line, in percent
    } else if (n > 0) {
        s.blockFormat.setLineHeight(n / TwipsPerPixel, QTextBlockFormat::MinimumHeight);
    } else {
        s.blockFormat.setLineHeight(-n / TwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
}

int Parser::currentCodePage() const
{
    const State& s = m_states.last();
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
    const int codePage = state().destination == Destination::FontTable
                             ? (m_fontCodePage ? m_fontCodePage : charsetCodePage(m_fontCharset))
                             : currentCodePage();
    QStringDecoder& bytes = decoder(codePage ? codePage : m_documentCodePage);
    const FontEntry::Symbols symbols = state().destination == Destination::Text ? currentSymbols() : FontEntry::None;
    QString text;
    if (symbols == FontEntry::None) {
        text = bytes.decode(m_pendingBytes);
    } else {
        for (char c : std::as_const(m_pendingBytes)) {
            const char16_t mapped = symbolCharacter(symbols, uchar(c));
            text += mapped ? QString(QChar(mapped)) : QString(bytes.decode(QByteArrayView(&c, 1)));
        }
    }
    // Some converters substitute a control character for a byte that has no meaning.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar::ReplacementCharacter;
    }
    m_pendingText += text;
    m_pendingBytes.clear();
}

void Parser::flushText()
{
    flushBytes();
    if (m_pendingText.isEmpty())
        return;
    switch (state().destination) {
    case Destination::Text:
        if (!state().hidden)
            insertText(m_pendingText);
        break;
    case Destination::FontTable: m_fontName += m_pendingText; break;
    case Destination::FieldInstruction: m_fieldInstruction += m_pendingText; break;
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd: m_bookmarkName += m_pendingText; break;
    default: break;
    }
    m_pendingText.clear();
}

QTextCharFormat Parser::textFormat() const
{
    const State& s = m_states.last();
    QTextCharFormat format = s.charFormat;
    const QStringList& names = m_openBookmarks;
    if (!s.linkHref.isEmpty() || !names.isEmpty()) {
        format.setAnchor(true);
        if (!s.linkHref.isEmpty())
            format.setAnchorHref(s.linkHref);
        if (!names.isEmpty())
            format.setAnchorNames(names);
    }
    return format;
}

void Parser::insertText(const QString& text)
{
    prepareContent();
    QTextCharFormat format = textFormat();
    qsizetype from = 0;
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
void Parser::prepareContent()
{
    m_lastBlockFormat = state().blockFormat;
    // Past the cell limit, table paragraphs become plain paragraphs.
    if (state().inTable && (m_table || m_cellCount + qMax<int>(1, m_cellBoundaries.size()) <= MaxCells))
        enterCell();
    else if (m_table)
        closeTable();
    if (m_paragraphPending) {
        m_paragraphPending = false;
        QTextBlockFormat format;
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
        m_tableColumn = 0;
        m_cellCount += columns;
        m_paragraphPending = false;
        m_cursor = m_table->cellAt(m_tableRow, 0).firstCursorPosition();
    } else if (m_cellDone && m_tableColumn + 1 < MaxColumns && m_cellCount + m_table->rows() <= MaxCells) {
        ++m_tableColumn;
        if (m_tableColumn >= columns) {
            m_table->appendColumns(1);
            m_cellCount += m_table->rows();
        }
        m_paragraphPending = false;
        m_cursor = m_table->cellAt(m_tableRow, m_tableColumn).firstCursorPosition();
    } else if (m_rowDone || m_cellDone) {
        m_paragraphPending = true; // past the limits, cells share the last one
    }
    m_rowDone = m_cellDone = false;
}

void Parser::createTable()
{
    const int columns = qMax<int>(1, m_cellBoundaries.size());
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(m_rowHasBorders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    if (!m_cellBoundaries.isEmpty()) {
        QList<QTextLength> widths;
        int left = 0;
        for (int right : std::as_const(m_cellBoundaries)) {
            widths.append(QTextLength(QTextLength::FixedLength, qMax(0, right - left) / TwipsPerPixel));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    }
    m_paragraphPending = false;
    m_table = m_cursor.insertTable(1, columns, format);
    m_tableRow = m_tableColumn = 0;
    m_cellCount += columns;
    m_rowDone = m_cellDone = false;
}

void Parser::endParagraph()
{
    flushText();
    prepareContent();
    applyBlockFormat(state().blockFormat);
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
    const double lineStart = format.leftMargin() + format.textIndent();
    if (format.hasProperty(QTextFormat::TabPositions) || format.textIndent() < 0) {
        QList<QTextOption::Tab> tabs;
        for (QTextOption::Tab tab : format.tabPositions()) {
            tab.position -= lineStart;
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
    }
    if (m_cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
}

void Parser::pageBreak()
{
    flushText();
    if (!m_paragraphPending && m_cursor.block().length() <= 1) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.setBlockFormat(format);
        return;
    }
    endParagraph();
    m_pageBreakPending = true;
}

void Parser::finishCell()
{
    flushText();
    if (!state().inTable)
        return;
    prepareContent();
    applyBlockFormat(state().blockFormat);
    m_paragraphPending = false;
    m_cellDone = true;
}

void Parser::finishRow()
{
    flushText();
    if (m_table) {
        m_rowDone = true;
        m_cellDone = false;
    }
}

void Parser::closeTable()
{
    if (m_tableRow + 1 < m_table->rows())
        m_table->removeRows(m_tableRow + 1, m_table->rows() - m_tableRow - 1);
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_paragraphPending = false;
    m_rowDone = m_cellDone = false;
}

void Parser::finishPicture()
{
    const char* format = m_picture.type == Picture::Png ? "PNG" : m_picture.type == Picture::Jpeg ? "JPEG" : nullptr;
    if (!format || m_picture.tooLarge || m_picture.data.isEmpty())
        return;
    QBuffer buffer(&m_picture.data);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPicturePixels)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;

    const QString name = QStringLiteral("rtfimage%1.png").arg(++m_imageCount);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat imageFormat;
    imageFormat.merge(textFormat());
    imageFormat.setName(name);
    const double scaleX = (m_picture.scaleX > 0 ? m_picture.scaleX : 100) / 100.0;
    const double scaleY = (m_picture.scaleY > 0 ? m_picture.scaleY : 100) / 100.0;
    if (m_picture.widthGoal > 0 && m_picture.heightGoal > 0) {
        imageFormat.setWidth(m_picture.widthGoal / TwipsPerPixel * scaleX);
        imageFormat.setHeight(m_picture.heightGoal / TwipsPerPixel * scaleY);
    } else {
        imageFormat.setWidth(image.width() * scaleX);
        imageFormat.setHeight(image.height() * scaleY);
    }
    prepareContent();
    m_cursor.insertImage(imageFormat);
    m_picture.data.clear();
}

void Parser::commitFont()
{
    flushText();
    if (m_fontIndex >= 0) {
        QString family = m_fontName.trimmed();
        if (!family.isEmpty()) {
            const int codePage = m_fontCodePage ? m_fontCodePage : charsetCodePage(m_fontCharset);
            m_fonts.insert(m_fontIndex, FontEntry{family, codePage, symbolsOf(family, m_fontCharset)});
            if (m_fontIndex == m_defaultFont) {
                QFont font = m_doc->defaultFont();
                font.setFamilies(QStringList{family});
                m_doc->setDefaultFont(font);
            }
        }
    }
    m_fontIndex = -1;
    m_fontCharset = 0;
    m_fontCodePage = 0;
    m_fontName.clear();
}

void Parser::commitColor()
{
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
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString target;
    QString bookmark;
    QChar lastSwitch;
    qsizetype i = 9;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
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

bool read(const QByteArray& data, QTextDocument* doc, QString* error, const RichText::ReadProgress& progress)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->clear();
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).beginEditBlock();
    Parser parser(data, doc, progress);
    const bool ok = parser.parse(error);
    QTextCursor(doc).endEditBlock();
    if (!ok)
        doc->clear();
    doc->setUndoRedoEnabled(undo);
    return ok;
}

bool isSymbolFont(const QString& family)
{
    return symbolsOf(family, 0) != FontEntry::None;
}

} // namespace RtfReader
