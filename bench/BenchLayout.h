#pragma once

#include <QString>

// The shape of a benchmark database: how many rows of each kind, and the names
// and keys the generator gives them, so that the benchmarks find the same rows
// again (the bench user, the largest workflow, the documents they open).
namespace BenchLayout {

struct Sizes
{
    int divisions = 20;
    int departments = 200;
    int workflows = 2000;
    int documents = 100000;
    // Documents of the first workflow, the largest one; the others share the rest.
    int largestWorkflow = 2000;
    int users = 2000;
    int unread = 500000;
    int audit = 200000;
    // What waits for users after a logon: committees (each with a scope and
    // members), pending votes on change requests, acknowledgements of expired
    // documents and re-reading reminders. Every FixedShelfEvery-th document has
    // a fixed shelf date in the past.
    int committees = 100;
    int votes = 50000;
    int acknowledgements = 20000;
    int reminders = 20000;
    // Bounds of the document sizes (rich text is made between them; spreadsheets
    // and drawings have their own sizes).
    int minDocumentKb = 10;
    int maxDocumentKb = 5120;
};

// Structure: department d belongs to division d % divisions, workflow w to
// department w % departments. Abbreviations are three characters.
QString divisionAbbr(int division);
QString divisionName(int division);
QString departmentAbbr(const Sizes& sizes, int department);
QString departmentName(int department);
QString workflowAbbr(const Sizes& sizes, int workflow);
QString workflowName(int workflow);
int divisionOfDepartment(const Sizes& sizes, int department);
int departmentOfWorkflow(const Sizes& sizes, int workflow);

// "DIV-DEP-WFL-00001": 17 characters, the reference number within the workflow.
QString documentKey(const Sizes& sizes, int workflow, int refNo);
// Division, department and workflow abbreviations run together (nine characters).
QString procedureKey(const Sizes& sizes, int workflow);

QString userId(int user);

constexpr int FixedShelfEvery = 10;
// The bench user sits on every BenchCommitteeEvery-th committee, votes on every
// BenchVoteEvery-th request and holds every BenchReminderEvery-th reminder.
constexpr int BenchCommitteeEvery = 10;
constexpr int BenchVoteEvery = 50;
constexpr int BenchReminderEvery = 500;

// The user the benchmarks log on as: a member of every division, level 1.
inline const QString BenchUser = QStringLiteral("BENCH");
inline const QString BenchPassword = QStringLiteral("BENCH1");

// The documents the viewer benchmarks open: the first three of the largest workflow.
constexpr int RichText1MbRefNo = 1;
constexpr int RichText5MbRefNo = 2;
constexpr int SpreadsheetRefNo = 3;
constexpr int SpreadsheetRows = 10000;
constexpr int FixedDocuments = 3;

// GAF screens: one per workflow; the first workflow's holds LargeGafObjects
// objects on a large background (LargeGafImage, LargeGafSize pixels, drawn by
// the benchmark into its flow folder), every other one a label and a hot spot
// back to it.
constexpr int LargeGafObjects = 200;
constexpr int SmallGafObjects = 2;
inline const QString LargeGafImage = QStringLiteral("LARGEGAF.BMP");
constexpr int LargeGafWidth = 3200;
constexpr int LargeGafHeight = 2400;

// Search: every document has keywords and internal keyword text; one in
// RareKeywordEvery holds RareKeyword among its keywords, and no document holds
// NowhereText.
inline const QString RareKeyword = QStringLiteral("RAREKW");
constexpr int RareKeywordEvery = 10000;
inline const QString NowhereText = QStringLiteral("QXZQXZ");
QString keywords(int serial);
QString internalKeywords(int serial);

} // namespace BenchLayout
