/*
 * Shared helpers for opening redirected documents, mapping UNC paths, prompting for text, and
 * creating librarian and project pages in J_FLOW_V4. A redirect goes from OpenRedirectedDocument
 * to FindRedirectFile, which checks RedirectCandidates, and then to OpenRedirect. OpenRedirect may
 * ask the user and pass the key to the handler stored by setDasRequestHandler. The database
 * helpers reuse DataWrapper queries 2 and 3, so each one closes its query before setting new SQL.
 */
#include "core/Common.h"

#include <QDir>
#include <QFileInfo>

#include "core/CurrentUser.h"
#include "core/InputQueryBox.h"
#include "core/JCommon.h"
#include "core/TfrmDASRedirectQuestion.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ShellOpener.h"
#include "platform/WindowOwner.h"

namespace Common {

QPointer<QWidget> OpenLevel3Form;

namespace {
DasRequestHandler& dasRequestHandler()
{
    // A function-local static, so the handler exists from its first use and setDasRequestHandler
    // can replace it at any time.
    static DasRequestHandler handler;
    return handler;
}

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool liesUnder(const QString& canonicalFile, const QString& canonicalFolder)
{
    // The separator is appended so that "/data/red" does not accept "/data/redx/f". An empty
    // folder never matches.
    return !canonicalFolder.isEmpty()
        && canonicalFile.startsWith(canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                               : canonicalFolder + QLatin1Char('/'));
}
} // namespace

QStringList RedirectCandidates(const QString& redirectPath, const QString& fullKey, const QString& fileName)
{
    QString root = redirectPath;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString key = withoutTrailingBlanks(fullKey);
    QString file = fileName.trimmed();
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The locations are tried in this order. Example: key "ABC-DEF-GHI" gives root/MQXDEFGHI/file,
    // root/ABC-DEF-GHI/file, root/ABC/file, then root/file.
    const QStringList stored = {
        root + QStringLiteral("MQX") + key.mid(4, 3) + key.mid(8, 3) + QLatin1Char('/') + file,
        root + key + QLatin1Char('/') + file,
        root + key.left(3) + QLatin1Char('/') + file,
        root + file,
    };
    QStringList local;
    for (const QString& candidate : stored)
        local.append(PathResolver::toLocal(candidate));
    return local;
}

QString FindRedirectFile(const QString& redirectPath, const QString& fullKey, const QString& fileName)
{
    // If the redirect folder does not exist, its canonical path is empty, and then no candidate is
    // accepted.
    const QString root = QFileInfo(redirectPath).canonicalFilePath();
    for (const QString& candidate : RedirectCandidates(redirectPath, fullKey, fileName)) {
        const QFileInfo info(candidate);
        // The first candidate that is a regular file and whose resolved path, after symlinks and
        // "..", stays inside the redirect folder wins.
        if (info.isFile() && liesUnder(info.canonicalFilePath(), root))
            return info.canonicalFilePath();
    }
    return QString();
}

RedirectOutcome OpenRedirectedDocument(const QString& fullKey)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT RedirectOLE,DASRedirect FROM J_PROC_V4 WHERE FullKey=? "));
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
    const bool found = q.Fetch();
    const QString fileName = found ? withoutTrailingBlanks(q.GetFieldString(1)) : QString();
    const bool ask = found && q.GetFieldString(2) == QLatin1String("Y");
    q.CloseQuery();
    // With no row, or a blank RedirectOLE, the function returns quietly without a message.
    if (fileName.isEmpty())
        return RedirectOutcome::NotOpened;

    const QString path = FindRedirectFile(IniSettings->RedirectPath, fullKey, fileName);
    if (path.isEmpty()) {
        MessageBox::error(nullptr, QStringLiteral("Redirect file not found. Please contact your administrator."));
        return RedirectOutcome::NotOpened;
    }
    return OpenRedirect(path, fullKey, ask);
}

