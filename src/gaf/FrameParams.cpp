/*
 * Parses a frame's two parameter texts into FrameSettings according to its kind. Switches are
 * substring tests, valued keys end at the next ";", windowed values need that ";" within a fixed
 * number of characters, and dial tags come through JCommon::ExtractTag. Reader carries the frame's
 * origin, so a refused number becomes a FrameParamError naming GAF, frame, key and value; settings
 * with a fallback are clamped instead of refused. Vocabulary lists the same keys with the
 * parameter text that holds them and the kinds that read them.
 */
#include "gaf/FrameParams.h"

#include <algorithm>
#include <limits>

#include "core/JCommon.h"
#include "gaf/GafFrames.h"

namespace FrameParams {

namespace {

// The leading ";" belongs to the marker, so the headings before it end with their own ";".
const QString GridWidths = QStringLiteral(";GRIDWIDTHS");

// Rule 5's form (leading blanks, an optional sign, digits) read into 64 bits,
// a magnitude beyond 32 bits held at 2^31 + 1 so that it stays out of range.
std::optional<qint64> wholeNumber64(const QString& text)
{
    // Only blanks are skipped, and only in front. " -12" gives -12, while "12 ", "+" and "" give
    // no value.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // beyond is 2147483649. Clamping at each digit keeps long digit strings from overflowing 64
    // bits, and both beyond and -beyond lie outside qint32, so WholeNumber refuses them.
    constexpr qint64 beyond = (qint64(1) << 31) + 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = std::min(beyond, value * 10 + (c.unicode() - '0'));
    }
    return negative ? -value : value;
}

// The items of a list whose items each end with ";".
QStringList items(const QString& text)
{
    // split always returns at least one item, so removeLast is always valid. "a;b;" gives
    // {"a","b"}, "a;b" drops the unterminated "b", and "" gives none.
    QStringList all = text.split(QLatin1Char(';'));
    all.removeLast(); // the text after the last ";"
    return all;
}

class Reader
{
public:
    // Only a reference is kept, so origin must outlive the Reader.
    Reader(const FrameOrigin& origin)
        : m_origin(origin)
    {
    }

    int number(const QString& key, const QString& value) const
    {
        const std::optional<qint32> n = WholeNumber(value);
        if (!n)
            throw FrameParamError(m_origin.GafKey, m_origin.FrameTitle, key, value);
        return *n;
    }

    int bounded(const QString& key, const QString& value, int lowest, int highest) const
    {
        const int n = number(key, value);
        if (n < lowest || n > highest)
            throw FrameParamError(m_origin.GafKey, m_origin.FrameTitle, key, value, lowest, highest);
        return n;
    }

    // A valued key whose value, when given, must be a whole number within [lowest, highest].
    int optionalBounded(const QString& text, const QString& key, int lowest, int highest) const
    {
        const std::optional<QString> value = ValueOf(text, key);
        // A missing key, or one without a closing ";", gives lowest without error; a value that is
        // present must pass bounded.
        return value ? bounded(key, *value, lowest, highest) : lowest;
    }

    // A windowed level: empty counts as 0.
    int level(const QString& text, const QString& key) const
    {
        // The value is empty when the key is absent or no ";" lies within 10 characters of it.
        const QString value = WindowedValue(text, key, 10);
        return value.isEmpty() ? 0 : number(key, value);
    }

    GridLayout grid(const QString& layout) const
    {
        GridLayout g;
        const qsizetype at = layout.indexOf(GridWidths);
        if (at < 0)
            return g;
        // Headings start at character 13 and run through the ";" of the marker (length at - 13 +
        // 1). With at = 20 that is characters 13 to 20, and with at below 13 there are none.
        // Widths start one character after the marker and each must be 0 to MaxGridColumnWidth.
        const QString headings = at >= 13 ? layout.mid(13, at - 13 + 1) : QString();
        for (const QString& width : items(layout.mid(at + GridWidths.size() + 1)))
            g.Widths << bounded(QStringLiteral("GRIDWIDTHS"), width, 0, MaxGridColumnWidth);
        g.Headings = items(headings);
        return g;
    }

