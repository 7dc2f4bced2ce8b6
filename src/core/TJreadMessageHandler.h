#pragma once

#include <QString>

#include <functional>

class QWidget;

// The shape of a GAF command: the sending window, the command code, the window
// to return to, the number of the sender's GAF (-1 for windows that are not GAF
// windows) and a text that carries a GAF key in or an answer out.
using GafCommandEvent = std::function<void(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)>;

// The command codes the main window understands.
namespace GafCommand {
constexpr quint8 AskSearchOpen = 0;  // Text := "YES" or "NO"
constexpr quint8 SetSearchOrigin = 1; // Text "0", "1" or "2"
constexpr quint8 Close = 3;          // close GAF Index and return to where it came from
constexpr quint8 SetCurrentDoc = 4;  // CurrentDocKey := Text
constexpr quint8 MinimizeAll = 5;
constexpr quint8 MaximizeAll = 6;
constexpr quint8 Home = 8;           // close all GAFs and open Text
constexpr quint8 Open = 13;          // open GAF Text, hide the sender's GAF Index
constexpr quint8 OpenFromViewer = 14;
constexpr quint8 OpenFromTree = 15;
constexpr quint8 OpenFromSearch = 16;
} // namespace GafCommand

// The command relay: any window sends a numbered GAF command to the main
// window through the one instance MessageHandler.
class TJreadMessageHandler
{
public:
    GafCommandEvent OnMessage;

    // Calls OnMessage with the same arguments when it is assigned.
    void SendMessage(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text);
};

extern TJreadMessageHandler* MessageHandler;

// Session marks of the main window, cleared at each logon.
extern bool HelpPointerMode; // the next click on a toolbar button shows its help topic
extern bool ZoomOpen;        // the structure tree is open
extern bool SearchOpen;      // the search window is open
// Where the search window was opened from: 1 from the main window, or as a GAF
// window sets it with command 1.
extern int SearchOrigin;
