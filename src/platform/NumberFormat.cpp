// Number format codes as spreadsheet programs write them: up to four
// sections separated by ";" (positive; negative; zero; text), each built from
// digit placeholders (0 # ?), a decimal point, thousands separators and
// scaling commas, percent, an exponent, date and time parts, and literal text
// (quoted, escaped with "\", or one of the characters shown as they are).
// Colours and locales in brackets are passed over; "[$sym-locale]" shows sym.
// Fractions are shown as decimals.

#include "platform/SpreadsheetReaders.h"

#include <QDate>

#include <cmath>

namespace NumberFormat {

// The parts of a section. Section, declared in the header, holds them: they
// are not private to this file.
enum class Kind {
    // For Literal, count 0 is plain text and -1 a comma not yet resolved into grouping, scaling or
    // text; addLiteral never merges into a -1.
    Literal,
    Zero, Hash, Question, // digit placeholders
    Point, Percent,
    Exponent,             // text: "+" or "-"
    General,
    // isDatePart takes every kind from Year to SecondFraction by their order here, so a kind
    // placed among these becomes a date part.
    Year, Month, Day, Hour, Minute, Second, AmPm, // count: the letters written
    ElapsedHours, ElapsedMinutes, ElapsedSeconds,
    SecondFraction,       // count: decimals of the seconds
};

// One part of a section: count holds the letters written for date parts or the decimals of
// SecondFraction, text holds literal text, the exponent's sign or the a/p letter.
struct Token
{
    Kind kind;
    int count = 0;
    QString text;
};

namespace {

bool isDigitPlaceholder(Kind k)
{
    return k == Kind::Zero || k == Kind::Hash || k == Kind::Question;
}

bool isDatePart(Kind k)
{
    return k >= Kind::Year && k <= Kind::SecondFraction;
}

// Indexed by QDate::month() minus one; dateSection cuts the names to three letters or one.
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Indexed by QDate::dayOfWeek() minus one, which counts Monday as 1.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// A serial number as date and time, seconds rounded to the decimals shown.
struct Moment
{
    QDate date;
    qint64 totalUnits = 0; // since the serial's day 0 in 1/10^decimals seconds
    int secondOfDay = 0;
    int fraction = 0;      // of the second, in units
};

bool momentFromSerial(double serial, bool date1904, int decimals, Moment* m)
{
    // 9999-12-31 is the last day a spreadsheet can show.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return false;
    // decimals comes from SecondFraction, at most 3, so a second has at most 1000 units.
    const qint64 unitsPerSecond = qint64(std::pow(10, decimals));
    // Rounding once, before the split into days and seconds, lets a carry from rounding reach the
    // day too: serial 1.5 with no decimals gives 129600 units, day 1 and second 43200, noon.
    const qint64 units = std::llround(serial * 86400 * unitsPerSecond);
    const qint64 seconds = units / unitsPerSecond;
    qint64 days = seconds / 86400;
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Trace: day 59 is 1899-12-31 plus 59, 28 February; day 60 becomes 59 and also shows 28
    // February; day 61 takes the usual base, 1899-12-30 plus 61, 1 March 1900.
    if (!date1904 && days < 61) {
        // The 1900 system counts a 29 February 1900 that never was: day 1 is
        // 1 January 1900, and day 60 shows as 28 February.
        base = QDate(1899, 12, 31);
        if (days == 60)
            days = 59;
    }
    // A calendar value, never a moment of this machine's zone: a local
    // midnight that a change to summer time skips would make it invalid.
    m->date = base.addDays(days);
    m->totalUnits = units;
    m->secondOfDay = int(seconds % 86400);
    m->fraction = int(units % unitsPerSecond);
    return m->date.isValid();
}

QString padded(qint64 value, int width)
{
    // Zero-padded to at least width digits and never cut: padded(5, 2) is "05", padded(123, 2) is
    // "123".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A non-negative value with `decimals` decimals, rounded half away from zero
// on its fifteen significant digits, as spreadsheet programs show numbers.
QString fixedDigits(double value, int decimals)
{
    // Fifteen significant digits in scientific form: one before the point and fourteen after it.
    const QString e = QString::number(value, 'e', 14); // "1.23450000000000e+03"
    QString digits = e.left(1) + e.mid(2, 14);
    // The exponent plus one counts the digits before the point: e+03 gives 4 for 1234.5.
    qsizetype point = e.mid(e.indexOf(u'e') + 1).toInt() + 1; // digits before the point
    if (value == 0)
        point = 1;
    // Small values get leading zeros: 0.05 has point -1, so two zeros are prepended and point
    // becomes 1.
    if (point <= 0) {
        digits.prepend(QString(1 - point, u'0'));
        point = 1;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), u'0'));
    }
    // Trace of 1234.5 with 0 decimals: digits 123450000000000, point 4, keep 4; the fifth digit is
    // 5, so 1234 rounds up to 1235.
    const qsizetype keep = point + decimals;
    if (digits.size() > keep) {
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
        qsizetype i = keep - 1;
        // A carry turns trailing nines into zeros and, past the first digit, adds a leading 1:
        // 9.96 with 1 decimal goes 99, 00, then 100 with point 2, shown as 10.0.
        while (up && i >= 0 && digits.at(i) == u'9')
            digits[i--] = u'0';
        if (up && i < 0) {
            digits.prepend(u'1');
            ++point;
        } else if (up) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    } else {
        digits.append(QString(keep - digits.size(), u'0'));
    }
    QString integer = digits.left(point);
    // Drops zeros prepended for small values but keeps one digit, so 0.05 with 1 decimal shows
    // 0.1.
    while (integer.size() > 1 && integer.front() == u'0')
        integer.remove(0, 1);
    return decimals > 0 ? integer + u'.' + digits.mid(point) : integer;
}

} // namespace

