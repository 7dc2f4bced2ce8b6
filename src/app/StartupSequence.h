#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "core/Workstation.h"

// The state of the main window's toolbar as the start-up sequence leaves it.
// The toolbar shows it; nothing else changes these switches at start-up.
struct ToolbarState
{
    bool commandsEnabled = true;        // false after the module table could not be read
    bool macroPrintEnabled = false;     // global parameter AllowMacroPrint
    bool clientEditionVisible = false;  // ClientEditionOn
    bool clientEditionEnabled = false;  // ClientEditionOn, at the end of the sequence
    bool mainMenuGafVisible = true;     // hidden when forceHomePage is on and the user has a home GAF
    bool homeGafEnabled = true;         // false when the logon GAF is switched off
    bool companyVisible = false;        // shown with the company name after logon
    QString companyCaption;
    bool expiredDocumentsVisible = false; // only for security level 1
};

// What the start-up sequence asks of the main window.
class StartupHost
{
public:
    virtual ~StartupHost() = default;
    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual void repaintNow() = 0;
    // Blocks the window for a moment (the sequence's announced waits).
    virtual void pause(int milliseconds) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void showBrandLogo(const QString& fileName) = 0;
    virtual void applyToolbar(const ToolbarState& state) = 0;
    // Shows the logon dialog (module 1); answers true when the program must
    // end at once (an administrator-only refusal, three wrong passwords).
    virtual bool showLogonDialog() = 0;
    // Whether the program is ending (the main window was closed meanwhile,
    // while one of the sequence's windows was up): nothing more may open.
    virtual bool programEnding() const = 0;
};

// Where the subsystems built on the core join the sequence. Each is set by the
// subsystem that owns the work; one that is not set is passed over.
struct SessionJoins
{
    // Step 1: the marks the viewer, the tree, the search, macro print and the
    // change-request windows keep between uses go back to their start values.
    std::function<void()> resetSessionMarks;
    // A user has logged on: nothing of the earlier session (its GAFs and the
    // other windows it left on the screen) stays.
    std::function<void()> closeEarlierSession;
    // The three session texts of the user set-up window.
    std::function<void(const QString&, const QString&, const QString&)> setUserSetupTexts;
    // The remote user's local database, when the user is a remote user;
    // answers whether connections 13 and 14 are open on the checked local file.
    std::function<bool()> remoteUserSetup;
    // The new-documents timer: on with the interval, or off.
    std::function<void(bool on, qint64 intervalMs)> setNewDocumentsTimer;
    // The counts of pending work and, when showDashboard and a count asks for
    // it, the dashboard.
    std::function<void(bool showDashboard)> countPendingWork;
    // The dashboard of pending work.
    std::function<void()> openDashboard;
    // The user's unread documents, modally; and whether that list is open.
    std::function<void()> showUnreadList;
    std::function<bool()> unreadListOpen;
    // Shows the document in a viewer of its own, modally.
    std::function<void(const QString& fullKey)> openDocument;
    // The hourly check for rejected change requests.
    std::function<void()> startHourlyTimer;
    // Opens a GAF by its key (the main window's GAF command 13).
    std::function<void(const QString& flowKey)> openGaf;
};
SessionJoins& Joins();

// The fixed sequence of steps that the main window runs on its first
// activation and again for every Logon command.
class StartupSequence
{
public:
    enum class Outcome {
        Completed,   // the session runs
        CloseWindow, // the main window is closed (end commands run), which ends the program
        Halt,        // the program ends at once
        Ended        // the main window was closed meanwhile: the program ends, nothing more runs
    };

    explicit StartupSequence(StartupHost& host);

    Outcome Run(const QStringList& arguments);
    // The names of the steps run by the last Run, in order.
    const QStringList& Steps() const { return m_steps; }

    // Set by the main window's creation.
    Workstation::EnvironmentSettings Environment;
    QString SvrIniPath;   // JUVASVR.INI in the start folder
    QString ComputerName; // this computer's name
    QString AccountName;  // the operating-system account running the program

    // Left by the sequence.
    Workstation::ServerLookup Server;
    Workstation::DriveMapping Drive;
    bool HaltRequested = false;
    QString CommandLineDocument;
    QString CommandLineUser;
    QString HelpFile;
    ToolbarState Toolbar;

private:
    void step(const char* name);
    void ResetSessionState();
    void ConfigureConnections();
    void ResolveServer();
    void RunStartCommands();
    void ConnectDatabase();
    void ReadModules();
    // A database made by an earlier version lacks this program's scratch
    // tables, or its shared scratch tables carry run columns an earlier
    // version of this program added: the user is told which script mends it.
    void CheckScratchTables();
    void SetHelpFile();
    bool ReadParameters();
    void RegisterAsteriskDivisions();
    void ForceGafResNo();
    void ParseCommandLine(const QStringList& arguments);
    Outcome LogonAndStartSession();
    void OpenCommandLineDocument();
    void FinishToolbar();

    StartupHost& m_host;
    QStringList m_steps;
};
