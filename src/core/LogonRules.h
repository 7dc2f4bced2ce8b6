#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class TJUVADataWrapper;
class TJUVAQuery;

// What decides who is working: the command-line switches, the automatic
// logon, the logon dialog's rules and Change Password.
namespace LogonRules {

// --- command line -----------------------------------------------------------

struct CommandLine
{
    QString document; // /DOCUMENT=<key>
    QString user;     // /USERID=<code>, as given
};

// Reads the switches: an argument holding "/DOCUMENT" (with regard to case)
// gives at most 20 characters after its first "=" (its first 20 characters
// when it has none); one holding "/USERID=" gives at most 20 characters after
// its first "=". onSwitch runs after each switch with the document so far.
// The switches count only together: when either is empty both are cleared.
CommandLine ParseCommandLine(const QStringList& arguments,
                             const std::function<void(const QString& document)>& onSwitch = {});

// --- automatic logon --------------------------------------------------------

// The account name as stored in UserNetworkID: at each blank the text becomes
// the part before it followed by at most 15 characters after it; upper case.
QString NetworkLogonName(const QString& accountName);

// Looks the user up by the account name (a user with AUTOLOGON 'Y' and that
// UserNetworkID), and else, when a command-line user is given, by that code,
// which counts only when the user's UserNetworkID is the same account. A user
// found becomes the logged-on user (LoggedOn, AutoLoggedOn). Database errors
// reach the caller.
bool AutoLogon(TJUVAQuery& query, const QString& accountName, const QString& commandLineUser, int dasLvl);

// --- logon dialog -----------------------------------------------------------

struct ModuleStyle
{
    int number;
    QString caption;
    QColor panelColour;
    QColor windowColour;
    QString auditModule;
};
// The style of a module number; nullptr for a number without one.
const ModuleStyle* Module(int number);

class LogonAttempts
{
public:
    enum class Result { Stay, LoggedOn, EndProgram };
    struct Outcome
    {
        Result result = Result::Stay;
        QString message; // an error box to show first, when not empty
    };

    explicit LogonAttempts(int moduleNo);

    // The OK button with the typed code and password. The user becomes the
    // logged-on user only when the logon succeeds; the audit rows go through
    // query 7 of the wrapper, the lookup through query 1.
    Outcome Submit(TJUVADataWrapper& data, const QString& typedCode, const QString& typedPassword, int dasLvl);

    int attempts() const { return m_attempts; }
    QString auditModule() const;

private:
    int m_module;
    int m_attempts = 0;
};

// --- Change Password --------------------------------------------------------

struct ChangePasswordOutcome
{
    bool changed = false;
    bool closeDialog = false;
    QString message;
};

// Checks the typed texts (upper-cased) in order, the current password against
// the stored one, and writes the new password in one transaction that must
// change exactly the user's row.
ChangePasswordOutcome ChangePassword(TJUVAQuery& query, const QString& userId, const QString& current,
                                     const QString& newPassword, const QString& confirmation);

} // namespace LogonRules
