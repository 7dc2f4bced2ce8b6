#pragma once

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

class TJUVAQuery;

// Writing rows for the demo database, the tests and the benchmarks, through
// the program's own data-access layer.
namespace SeedData {

// Runs a statement with "?" placeholders, binding each value by its type:
// text, integer, bytes (blob), date, date-time, or a null QVariant (NULL).
void exec(TJUVAQuery& q, const QString& sql, const QVariantList& values = {});
// Inserts one row of the given columns and values.
void insert(TJUVAQuery& q, const QString& table, const QVariantHash& row);
// Replaces the J_PARM row: every column gets a plain default (texts empty,
// numbers 0, switches 'N', DBVer 500), then the overrides by column name.
void insertParameters(TJUVAQuery& q, const QVariantHash& overrides = {});

} // namespace SeedData
