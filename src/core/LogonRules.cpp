/*
 * Decides who is logged on by reading J_USER_V4 through the TJUVA query objects and writing the
 * shared current-user globals. Automatic logon tries the account name, then the command-line user,
 * through runUserLookup, which copies a found row into the globals. LogonAttempts counts wrong
 * passwords across calls to Submit on one object and writes each outcome to the audit trail
 * before, or instead of, logging on. ChangePassword checks the typed texts, then writes the new
 * password inside a transaction on the query's connection.
 */
#include "core/LogonRules.h"

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/data/DataMod.h"

namespace LogonRules {

namespace {

// Column order matters: takeAutoLogonRow reads fields 1 to 4 in this order.
const QString UserSelect = QStringLiteral("SELECT TheUserID,DisplayName,SecLvl,Email FROM J_USER_V4");

// Takes the columns of an automatic-logon row into the logged-on user: all
// are read first, so that a failing read leaves the earlier user as it was.
void takeAutoLogonRow(TJUVAQuery& q, int dasLvl)
{
    const QString id = q.GetFieldString(1);
    const QString name = q.GetFieldString(2);
    const int secLvl = q.GetFieldInteger(3);
    const QString email = q.GetFieldString(4);
    CurrentUserID = id;
    CurrentUserName = name;
    CurrentSecLvl = secLvl;
    CurrentUserEmail = email;
    StatusUserID = CurrentUserID;
    StatusSecLvl = CurrentSecLvl;
    LoggedOn = true;
    // Example: with dasLvl 3, a user of SecLvl 2 or 3 may raise DAS and one of SecLvl 4 may not.
    MayRaiseDAS = dasLvl >= CurrentSecLvl;
    AutoLoggedOn = true;
}

bool runUserLookup(TJUVAQuery& q, const QString& where, const QStringList& values, int dasLvl)
{
    // The query is closed before reuse and after reading. Parameters bind from 1 in the order of
    // values, only the first row counts, and database errors propagate to the caller.
    q.CloseQuery();
    q.SetSQLText(UserSelect + where);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i));
    q.Execute();
    const bool found = q.Fetch();
    if (found)
        takeAutoLogonRow(q, dasLvl);
    q.CloseQuery();
    return found;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments, const std::function<void(const QString&)>& onSwitch)
{
    CommandLine c;
    for (const QString& arg : arguments) {
        // eq is the first "=" anywhere in the argument, and later arguments overwrite earlier
        // values.
        const int eq = int(arg.indexOf(QLatin1Char('=')));
        if (arg.contains(QLatin1String("/DOCUMENT"))) {
            // Example: "/DOCUMENT=ABC123" gives "ABC123", while "/DOCUMENT" with no "=" gives the
            // argument's own first 20 characters, that is "/DOCUMENT" itself.
            c.document = eq >= 0 ? arg.mid(eq + 1, 20) : arg.left(20);
            if (onSwitch)
                onSwitch(c.document);
        }
        if (arg.contains(QLatin1String("/USERID="))) {
            c.user = arg.mid(eq + 1, 20);
            if (onSwitch)
                onSwitch(c.document);
        }
    }
    // Resetting the whole struct makes either switch alone count for nothing.
    if (c.document.isEmpty() || c.user.isEmpty())
        c = CommandLine();
    return c;
}

QString NetworkLogonName(const QString& accountName)
{
    QString name = accountName;
    // Each pass removes one blank, so the loop ends. Example: "Ann B Lee" becomes "AnnB Lee", then
    // "AnnBLee", and finally "ANNBLEE"; the 15-character cut applies to the text after each blank.
    for (int blank = int(name.indexOf(QLatin1Char(' '))); blank >= 0; blank = int(name.indexOf(QLatin1Char(' '))))
        name = name.left(blank) + name.mid(blank + 1, 15);
    return name.toUpper();
}

bool AutoLogon(TJUVAQuery& q, const QString& accountName, const QString& commandLineUser, int dasLvl)
{
    const QString network = NetworkLogonName(accountName);
    if (runUserLookup(q, QStringLiteral(" WHERE AUTOLOGON='Y' AND UserNetworkID=? "), {network}, dasLvl))
        return true;
    // Cleared before the second lookup, which sets it again only when it finds the user.
    AutoLoggedOn = false;
    if (commandLineUser.isEmpty())
        return false;
    // The upper-cased code must match together with the account, so the command line cannot log on
    // a user whose UserNetworkID is another account.
    return runUserLookup(q, QStringLiteral(" WHERE TheUserID=? AND UserNetworkID=? "),
                         {commandLineUser.toUpper(), network}, dasLvl);
}

