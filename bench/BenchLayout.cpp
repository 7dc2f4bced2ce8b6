/*
 * Derives the names, abbreviations and keys of the generated benchmark rows from their indices, so
 * the generator and the benchmarks compute the same strings without sharing state. Departments are
 * dealt round-robin over divisions, and workflows over departments. An abbreviation numbers an
 * item among the siblings under its parent, so keys match only when both sides use the same Sizes.
 */
#include "BenchLayout.h"

namespace BenchLayout {
namespace {

// A letter and two base-36 digits: up to 1,296 codes per letter.
QString code(QChar letter, int n)
{
    // Base 36, upper case, padded to two characters and cut to the last two. n = 37 gives "11",
    // hence "P11"; from 1296 on the codes wrap, since 1296 gives "100", cut to "00".
    return letter + QString::number(n, 36).toUpper().rightJustified(2, QLatin1Char('0')).right(2);
}

} // namespace

QString divisionAbbr(int division)
{
    return code(QLatin1Char('D'), division);
}

QString divisionName(int division)
{
    // The shown number starts at 1 and is padded to three digits: division 0 is "Division 001".
    return QStringLiteral("Division %1").arg(division + 1, 3, 10, QLatin1Char('0'));
}

int divisionOfDepartment(const Sizes& sizes, int department)
{
    // Division d receives departments d, d + divisions and so on: with 20 divisions, department 45
    // is in division 5.
    return department % sizes.divisions;
}

int departmentOfWorkflow(const Sizes& sizes, int workflow)
{
    return workflow % sizes.departments;
}

QString departmentAbbr(const Sizes& sizes, int department)
{
    // The department's place within its division: with 20 divisions, department 45 is the third of
    // division 5 (45 / 20 = 2), abbreviated "P02".
    return code(QLatin1Char('P'), department / sizes.divisions);
}

QString departmentName(int department)
{
    return QStringLiteral("Department %1").arg(department + 1, 4, 10, QLatin1Char('0'));
}

QString workflowAbbr(const Sizes& sizes, int workflow)
{
    return code(QLatin1Char('W'), workflow / sizes.departments);
}

QString workflowName(int workflow)
{
    return QStringLiteral("Workflow %1").arg(workflow + 1, 5, 10, QLatin1Char('0'));
}

QString procedureKey(const Sizes& sizes, int workflow)
{
    const int department = departmentOfWorkflow(sizes, workflow);
    // Nine characters: workflow 0 under default sizes lies in department 0 and division 0, giving
    // "D00P00W00".
    return divisionAbbr(divisionOfDepartment(sizes, department)) + departmentAbbr(sizes, department)
           + workflowAbbr(sizes, workflow);
}

QString documentKey(const Sizes& sizes, int workflow, int refNo)
{
    const QString prc = procedureKey(sizes, workflow);
    // Cuts the procedure key into its three parts and adds the reference number padded to five
    // digits: workflow 0 with refNo 1 gives "D00-P00-W00-00001".
    return QStringLiteral("%1-%2-%3-%4")
        .arg(prc.left(3), prc.mid(3, 3), prc.mid(6, 3))
        .arg(refNo, 5, 10, QLatin1Char('0'));
}

QString userId(int user)
{
    return QStringLiteral("U%1").arg(user + 1, 5, 10, QLatin1Char('0'));
}

QString keywords(int serial)
{
    // In each block of RareKeywordEvery serials, only the one whose remainder is half of it (5000,
    // 15000, ...) gets RareKeyword. Every other serial gets one of 997 common keywords.
    return serial % RareKeywordEvery == RareKeywordEvery / 2 ? RareKeyword : QStringLiteral("KW%1").arg(serial % 997);
}

QString internalKeywords(int serial)
{
    return QStringLiteral("assembly torque inspection record %1 section %2").arg(serial).arg(serial % 31);
}

} // namespace BenchLayout