// Parsed form of one ';'-separated part of a code, built by parseSection and read by numberSection
// or dateSection.
struct Section
{
    QList<Token> tokens;
    bool dates = false;         // shows date or time parts
    bool hour12 = false;        // an AM/PM part makes hours 1-12
    bool thousands = false;     // digits in groups of three
    int scale = 0;              // scaling commas: divide by 1000 each
    // Count of '%' signs; each multiplies the value by 100.
    int percent = 0;
    int decimals = 0;           // digit placeholders after the point
    int secondDecimals = 0;
    bool exponent = false;
    bool hasCondition = false;
    // Set only by a bracket such as "[>=100]" whose value parses; while it is empty, matches
    // accepts every value.
    QString conditionOp;
    double conditionValue = 0;

    bool matches(double v) const
    {
        if (conditionOp == u"<") return v < conditionValue;
        if (conditionOp == u"<=") return v <= conditionValue;
        if (conditionOp == u">") return v > conditionValue;
        if (conditionOp == u">=") return v >= conditionValue;
        if (conditionOp == u"=") return v == conditionValue;
        if (conditionOp == u"<>") return v != conditionValue;
        return true;
    }
};

namespace {

void addLiteral(QList<Token>& tokens, const QString& text)
{
    // Only a plain literal (count 0) takes on new text, so a pending comma stays a token of its
    // own for the comma pass.
    if (!tokens.isEmpty() && tokens.last().kind == Kind::Literal && tokens.last().count == 0)
        tokens.last().text += text;
    else
        tokens.append({Kind::Literal, 0, text});
}

// The bracketed part at code[i] ("[Red]", "[h]", "[$€-407]", "[>=100]").
void readBracket(const QString& inside, Section& s)
{
    const QString lower = inside.toLower();
    // A bracket of one repeated h, m or s letter is an elapsed time: "[hh]" is ElapsedHours with
    // count 2, while "[hm]" is not.
    if (!lower.isEmpty() && lower.count(lower.at(0)) == lower.size()
        && (lower.at(0) == u'h' || lower.at(0) == u'm' || lower.at(0) == u's')) {
        const Kind k = lower.at(0) == u'h' ? Kind::ElapsedHours : lower.at(0) == u'm' ? Kind::ElapsedMinutes : Kind::ElapsedSeconds;
        s.tokens.append({k, int(lower.size()), {}});
        return;
    }
    if (inside.startsWith(u'$')) {
        const qsizetype dash = inside.indexOf(u'-');
        // The text between '$' and the first '-' is shown, or all of the rest when there is no
        // '-': "[$€-407]" shows €.
        addLiteral(s.tokens, inside.mid(1, dash < 0 ? -1 : dash - 1));
        return;
    }
    // Two-letter operators come first so "<=" is not taken as "<"; a value that does not parse
    // leaves no condition.
    static const char* const ops[] = {"<=", ">=", "<>", "<", ">", "="};
    for (const char* op : ops) {
        if (inside.startsWith(QLatin1String(op))) {
            bool ok = false;
            const double value = inside.mid(qsizetype(qstrlen(op))).trimmed().toDouble(&ok);
            if (ok) {
                s.hasCondition = true;
                s.conditionOp = QLatin1String(op);
                s.conditionValue = value;
            }
            return;
        }
    }
    // A colour or a locale: nothing to show.
}

Section parseSection(const QString& code)
{
    Section s;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const QChar lower = c.toLower();
        // Counts the run of letter at i, without regard to case, and leaves i on its last letter
        // so the loop's ++i steps past it: "mmm" gives 3.
        const auto run = [&](QChar letter) {
            qsizetype n = 1;
            while (i + n < code.size() && code.at(i + n).toLower() == letter)
                ++n;
            i += n - 1;
            return int(n);
        };
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // A quote with no closing one takes the rest of the code as text.
            addLiteral(s.tokens, code.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < code.size())
                addLiteral(s.tokens, code.at(++i));
        } else if (c == u'_') {
            // '_' skips the next character and shows one space in its place, as in "#,##0_)".
            ++i;
            addLiteral(s.tokens, QStringLiteral(" "));
        } else if (c == u'*') {
            ++i; // a fill to the column's width
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            // Text after an unclosed '[' is not read.
            if (end < 0)
                break;
            readBracket(code.mid(i + 1, end - i - 1), s);
            i = end;
        } else if (code.mid(i, 7).compare(u"general", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Kind::General, 0, {}});
            i += 6;
        } else if (code.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            s.tokens.append({Kind::AmPm, 5, {}});
            s.hour12 = true;
            i += 4;
        } else if (code.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            // The first letter is kept as written; dateSection shows a or p in its case.
            s.tokens.append({Kind::AmPm, 3, code.mid(i, 1)});
            s.hour12 = true;
            i += 2;
        } else if (c == u'0') {
            s.tokens.append({Kind::Zero, 0, {}});
        } else if (c == u'#') {
            s.tokens.append({Kind::Hash, 0, {}});
        } else if (c == u'?') {
            s.tokens.append({Kind::Question, 0, {}});
        } else if (c == u'.') {
            // After seconds, the point starts their decimals.
            if (!s.tokens.isEmpty() && (s.tokens.last().kind == Kind::Second || s.tokens.last().kind == Kind::ElapsedSeconds)
                && i + 1 < code.size() && code.at(i + 1) == u'0') {
                // i moves onto the first '0' so run counts the zeros: "ss.00" gives SecondFraction
                // 2, and more than three count as three.
                ++i;
                const int n = run(u'0');
                s.tokens.append({Kind::SecondFraction, std::min(n, 3), {}});
            } else {
                s.tokens.append({Kind::Point, 0, {}});
            }
        } else if (c == u',') {
            // A comma's meaning depends on its neighbours, which are known only once the whole
            // section is read.
            s.tokens.append({Kind::Literal, -1, QStringLiteral(",")}); // resolved below
        } else if (c == u'%') {
            s.tokens.append({Kind::Percent, 0, {}});
        } else if (lower == u'e' && i + 1 < code.size() && (code.at(i + 1) == u'+' || code.at(i + 1) == u'-')) {
            s.tokens.append({Kind::Exponent, 0, code.at(++i)});
        } else if (lower == u'y' || lower == u'e') {
            s.tokens.append({Kind::Year, run(lower), {}});
        } else if (lower == u'm') {
            s.tokens.append({Kind::Month, run(u'm'), {}});
        } else if (lower == u'd') {
            s.tokens.append({Kind::Day, run(u'd'), {}});
        } else if (lower == u'h') {
            s.tokens.append({Kind::Hour, run(u'h'), {}});
        } else if (lower == u's') {
            s.tokens.append({Kind::Second, run(u's'), {}});
        } else if (c == u'@') {
            s.tokens.append({Kind::General, 0, {}});
        } else {
            addLiteral(s.tokens, c);
        }
    }

    // "m" after hours or before seconds is minutes.
    Kind previous = Kind::Literal;
    for (qsizetype i = 0; i < s.tokens.size(); ++i) {
        Token& t = s.tokens[i];
        // previous holds the last date part only, so the ':' literal in "h:mm" does not hide the
        // hour.
        if (!isDatePart(t.kind))
            continue;
        // Only "m" and "mm" can become minutes: "h:mm" and "mm:ss" give minutes, "yyyy/mm/dd"
        // keeps a month, and "mmm" always stays a month.
        if (t.kind == Kind::Month && t.count <= 2) {
            Kind next = Kind::Literal;
            for (qsizetype j = i + 1; j < s.tokens.size() && next == Kind::Literal; ++j) {
                if (isDatePart(s.tokens.at(j).kind))
                    next = s.tokens.at(j).kind;
            }
            if (previous == Kind::Hour || previous == Kind::ElapsedHours || next == Kind::Second
                || next == Kind::ElapsedSeconds)
                t.kind = Kind::Minute;
        }
        previous = t.kind;
        // Any date part, AM/PM included, makes the whole section a date section.
        s.dates = true;
    }

    // Commas: between digit placeholders of the integer part they group
    // thousands; after the last placeholder they scale. Anywhere else they are
    // text.
    bool afterPoint = false;
    for (qsizetype i = 0; i < s.tokens.size(); ++i) {
        Token& t = s.tokens[i];
        if (t.kind == Kind::Point || t.kind == Kind::Exponent)
            afterPoint = true;
        // s.exponent turns true only at the Exponent token, so decimals counts placeholders
        // between the point and the E: "0.00E+00" gives 2.
        if (!s.dates && isDigitPlaceholder(t.kind) && afterPoint && !s.exponent)
            ++s.decimals;
        if (t.kind == Kind::Exponent)
            s.exponent = true;
        if (t.kind == Kind::Percent)
            ++s.percent;
        if (t.kind == Kind::SecondFraction)
            s.secondDecimals = t.count;
        if (t.kind != Kind::Literal || t.count != -1)
            continue;
        t.count = 0;
        const bool digitBefore = i > 0 && isDigitPlaceholder(s.tokens.at(i - 1).kind);
        const bool digitAfter = i + 1 < s.tokens.size() && isDigitPlaceholder(s.tokens.at(i + 1).kind);
        // Commas in a date section, or with no placeholder right before them, stay as text.
        if (s.dates || !digitBefore) {
            continue;
        } else if (digitAfter) {
            // Between placeholders of the integer part, as in "#,##0", the comma turns grouping on
            // and shows nothing; after the point it stays text.
            if (!afterPoint) {
                s.thousands = true;
                t.text.clear();
            }
        } else {
            // Trailing commas each divide by 1000: "#,##0,," groups thousands and has scale 2; i
            // moves to the last comma taken.
            qsizetype j = i;
            while (j < s.tokens.size() && s.tokens.at(j).kind == Kind::Literal && s.tokens.at(j).text == u",") {
                ++s.scale;
                s.tokens[j].text.clear();
                ++j;
            }
            i = j - 1;
        }
    }
    return s;
}

