/*
 * Helpers for seeding tables. exec prepares SQL on a TJUVAQuery and binds each QVariant to the
 * matching 1-based parameter by its type. insert builds an INSERT from a column-to-value hash and
 * passes it to exec. insertParameters rebuilds J_PARM as a single row from CParm's column list,
 * with type defaults.
 */
#include "SeedData.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "core/data/CParm.h"
#include "core/data/DataMod.h"

namespace SeedData {

void exec(TJUVAQuery& q, const QString& sql, const QVariantList& values)
{
    // Closing first lets callers reuse one query for a run of statements; it is closed again after
    // executing.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    int n = 0;
    for (const QVariant& v : values) {
        ++n;
        // A null value of any type but QString is bound as SQL NULL; a null QString reaches the
        // default branch and is bound as text.
        if (v.isNull() && v.metaType().id() != QMetaType::QString) {
            q.SetParamNull(n);
            continue;
        }
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            // All three integer types are bound through toInt as 32-bit integers.
            q.SetParamInteger(n, v.toInt());
            break;
        case QMetaType::QByteArray:
            q.SetParamBlob(n, v.toByteArray());
            break;
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            q.SetParamDate(n, TDateParts{quint16(d.year()), quint16(d.month()), quint16(d.day())});
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            q.SetParamDateTime(n, TDateTimeParts{quint16(t.date().year()), quint16(t.date().month()),
                                                 quint16(t.date().day()), quint16(t.time().hour()),
                                                 quint16(t.time().minute()), quint16(t.time().second()), 0});
            break;
        }
        // Everything else, such as the const char* values of the seed rows, is bound as its string
        // form.
        default:
            q.SetParamString(n, v.toString());
            break;
        }
    }
    q.Execute();
    q.CloseQuery();
}

void insert(TJUVAQuery& q, const QString& table, const QVariantHash& row)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // QVariantHash has no fixed order, so the column order of the SQL varies between runs. Names
    // and values are still taken in the same pass and stay aligned.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    exec(q, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                   marks.join(QLatin1Char(','))),
         values);
}

void insertParameters(TJUVAQuery& q, const QVariantHash& overrides)
{
    QVariantHash row;
    // Each CParm column gets its override if one is given. Otherwise a qint32 column gets 0 (500
    // for DBVer), a YNFlag column gets "N", and any other column gets an empty string. Override
    // keys that name no column are ignored.
    for (const CParm::Column& c : CParm::Columns()) {
        QVariant v;
        if (overrides.contains(c.name))
            v = overrides.value(c.name);
        else if (std::holds_alternative<qint32 CParm::*>(c.field))
            v = c.name == QLatin1String("DBVer") ? 500 : 0;
        else if (std::holds_alternative<YNFlag CParm::*>(c.field))
            v = QStringLiteral("N");
        else
            v = QString(0, QChar());
        row.insert(c.name, v);
    }
    // Every existing J_PARM row is deleted first, so J_PARM ends with exactly one row.
    exec(q, QStringLiteral("DELETE FROM J_PARM"));
    insert(q, QStringLiteral("J_PARM"), row);
}

} // namespace SeedData