const ModuleStyle* Module(int number)
{
    // Module 4 has no entry, so Module(4) answers nullptr. The static array keeps returned
    // pointers valid for the whole run.
    static const ModuleStyle modules[] = {
        {0, QStringLiteral("Logon to JUVA (Write)"), QColor(255, 187, 221), QColor(255, 128, 192), QStringLiteral("JAdminV5")},
        {1, QStringLiteral("Logon to JUVA (Read)"), QColor(193, 255, 255), QColor(145, 255, 255), QStringLiteral("JReadV5")},
        {2, QStringLiteral("Logon to JUVA (Event Manager)"), QColor(255, 255, 185), QColor(255, 191, 191),
         QStringLiteral("VerodIdeV3")},
        {3, QStringLiteral("Logon to JUVA (Training)"), QColor(47, 187, 255), QColor(0, 134, 198), QStringLiteral("TrainingV3")},
        {5, QStringLiteral("Logon to JUVA (JSubs)"), QColor(Qt::gray), QColor(255, 191, 191), QStringLiteral("VerodIdeV3")},
        {6, QStringLiteral("Logon to JUVA (Librarian)"), QColor(193, 255, 255), QColor(145, 255, 255),
         QStringLiteral("Librarian")},
        {7, QStringLiteral("Logon to JUVA (JLIMS)"), QColor(47, 187, 255), QColor(0, 134, 198), QStringLiteral("JLIMS")},
    };
    for (const ModuleStyle& m : modules) {
        if (m.number == number)
            return &m;
    }
    return nullptr;
}

LogonAttempts::LogonAttempts(int moduleNo)
    : m_module(moduleNo)
{
}

QString LogonAttempts::auditModule() const
{
    const ModuleStyle* m = Module(m_module);
    return m ? m->auditModule : QString();
}

LogonAttempts::Outcome LogonAttempts::Submit(TJUVADataWrapper& data, const QString& typedCode,
                                             const QString& typedPassword, int dasLvl)
{
    if (typedCode.isEmpty())
        return {Result::Stay, QStringLiteral("Please enter a User Code! (Try Guest if you are a visitor)")};
    // Both are upper-cased, so typed case does not matter, but a stored password matches only when
    // it is upper case.
    const QString code = typedCode.toUpper();
    const QString password = typedPassword.toUpper();

    QString stored;
    QString name;
    int secLvl = 0;
    QString email;
    TJUVAQuery& q = data.Query(1);
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT ThePassword,DisplayName,SecLvl,Email FROM J_USER_V4 WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, code);
        q.Execute();
        if (!q.Fetch()) {
            q.CloseQuery();
            return {Result::Stay, QStringLiteral("Sorry - user code: %1 does not exist!").arg(code)};
        }
        stored = q.GetFieldString(1);
        name = q.GetFieldString(2);
        secLvl = q.GetFieldInteger(3);
        email = q.GetFieldString(4);
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        LoggedOn = false;
        return {Result::Stay, QStringLiteral("Internal error reading J_USER_V4 table: ") + e.message()};
    }

    auto logOn = [&] {
        CurrentUserID = code;
        CurrentUserName = name;
        CurrentSecLvl = secLvl;
        CurrentUserEmail = email;
        StatusUserID = code;
        StatusSecLvl = secLvl;
        // MayRaiseDAS is updated only for module 1; other modules leave its earlier value.
        if (m_module == 1)
            MayRaiseDAS = dasLvl >= secLvl;
        LoggedOn = true;
    };

    TJUVAQuery& audit = data.Query(7);
    const QString module = auditModule();
    // Writes one audit row of the attempt; answers what went wrong, or "".
    const auto record = [&](const QString& what, const QString& details) {
        try {
            WriteSystemAuditAs(audit, code, module, QStringLiteral("Logon"), what, details);
            return QString();
        } catch (const DatabaseError& e) {
            audit.CloseQuery();
            return e.message();
        }
    };
    // A refusal whose audit row failed says so below its own text.
    const auto withProblem = [](const QString& message, const QString& problem) {
        return problem.isEmpty() ? message
                                 : message + QStringLiteral("\n\nThe attempt could not be recorded in the audit trail: ")
                                       + problem;
    };
    const QString failed = QStringLiteral("Logon NOT Successfull");

    if (password == stored) {
        // Module 0 accepts only SecLvl 2 or below. A correct password with a higher level still
        // ends the program and is audited as a failure.
        if (m_module == 0 && secLvl > 2) {
            LoggedOn = false;
            const QString problem =
                record(failed, QStringLiteral("User %1 tried to logon and must be an Administrator. ").arg(code));
            return {Result::EndProgram,
                    withProblem(QStringLiteral("Sorry - you must be an Administrator to use this module"), problem)};
        }
        // The user is logged on only once the logon is recorded.
        const QString problem = record(QStringLiteral("Logon"), QStringLiteral("User %1 logged on. ").arg(code));
        // A logon that cannot be audited is refused and the dialog stays open, and the attempt
        // counter is not raised.
        if (!problem.isEmpty())
            return {Result::Stay, QStringLiteral("Your logon could not be recorded in the audit trail, so you are not "
                                                 "logged on: %1")
                                      .arg(problem)};
        logOn();
        return {Result::LoggedOn, QString()};
    }
    // This is reached only after the password differed. An empty typed password for a visitor is
    // therefore audited by the branch above, while any other password gets in here with no audit
    // row.
    if (stored.isEmpty() && secLvl == 10) {
        logOn(); // a visitor gets in with any password
        return {Result::LoggedOn, QString()};
    }
    // The attempt counts whether or not its audit row can be written.
    ++m_attempts;
    const QString problem = record(failed, QStringLiteral("User %1 used wrong password. ").arg(code));
    // Example: the first and second wrong passwords answer Stay and the third EndProgram. The
    // count runs across all codes tried with this object.
    if (m_attempts >= 3) {
        LoggedOn = false;
        return {Result::EndProgram,
                withProblem(QStringLiteral("Sorry - more than three attempts at guessing a password!"), problem)};
    }
    return {Result::Stay, withProblem(QStringLiteral("Incorrect password!"), problem)};
}

