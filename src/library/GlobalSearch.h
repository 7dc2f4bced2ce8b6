#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TJUVAQuery;

// What the global search finds for the logged-on user: documents of his
// divisions and levels, GAFs and the attachments of documents. Every LIKE
// takes its text literally: "%", "_", "[" and the escape character "!" are
// escaped, and every LIKE names "!" as its escape character.
namespace GlobalSearch {

enum class Mode {
    Titles,             // titles and keywords
    TitlesAndReference, // titles, keywords and the ISO reference
    Full,               // the above with the internal keyword text (a second list, duplicates kept)
};

// The structure levels the search is narrowed to, by abbreviation. A level
// counts only when its switch is on.
struct Refinement
{
    bool division = false;
    bool department = false;
    bool workflow = false;
    QString div;
    QString dep;
    QString wfl;
};

// The bound LIKE patterns of one search.
struct Patterns
{
    QString text;        // "%" + text + "%"
    QString division;    // div, or "%"
    QString department;  // dep, or "%"
    QString workflow;    // wfl, or "%"
    QString gafKey;      // div + dep + wfl run together, "%" after the last level on
    QString documentKey; // div + "-" + dep + "-" + wfl + "%", as far as the levels are on
};

Patterns MakePatterns(const QString& text, const Refinement& refinement);

// One result group failed: its message, followed by the cause.
inline const QString ProcError = QStringLiteral("ODBC error in proc read");
inline const QString FlowError = QStringLiteral("ODBC error in flow read");
inline const QString ImageError = QStringLiteral("ODBC error in IMB read");
inline const QString LinkError = QStringLiteral("ODBC error in LNK read");
inline const QString OleError = QStringLiteral("ODBC error in OLE read");

struct Results
{
    QList<QStringList> gafs;        // key, title
    QList<QStringList> documents;   // full key, title
    QList<QStringList> attachments; // "i", "L" or "O", key, name, title
    QStringList errors;             // the messages of groups that failed, in order, each with its cause

    bool anything() const { return !gafs.isEmpty() || !documents.isEmpty() || !attachments.isEmpty(); }
};

// The groups of results, each with its statements and its error message.
enum class Group { Documents, Gafs, Images, Links, Oles };
struct Statement
{
    Group group;
    QString sql;
    QVariantList values; // texts and integers, bound in order
};
// The statements of one search, in the order they run.
QList<Statement> Statements(const QString& text, Mode mode, const Refinement& refinement, const QString& user,
                            int secLvl);

// Runs the search on query for user at security level secLvl. A group whose
// statement fails adds its message with the cause and the search goes on with
// the next, unless the connection broke or another client held a lock beyond
// the lock timeout: then the search stops there, so that the user waits once
// and reads one message.
Results Run(TJUVAQuery& query, const QString& text, Mode mode, const Refinement& refinement, const QString& user,
            int secLvl);

// Look-ups of the refinement lists. A missing abbreviation is "ERROR".
inline const QString NotFound = QStringLiteral("ERROR");
QStringList UserDivisions(TJUVAQuery& query, const QString& user);
QString DivisionAbbr(TJUVAQuery& query, const QString& division);
QStringList Departments(TJUVAQuery& query, const QString& divAbbr, int secLvl);
QString DepartmentAbbr(TJUVAQuery& query, const QString& divAbbr, const QString& department);
QStringList Workflows(TJUVAQuery& query, const QString& divAbbr, const QString& depAbbr, int secLvl);
QString WorkflowAbbr(TJUVAQuery& query, const QString& divAbbr, const QString& depAbbr, const QString& workflow);

// The print header of a result list: four lines.
QStringList PrintHeader(const QString& listName, const QString& searchText, const QString& totalLine);

} // namespace GlobalSearch
