/*
 * Runs the start-up and logon steps in a fixed order over global session state, recording each
 * step's name so Steps() can list the last run. Run drives the steps and, between them, checks
 * HaltRequested, the host's programEnding and LogonCancelled to stop early with an Outcome.
 * Subsystems join through the SessionJoins that Joins() holds, and each join is called only when
 * set. A DatabaseError that no step handles ends Run with CloseWindow after its message, so the
 * toolbar is not applied.
 */
#include "app/StartupSequence.h"

#include <QFileInfo>

#include "app/Startup.h"
#include "core/Branding.h"
#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/RemoteUser.h"
#include "core/SiblingPrograms.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

SessionJoins& Joins()
{
    // A function-local static: one SessionJoins for the whole process, built on first use;
    // StartupWindows fills setUserSetupTexts in it while making the user set-up window.
    static SessionJoins joins;
    return joins;
}

StartupSequence::StartupSequence(StartupHost& host)
    : m_host(host)
{
}

void StartupSequence::step(const char* name)
{
    m_steps.append(QString::fromLatin1(name));
}

StartupSequence::Outcome StartupSequence::Run(const QStringList& arguments)
{
    // Steps() therefore lists only this run, even for a re-logon.
    m_steps.clear();
    // The main window closed while a message or window of a step was up
    // ends the program: the steps after it do not run.
    try {
        ResetSessionState();
        ConfigureConnections();
        ResolveServer();
        RunStartCommands();
        ConnectDatabase();
        // Set when connection 1 or 7 could not open; every later step is skipped.
        if (HaltRequested)
            return Outcome::Halt;
        ReadModules();
        if (m_host.programEnding())
            return Outcome::Ended;
        CheckScratchTables();
        if (m_host.programEnding())
            return Outcome::Ended;
        SetHelpFile();
        if (!ReadParameters())
            return Outcome::Halt;
        RegisterAsteriskDivisions();
        ForceGafResNo();
        ParseCommandLine(arguments);
        // Halt, Ended and CloseWindow from the logon step pass straight back to the caller.
        const Outcome logon = LogonAndStartSession();
        if (logon != Outcome::Completed)
            return logon;
        if (m_host.programEnding())
            return Outcome::Ended;
        // A re-logon that was cancelled leaves the session and its windows as they were.
        if (LogonCancelled)
            return Outcome::Completed;
        OpenCommandLineDocument();
        if (m_host.programEnding())
            return Outcome::Ended;
        FinishToolbar();
    } catch (const DatabaseError& e) {
        // A lookup without a handler of its own failed: nobody can be logged
        // on safely, so the session does not start.
        MessageBox::error(nullptr, e.message());
        return Outcome::CloseWindow;
    }

    // Reached only when every step ran; the toolbar is applied once more with all the switches the
    // steps changed.
    Toolbar.expiredDocumentsVisible = CurrentSecLvl == 1;
    m_host.applyToolbar(Toolbar);
    // With a command-line document, which has already been opened by now, the program halts after
    // a 1.5 s pause showing the message in panel 3.
    if (!CommandLineDocument.isEmpty()) {
        m_host.setStatusText(3, QStringLiteral("Halting application. Please wait..."));
        m_host.repaintNow();
        m_host.pause(1500);
        return Outcome::Halt;
    }
    return Outcome::Completed;
}

void StartupSequence::ResetSessionState()
{
    step("ResetSessionState");
    if (Joins().resetSessionMarks)
        Joins().resetSessionMarks();
}

void StartupSequence::ConfigureConnections()
{
    step("ConfigureConnections");
    // Uses IniSettings->Host, not the ServerName that ResolveServer changes next.
    Startup::ConfigureConnections(IniSettings->Host);
}

void StartupSequence::ResolveServer()
{
    step("ResolveServer");
    Server = Workstation::LookupWorkstationServer(SvrIniPath, ComputerName, IniSettings->ServerName);
    // The server from the lookup is written back, so later readers of ServerName see it.
    IniSettings->ServerName = Server.server;
}