ChangePasswordOutcome ChangePassword(TJUVAQuery& q, const QString& userId, const QString& current,
                                     const QString& newPassword, const QString& confirmation)
{
    const QString cur = current.toUpper();
    const QString neu = newPassword.toUpper();
    const QString conf = confirmation.toUpper();
    // The three texts are checked for emptiness in order, and none of these refusals closes the
    // dialog.
    if (cur.isEmpty())
        return {false, false, QStringLiteral("Please enter your current Password!")};
    if (neu.isEmpty())
        return {false, false, QStringLiteral("Please enter your new Password!")};
    if (conf.isEmpty())
        return {false, false, QStringLiteral("Please confirm your new Password!")};

    TJUVAConnection& connection = *q.DBConnection;
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT ThePassword FROM J_USER_V4 WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, userId);
        q.Execute();
        // An empty userId never matches, whatever the query returns.
        const bool matches = !userId.isEmpty() && q.Fetch() && q.GetFieldString(1) == cur;
        q.CloseQuery();
        if (!matches)
            return {false, false, QStringLiteral("You have not entered your current password correctly")};
        if (conf != neu)
            return {false, false, QStringLiteral("Your new password is not confirmed")};
        // An unchanged password is reported as changed without opening a transaction.
        if (neu == cur) // nothing to write
            return {true, true, QStringLiteral("Your password has been changed - don't forget it now!")};

        connection.StartTransaction();
        q.SetSQLText(QStringLiteral("UPDATE J_USER_V4 SET ThePassword = ? WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, neu);
        q.SetParamString(2, userId);
        q.Execute();
        const int rows = q.RowsAffected();
        q.CloseQuery();
        // Anything but exactly one updated row is rolled back, and the dialog closes with the
        // error.
        if (rows != 1) {
            connection.Rollback();
            return {false, true, QStringLiteral("ODBC error")};
        }
        connection.Commit();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        // Rollback runs only when the failure came after StartTransaction and the transaction is
        // still open.
        if (connection.InTransaction())
            connection.Rollback();
        return {false, true, e.describe(QStringLiteral("ODBC error"))};
    }
    return {true, true, QStringLiteral("Your password has been changed - don't forget it now!")};
}

} // namespace LogonRules
