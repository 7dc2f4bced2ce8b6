/*
 * Rewrites SQL text written for SQL Server so that other engines and the named-parameter binder
 * can run it, leaving quoted literals and bracketed or back-quoted names as they are.
 * rewriteOutsideQuotes splits the text into code stretches and quoted stretches and passes only
 * the code to a callback. renamePlaceholders, hasNamedParameter, quoteDivColumn and
 * translateDialect each supply their own callback. likeLiteral escapes a value for use in a LIKE
 * pattern.
 */
#include "core/data/SqlText.h"

#include <QRegularExpression>

namespace SqlText {
namespace {

// Calls onCode(from, to) for each stretch of text outside quoted literals and
// copies quoted literals unchanged.
template <typename F>
QString rewriteOutsideQuotes(const QString& sql, F onCode)
{
    QString out;
    out.reserve(sql.size() + 16);
    // start marks where the current code stretch begins, and i is the scan position.
    int start = 0;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql.at(i);
        QChar close;
        // Single, double and back quotes are closed by the same character, a bracket by ']'.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            close = c;
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        if (close.isNull()) {
            ++i;
            continue;
        }
        // Flushes the code before the literal; onCode may get an empty stretch, for example when
        // two literals touch.
        out += onCode(sql.mid(start, i - start));
        int j = i + 1;
        while (j < n) {
            if (sql.at(j) == close) {
                // A doubled quote inside a literal is an escaped quote.
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // An unclosed literal runs to the end of the text and is copied as it stands, so no code
        // follows it.
        const int end = j < n ? j + 1 : n;
        out += sql.mid(i, end - i);
        i = end;
        start = end;
    }
    // The code after the last literal, or the whole text when it has no literal.
    out += onCode(sql.mid(start));
    return out;
}

// Characters that continue a name are letters, digits and _ $ @ #, so "@x" or "#tmp" read as one
// word.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@')
           || c == QLatin1Char('#');
}

} // namespace

QString renamePlaceholders(const QString& sql, int* count)
{
    int number = 0;
    const QString out = rewriteOutsideQuotes(sql, [&number](const QString& code) {
        QString part;
        part.reserve(code.size() + 8);
        // The count runs on across code stretches, so "a = ? AND b = '?' AND c = ?" gives
        // ":FIELD1" and ":FIELD2", and the quoted '?' stays.
        for (const QChar c : code) {
            if (c == QLatin1Char('?'))
                part += QStringLiteral(":FIELD") + QString::number(++number);
            else
                part += c;
        }
        return part;
    });
    if (count)
        *count = number;
    return out;
}

bool hasNamedParameter(const QString& sql, const QString& name)
{
    bool found = false;
    rewriteOutsideQuotes(sql, [&](const QString& code) {
        // A hit counts only when no name character follows it, so ":RunID" is not found in
        // ":RunIDs". Once a hit is found, no later stretch is searched, and the callback returns
        // the code unchanged because only found matters.
        for (qsizetype at = code.indexOf(name); at >= 0 && !found; at = code.indexOf(name, at + 1)) {
            const qsizetype end = at + name.size();
            found = end == code.size() || !isIdentChar(code.at(end));
        }
        return code;
    });
    return found;
}

QString quoteDivColumn(const QString& sql)
{
    return rewriteOutsideQuotes(sql, [](const QString& code) {
        QString part;
        part.reserve(code.size() + 8);
        const int n = int(code.size());
        int i = 0;
        while (i < n) {
            // Whole words are compared, so "divide" or "a_div" stay as written while "DIV" becomes
            // `Div`.
            if (isIdentChar(code.at(i))) {
                int j = i;
                while (j < n && isIdentChar(code.at(j)))
                    ++j;
                const QString word = code.mid(i, j - i);
                // A word after ':' is a parameter such as ":div" and keeps its name, so its
                // binding still matches.
                const bool afterColon = i > 0 && code.at(i - 1) == QLatin1Char(':'); // a parameter name
                if (!afterColon && word.compare(QLatin1String("div"), Qt::CaseInsensitive) == 0)
                    part += QStringLiteral("`Div`");
                else
                    part += word;
                i = j;
            } else {
                part += code.at(i++);
            }
        }
        return part;
    });
}

QString translateDialect(const QString& sql, Engine engine)
{
    // SQL Server text is already in the dialect it was written in.
    if (engine == Engine::SqlServer)
        return sql;
    static const QRegularExpression getDate(QStringLiteral("\\bGETDATE\\s*\\(\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression getUtcDate(QStringLiteral("\\bGETUTCDATE\\s*\\(\\s*\\)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+(?:DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    // DATEADD(unit, n, GETDATE()) and DATEADD(unit, n, GETUTCDATE()) for whole hours or days.
    static const QRegularExpression dateAdd(
        QStringLiteral("\\bDATEADD\\s*\\(\\s*(hour|day)\\s*,\\s*(-?\\d+)\\s*,\\s*GETDATE\\s*\\(\\s*\\)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression utcDateAdd(
        QStringLiteral("\\bDATEADD\\s*\\(\\s*(hour|day)\\s*,\\s*(-?\\d+)\\s*,\\s*GETUTCDATE\\s*\\(\\s*\\)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool mySql = engine == Engine::MySql;
    // GETDATE() is the local time, as users read the dates it stores;
    // GETUTCDATE() the same moment for every client, whatever its time zone.
    const QString now = mySql ? QStringLiteral("NOW()") : QStringLiteral("datetime('now','localtime')");
    const QString nowPlus = mySql ? QStringLiteral("(NOW() + INTERVAL \\2 \\1)")
                                  : QStringLiteral("datetime('now','localtime','\\2 \\1s')");
    const QString utcNow = mySql ? QStringLiteral("UTC_TIMESTAMP()") : QStringLiteral("datetime('now')");
    const QString utcNowPlus = mySql ? QStringLiteral("(UTC_TIMESTAMP() + INTERVAL \\2 \\1)")
                                     : QStringLiteral("datetime('now','\\2 \\1s')");
    // The DATEADD forms are replaced before bare GETDATE()/GETUTCDATE(); replacing those first
    // would leave the DATEADD patterns nothing to match. For example, DATEADD(hour, -24,
    // GETUTCDATE()) becomes "(UTC_TIMESTAMP() + INTERVAL -24 hour)" on MySql and
    // "datetime('now','-24 hours')" on SQLite.
    QString out = rewriteOutsideQuotes(sql, [&](const QString& code) {
        QString part = code;
        part.replace(dateAdd, nowPlus);
        part.replace(utcDateAdd, utcNowPlus);
        part.replace(getDate, now);
        part.replace(getUtcDate, utcNow);
        return part;
    });
    // TOP is recognised only right after the leading SELECT (or SELECT DISTINCT) of the whole
    // text. "SELECT TOP 5 a FROM t;" becomes "SELECT a FROM t LIMIT 5", with trailing blanks and
    // semicolons dropped so that LIMIT ends the statement.
    const QRegularExpressionMatch m = top.match(out);
    if (m.hasMatch()) {
        out = m.captured(1) + out.mid(m.capturedEnd());
        while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char(';')))
            out.chop(1);
        out += QStringLiteral(" LIMIT ") + m.captured(2);
    }
    return out;
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Each '%', '_', '[' and the escape character itself get LikeEscape in front of them, so
        // "50%" becomes "50", then LikeEscape, then "%". To match literally, the LIKE must name
        // LikeEscape as its escape character.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == LikeEscape)
            out.append(LikeEscape);
        out.append(c);
    }
    return out;
}

} // namespace SqlText