    DialSettings dial(const QString& text) const
    {
        const auto tag = [&](const char* name) { return JCommon::ExtractTag(QLatin1String(name), text); };
        const auto numberOr = [&](const char* name, int fallback) {
            return WholeNumber(tag(name)).value_or(fallback);
        };
        // A number brought into [lowest, highest]; a value that is no number gives the fallback.
        const auto boundedOr = [&](const char* name, int fallback, int lowest, int highest) {
            return std::clamp(numberOr(name, fallback), lowest, highest);
        };
        DialSettings d;
        const QString type = tag("DT");
        if (!type.isEmpty()) {
            // A DT that is not a number throws, while a number outside 1 to 13 gives type 0.
            const int n = number(QStringLiteral("DT"), type);
            d.DialType = n >= 1 && n <= 13 ? n : 0;
        }
        d.AllUsers = tag("WHO") == QLatin1String("ALLUSERS");
        // Unreadable levels give 0, and the levels are not clamped.
        d.OrangeLevel = numberOr("ORANGE", 0);
        d.RedLevel = numberOr("RED", 0);
        d.MaxValue = boundedOr("MAX", 100, 0, MaxDialScale);
        d.PeriodUnit = tag("PDT");
        // PeriodUnit must be read first because it sets the upper bound. With "Weeks", a PVAL of
        // 9999 becomes 5200.
        d.PeriodValue = boundedOr("PVAL", 1, 0, MaxPeriodValue(d.PeriodUnit));
        const QString division = tag("DIV");
        // "*ALL*" sets AllDivisions and leaves DivFilter empty; any other text, including none,
        // becomes the filter.
        d.AllDivisions = division == QLatin1String("*ALL*");
        d.DivFilter = d.AllDivisions ? QString() : division;
        d.DivisionCount = boundedOr("DIVCNT", 10, 0, MaxDialDivisions);
        return d;
    }

private:
    const FrameOrigin& m_origin;
};

QString frameMessage(const QString& gafKey, const QString& frameTitle, const QString& key, const QString& value,
                     const QString& fault = QStringLiteral("is not a whole number"))
{
    // Every piece goes through Shown, so control characters appear as escapes in the message.
    return QStringLiteral("The frame \"%1\" of GAF %2 cannot be set up: the value \"%3\" of %4 %5.")
        .arg(Shown(frameTitle.trimmed()), Shown(gafKey.trimmed()), Shown(value), Shown(key), fault);
}

} // namespace