void StartupSequence::RunStartCommands()
{
    step("RunStartCommands");
    Drive = Workstation::RunStartCommands(*IniSettings, Server, Environment);
}

void StartupSequence::ConnectDatabase()
{
    step("ConnectDatabase");
    // On failure the halting message has already been shown, and the mappings and folder
    // resolution are skipped.
    HaltRequested = !Startup::ConnectDatabase();
    if (HaltRequested)
        return;
    // "\\server\share" folders map through J_UNC, which can be read only now.
    // Without the table they resolve as before, as MapUNCPath answers an
    // unmapped path on a database error.
    try {
        Common::LoadUncMappings();
    } catch (const DatabaseError&) {
        // The error is swallowed and start-up goes on; only query 3 is closed.
        DataWrapper->Query(3).CloseQuery();
    }
    // Runs whether or not the mappings loaded, so folders resolve with whatever mappings exist.
    IniSettings->ResolveFolders();
}

void StartupSequence::ReadModules()
{
    step("ReadModules");
    // When the module table cannot be read, commands are disabled and shown at once; Run still
    // goes on to the next step.
    if (!Branding::ReadModules(DataWrapper->Query(1))) {
        MessageBox::error(nullptr, QStringLiteral("Your Database is still running V4. Please convert it first. Contact Juva."));
        Toolbar.commandsEnabled = false;
        m_host.applyToolbar(Toolbar);
        return;
    }
    // Without branding, neither the logo nor the caption changes.
    if (!BrandingOn)
        return;
    const QString logo = PathResolver::toLocal(IniSettings->Badgepath + BrandLogoFile);
    // The logo shows only when a file name is set and the joined path is an existing regular file;
    // the caption is set either way.
    if (!BrandLogoFile.isEmpty() && QFileInfo(logo).isFile())
        m_host.showBrandLogo(logo);
    m_host.setCaption(Branding::MainCaption(BrandName, ProductTitleText));
}

void StartupSequence::CheckScratchTables()
{
    step("CheckScratchTables");
    TJUVAQuery& q = DataWrapper->Query(1);
    // Empty when no table is missing and no shared table carries run columns; a warning does not
    // stop start-up.
    const QString message = ScratchRun::SchemaMessage(ScratchRun::MissingTables(q),
                                                      ScratchRun::SharedTablesWithRunColumns(q),
                                                      DataWrapper->Connection(1).engine());
    if (!message.isEmpty())
        MessageBox::warning(nullptr, message);
}

void StartupSequence::SetHelpFile()
{
    step("SetHelpFile");
    Toolbar.clientEditionVisible = ClientEditionOn;
    // Plain concatenation, so DataPath must end in a separator: "C:/J/" gives "C:/J/Juvahelp.HLP".
    HelpFile = IniSettings->DataPath + QStringLiteral("Juvahelp.HLP");
}

bool StartupSequence::ReadParameters()
{
    step("ReadParameters");
    auto* parms = new CParm;
    // LoadFailed is read straight after construction; on failure the earlier GlobalParms stays in
    // place and Run halts.
    if (parms->LoadFailed) {
        delete parms;
        return false;
    }
    // On success the earlier parameters are replaced, so every Run reads them afresh.
    delete GlobalParms;
    GlobalParms = parms;
    Toolbar.macroPrintEnabled = GlobalParms->AllowMacroPrint.Value;
    return true;
}

void StartupSequence::RegisterAsteriskDivisions()
{
    step("RegisterAsteriskDivisions");
    // Two division codes are registered with their texts; *C* is also marked used only in the
    // client edition.
    GlobalParms->AsteriskValues.AddValue(QStringLiteral("*C*"), QStringLiteral("MQX Pellor"));
    GlobalParms->AsteriskValues.AddValue(QStringLiteral("*V*"), QStringLiteral("Test division"));
    if (ClientEditionOn)
        GlobalParms->AsteriskValues.AddUsedCode(QStringLiteral("*C*"));
}

