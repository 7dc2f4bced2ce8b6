#pragma once

#include <QString>

// Rewrites of a statement's text before it reaches the engine. Quoted literals
// ('...', "...", `...`, [...]) are never touched.
namespace SqlText {

enum class Engine { SqlServer, MySql, SQLite };

// Replaces each "?" outside quotes by ":FIELD1", ":FIELD2", ... in order and
// gives the number of placeholders.
QString renamePlaceholders(const QString& sql, int* count);

// True when the named parameter (":d_from") stands in the text outside quotes.
bool hasNamedParameter(const QString& sql, const QString& name);

// MariaDB/MySQL read DIV as the integer-division operator: the column Div is
// put in back-quotes wherever it stands as an identifier.
QString quoteDivColumn(const QString& sql);

// Translates what only SQL Server accepts (GETDATE() and GETUTCDATE(),
// DATEADD(hour or day, n, either of them), SELECT TOP n) for the engine in
// use; SQL Server text is returned unchanged.
QString translateDialect(const QString& sql, Engine engine);

// The character every LIKE of ours names with ESCAPE '!'.
constexpr QChar LikeEscape = QLatin1Char('!');

// Text for a LIKE pattern with ESCAPE '!': the wildcards "%", "_", "[" and
// the escape character itself are taken literally.
QString likeLiteral(const QString& text);

} // namespace SqlText