QString Shown(const QString& value)
{
    QString shown;
    shown.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        if (QChar::isPrint(c))
            shown += QString::fromUcs4(&c, 1);
        else if (c < 0x100)
            shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

FrameParamError::FrameParamError(const QString& gafKey, const QString& frameTitle, const QString& key,
                                 const QString& value)
    : GafBuildError(frameMessage(gafKey, frameTitle, key, value))
    , GafKey(gafKey)
    , FrameTitle(frameTitle)
    , Key(key)
    , Value(value)
{
}

FrameParamError::FrameParamError(const QString& gafKey, const QString& frameTitle, const QString& key,
                                 const QString& value, int lowest, int highest)
    : GafBuildError(frameMessage(gafKey, frameTitle, key, value,
                                 QStringLiteral("is not a whole number from %1 to %2").arg(lowest).arg(highest)))
    , GafKey(gafKey)
    , FrameTitle(frameTitle)
    , Key(key)
    , Value(value)
{
}

const QStringList& ColourSwitches()
{
    static const QStringList all = {
        QStringLiteral("ObjColor=Blue;"), QStringLiteral("ObjColor=Green;"), QStringLiteral("ObjColor=Yellow;"),
        QStringLiteral("ObjColor=Red;"),  QStringLiteral("ObjColor=Pink;"),  QStringLiteral("ObjColor=Orange;"),
        QStringLiteral("ObjColor=Brown;"),
    };
    return all;
}

const QList<Word>& Vocabulary()
{
    static const QList<Word> all = [] {
        QList<Word> w;
        for (const QString& colour : ColourSwitches())
            w.append({colour, 1, Form::Switch, 0, {13, 14, 15, 16, 17, 18}});
        w.append({QStringLiteral("AUDIT=NO;"), 1, Form::Switch, 0, {13, 14}});
        for (const char* level : {"LEV1=", "LEV2=", "LEV3="})
            w.append({QLatin1String(level), 1, Form::WindowedValue, 10, {13}});
        w.append({QStringLiteral("STARTUPBLANK=YES;"), 1, Form::Switch, 0, {14}});
        w.append({QStringLiteral("ALLOWSAVE=YES;"), 1, Form::Switch, 0, {15, 16}});
        w.append({QStringLiteral("ALLOWRETRIEVE=YES;"), 1, Form::Switch, 0, {15, 16}});
        for (const char* retrieve : {"RETRIEVEFLOW=YES;", "RETRIEVEDIVDEP=YES;", "RETRIEVEDIV=YES;", "SEEOWN=YES;"})
            w.append({QLatin1String(retrieve), 1, Form::Switch, 0, {15, 16, 18}});
        w.append({QStringLiteral("SEEALL=YES;"), 1, Form::Switch, 0, {18}});
        w.append({QStringLiteral("ROWCHANGE=YES;"), 1, Form::Switch, 0, {16}});
        w.append({QStringLiteral("DEFAULTROWS="), 1, Form::WholeNumber, 0, {16}});
        w.append({QStringLiteral("FROMID="), 1, Form::WindowedValue, 25, {16}});
        w.append({QStringLiteral("TOID="), 1, Form::WindowedValue, 25, {16}});
        w.append({QStringLiteral("OPENAS=MONTH;"), 1, Form::Switch, 0, {17}});
        w.append({QStringLiteral("OPENAS=DAY;"), 1, Form::Switch, 0, {17}});
        w.append({QStringLiteral("GIFFILE="), 1, Form::PictureName, 0, {20}});
        w.append({QStringLiteral("FETCH="), 1, Form::WholeNumber, 0, {22}});
        w.append({QStringLiteral("CHANGE="), 1, Form::WholeNumber, 0, {22}});
        for (const char* tag : {"DT", "WHO", "ORANGE", "RED", "MAX", "PVAL", "PDT", "DIV", "DIVCNT"})
            w.append({QLatin1String(tag), 1, Form::Tag, 0, {21}});
        w.append({GridWidths, 2, Form::GridLayout, 0, {16}});
        for (const char* gif : {"GIFLOOP=YES;", "GIFSTRETCH=YES;", "GIFTRANSPARENT=YES;"})
            w.append({QLatin1String(gif), 2, Form::Switch, 0, {20}});
        w.append({QStringLiteral("RSS="), 2, Form::Prefix, 0, {22}});
        return w;
    }();
    return all;
}

int ObjColor(const QString& paramText)
{
    const QStringList& colours = ColourSwitches();
    for (int i = 0; i < colours.size(); ++i) {
        // The first match in list order wins, giving 1 to 7, or 0 when no switch is present.
        if (HasSwitch(paramText, colours.at(i)))
            return i + 1;
    }
    return 0;
}

bool HasSwitch(const QString& text, const QString& switchText)
{
    // A case-sensitive substring test, so "SEEOWN=YES;" also matches inside a longer key that ends
    // with it.
    return text.contains(switchText);
}

std::optional<QString> ValueOf(const QString& text, const QString& key)
{
    // Only the first occurrence of the key is read. "FETCH=30;" gives "30", "FETCH=;" gives "",
    // and "FETCH=30" without ";" gives no value.
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        return std::nullopt;
    return text.mid(start, end - start);
}

QString WindowedValue(const QString& text, const QString& key, int window)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return QString();
    // Example: "LEV1=12345678901;" has no ";" in its 10-character window, so it gives "".
    const QString part = text.mid(at + key.size(), window);
    const qsizetype end = part.indexOf(QLatin1Char(';'));
    return end < 0 ? QString() : part.left(end);
}

std::optional<qint32> WholeNumber(const QString& text)
{
    const std::optional<qint64> value = wholeNumber64(text);
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*value);
}

int MaxPeriodValue(const QString& periodUnit)
{
    // Maxima span 100 years: Weeks 5200, Months 1200, Years 100, and any other unit 36500.
    constexpr int years = 100;
    if (periodUnit == QLatin1String("Weeks"))
        return years * 52;
    if (periodUnit == QLatin1String("Months"))
        return years * 12;
    if (periodUnit == QLatin1String("Years"))
        return years;
    return years * 365;
}