void StartupSequence::ForceGafResNo()
{
    step("ForceGafResNo");
    // Overrides whatever value the parameters loaded for GAFRES.
    GlobalParms->GAFRES = YNFlag::fromText(QStringLiteral("N"));
}

void StartupSequence::ParseCommandLine(const QStringList& arguments)
{
    step("ParseCommandLine");
    // The parser is given a callback that shows the document in panel 3, repaints and waits one
    // second.
    const LogonRules::CommandLine c = LogonRules::ParseCommandLine(arguments, [this](const QString& document) {
        m_host.setStatusText(3, QStringLiteral("Loading document.(%1) Please wait...").arg(document));
        m_host.repaintNow();
        m_host.pause(1000);
    });
    CommandLineDocument = c.document;
    CommandLineUser = c.user;
}

StartupSequence::Outcome StartupSequence::LogonAndStartSession()
{
    step("LogonAndStartSession");
    // Reset so that only the auto logon of this run can set it.
    AutoLoggedOn = false;
    // LogonDue is cleared below once a logon gets past the cancel check, so a later Run without a
    // new logon request skips this whole step.
    if (!LogonDue)
        return Outcome::Completed;
    const SessionJoins& joins = Joins();
    const CParm& parms = *GlobalParms;

    if (joins.setUserSetupTexts)
        joins.setUserSetupTexts(QString(), QString(), QString());
    // Tried when the parameter is on or the command line names a user; success sets AutoLoggedOn
    // and skips the dialog.
    if (parms.AutoLogon.Value || !CommandLineUser.isEmpty())
        LogonRules::AutoLogon(DataWrapper->Query(1), AccountName, CommandLineUser, parms.DasLvl);
    if (!AutoLoggedOn) {
        LogonCancelled = false;
        if (m_host.showLogonDialog())
            return Outcome::Halt;
        if (m_host.programEnding())
            return Outcome::Ended;
        if (joins.setUserSetupTexts)
            joins.setUserSetupTexts(QString(), CurrentUserName, QString());
    }
    if (parms.RUNLIBRARIAN.Value)
        SiblingPrograms::StartLibrarian(nullptr, CurrentUserID);
    if (LogonCancelled)
        return ReLogonRunning ? Outcome::Completed : Outcome::CloseWindow;
    LogonDue = false;
    m_host.repaintNow();
    if (!LoggedOn)
        return Outcome::CloseWindow;
    if (joins.closeEarlierSession)
        joins.closeEarlierSession();

    // The greeting is left out when a command-line document is to be opened.
    if (CommandLineDocument.isEmpty())
        MessageBox::information(nullptr, QStringLiteral("Greetings, %1, Welcome to %2 HVN version 5")
                                             .arg(CurrentUserName, Branding::ProductName()));
    if (m_host.programEnding())
        return Outcome::Ended;

    m_host.setStatusText(1, CurrentUserID);
    m_host.setStatusText(2, QString::number(CurrentSecLvl));
    m_host.setStatusText(3, QStringLiteral("Getting global parameters..."));
    TJUVAQuery& q = DataWrapper->Query(1);
    LibrarianDivisionName.clear();
    // A failed lookup shows its message and leaves the division name empty; start-up goes on.
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Division FROM J_DIV WHERE abbr = ? "));
        q.PrepareSQL();
        q.SetParamString(1, parms.Librarian_DIV);
        q.Execute();
        if (q.Fetch())
            LibrarianDivisionName = q.GetFieldString(1);
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Fatal ODBC error fetching parms")));
    }
    HomeGafKey.clear();
    try {
        q.SetSQLText(QStringLiteral("SELECT LogFlowKey FROM J_USER_V4 WHERE TheUserid = ?"));
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        // Only a non-empty key becomes HomeGafKey; with forceHomePage on, that key also hides the
        // main-menu GAF.
        if (q.Fetch() && !q.GetFieldString(1).isEmpty()) {
            HomeGafKey = q.GetFieldString(1);
            Toolbar.mainMenuGafVisible = !parms.forceHomePage.Value;
        }
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error reading J_USER_V4")));
    }
    // An old database closes the window, although the lookups above have already run.
    if (parms.DBVer < 400) {
        MessageBox::error(nullptr, QStringLiteral("Your database is not at the correct level for Version 5. There is a "
                                                  "conversion utility that must be run - otherwise, speak to your JUVA "
                                                  "Representative"));
        return Outcome::CloseWindow;
    }
    // No handler here: a DatabaseError reaches Run's catch and ends with CloseWindow.
    q.SetSQLText(QStringLiteral("SELECT RemoteUser FROM J_USER_V4 Where TheUserID=?"));
    q.PrepareSQL();
    q.SetParamString(1, CurrentUserID);
    q.Execute();
    // Only an exact "Y" counts; a missing row means not remote.
    const bool flaggedRemote = q.Fetch() && q.GetFieldString(1) == QLatin1String("Y");
    q.CloseQuery();
    RemoteUser::StartSession(flaggedRemote, joins.remoteUserSetup);
    if (m_host.programEnding())
        return Outcome::Ended;
    if (joins.setNewDocumentsTimer)
        joins.setNewDocumentsTimer(parms.TimeOn.Value, qint64(parms.TimeProc) * 60000);
    Toolbar.companyCaption = parms.Company;
    Toolbar.companyVisible = true;
    m_host.applyToolbar(Toolbar);

    if (joins.countPendingWork)
        joins.countPendingWork(CommandLineDocument.isEmpty());
    if (m_host.programEnding())
        return Outcome::Ended;
    m_host.repaintNow();
    if (parms.LogonFlow.Value) {
        m_host.setStatusText(3, QStringLiteral("Showing Logon FLowchart..."));
        // The user's home GAF wins over the parameter's key; a disallowed three-letter prefix only
        // brings a message, and the key is kept.
        CurrentGafKey = HomeGafKey.isEmpty() ? parms.LogFlowKey : HomeGafKey;
        if (!parms.AsteriskValues.IsAllowed(CurrentGafKey.left(3)))
            MessageBox::information(nullptr, QStringLiteral("You can only view Pellor Content."));
    } else {
        Toolbar.homeGafEnabled = false;
        m_host.applyToolbar(Toolbar);
    }
    m_host.setStatusText(3, Branding::ProductName() + QStringLiteral(" HVN Read Module Ready!"));
    return Outcome::Completed;
}

void StartupSequence::OpenCommandLineDocument()
{
    step("OpenCommandLineDocument");
    if (CommandLineDocument.isEmpty())
        return;
    m_host.setStatusText(3, QStringLiteral("Loading document.(%1) Please wait...").arg(CommandLineDocument));
    m_host.repaintNow();
    // A fixed 5.5 s pause comes before the document opens in its own viewer.
    m_host.pause(5500);
    if (Joins().openDocument)
        Joins().openDocument(CommandLineDocument);
}

void StartupSequence::FinishToolbar()
{
    step("FinishToolbar");
    // Started on every Run that gets this far, re-logons included.
    if (Joins().startHourlyTimer)
        Joins().startHourlyTimer();
    Toolbar.clientEditionEnabled = ClientEditionOn;
    const QString prefix = CurrentGafKey.left(3);
    // The GAF opens only when the key has a prefix, that prefix is allowed, no command-line
    // document is given and the join is set.
    if (!prefix.isEmpty() && GlobalParms->AsteriskValues.IsAllowed(prefix) && CommandLineDocument.isEmpty()
        && Joins().openGaf)
        Joins().openGaf(CurrentGafKey);
}