// A fraction ("# ?/?") is not drawn as one: the cell shows the decimal.
bool isFraction(const Section& s)
{
    for (qsizetype i = 1; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens.at(i);
        // A '/' right after a placeholder, as in "# ?/?", marks a fraction; Format then parses the
        // section as General.
        if (t.kind == Kind::Literal && t.text.contains(u'/') && isDigitPlaceholder(s.tokens.at(i - 1).kind))
            return true;
    }
    return false;
}

// Puts digits into the integer placeholders from the right: the leftmost
// placeholder takes whatever digits are left over.
QString integerPart(const QList<Token>& tokens, QString digits, bool thousands)
{
    if (digits == u"0")
        digits.clear(); // "#" shows nothing for a zero integer part
    // The leftmost placeholder is the one reached when seen equals this count, and it takes every
    // digit still left.
    int placeholders = 0;
    for (const Token& t : tokens)
        placeholders += isDigitPlaceholder(t.kind);
    QString out;
    int used = 0;
    int placed = 0;   // digits written so far (for the groups of three)
    const auto put = [&](QChar ch, bool digit) {
        // A comma goes in before the fourth, seventh and every third digit on from the right:
        // digits 1234567 in "#,##0" give 1,234,567.
        if (digit && thousands && placed > 0 && placed % 3 == 0)
            out.prepend(u',');
        out.prepend(ch);
        placed += digit;
    };
    int seen = 0;
    for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
        const Token& t = tokens.at(i);
        if (!isDigitPlaceholder(t.kind)) {
            // Text tokens are copied where they stand; a grouping comma's text was cleared, so it
            // adds nothing.
            out.prepend(t.text);
            continue;
        }
        ++seen;
        if (used < digits.size()) {
            put(digits.at(digits.size() - 1 - used++), true);
        } else if (t.kind == Kind::Zero) {
            put(u'0', true);
        } else if (t.kind == Kind::Question) {
            put(u' ', false);
        }
        if (seen == placeholders) {
            while (used < digits.size())
                put(digits.at(digits.size() - 1 - used++), true);
        }
    }
    return out;
}

