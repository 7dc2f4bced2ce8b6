/*
 * Holds the toolbar's button table and the checks its click handlers make before acting. Buttons
 * builds the list once and FindButton looks entries up by name. A click goes first through
 * RouteHelpClick, which swallows it while HelpPointerMode is set. The GAF functions write the
 * shared CurrentGafKey before checking it, so the key changes even when opening is refused. The
 * other checks read GlobalParms, CurrentSecLvl and the J_DASCOM table through DataWrapper.
 */
#include "core/MainToolbar.h"

#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace MainToolbar {

const QList<Button>& Buttons()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // pointers FindButton hands out stay valid.
    static const QList<Button> all = {
        {QStringLiteral("cmdLogon"), QStringLiteral("Re-Logon."), 11, true, QStringLiteral("system-switch-user"), false},
        {QStringLiteral("cmdChgPsw"), QStringLiteral("Change Password"), 12, false, QStringLiteral("dialog-password"), false},
        {QStringLiteral("cmdHome"), QStringLiteral("Home GAF"), 5, true, QStringLiteral("go-home"), false},
        {QStringLiteral("Image4"), QStringLiteral("Main Menu GAF"), 5, true, QStringLiteral("application-menu"), false},
        {QStringLiteral("cmdZoom"), QStringLiteral("Zoom"), 2, true, QStringLiteral("view-list-tree"), false},
        {QStringLiteral("cmdSrch"), QStringLiteral("Search"), 3, true, QStringLiteral("edit-find"), false},
        {QStringLiteral("cmdMprt"), QStringLiteral("Macro Print"), 4, true, QStringLiteral("document-print"), false},
        {QStringLiteral("cmdRpt"), QStringLiteral("Reports"), 16, true, QStringLiteral("office-chart-bar"), false},
        {QStringLiteral("cmdDAS"), QStringLiteral("Add or delete a new document"), 8, true, QStringLiteral("document-new"), false},
        {QStringLiteral("cmdDraft"), QStringLiteral("DAS Drafts"), 17, true, QStringLiteral("document-edit"), false},
        {QStringLiteral("cmdDasEnq"), QStringLiteral("DAS Enquiry"), 9, true, QStringLiteral("document-properties"), false},
        {QStringLiteral("ImageLibrarian"), QStringLiteral("Librarian Documents"), NoHelpContext, false,
         QStringLiteral("bookmarks"), false},
        {QStringLiteral("MQXButton"), QStringLiteral("FTP Updates on Asterisk divisions"), NoHelpContext, false,
         QStringLiteral("cloud-download"), false},
        {QStringLiteral("SpeedButton16"), QStringLiteral("Change Notification"), NoHelpContext, false,
         QStringLiteral("mail-unread"), false},
        {QStringLiteral("SpeedButton15"), QStringLiteral("forms workflow setup"), NoHelpContext, false,
         QStringLiteral("view-form"), false},
        {QStringLiteral("sbExpirySummary"), QStringLiteral("Expired Documents"), NoHelpContext, false,
         QStringLiteral("view-calendar-list"), false},
        {QStringLiteral("CoInfo"), QString(), 13, false, QString(), false},
        {QStringLiteral("Image2"), QStringLiteral("System Information"), 7, false, QStringLiteral("computer"), true},
        {QStringLiteral("cmdChg"), QStringLiteral("Changes"), 14, true, QStringLiteral("view-pim-news"), true},
        {QStringLiteral("cmdInfo"), QStringLiteral("Info"), 15, true, QStringLiteral("help-about"), true},
        {QStringLiteral("cmdHelp"),
         QStringLiteral("Click on the help icon to activate the help pointer. Click anywhere on the action bar to view help"),
         NoHelpContext, true, QStringLiteral("help-contextual"), true},
        {QStringLiteral("cmdExit"), QStringLiteral("Exit"), 18, false, QStringLiteral("application-exit"), true},
    };
    return all;
}

const Button* FindButton(const QString& name)
{
    // A linear, case-sensitive match on Name: the first match wins, and an unknown name gives
    // nullptr.
    for (const Button& b : Buttons()) {
        if (b.Name == name)
            return &b;
    }
    return nullptr;
}

bool RouteHelpClick(int context)
{
    // A button with NoHelpContext (-1) is never swallowed, so cmdHelp and the others without a
    // context act even while the mode is on.
    if (!HelpPointerMode || context == NoHelpContext)
        return false;
    HelpTopics::ShowContext(context);
    // The mode lasts for one topic only, so the next click acts normally.
    HelpPointerMode = false;
    return true;
}

void BackgroundClick()
{
    // 0 differs from NoHelpContext, so while the mode is on this shows topic 0 and leaves the
    // mode; the result is dropped.
    RouteHelpClick(0);
}

QString HomeGafToOpen(QString* refusal)
{
    // The assignment comes before any check, so a refused open still leaves CurrentGafKey changed.
    // Example: an empty HomeGafKey with LogFlowKey set takes LogFlowKey. If both are empty, or
    // there is no GlobalParms, the key is empty and the first refusal is given.
    CurrentGafKey = !::HomeGafKey.isEmpty() ? ::HomeGafKey : (GlobalParms ? GlobalParms->LogFlowKey : QString());
    const QString key = CurrentGafKey;
    if (key.isEmpty()) {
        *refusal = QStringLiteral("There is no global or home GAF defined. Contact your administrator.");
        return QString();
    }
    // Only the first three characters are checked, and a shorter key is checked whole. Without
    // GlobalParms every key is refused.
    if (!GlobalParms || !GlobalParms->AsteriskValues.IsAllowed(key.left(3))) {
        *refusal = OnlyMqxGafs;
        return QString();
    }
    return key;
}

QString MainMenuGafToOpen(QString* refusal)
{
    // Unlike HomeGafToOpen, an empty key gets no message of its own; it reaches IsAllowed as an
    // empty prefix.
    CurrentGafKey = GlobalParms ? GlobalParms->LogFlowKey : QString();
    const QString key = CurrentGafKey;
    if (!GlobalParms || !GlobalParms->AsteriskValues.IsAllowed(key.left(3))) {
        *refusal = OnlyMqxGafs;
        return QString();
    }
    return key;
}

bool HasNewDocumentCommittee()
{
    int count = 0;
    try {
        // The query object is reused: CloseQuery ends whatever it held before the text is replaced
        // and prepared.
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DASCOM  WHERE Div = ? "));
        q.PrepareSQL();
        // Parameters are numbered from 1; the one placeholder takes a fixed Div value.
        q.SetParamString(1, QStringLiteral("[N]"));
        q.Execute();
        // If no row comes back, count stays 0. A DatabaseError is shown and also leaves 0, so a
        // failed read counts as no committee.
        if (q.Fetch())
            count = q.GetFieldInteger(1);
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error reading J_DASCOM")));
    }
    return count > 0;
}

bool MayShowExpirySummary()
{
    // Any level other than exactly 1 is refused.
    return CurrentSecLvl == 1;
}

bool LibrarianActive()
{
    // A missing GlobalParms counts as every librarian function switched off.
    return GlobalParms
        && (GlobalParms->ActivateUserPublic || GlobalParms->ActivateUserPrivate || GlobalParms->ActivateProject);
}

} // namespace MainToolbar
