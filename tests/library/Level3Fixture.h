/*
 * Seeds the central database for the viewer's tests and resets the global state they share.
 * insertCentral writes each row through query slot 2 of DataWrapper, and countRows reads counts
 * back through the same slot. documentRow builds a complete document row whose defaults a caller
 * can replace column by column, and keyFor gives the FullKey that row carries. setUp installs the
 * global wrapper, seeds the parameters and rebuilds GlobalParms, so it has to run before anything
 * here touches DataWrapper.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QString>
#include <QVariantHash>

#include "SeedData.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Loader.h"
#include "support/TestDatabase.h"

// Documents, structure and parameters for the viewer's tests.
namespace Level3Fixture {

// Uses query slot 2 of DataWrapper, the same slot countRows uses, so run setUp (which installs the
// global wrapper) before seeding.
inline void insertCentral(const QString& table, const QVariantHash& values)
{
    SeedData::insert(DataWrapper->Query(2), table, values);
}

// A document under division DIV, department DEP, workflow WFL with the key
// "DIV-DEP-WFL-" + the reference number written with five digits.
inline QString keyFor(int refNo)
{
    // The field width is a minimum, so keyFor(42) gives "DIV-DEP-WFL-00042", while keyFor(123456)
    // keeps all six digits and is not cut to five.
    return QStringLiteral("DIV-DEP-WFL-%1").arg(refNo, 5, 10, QLatin1Char('0'));
}

// The defaults agree with keyFor and insertStructure: PrcKey, Div, Dep and Wfl name the same
// DIV/DEP/WFL parts, and FullKey is keyFor(refNo). A caller who overrides one of these columns
// changes only that column.
inline QVariantHash documentRow(int refNo, const QString& type, const QByteArray& file, const QVariantHash& overrides = {})
{
    QVariantHash row{
        {QStringLiteral("PrcKey"), QStringLiteral("DIVDEPWFL")},
        {QStringLiteral("RefNo"), refNo},
        {QStringLiteral("ISO"), QStringLiteral("ISO-%1").arg(refNo)},
        {QStringLiteral("EffDate"), QDate(2024, 3, 1)},
        {QStringLiteral("RevDate"), QDate(2024, 4, 2)},
        {QStringLiteral("RevNo"), 3},
        {QStringLiteral("PrepBy"), QStringLiteral("Preparer")},
        {QStringLiteral("AppBy"), QStringLiteral("Approver")},
        {QStringLiteral("Hdr1"), QStringLiteral("Header one")},
        {QStringLiteral("Hdr2"), QString()},
        {QStringLiteral("Title"), QStringLiteral("Document %1").arg(refNo)},
        {QStringLiteral("TheFileData"), file},
        {QStringLiteral("Deleted"), QStringLiteral("N")},
        {QStringLiteral("Div"), QStringLiteral("DIV")},
        {QStringLiteral("Dep"), QStringLiteral("DEP")},
        {QStringLiteral("Wfl"), QStringLiteral("WFL")},
        {QStringLiteral("FullKey"), keyFor(refNo)},
        {QStringLiteral("ReadOnly"), QStringLiteral("Y")},
        {QStringLiteral("Shelf"), QDate(2026, 1, 31)},
        {QStringLiteral("ShelfStat"), 2},
        {QStringLiteral("RemoteVer"), 1},
        {QStringLiteral("USESELECT"), QStringLiteral("Y")},
        {QStringLiteral("TheFileType"), type},
        {QStringLiteral("ExcelSheets"), 1},
        {QStringLiteral("ExcelDisplay"), QStringLiteral("G")},
        {QStringLiteral("Orientation"), QStringLiteral("P")},
        {QStringLiteral("PaperSize"), QStringLiteral("9")},
        {QStringLiteral("prn_UseProcSettings"), QStringLiteral("N")},
        {QStringLiteral("NoOfPages"), 4},
        {QStringLiteral("PDFOption"), QStringLiteral("Y")},
        {QStringLiteral("PDFOptionValue"), 7},
        {QStringLiteral("EmailRestricted"), QStringLiteral("Y")},
        {QStringLiteral("EmailRestrictedTo"), QStringLiteral("qa@example.com")},
    };
    // QVariantHash::insert replaces an existing key, so each override wins over the default, and a
    // name not among the defaults adds a column to the insert.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

inline void insertDocument(int refNo, const QString& type, const QByteArray& file, const QVariantHash& overrides = {})
{
    // J_PROC_V4 is the table that holds the documents; emptyTables clears it along with the
    // others.
    insertCentral(QStringLiteral("J_PROC_V4"), documentRow(refNo, type, file, overrides));
}

// The department and workflow of the documents, each at the given level.
inline void insertStructure(int depSecLvl, int wflSecLvl)
{
    // Both rows sit under division DIV, and the workflow sits under department DEP, matching the
    // Div, Dep and Wfl columns that documentRow writes. Only the two SecLvl values vary between
    // tests.
    insertCentral(QStringLiteral("J_DEPT"), {{QStringLiteral("Div"), QStringLiteral("DIV")},
                                             {QStringLiteral("Abbr"), QStringLiteral("DEP")},
                                             {QStringLiteral("Department"), QStringLiteral("Department")},
                                             {QStringLiteral("SecLvl"), depSecLvl},
                                             {QStringLiteral("SeqNo"), 1}});
    insertCentral(QStringLiteral("J_WFL"), {{QStringLiteral("Div"), QStringLiteral("DIV")},
                                            {QStringLiteral("Dep"), QStringLiteral("DEP")},
                                            {QStringLiteral("Abbr"), QStringLiteral("WFL")},
                                            {QStringLiteral("Workflow"), QStringLiteral("Workflow")},
                                            {QStringLiteral("SecLvl"), wflSecLvl},
                                            {QStringLiteral("SeqNo"), 1}});
}

// Parameters and a logged-on user at level 5.
inline void setUp(TestDatabase& db, const QVariantHash& parameters = {})
{
    db.installGlobalWrapper();
    db.seedParameters(parameters);
    // Deleting the previous CParm stops repeated setUp calls from leaking one instance each. The
    // first time GlobalParms may be null, and deleting null does nothing in C++. The new CParm is
    // built only after seedParameters, so it is created once this test's parameter rows exist.
    delete GlobalParms;
    GlobalParms = new CParm;
    CurrentUserID = QStringLiteral("TESTER");
    CurrentSecLvl = 5;
    MayRaiseDAS = true;
    RemoteUserOn = false;
    // Clearing the title remark and replacing Level3Document with a default one stops a load from
    // an earlier test from carrying over.
    Level3TitleRemark.clear();
    Level3Document = TLevel3Document();
}

// Empties every table the viewer reads or writes.
inline void emptyTables(TestDatabase& db)
{
    // Rows are deleted and the tables kept. The list includes J_SYSTEM_AUDIT, so auditRows starts
    // from zero after this call.
    for (const char* table : {"J_PROC_V4", "J_DEPT", "J_WFL", "J_SYSTEM_AUDIT", "J_IMB", "J_LINK_V4", "J_OLE_V4",
                              "J_DAS_V4", "J_PROC_FORMS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

// Expects the count in the first column. A null key binds no parameter, but an empty non-null key
// is bound as parameter 1. When no row is fetched the result is 0. The query is closed before use,
// in case slot 2 was left open, and closed again afterwards so insertCentral finds it free.
inline int countRows(const QString& sql, const QString& key = QString())
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    if (!key.isNull())
        q.SetParamString(1, key);
    q.Execute();
    const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

inline int auditRows()
{
    // Counts only rows whose WhatWasDone is 'View Document', so other audit entries do not change
    // the result.
    return countRows(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'View Document'"));
}

// A load followed, as on the screen, by the record of the view.
inline Level3Loader::Result view(const Level3Loader& loader, const QString& key, const QString& remark)
{
    // recordView gets the address of r, so anything it changes in the result is what the caller
    // receives.
    Level3Loader::Result r = loader.load(key, remark);
    Level3Loader::recordView(&r);
    return r;
}

} // namespace Level3Fixture