// Puts digits into the decimal placeholders from the left; "#" drops and "?"
// blanks trailing zeros.
QString fractionPart(const QList<Token>& tokens, const QString& digits)
{
    // significant ends the digits once trailing zeros are dropped: digits 50 give 1, so "0#" shows
    // 5 and "0?" shows "5 ".
    qsizetype significant = digits.size();
    while (significant > 0 && digits.at(significant - 1) == u'0')
        --significant;
    QString out;
    int index = 0;
    for (const Token& t : tokens) {
        if (!isDigitPlaceholder(t.kind)) {
            out += t.text;
            continue;
        }
        const QChar d = index < digits.size() ? digits.at(index) : QChar(u'0');
        if (index < significant || t.kind == Kind::Zero)
            out += d;
        else if (t.kind == Kind::Question)
            out += u' ';
        ++index;
    }
    return out;
}

QString numberSection(const Section& s, double value)
{
    // Percent and scaling apply before any digits are chosen: 0.125 with "0.0%" is formatted as
    // 12.5.
    value *= std::pow(100.0, s.percent);
    value /= std::pow(1000.0, s.scale);
    QList<Token> integerTokens, fractionTokens, exponentTokens;
    QList<Token>* part = &integerTokens;
    QString exponentSign;
    bool point = false;
    for (const Token& t : s.tokens) {
        // Only the first point splits integer from decimal placeholders; tokens after the exponent
        // go to the exponent's part.
        if (t.kind == Kind::Point && part == &integerTokens) {
            point = true;
            part = &fractionTokens;
        } else if (t.kind == Kind::Exponent) {
            exponentSign = t.text;
            part = &exponentTokens;
        } else if (t.kind == Kind::Percent) {
            part->append({Kind::Literal, 0, QStringLiteral("%")});
        } else if (t.kind == Kind::General) {
            // General inside a number section shows the scaled value as plain number text.
            part->append({Kind::Literal, 0, Spreadsheet::numberText(value)});
        } else {
            part->append(t);
        }
    }
    int exponent = 0;
    if (s.exponent && value != 0) {
        int integerDigits = 0;
        bool engineering = false;
        for (const Token& t : integerTokens) {
            if (isDigitPlaceholder(t.kind)) {
                // A '#' as the first of several integer placeholders makes the exponent a multiple
                // of their count: "##0.0E+0" steps by 3.
                engineering = engineering || (integerDigits == 0 && t.kind == Kind::Hash);
                ++integerDigits;
            }
        }
        const int step = engineering && integerDigits > 1 ? integerDigits : 1;
        // Trace: 12345 with "##0.0E+0" has log10 4, floored to 3, mantissa 12.345, shown as
        // 12.3E+3; with "0.00E+00" the exponent stays 4, shown as 1.23E+04.
        exponent = int(std::floor(std::log10(value)));
        exponent = step > 1 ? int(std::floor(double(exponent) / step)) * step : exponent - std::max(0, integerDigits - 1);
        double mantissa = value / std::pow(10.0, exponent);
        // Rounding may carry the mantissa over into one more digit.
        const double limit = std::pow(10.0, step > 1 ? step : std::max(1, integerDigits));
        // Trace: 9.999 with "0.00E+00" rounds to 10.00, which reaches the limit 10, so the
        // exponent becomes 1 and 1.00E+01 is shown.
        if (std::round(mantissa * std::pow(10.0, s.decimals)) / std::pow(10.0, s.decimals) >= limit) {
            exponent += step;
            mantissa = value / std::pow(10.0, exponent);
        }
        value = mantissa;
    }
    const QString fixed = fixedDigits(value, s.decimals);
    const qsizetype dot = fixed.indexOf(u'.');
    QString out = integerPart(integerTokens, dot < 0 ? fixed : fixed.left(dot), s.thousands);
    if (point)
        out += u'.' + fractionPart(fractionTokens, dot < 0 ? QString() : fixed.mid(dot + 1));
    if (s.exponent) {
        out += u'E';
        // A negative exponent always shows '-'; a positive one shows '+' only for "E+" and no sign
        // for "E-".
        out += exponent < 0 ? QStringLiteral("-") : exponentSign == u"+" ? QStringLiteral("+") : QString();
        // The exponent's digits go through integerPart without grouping, so "00" pads 4 to 04.
        out += integerPart(exponentTokens, QString::number(std::abs(exponent)), false);
    }
    return out;
}

