#pragma once

#include <QList>
#include <QString>

// The toolbar of a GAF window and the popup menu of its background: each
// button with its hint, place, help context, whether a GAF opened from a change
// request locks it, how it shows its pressed picture, and its popup item.
namespace GafToolbar {

constexpr int NoHelpContext = -1;

enum class Pressed {
    None,      // the picture does not change
    WhileOpen, // pressed while the dialog it opens is open
    Flash,     // pressed and at once normal again, before it acts
    OnClose    // pressed as the window closes
};

struct Button
{
    QString Name;
    QString Hint;
    int Left;
    int HelpContext;
    bool LockedByRequest;
    Pressed Picture;
    QString Icon;      // icon name in the icon theme
    QString PopupName; // the popup item that does the same, empty for none
    QString PopupText;
};

// From left to right; the popup items in menu order are those with a name.
const QList<Button>& Buttons();
const Button* Find(const QString& name);

inline const QString RequestLockMessage =
    QStringLiteral("You are within a DAS request and cannot click away from this GAF.");
inline const QString HelpHint = QStringLiteral(
    "Click on the help icon to activate the help pointer. Click anywhere on the action bar to view help");

} // namespace GafToolbar
