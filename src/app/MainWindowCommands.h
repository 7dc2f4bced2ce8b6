#pragma once

#include <QObject>

#include <memory>

#include "app/GafCommandHandler.h"
#include "core/TJreadMessageHandler.h"
#include "gaf/TGAFFlowList.h"

class JreadToolbar;
class QAction;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class ReminderTimers;
class SessionWorker;
class TfrmJread;

// The main window's commands: its toolbar and popup menu, the help-pointer
// mode, the centre logo, the current-GAF thumbnail, and the GAF list with the
// command relay that every window uses to open, close, minimise and maximise
// GAF windows.
class MainWindowCommands : public QObject
{
    Q_OBJECT
public:
    // Builds the toolbar, the menu and the thumbnail into the window and makes
    // GafFlowList and MessageHandler.
    explicit MainWindowCommands(TfrmJread& window);
    ~MainWindowCommands() override;

    JreadToolbar* Toolbar;
    QMenu* PopupMenu;
    QGroupBox* gbCurrentGAF;
    QLabel* pCurrentGAF;
    QLabel* iCurrentGAF;
    // TimerDAS and TimerDAS2.
    ReminderTimers* Reminders;

    GafCommandHandler& Gafs() { return m_gafs; }
    void HandleGafCommand(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text);
    // The main window's activations after the first.
    void RefreshCurrentGafThumbnail();
    // A user has logged on: the GAFs of the earlier session close, and so does
    // every other window it left on the screen (an on-top calendar, a list, a
    // viewer, a helper); the main window stays.
    void CloseSessionWindows();

    // Toolbar and menu handlers.
    void LogonClick();
    void mnLogonClick();
    void ChgPswdClick();
    void LflowClick();
    void Image4Click();
    void Lvl1Click();
    void SrchClick();
    void DASClick();
    void ImageLibrarianClick();
    void SpeedButton16Click();
    void sbExpirySummaryClick();
    void SpeedButton15Click();
    void Image2Click();
    void CoInfoClick();
    void cmdChgClick();
    void cmdInfoClick();
    void CloseMeClick();
    void Help1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildThumbnail();
    void showThumbnail();
    void notAvailable(const QString& function);
    // A list window made at start-up, modally; "not available" when it was not made.
    void showListWindow(QDialog* window, const QString& function);

    TfrmJread& m_window;
    // The count run after a logon and for Change Notification.
    SessionWorker* m_counts;
    std::unique_ptr<TGAFFlowList> m_flows;
    TJreadMessageHandler m_relay;
    GafCommandHandler m_gafs;
};