QString dateSection(const Section& s, const Moment& m)
{
    QString out;
    const int hour = m.secondOfDay / 3600;
    const int minute = m.secondOfDay / 60 % 60;
    const int second = m.secondOfDay % 60;
    // secondDecimals is the same count Format::text gave momentFromSerial, so totalUnits divides
    // back into whole seconds.
    const qint64 unitsPerSecond = qint64(std::pow(10, s.secondDecimals));
    const qint64 totalSeconds = m.totalUnits / unitsPerSecond;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Kind::Year:
            // One or two letters give the last two digits of the year; three or more give four
            // digits.
            out += t.count <= 2 ? padded(m.date.year() % 100, 2) : padded(m.date.year(), 4);
            break;
        case Kind::Month:
            // m and mm give the number, mmm three letters, mmmm the full name, five or more the
            // first letter.
            if (t.count <= 2)
                out += padded(m.date.month(), t.count);
            else if (t.count == 3)
                out += QLatin1String(MonthNames[m.date.month() - 1]).left(3);
            else if (t.count == 4)
                out += QLatin1String(MonthNames[m.date.month() - 1]);
            else
                out += QLatin1String(MonthNames[m.date.month() - 1]).left(1);
            break;
        case Kind::Day:
            // d and dd give the day of the month, ddd three letters of the weekday, four or more
            // its full name.
            if (t.count <= 2)
                out += padded(m.date.day(), t.count);
            else
                out += QLatin1String(DayNames[m.date.dayOfWeek() - 1]).left(t.count == 3 ? 3 : -1);
            break;
        case Kind::Hour: {
            int h = hour;
            // With AM/PM, hour 0 shows as 12 and hour 13 as 1.
            if (s.hour12)
                h = h % 12 == 0 ? 12 : h % 12;
            out += padded(h, std::min(t.count, 2));
            break;
        }
        case Kind::Minute: out += padded(minute, std::min(t.count, 2)); break;
        case Kind::Second: out += padded(second, std::min(t.count, 2)); break;
        // Elapsed parts count from the serial's day 0 and are never cut: serial 1.25 gives 30 for
        // "[h]".
        case Kind::ElapsedHours: out += padded(totalSeconds / 3600, t.count); break;
        case Kind::ElapsedMinutes: out += padded(totalSeconds / 60, t.count); break;
        case Kind::ElapsedSeconds: out += padded(totalSeconds, t.count); break;
        case Kind::SecondFraction: out += u'.' + padded(m.fraction, t.count); break;
        case Kind::AmPm:
            // Count 5 is "AM/PM"; otherwise the a/p letter as written decides the case shown.
            if (t.count == 5)
                out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            else
                out += t.text.at(0).isUpper() ? (hour < 12 ? u'A' : u'P') : (hour < 12 ? u'a' : u'p');
            break;
        case Kind::Literal: out += t.text; break;
        case Kind::Point: out += u'.'; break;
        case Kind::Percent: out += u'%'; break;
        default: break; // digit placeholders in a date section show nothing
        }
    }
    return out;
}

} // namespace

