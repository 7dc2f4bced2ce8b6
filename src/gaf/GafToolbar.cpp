/*
 * Holds the fixed table of the GAF window's toolbar buttons, from which Find looks one up by its
 * name.
 */
#include "gaf/GafToolbar.h"

namespace GafToolbar {

const QList<Button>& Buttons()
{
    // The table is built once, on the first call, and lives for the whole program, so pointers
    // that Find returns stay valid. Left is the button's x position; the help, refresh, header and
    // librarian buttons carry no help context.
    static const QList<Button> all = {
        {"cmdPrint", "Print Screen", 4, 4, false, Pressed::None, "document-print", "pmPrint", "Print"},
        {"cmdZoom", "Zoom", 28, 2, true, Pressed::WhileOpen, "view-list-tree", "pmZoom", "Zoom"},
        {"cmdSrch", "Search", 52, 3, true, Pressed::WhileOpen, "edit-find", "pmSearch", "Search"},
        {"cmdMprt", "Macro Print", 76, 4, true, Pressed::WhileOpen, "document-print-preview", "pmMprt", "Macro print"},
        {"cmdHelp", HelpHint, 100, NoHelpContext, false, Pressed::None, "help-contextual", "", ""},
        {"cmdHome", "Home GAF", 124, 5, true, Pressed::Flash, "go-home", "pmHome", "Home"},
        {"cmdMainMenu", "Main Menu GAF", 148, 5, true, Pressed::None, "application-menu", "pmMainMenu", "Main menu"},
        {"cmdDAS", "DAS", 172, 8, true, Pressed::None, "document-new", "pmDAS", "DAS"},
        {"cmdGAFRefresh", "GAF Refresh", 196, NoHelpContext, false, Pressed::None, "view-refresh", "", ""},
        {"cmdHdr", "Header Details", 220, NoHelpContext, false, Pressed::None, "documentinfo", "pmHeader", "Header"},
        {"cmdLibrarian", "Librarian Documents", 242, NoHelpContext, true, Pressed::None, "bookmarks", "", ""},
        {"cmdExit", "Close", 766, 6, false, Pressed::OnClose, "window-close", "", ""},
    };
    return all;
}

const Button* Find(const QString& name)
{
    // The search is linear and case-sensitive; an unknown name gives nullptr.
    for (const Button& b : Buttons()) {
        if (b.Name == name)
            return &b;
    }
    return nullptr;
}

} // namespace GafToolbar
