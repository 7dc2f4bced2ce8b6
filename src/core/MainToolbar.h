#pragma once

#include <QList>
#include <QString>

// The rules behind the main window's toolbar: its buttons with their hints,
// help contexts and pictures, the help-pointer mode, and the checks that decide
// whether a command may run and which GAF it opens.
namespace MainToolbar {

constexpr int NoHelpContext = -1;

struct Button
{
    QString Name;       // the control's name
    QString Hint;
    int HelpContext;    // NoHelpContext: the button acts even in help-pointer mode
    bool PressedPicture; // shown pressed while its action runs
    QString Icon;       // icon name in the icon theme
    bool RightGroup;    // in the group at the right edge
};

// Every button from left to right.
const QList<Button>& Buttons();
const Button* FindButton(const QString& name);

// A click on a button with help context `context`: in help-pointer mode the
// topic is shown and the mode left, and the answer is true (the button does
// not act). Outside the mode, or for a button without a context, false.
bool RouteHelpClick(int context);
// A click on the window, the logo panel or the logo: in the mode, the
// contents topic and the mode is left; outside it nothing.
void BackgroundClick();

// The refusal of a GAF whose asterisk code is not registered.
inline const QString OnlyMqxGafs = QStringLiteral("You can only view MQX GAF's ");
inline const QString ZoomAlreadyOpen = QStringLiteral("Zoom Function Already Open");
inline const QString SearchAlreadyOpen = QStringLiteral("Search Function Already Open");

// The GAF the Home GAF button opens: CurrentGafKey := the user's home GAF, else
// the global main-menu GAF. Answers that key, or empty with *refusal set when
// there is none or its asterisk code is not registered.
QString HomeGafToOpen(QString* refusal);
// The same for the Main Menu GAF button: CurrentGafKey := the global main-menu
// GAF; an empty key is refused like an unregistered code.
QString MainMenuGafToOpen(QString* refusal);

// A committee for new and default documents exists ("Error reading J_DASCOM"
// when the count fails, then counted as none).
bool HasNewDocumentCommittee();
inline const QString NoCommitteeMessage = QStringLiteral(
    "ERROR! No DAS committee has been set up for New/Default documents. DAS cannot function correctly without this. "
    "Please contact your Administrator.");

// Only users of security level 1 see the expiry summary of all users.
bool MayShowExpirySummary();
inline const QString ExpirySummaryRefusal =
    QStringLiteral("Only users with security level 1 may view the expired documents of all users.");
// Any librarian function (public, private or project pages) is switched on.
bool LibrarianActive();
inline const QString LibrarianOffMessage = QStringLiteral("All Librarian Functionality has been de-activated.");

} // namespace MainToolbar