FrameSettings parse(int kind, const QString& paramText, const QString& paramText2, const FrameOrigin& origin)
{
    const Reader read(origin);
    const auto on = [&](const char* switchText) { return HasSwitch(paramText, QLatin1String(switchText)); };
    FrameSettings s;
    s.Kind = kind;
    // Other kinds keep the default ObjColor.
    if (kind >= 13 && kind <= 18)
        s.ObjColor = ObjColor(paramText);
    switch (kind) {
    case 13:
        s.AuditOn = !on("AUDIT=NO;");
        // Picker mode needs all three keys; without it, the levels keep their defaults.
        s.PickerMode = paramText.contains(QLatin1String("LEV1=")) && paramText.contains(QLatin1String("LEV2="))
            && paramText.contains(QLatin1String("LEV3="));
        if (s.PickerMode) {
            s.Level1 = read.level(paramText, QStringLiteral("LEV1="));
            s.Level2 = read.level(paramText, QStringLiteral("LEV2="));
            s.Level3 = read.level(paramText, QStringLiteral("LEV3="));
        }
        break;
    case 14:
        s.AuditOn = !on("AUDIT=NO;");
        s.StartupBlank = on("STARTUPBLANK=YES;");
        break;
    case 15:
    case 16:
    case 18:
        s.RetrieveFlow = on("RETRIEVEFLOW=YES;");
        s.RetrieveDivDep = on("RETRIEVEDIVDEP=YES;");
        s.RetrieveDiv = on("RETRIEVEDIV=YES;");
        s.SeeOwn = on("SEEOWN=YES;");
        // Kind 18 reads no save, retrieve or grid settings.
        if (kind == 18) {
            s.SeeAll = on("SEEALL=YES;");
            break;
        }
        s.AllowSave = on("ALLOWSAVE=YES;");
        s.AllowRetrieve = on("ALLOWRETRIEVE=YES;");
        if (kind == 16) {
            s.RowChange = on("ROWCHANGE=YES;");
            s.FromID = WindowedValue(paramText, QStringLiteral("FROMID="), 25);
            s.ToID = WindowedValue(paramText, QStringLiteral("TOID="), 25);
            s.Grid = read.grid(paramText2);
            const QString key = QStringLiteral("DEFAULTROWS=");
            // At least one column keeps the division valid with no widths given. The bound keeps
            // rows times columns below MaxGridCells: with 4 columns it is MaxGridCells / 4 - 1. A
            // kind-16 frame without a terminated DEFAULTROWS= value throws, because the empty text
            // is no whole number.
            const int columns = std::max<int>(1, int(s.Grid.Widths.size()));
            s.DefaultRows = read.bounded(key, ValueOf(paramText, key).value_or(QString()), 0,
                                         MaxGridCells / columns - 1);
        }
        break;
    case 17:
        s.MonthView = on("OPENAS=MONTH;") && !on("OPENAS=DAY;");
        break;
    case 20:
        if (paramText.contains(QLatin1String("GIFFILE=")))
            s.GifFile = paramText.mid(8, std::max<qsizetype>(0, paramText.size() - 9));
        s.GifLoop = HasSwitch(paramText2, QStringLiteral("GIFLOOP=YES;"));
        s.GifStretch = HasSwitch(paramText2, QStringLiteral("GIFSTRETCH=YES;"));
        s.GifTransparent = HasSwitch(paramText2, QStringLiteral("GIFTRANSPARENT=YES;"));
        break;
    case 21:
        s.Dial = read.dial(paramText);
        break;
    case 22:
        // An absent FETCH= or CHANGE= gives 0.
        s.FetchSeconds = read.optionalBounded(paramText, QStringLiteral("FETCH="), 0, MaxFeedSeconds);
        s.ChangeSeconds = read.optionalBounded(paramText, QStringLiteral("CHANGE="), 0, MaxFeedSeconds);
        // The feed address counts only when paramText2 begins with "RSS=".
        if (paramText2.startsWith(QLatin1String("RSS=")))
            s.FeedURL = paramText2.mid(4);
        break;
    default:
        break;
    }
    return s;
}

FrameSettings parse(const GafFrameInputs& inputs)
{
    return parse(inputs.Kind, inputs.ParamText, inputs.ParamText2, {inputs.GafFlwKey, inputs.FrameTitle});
}

int StartScriptID(const GafFrameInputs& inputs)
{
    const FrameOrigin origin {inputs.GafFlwKey, inputs.FrameTitle};
    // The start script's LNKKEY text must be a 32-bit whole number, with no range check; anything
    // else throws FrameParamError.
    return Reader(origin).number(QStringLiteral("LNKKEY"), inputs.StartScriptText);
}

} // namespace FrameParams