RedirectOutcome OpenRedirect(const QString& path, const QString& fullKey, bool ask)
{
    QString error;
    // Programs are refused before the user is asked, so no choice can start one.
    if (ShellOpener::isProgram(path)) {
        MessageBox::error(nullptr, QStringLiteral("%1 is a program and is not opened.").arg(path));
        return RedirectOutcome::NotOpened;
    }
    if (ask) {
        // The question is told whether a DAS-request handler is set.
        switch (TfrmDASRedirectQuestion::ask(path, hasDasRequestHandler())) {
        case TfrmDASRedirectQuestion::Cancel:
            return RedirectOutcome::Cancelled;
        case TfrmDASRedirectQuestion::DasRequest:
            dasRequestHandler()(fullKey);
            return RedirectOutcome::DasRequest;
        case TfrmDASRedirectQuestion::Open:
            break;
        }
    }
    // The opener's error text, if it gives one, is shown as it is.
    if (!ShellOpener::open(path, &error)) {
        MessageBox::error(nullptr, error);
        return RedirectOutcome::NotOpened;
    }
    return RedirectOutcome::Opened;
}

void setDasRequestHandler(DasRequestHandler handler)
{
    dasRequestHandler() = std::move(handler);
}

bool hasDasRequestHandler()
{
    return bool(dasRequestHandler());
}

namespace {
struct UncRow
{
    QString prefix;
    QString replacement;
};

QList<UncRow> uncRows()
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_UNC ORDER BY UNC_ID"));
    q.PrepareSQL();
    q.Execute();
    QList<UncRow> rows;
    while (q.Fetch())
        rows.append({withoutTrailingBlanks(q.GetFieldString(1)), q.GetFieldString(2)});
    q.CloseQuery();
    return rows;
}
} // namespace

QString MapUNCPath(const QString& path)
{
    try {
        // Rows are checked in UNC_ID order, and the first prefix that matches regardless of case
        // wins. Example: prefix "\\srv\share", replacement "S:" and path "\\SRV\share\a.doc" give
        // "S:\a.doc".
        for (const UncRow& row : uncRows()) {
            if (path.startsWith(row.prefix, Qt::CaseInsensitive))
                return row.replacement + path.mid(row.prefix.size());
        }
    } catch (const DatabaseError&) {
        // On a database error, the path is returned unmapped.
        DataWrapper->Query(3).CloseQuery();
    }
    return path;
}

int LoadUncMappings()
{
    // Rows are read before the old mappings are cleared, so a failed read leaves the previous
    // mappings in place.
    const QList<UncRow> rows = uncRows();
    PathResolver::clearUncMappings();
    int count = 0;
    for (const UncRow& row : rows) {
        // Only prefixes beginning with two backslashes and replacements that are not blank are
        // loaded. The count covers just those.
        if (!row.prefix.startsWith(QLatin1String("\\\\")) || row.replacement.trimmed().isEmpty())
            continue;
        PathResolver::addUncMapping(row.prefix, PathResolver::toLocalFolder(withoutTrailingBlanks(row.replacement)));
        ++count;
    }
    return count;
}

bool InputQueryMax(const QString& caption, const QString& prompt, QString& value, int maxLength)
{
    InputQueryBox box(caption, prompt, value, maxLength, WindowOwner::Of(nullptr));
    const WindowOwner::OnTopGivenUp onTopGivenUp(box);
    // A window that waits on a modal one does not disable its box.
    box.setEnabled(true);
    // On cancel, value keeps what the caller passed in.
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.text();
    return true;
}

bool InputQueryDefault(const QString& caption, const QString& prompt, const QString& defaultValue, int maxLength,
                       QString& value)
{
    value = defaultValue;
    return InputQueryMax(caption, prompt, value, maxLength);
}

QString RemoveEmptyLines(const QString& s)
{
    QString text = s;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Tabs also break lines. Example: "a\r\n\r\nb\tc" gives "a\nb\nc\n". Lines holding only blanks
    // are kept.
    text.replace(QLatin1Char('\t'), QLatin1Char('\n'));
    QString result;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result += line + QLatin1Char('\n');
    return result;
}

QString GetLibrarianFlowKey(const QString& owner)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FlwKEY FROM J_FLOW_V4 WHERE LibUser = ? ORDER BY LinNo"));
    q.PrepareSQL();
    q.SetParamString(1, owner);
    q.Execute();
    // Gives the key of the owner's lowest-numbered page, or empty when the owner has none.
    const QString key = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return key;
}