Format::Format(const QString& code)
{
    // A blank code builds no sections, so text gives the plain number.
    if (code.trimmed().isEmpty())
        return;
    QList<QString> parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // Inside quotes neither a backslash nor ';' is special; outside, an escaped character is
        // kept with its backslash for parseSection.
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code.at(++i);
            continue;
        }
        if (!quoted && c == u';') {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.append(current);
    auto sections = std::make_shared<QList<Section>>();
    // Parts after the fourth are ignored.
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        Section s = parseSection(parts.at(i));
        if (isFraction(s))
            s = parseSection(QStringLiteral("General"));
        sections->append(std::move(s));
    }
    // "General" alone needs nothing of the above.
    if (sections->size() == 1 && sections->first().tokens.size() == 1 && sections->first().tokens.first().kind == Kind::General)
        return;
    // Blank codes and General alone return before this; text and isDate test m_sections before
    // using it.
    m_sections = std::move(sections);
}

Format Format::builtIn(int id)
{
    switch (id) {
    case 1: return Format(QStringLiteral("0"));
    case 2: return Format(QStringLiteral("0.00"));
    case 3: return Format(QStringLiteral("#,##0"));
    case 4: return Format(QStringLiteral("#,##0.00"));
    case 5: return Format(QStringLiteral("#,##0_);(#,##0)"));
    case 6: return Format(QStringLiteral("#,##0_);[Red](#,##0)"));
    case 7: return Format(QStringLiteral("#,##0.00_);(#,##0.00)"));
    case 8: return Format(QStringLiteral("#,##0.00_);[Red](#,##0.00)"));
    case 9: return Format(QStringLiteral("0%"));
    case 10: return Format(QStringLiteral("0.00%"));
    case 11: return Format(QStringLiteral("0.00E+00"));
    // 14 and 22 follow the reader's short date, which is this system's date form.
    case 14: return Format(QStringLiteral("yyyy/mm/dd"));
    case 15: return Format(QStringLiteral("d-mmm-yy"));
    case 16: return Format(QStringLiteral("d-mmm"));
    case 17: return Format(QStringLiteral("mmm-yy"));
    case 18: return Format(QStringLiteral("h:mm AM/PM"));
    case 19: return Format(QStringLiteral("h:mm:ss AM/PM"));
    case 20: return Format(QStringLiteral("h:mm"));
    case 21: return Format(QStringLiteral("h:mm:ss"));
    case 22: return Format(QStringLiteral("yyyy/mm/dd hh:mm"));
    case 37: return Format(QStringLiteral("#,##0 ;(#,##0)"));
    case 38: return Format(QStringLiteral("#,##0 ;[Red](#,##0)"));
    case 39: return Format(QStringLiteral("#,##0.00;(#,##0.00)"));
    case 40: return Format(QStringLiteral("#,##0.00;[Red](#,##0.00)"));
    case 45: return Format(QStringLiteral("mm:ss"));
    case 46: return Format(QStringLiteral("[h]:mm:ss"));
    case 47: return Format(QStringLiteral("mm:ss.0"));
    case 48: return Format(QStringLiteral("##0.0E+0"));
    default: return Format(); // General, fractions (12, 13), text (49) and unknown ids
    }
}

