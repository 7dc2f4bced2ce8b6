#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The sibling programs of the suite: each is started as a program of its own,
// with the user's code as an argument "/USERID=<code>", and never waited for.
// The program files lie in the INI ApplicationPath; the event-manager and
// training programs are named by the global parameters EMAPPNAME and TRNAPPNAME.
namespace SiblingPrograms {

struct Command
{
    QString program;
    QStringList arguments;
};

Command librarian(const QString& userId);
Command eventManager(const QString& userId);
Command training(const QString& userId);

// Starts the command; answers false, with the reason, when it cannot start.
bool start(const Command& command, QString* error = nullptr);

// The librarian (at logon and from the librarian pages): a command line of
// more than CommandLineLimit characters is not started; that and any failure
// show "System error attempting to execute Librarian". Answers whether it started.
constexpr int CommandLineLimit = 256;
bool StartLibrarian(QWidget* parent, const QString& userId);
// From the dashboard: a failure shows the reason. EMAPPNAME and TRNAPPNAME
// must be bare file names of executable files in ApplicationPath.
bool StartEventManager(QWidget* parent, const QString& userId);
bool StartTraining(QWidget* parent, const QString& userId);

} // namespace SiblingPrograms