namespace {
void ensureLibrarianMembership(TJUVAQuery& q, const QString& userID)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheUserID FROM J_USRDIV_V4 WHERE TheUserID = ? AND Division = ? "));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.SetParamString(2, JCommon::LibrarianDivisionName);
    q.Execute();
    const bool member = q.Fetch();
    q.CloseQuery();
    // Membership is added only when missing, so repeated calls leave one row.
    if (member)
        return;
    q.SetSQLText(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES(?,?) "));
    q.PrepareSQL();
    q.SetParamString(1, userID);
    q.SetParamString(2, JCommon::LibrarianDivisionName);
    q.Execute();
    q.CloseQuery();
}

QString pageKey(const QString& owner, int pageNo)
{
    // Example: owner "ann" and page 3 give Librarian_DIV + "LBRLBRann3".
    return GlobalParms->Librarian_DIV + QStringLiteral("LBRLBR") + owner + QString::number(pageNo);
}

// The highest page number of the owner's pages of one kind, 0 when there is none.
int highestPageNo(const QString& owner, const QString& pubPriv)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT MAX(LinNo) FROM J_FLOW_V4 WHERE LibUser = ? AND PubPriv = ?"));
    q.PrepareSQL();
    q.SetParamString(1, owner);
    q.SetParamString(2, pubPriv);
    q.Execute();
    const int n = q.Fetch() && !q.IsFieldNull(1) ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

bool pageExists(TJUVAQuery& q, const QString& key)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT LibUser FROM J_FLOW_V4 WHERE FlwKey = ? "));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

// Inserts the page on the query's connection.
void insertPageOn(TJUVAQuery& q, const QString& key, const QString& title, const QString& owner,
                  const QString& pubPriv, int pageNo, const QString& preparedBy)
{
    const QDate today = Clock::today();
    const TDateParts date {quint16(today.year()), quint16(today.month()), quint16(today.day())};
    q.CloseQuery();
    q.SetSQLText(QStringLiteral(
        "INSERT INTO J_FLOW_V4 (FlwKey, TheImage, EffDate, PrepBy, AppBy, NoObj, Title, Div, Dep, Wfl, "
        "GafAnimate, RevNo, RevDate, RemoteVer, LibUser, PubPriv, LinNo) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.SetParamString(2, GlobalParms->Librarian_Image);
    q.SetParamDate(3, date);
    // Preparer and approver are both set to preparedBy. The effective and revision dates are both
    // today.
    q.SetParamString(4, preparedBy);
    q.SetParamString(5, preparedBy);
    q.SetParamInteger(6, -1);
    q.SetParamString(7, title);
    q.SetParamString(8, GlobalParms->Librarian_DIV);
    q.SetParamString(9, QStringLiteral("LBR"));
    q.SetParamString(10, QStringLiteral("LBR"));
    q.SetParamString(11, QStringLiteral("N"));
    q.SetParamInteger(12, 0);
    q.SetParamDate(13, date);
    q.SetParamInteger(14, 1);
    q.SetParamString(15, owner);
    q.SetParamString(16, pubPriv);
    q.SetParamInteger(17, pageNo);
    q.Execute();
    q.CloseQuery();
}

// Inserts the page; false when another client created a page of that key first.
bool insertPage(const QString& key, const QString& title, const QString& owner, const QString& pubPriv, int pageNo,
                const QString& preparedBy)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    try {
        insertPageOn(q, key, title, owner, pubPriv, pageNo, preparedBy);
        return true;
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        // Only a duplicate key is turned into false. Any other error is passed on after the query
        // is closed.
        if (e.isUniqueViolation())
            return false;
        throw;
    }
}
} // namespace

QString CreateLibrarianPage(const QString& pubPriv)
{
    const QString user = CurrentUserID;
    // Membership is ensured even when no page can be made because the image is missing.
    ensureLibrarianMembership(DataWrapper->Query(2), user);
    if (GlobalParms->Librarian_Image.isEmpty())
        return QString();

    const bool isPublic = pubPriv == QLatin1String("PUB");
    const int highest = highestPageNo(user, pubPriv);
    // Numbers go up by two from 1 (public) or 2 (private), so each kind keeps its parity. Example:
    // highest private 4 gives 6.
    const int pageNo = highest > 0 ? highest + 2 : (isPublic ? 1 : 2);
    const QString title = (isPublic ? QStringLiteral("Public Page for ") : QStringLiteral("Private Page for ")) + user
        + QStringLiteral(" Page ") + QString::number(pageNo);
    const QString key = pageKey(user, pageNo);
    // If the key already exists, or another client inserts it first, the function returns empty
    // instead of a key.
    if (pageExists(DataWrapper->Query(2), key) || !insertPage(key, title, user, pubPriv, pageNo, user))
        return QString();
    return key;
}

QString CreateProjectPage(const QString& projectKey, const QString& title, QString* whyNot)
{
    return AddProjectPage(DataWrapper->Query(2), projectKey, title, CurrentUserID, whyNot);
}

QString AddProjectPage(TJUVAQuery& query, const QString& projectKey, const QString& title, const QString& userId,
                       QString* whyNot)
{
    if (GlobalParms->Librarian_Image.isEmpty()) {
        if (whyNot)
            *whyNot = QStringLiteral("No picture is set for librarian pages (global parameter Librarian_Image).");
        return QString();
    }
    QString key;
    QString existing;
    // The page number is the project's highest plus one, taken in one
    // transaction; a number another client took first is taken again.
    InsertWithNextKey(
        query, QStringLiteral("J_FLOW_V4"), QStringLiteral("LinNo"),
        [&](TJUVAQuery& q, int pageNo) {
            // Both results are reset at the start of each run, so a later attempt never returns
            // values from an earlier one.
            key.clear();
            existing.clear();
            const QString candidate = pageKey(projectKey, pageNo);
            if (pageExists(q, candidate)) {
                existing = candidate;
                return;
            }
            const QString pageTitle = QStringLiteral("Project Page for [") + projectKey + QStringLiteral("] ") + title
                + QStringLiteral(" - Page ") + QString::number(pageNo);
            insertPageOn(q, candidate, pageTitle, projectKey, QStringLiteral("PUB"), pageNo, userId);
            key = candidate;
        },
        QStringLiteral("LibUser = ?"), [&](TJUVAQuery& q) { q.SetParamString(1, projectKey); });
    // A non-empty existing means the numbered key was already taken.
    if (key.isEmpty() && whyNot)
        *whyNot = QStringLiteral("A GAF with the key %1 exists already.").arg(existing);
    return key;
}

int CreateLibrarianPagesForAllUsers()
{
    struct User
    {
        QString id;
        QString displayName;
    };
    QList<User> users;
    // All users are read and query 2 is closed before the loop, because pageExists and insertPage
    // reuse query 2.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheUserID, DisplayName FROM J_USER_V4 "));
    q.PrepareSQL();
    q.Execute();
    while (q.Fetch())
        users.append({q.GetFieldString(1), q.GetFieldString(2)});
    q.CloseQuery();

    int created = 0;
    const QString admin = QStringLiteral("Admin");
    for (const User& u : users) {
        ensureLibrarianMembership(DataWrapper->Query(3), u.id);
        if (GlobalParms->Librarian_Image.isEmpty())
            continue;
        const struct
        {
            QString title;
            QString pubPriv;
            int pageNo;
        } pages[] = {{QStringLiteral("Public Page for ") + u.displayName, QStringLiteral("PUB"), 1},
                     {QStringLiteral("Private Page for ") + u.displayName, QStringLiteral("PRI"), 2}};
        for (const auto& page : pages) {
            const QString key = pageKey(u.id, page.pageNo);
            // Existing pages are skipped and only new inserts are counted, so a second run returns
            // 0.
            if (!pageExists(DataWrapper->Query(2), key) && insertPage(key, page.title, u.id, page.pubPriv, page.pageNo, admin))
                ++created;
        }
    }
    return created;
}

} // namespace Common