bool Format::isDate() const
{
    // Only the first section is looked at.
    return m_sections && m_sections->first().dates;
}

QString Format::text(double value, bool date1904) const
{
    // Infinite and NaN values are never formatted.
    if (!m_sections || !std::isfinite(value))
        return Spreadsheet::numberText(value);
    const QList<Section>& sections = *m_sections;
    const Section* s = &sections.first();
    bool negativeSection = false;
    // With a condition in the first two sections: the first if it matches, else the second if it
    // has no condition or matches, else the third; when none applies, the first.
    if (sections.first().hasCondition || (sections.size() > 1 && sections.at(1).hasCondition)) {
        if (sections.first().matches(value))
            s = &sections.first();
        else if (sections.size() > 1 && (!sections.at(1).hasCondition || sections.at(1).matches(value)))
            s = &sections.at(1);
        else if (sections.size() > 2)
            s = &sections.at(2);
    } else if (value < 0 && sections.size() > 1) {
        // Without conditions, negative values take the second section, which writes its own sign,
        // and zero takes the third.
        s = &sections.at(1);
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2) {
        s = &sections.at(2);
    }
    if (s->dates) {
        Moment m;
        // Serials below 0 or past the last day show as the plain number.
        if (!momentFromSerial(value, date1904, s->secondDecimals, &m))
            return Spreadsheet::numberText(value);
        return dateSection(*s, m);
    }
    // The section formats the magnitude; any sign is added afterwards.
    const QString digits = numberSection(*s, std::abs(value));
    // A negative number shown as zero has no sign, nor has one whose section
    // writes its own.
    bool allZero = true;
    for (QChar c : digits)
        allZero = allZero && !(c.isDigit() && c != u'0');
    // Trace: -0.004 with "0.00" gives 0.00, all zeros, so no '-'; -5 with "0;(0)" takes the second
    // section and shows (5).
    if (value < 0 && !negativeSection && !allZero)
        return u'-' + digits;
    return digits;
}

} // namespace NumberFormat
