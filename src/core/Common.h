#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TJUVAQuery;

// Common routines: redirected documents, network paths, a line of input, and
// librarian and project pages (printing behind a cover page and the export under
// the company header are in printing/CommonPrint.h). Database errors reach the caller
// unless a routine says otherwise.
namespace Common {

// The Level-3 viewer that the structure tree opened last for a document; the
// draft editor shows it again when it closes. Empty once that viewer is freed.
extern QPointer<QWidget> OpenLevel3Form;

// ---- Redirected documents ---------------------------------------------------

// The places where the outside file fileName of a redirected document may lie,
// in the order they are tried: <redirectPath>MQX<department><workflow>/,
// <redirectPath><FullKey>/, <redirectPath><division>/ and redirectPath itself.
QStringList RedirectCandidates(const QString& redirectPath, const QString& fullKey, const QString& fileName);
// The first candidate that is an existing file and, once links and ".." are
// resolved, still lies under redirectPath; "" when there is none.
QString FindRedirectFile(const QString& redirectPath, const QString& fullKey, const QString& fileName);

enum class RedirectOutcome { Opened, NotOpened, Cancelled, DasRequest };

// Opens the outside file of a redirected document (J_PROC_V4 RedirectOLE under
// the configured RedirectPath), asking first when the document says so. A
// missing file is reported to the user. Nothing happens when the document is
// not redirected (NotOpened).
RedirectOutcome OpenRedirectedDocument(const QString& fullKey);

// Opens path with its associated program; with ask the user confirms first and
// may instead raise a change request for the document. Programs are never
// opened: the user is told and NotOpened answered.
RedirectOutcome OpenRedirect(const QString& path, const QString& fullKey, bool ask);

// The change-request subsystem connects here. When the user answers the
// redirect question with "DAS Request", the handler is called with the
// document key; it makes that document the current one (key and its division,
// department and workflow), clears the return key and the request flags, loads
// the document in a Level-3 viewer and runs the viewer's change-request action.
// While no handler is connected the question offers no "DAS Request" choice.
using DasRequestHandler = std::function<void(const QString& fullKey)>;
void setDasRequestHandler(DasRequestHandler handler);
bool hasDasRequestHandler();

// ---- Paths --------------------------------------------------------------------

// Replaces the beginning of path by the first J_UNC row whose prefix (trailing
// blanks removed) begins it, compared without regard to case; the path as given
// when no row fits or the table cannot be read.
QString MapUNCPath(const QString& path);
// Makes the UNC rows of J_UNC the path resolver's UNC mappings, each prefix to
// the local folder of its replacement. Answers the number of mappings.
int LoadUncMappings();

// ---- Input --------------------------------------------------------------------

// A modal box asking for one line of text, at most maxLength characters (0: no
// limit). OK: value takes the text and true is answered; Cancel or closing:
// false and value unchanged.
bool InputQueryMax(const QString& caption, const QString& prompt, QString& value, int maxLength);
bool InputQueryDefault(const QString& caption, const QString& prompt, const QString& defaultValue, int maxLength,
                       QString& value);

// ---- Texts --------------------------------------------------------------------

// Tabs become line breaks, empty lines are dropped and every remaining line is
// followed by a line break.
QString RemoveEmptyLines(const QString& s);

// ---- Librarian and project pages -----------------------------------------------

// The first librarian page of a user or project by page number; "" when none.
QString GetLibrarianFlowKey(const QString& owner);

// Makes the logged-on user a member of the librarian division and adds the next
// public ("PUB", odd numbers) or private ("PRI", even numbers) page. Answers the
// new page's key, or "" when no page was created (no librarian picture is set,
// or the page exists already).
QString CreateLibrarianPage(const QString& pubPriv);
// Adds the next page of a project (its highest page number plus one) for the
// logged-on user; its key, or "" when no page was created, *whyNot then
// saying why (no librarian picture is set, or a GAF of that key exists).
QString CreateProjectPage(const QString& projectKey, const QString& title, QString* whyNot = nullptr);
// The same on the query's connection for the given user.
QString AddProjectPage(TJUVAQuery& query, const QString& projectKey, const QString& title, const QString& userId,
                       QString* whyNot = nullptr);
// Gives every user the membership and the public page 1 and private page 2.
// Answers the number of pages created.
int CreateLibrarianPagesForAllUsers();

} // namespace Common
