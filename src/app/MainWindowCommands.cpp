/*
 * Wires the main window's commands. The constructor makes the toolbar, the reminder timers, the
 * session worker and the GAF flow list with its command handler. It then fills the global join
 * hooks (viewer, dashboard, GAF window, frame and session joins) with lambdas that open the
 * matching windows. It also builds the right-click menu and the current-GAF thumbnail, and it
 * binds each toolbar button name to a handler method. Joins that can outlive this object reach it
 * through QPointer guards.
 */
#include "app/MainWindowCommands.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <functional>

#include "app/JreadToolbar.h"
#include "app/ReminderTimers.h"
#include "app/SessionWorker.h"
#include "app/StartupSequence.h"
#include "app/TAboutBox.h"
#include "app/TfrmCoInfo.h"
#include "app/TfrmJread.h"
#include "app/TfrmWN.h"
#include "changerequests/DasRaise.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "changerequests/TfrmUnreadFormsOnline.h"
#include "changerequests/TfrmDASEnq.h"
#include "changerequests/TfrmDASInfo.h"
#include "changerequests/TfrmDASpmt.h"
#include "changerequests/TfrmDrafts.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASedit.h"
#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/MainToolbar.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/TfrmChgPswd.h"
#include "core/TfrmSystemInfo.h"
#include "core/RemoteUserSetup.h"
#include "gaf/CallCentreFrames.h"
#include "gaf/EditorFrames.h"
#include "gaf/GafJoins.h"
#include "gaf/MediaFrames.h"
#include "gaf/TFrameCalendar.h"
#include "gaf/TFrameDial.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmGAFRoutes.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "gaf/TfrmLkImg.h"
#include "gaf/TfrmUserCalendar.h"
#include "library/DashboardJoins.h"
#include "library/Level3Document.h"
#include "library/Level3Email.h"
#include "library/Level3Joins.h"
#include "library/TfrmAssoc.h"
#include "library/TfrmFrequencyDisplay.h"
#include "library/TfrmHdr.h"
#include "library/TfrmImage.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmListFormsOnline.h"
#include "library/TfrmSrch.h"
#include "library/TfrmUnrd.h"
#include "library/TfrmUnread.h"
#include "library/TfrmUnreadExpiry.h"
#include "library/TfrmUnreadExpirySummary.h"
#include "library/TfrmZoom.h"
#include "library/UnreadLists.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "platform/WorkFolder.h"
#include "printing/MacroPrint.h"
#include "printing/TfrmMprnt.h"
#include "printing/TfrmReports.h"

namespace {

// The search window made at start-up, or one made now for the rest of the run.
TfrmSrch& searchWindow()
{
    // Made on first need and kept in the global frmSrch, so every later call shares the same
    // window.
    if (!frmSrch)
        frmSrch = new TfrmSrch;
    return *frmSrch;
}

// The search asked for while it is open is refused with its message; a
// search that runs comes back on top.
bool searchRefused(QWidget* asker)
{
    // A search window that is already running is handled by BringBackRunning, which gets the first
    // say; only when it answers false does the SearchOpen flag decide on the refusal box.
    if (ModalWindow::BringBackRunning(searchWindow(), MainToolbar::SearchAlreadyOpen))
        return true;
    if (!SearchOpen)
        return false;
    MessageBox::information(asker, MainToolbar::SearchAlreadyOpen);
    return true;
}

// Whether the list window made at start-up is there to open: not when it
// was not made, nor when it runs already (it comes back).
bool mayOpen(QDialog* window)
{
    // False for a null window and for a running one; true only for a made window that is not
    // running.
    return window && !ModalWindow::BringBackRunning(*window);
}

} // namespace

MainWindowCommands::MainWindowCommands(TfrmJread& window)
    : QObject(&window)
    , Toolbar(new JreadToolbar(&window))
    , Reminders(new ReminderTimers(window))
    , m_window(window)
    , m_counts(new SessionWorker(&window))
    , m_flows(std::make_unique<TGAFFlowList>())
    , m_gafs(*m_flows)
{
    // Global pointers to this object's list and relay; the destructor clears them only while they
    // still point here.
    GafFlowList = m_flows.get();
    // Commands that arrive through the relay go straight to the GAF handler, not through
    // HandleGafCommand below, so they use the WorkFolderPath set by the last command that did.
    m_relay.OnMessage = m_gafs.Event();
    MessageHandler = &m_relay;
    // Each flow's window is a TfrmGAF built from the flow's index and key.
    m_flows->CreateWindow = [](int index, const QString& flwKey) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, flwKey);
    };
    // Every thumbnail change repaints the caption, hint and picture labels.
    m_gafs.ThumbnailChanged = [this] { showThumbnail(); };
    Level3Joins::Get().DAS = [](TfrmLevel3& viewer) { DasRaise::RaiseFromViewer(viewer); };
    Level3Joins::Get().Email = [](TfrmLevel3& viewer) { Level3Email::Post(viewer); };
    Level3Joins::Get().Headers = [](TfrmLevel3& viewer) { ModalWindow::Open(frmHdr, &viewer); };
    Level3Joins::Get().Associations = [](TfrmLevel3& viewer) { ModalWindow::Open(frmAssoc, &viewer); };
    Level3Joins::Get().Image = [](TfrmLevel3& viewer) { TfrmImage::ShowImage(&viewer); };
    EditorJoins().showImage = [](QWidget* editor, const QString& imageName) {
        // A running image window comes back as it is; otherwise the global ImageName is set first,
        // then ShowImage is called.
        if (frmImage && ModalWindow::BringBackRunning(*frmImage))
            return;
        ImageName = imageName;
        TfrmImage::ShowImage(editor);
    };
    // The search in pick mode: a picked document is CurrentDocKey; without a
    // pick the request form is told through the cancel flag.
    RequestJoins().searchPick = [](QWidget* requestForm) {
        if (searchRefused(requestForm)) {
            DasCancelFlag = true;
            return;
        }
        // E.g. CurrentDocKey "A" before a cancelled pick is put back to "A" and DasCancelFlag is
        // set; an accepted pick leaves the picked key. SearchOrigin is 0 only while the pick runs
        // and is 1 afterwards, as SrchClick sets it.
        const QString before = CurrentDocKey;
        SearchOrigin = 0;
        const int result = ModalWindow::Run(searchWindow());
        SearchOrigin = 1;
        if (result != QDialog::Accepted) {
            CurrentDocKey = before;
            DasCancelFlag = true;
        }
    };
    DashboardJoins::Get().FrequencyWeek = [] { FrequencyDisplay::Show(); };
    DashboardJoins::Get().UnreadList = [](int& count) {
        if (!mayOpen(frmUnread))
            return;
        // The count travels through the global UnreadListCount: it is set before the list runs and
        // read back after the list closes.
        UnreadListCount = count;
        ModalWindow::Run(*frmUnread);
        count = UnreadListCount;
    };
    DashboardJoins::Get().FormsOnline = [](int& count) {
        if (!mayOpen(frmUnreadFormsOnline))
            return;
        ModalWindow::Run(*frmUnreadFormsOnline);
        // The caller's count becomes what the window reports as remaining when it closes; the
        // expiry list, the approvals and the rejected drafts below work the same way.
        count = frmUnreadFormsOnline->RemainingCount;
    };
    UnreadLists::ListJoins().startFormsCampaign = [](int formsId) {
        // Without the forms window the campaign is not started, from the list and from the viewer
        // alike.
        if (frmL3FormsOnline)
            frmL3FormsOnline->Open(formsId, false);
    };
    Level3Joins::Get().FormsOnline = [](TfrmLevel3& viewer) {
        if (frmL3FormsOnline)
            frmL3FormsOnline->Open(viewer.FormsOnlineCampaignID, false);
    };
    DashboardJoins::Get().ExpiredList = [](int& count) {
        if (!mayOpen(frmUnreadExpiry))
            return;
        ModalWindow::Run(*frmUnreadExpiry);
        count = frmUnreadExpiry->RemainingCount;
    };
    CallCentreFrames::Register();
    DashboardJoins::Get().PendingApprovals = [](int& count) {
        if (!mayOpen(frmDASpmt))
            return;
        ModalWindow::Run(*frmDASpmt);
        count = frmDASpmt->StoredRowCount;
    };
    DashboardJoins::Get().RejectedDrafts = [](int& count) {
        if (!mayOpen(frmDraftRejects))
            return;
        ModalWindow::Run(*frmDraftRejects);
        count = frmDraftRejects->RemainingCount;
    };
    Level3Joins::Get().DASInfo = [](TfrmLevel3&) {
        if (!mayOpen(frmDASInfo))
            return;
        // The information window gets the current document's key before it runs.
        frmDASInfo->DocKey = CurrentDocKey;
        ModalWindow::Run(*frmDASInfo);
    };
    // The GAF window has set the search origin (command 1).
    GafWindowJoins().search = [](QWidget* gafWindow) {
        if (!searchRefused(gafWindow))
            ModalWindow::Run(searchWindow());
    };
    MediaFrames::Register();
    GafFrames::Register(21, GafFrames::CreatorOf<TFrameDial>());
    EditorFrames::Register();
    GafWindowJoins().changeRequest = [](QWidget*) { DasRaise::OpenRequestForm(); };
    GafWindowJoins().reports = [](QWidget*) { TfrmReports::ShowReports(); };
    GafWindowJoins().macroPrint = [](QWidget* gafWindow) { ModalWindow::Open(frmMprnt, gafWindow); };
    GafWindowJoins().draftFromGaf = [](QWidget*, const QString& gafTitle, const QString&) {
        DasRaise::DraftFromGaf(gafTitle);
    };
    GafWindowJoins().librarianPages = [](QWidget* gafWindow) { ModalWindow::Open(frmLibrarianGAF, gafWindow); };
    GafWindowJoins().headerDetails = [](QWidget* gafWindow, const QString& flwKey, int revNo, int year, int month,
                                        int day) {
        ModalWindow::Open(frmHdrDetGAF, gafWindow, [&](TfrmHdrDetGAF& w) {
            w.HdrGafFlwKey = flwKey;
            w.SetRevision(revNo, year, month, day);
        });
    };
    GafWindowJoins().pictureViewer = [](QWidget* gafWindow, const QString& pictureFile, const QString& title) {
        const auto* gaf = qobject_cast<TfrmGAF*>(gafWindow);
        // The GAF key comes from the window itself when it is a TfrmGAF, and otherwise from the
        // global CurrentGafKey.
        const QString gafKey = gaf ? gaf->FlwKey : CurrentGafKey;
        ModalWindow::Open(frmLkImg, gafWindow, [&](TfrmLkImg& w) {
            w.PictureFile = pictureFile;
            w.PictureTitle = title;
            w.GafKey = gafKey;
        });
    };
    GafFrames::Register(TFrameCalendar::Kind, GafFrames::CreatorOf<TFrameCalendar>());
    GafFrameJoins().userCalendar = [](QWidget* frame, const CalendarEntry& entry) {
        ModalWindow::Open(frmUserCalendar, frame, [&](TfrmUserCalendar& w) { w.Entry = entry; });
    };

    // The content area's layout must be a QBoxLayout; the toolbar goes in at the top, at index 0.
    auto* outer = qobject_cast<QBoxLayout*>(window.contentArea()->layout());
    outer->insertWidget(0, Toolbar);
    if (QLabel* logo = window.Image1()) {
        // Panel2: the bordered centre logo.
        logo->setFrameShape(QFrame::Box);
        logo->setFixedSize(439, 353);
        // The filters on the logo, the window and the content area turn a left-button release into
        // a background click (see eventFilter).
        logo->installEventFilter(this);
    }
    window.installEventFilter(this);
    window.contentArea()->installEventFilter(this);
    Toolbar->setHelpCursorWidgets({&window, window.contentArea(), window.Image1()});
    // buildThumbnail makes gbCurrentGAF, so it must run before the group box is added at the
    // bottom left.
    buildThumbnail();
    outer->addWidget(gbCurrentGAF, 0, Qt::AlignLeft | Qt::AlignBottom);
    buildMenu();

    // Binds a button name to a member handler through its member-function pointer.
    const auto act = [this](const char* name, void (MainWindowCommands::*handler)()) {
        Toolbar->setAction(QLatin1String(name), [this, handler] { (this->*handler)(); });
    };
    act("cmdLogon", &MainWindowCommands::LogonClick);
    act("cmdChgPsw", &MainWindowCommands::ChgPswdClick);
    act("cmdHome", &MainWindowCommands::LflowClick);
    act("Image4", &MainWindowCommands::Image4Click);
    act("cmdZoom", &MainWindowCommands::Lvl1Click);
    act("cmdSrch", &MainWindowCommands::SrchClick);
    Toolbar->setAction(QStringLiteral("cmdMprt"), [this] { ModalWindow::Open(frmMprnt, &m_window); });
    Toolbar->setAction(QStringLiteral("cmdRpt"), [] { TfrmReports::ShowReports(); });
    act("cmdDAS", &MainWindowCommands::DASClick);
    Toolbar->setAction(QStringLiteral("cmdDraft"), [this] { showListWindow(frmDrafts, QStringLiteral("DAS Drafts")); });
    Toolbar->setAction(QStringLiteral("cmdDasEnq"), [this] { showListWindow(frmDASEnq, QStringLiteral("DAS Enquiry")); });
    act("ImageLibrarian", &MainWindowCommands::ImageLibrarianClick);
    act("SpeedButton16", &MainWindowCommands::SpeedButton16Click);
    act("SpeedButton15", &MainWindowCommands::SpeedButton15Click);
    act("sbExpirySummary", &MainWindowCommands::sbExpirySummaryClick);
    act("CoInfo", &MainWindowCommands::CoInfoClick);
    act("Image2", &MainWindowCommands::Image2Click);
    act("cmdChg", &MainWindowCommands::cmdChgClick);
    act("cmdInfo", &MainWindowCommands::cmdInfoClick);
    act("cmdExit", &MainWindowCommands::CloseMeClick);

    // The toolbar takes the window's state now and again on every later toolbarChanged.
    connect(&window, &TfrmJread::toolbarChanged, this, [this] { Toolbar->apply(m_window.Toolbar()); });
    Toolbar->apply(window.Toolbar());

    // The joins outlive this object (tests make several main windows): they
    // reach it through a guarded pointer.
    SessionJoins& joins = Joins();
    // Each main window chains the reset installed before it, so all of them run. The flags reset
    // here are global; this toolbar leaves its help-pointer mode only while it still exists.
    joins.resetSessionMarks = [self = QPointer<MainWindowCommands>(this), earlier = joins.resetSessionMarks] {
        if (earlier)
            earlier();
        HelpPointerMode = false;
        ZoomOpen = false;
        SearchOpen = false;
        MacroPrintActive = false;
        if (self)
            self->Toolbar->LeaveHelpPointerMode();
    };
    // The document named on the command line, in a viewer owned by the main window.
    joins.openDocument = [self = QPointer<MainWindowCommands>(this)](const QString& key) {
        CurrentDocKey = key;
        Level3TitleRemark.clear();
        // The viewer lives on this stack frame and is gone when ModalWindow::Run returns; once the
        // main window is gone, the viewer has no parent.
        TfrmLevel3 viewer(self ? &self->m_window : nullptr);
        Common::OpenLevel3Form = &viewer;
        ModalWindow::Run(viewer);
    };
    // The timers are reached through their own guard, so a call after they are freed does nothing.
    joins.setNewDocumentsTimer = [timers = QPointer<ReminderTimers>(Reminders)](bool on, qint64 intervalMs) {
        if (timers)
            timers->setNewDocumentsTimer(on, intervalMs);
    };
    joins.startHourlyTimer = [timers = QPointer<ReminderTimers>(Reminders)] {
        if (timers)
            timers->startHourlyTimer();
    };
    joins.countPendingWork = [self = QPointer<MainWindowCommands>(this),
                              counts = QPointer<SessionWorker>(m_counts)](bool showDashboard) {
        if (self)
            self->m_window.setStatusPanelText(3, QStringLiteral("Checking for unread documents..."));
        // Without the worker no count runs and no dashboard is asked for. E.g. showDashboard true
        // opens the dashboard only when the worker's count answered true and openDashboard is set.
        const bool dashboardAsked = counts && counts->countPendingWork(Clock::today());
        // The check is over: its text does not stay up behind the dashboard.
        if (self)
            self->m_window.setStatusPanelText(3, QString());
        if (showDashboard && dashboardAsked && Joins().openDashboard)
            Joins().openDashboard();
    };
    joins.openDashboard = [] {
        // Runs the dashboard window made at start-up; a missing or running one is not opened (see
        // mayOpen).
        if (mayOpen(frmUnrd))
            ModalWindow::Run(*frmUnrd);
    };
    // The unread list made at start-up; a window not made says so.
    joins.showUnreadList = [self = QPointer<MainWindowCommands>(this)] {
        if (self)
            self->showListWindow(frmUnread, QStringLiteral("The unread documents list"));
    };
    // False when the list was never made.
    joins.unreadListOpen = [] { return frmUnread && frmUnread->isVisible(); };
    joins.remoteUserSetup = [self = QPointer<MainWindowCommands>(this)] {
        // Without this object the remote setup does not run and the answer is false. Otherwise the
        // setup gets the database type, the lite-server variable and whether the server was found,
        // all taken from the start-up sequence.
        if (!self)
            return false;
        const StartupSequence& sequence = self->m_window.Sequence();
        return RemoteUserSetup::Run({Workstation::GetDatabaseType(sequence.SvrIniPath),
                                     sequence.Environment.liteServerVariable, sequence.Server.serverFound});
    };
    joins.closeEarlierSession = [self = QPointer<MainWindowCommands>(this)] {
        if (self)
            self->CloseSessionWindows();
    };
    joins.openGaf = [self = QPointer<MainWindowCommands>(this)](const QString& key) {
        QString text = key;
        // Opens the GAF as the toolbar's GAF buttons do, with no caller window and index -1.
        if (self)
            self->HandleGafCommand(&self->m_window, GafCommand::Open, nullptr, -1, text);
    };
}

MainWindowCommands::~MainWindowCommands()
{
    // Cleared only while they still point here: another main window may have installed its own
    // since.
    if (MessageHandler == &m_relay)
        MessageHandler = nullptr;
    if (GafFlowList == m_flows.get())
        GafFlowList = nullptr;
}

void MainWindowCommands::buildMenu()
{
    // The menu is owned by the main window, not by this object.
    PopupMenu = new QMenu(&m_window);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // An item that shares a button's command (helpButton) shows that button's
    // topic in help-pointer mode, as the button does.
    const auto item = [this](const QString& name, const QString& text, const QString& helpButton,
                             std::function<void()> command) {
        // In help-pointer mode an item tied to a button may show that button's topic instead of
        // acting; items with no button name always act.
        QAction* a = PopupMenu->addAction(text, this, [this, helpButton, command] {
            if (!helpButton.isEmpty() && Toolbar->RouteHelpClick(helpButton))
                return;
            command();
        });
        a->setObjectName(name);
    };
    // Turns a member-function pointer into a callable on this object.
    const auto handler = [this](void (MainWindowCommands::*h)()) { return [this, h] { (this->*h)(); }; };
    item(QStringLiteral("mnLogon"), QStringLiteral("&Logon"), QString(), handler(&MainWindowCommands::mnLogonClick));
    item(QStringLiteral("mnChgPsw"), QStringLiteral("&Change Password"), QString(),
         handler(&MainWindowCommands::ChgPswdClick));
    item(QStringLiteral("mnZoom"), QStringLiteral("&Zoom"), QStringLiteral("cmdZoom"),
         handler(&MainWindowCommands::Lvl1Click));
    item(QStringLiteral("mnDAS"), QStringLiteral("&D A S"), QStringLiteral("cmdDAS"),
         handler(&MainWindowCommands::DASClick));
    item(QStringLiteral("mnDasEnq"), QStringLiteral("DAS &Enquiry"), QStringLiteral("cmdDasEnq"),
         [this] { showListWindow(frmDASEnq, QStringLiteral("DAS Enquiry")); });
    item(QStringLiteral("mnSrch"), QStringLiteral("&Search"), QStringLiteral("cmdSrch"),
         handler(&MainWindowCommands::SrchClick));
    item(QStringLiteral("mnMprt"), QStringLiteral("&Macro Print"), QStringLiteral("cmdMprt"),
         [this] { ModalWindow::Open(frmMprnt, &m_window); });
    item(QStringLiteral("mnGafRoutes"), QStringLiteral("GAF &Routes"), QString(),
         [this] { ModalWindow::Open(frmGAFRoutes, &m_window); });
    PopupMenu->addSeparator();
    item(QStringLiteral("Help1"), QStringLiteral("&Help"), QString(), handler(&MainWindowCommands::Help1Click));

    // The menu opens on a right click on the window or on the logo, at the click's screen
    // position.
    for (QWidget* w : {static_cast<QWidget*>(&m_window), static_cast<QWidget*>(m_window.Image1())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { PopupMenu->popup(w->mapToGlobal(pos)); });
    }
    connect(&m_window, &TfrmJread::toolbarChanged, this, [this] {
        const ToolbarState& s = m_window.Toolbar();
        for (QAction* a : PopupMenu->actions()) {
            // Help stays enabled in every state; every other item follows commandsEnabled, and
            // Macro Print also needs macroPrintEnabled.
            if (a->isSeparator() || a->objectName() == QLatin1String("Help1"))
                continue;
            a->setEnabled(s.commandsEnabled && (a->objectName() != QLatin1String("mnMprt") || s.macroPrintEnabled));
        }
    });
}

void MainWindowCommands::buildThumbnail()
{
    gbCurrentGAF = new QGroupBox(QStringLiteral("Current GAF"), &m_window);
    gbCurrentGAF->setObjectName(QStringLiteral("gbCurrentGAF"));
    auto* layout = new QVBoxLayout(gbCurrentGAF);
    pCurrentGAF = new QLabel(gbCurrentGAF);
    pCurrentGAF->setObjectName(QStringLiteral("pCurrentGAF"));
    pCurrentGAF->setAlignment(Qt::AlignCenter);
    iCurrentGAF = new QLabel(gbCurrentGAF);
    iCurrentGAF->setObjectName(QStringLiteral("iCurrentGAF"));
    // A fixed box of 160 by 120; the picture is scaled into it whatever its size.
    iCurrentGAF->setFixedSize(160, 120);
    iCurrentGAF->setScaledContents(true);
    iCurrentGAF->setCursor(Qt::PointingHandCursor);
    // A left-button release on it reaches ThumbnailClick through eventFilter.
    iCurrentGAF->installEventFilter(this);
    layout->addWidget(pCurrentGAF);
    layout->addWidget(iCurrentGAF);
    // Shows the handler's starting thumbnail: the "No current GAF" caption with no picture.
    showThumbnail();
}

void MainWindowCommands::showThumbnail()
{
    const CurrentGafThumbnail& t = m_gafs.Thumbnail();
    pCurrentGAF->setText(t.Caption);
    pCurrentGAF->setToolTip(t.Hint);
    // An empty file name clears the picture; a file that Picture::read cannot load gives a null
    // image, and so an empty pixmap.
    iCurrentGAF->setPixmap(t.PictureFile.isEmpty() ? QPixmap() : QPixmap::fromImage(Picture::read(t.PictureFile)));
}

bool MainWindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A left-button release on the thumbnail reopens its GAF; on any other watched widget it
        // is a background click for the help-pointer mode.
        if (watched == iCurrentGAF)
            m_gafs.ThumbnailClick();
        else
            Toolbar->BackgroundClick(); // FormClick, Panel2Click, Image1Click
    }
    // The base filter returns false, so the event still reaches the watched widget.
    return QObject::eventFilter(watched, event);
}

void MainWindowCommands::HandleGafCommand(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)
{
    // The GAF handler gets the current work folder before each command, for the windows it
    // displays.
    m_gafs.WorkFolderPath = WorkFolder::path();
    m_gafs.HandleGafCommand(Sender, Code, CallerForm, Index, Text);
}

void MainWindowCommands::RefreshCurrentGafThumbnail()
{
    m_gafs.RefreshCurrentGafThumbnail();
}

void MainWindowCommands::CloseSessionWindows()
{
    // The GAFs are closed first, which brings back the windows that stepped aside for them.
    m_gafs.CloseAll();
    QList<QPointer<QWidget>> shown;
    // Every other visible top-level window is gathered as a guarded pointer before any of them is
    // closed.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &m_window && w->isVisible())
            shown.append(w);
    }
    // Closing one window may free another.
    for (const QPointer<QWidget>& w : std::as_const(shown)) {
        if (w)
            w->close();
    }
}

void MainWindowCommands::notAvailable(const QString& function)
{
    ShowNotAvailable(&m_window, function);
}

void MainWindowCommands::LogonClick()
{
    // Unlike the menu's Logon, the button also clears LogonCancelled and marks a re-logon while
    // FormActivate runs as on the first activation.
    LogonCancelled = false;
    ReLogonRunning = true;
    LogonDue = true;
    m_window.FirstActivation = true;
    m_window.FormActivate();
    ReLogonRunning = false;
}

void MainWindowCommands::mnLogonClick()
{
    LogonDue = true;
    m_window.FirstActivation = true;
    m_window.FormActivate();
}

void MainWindowCommands::ChgPswdClick()
{
    ModalWindow::Open(frmChgPswd, &m_window);
}

void MainWindowCommands::CoInfoClick()
{
    ModalWindow::Open(frmCoInfo, &m_window);
}

void MainWindowCommands::cmdChgClick()
{
    ModalWindow::Open(frmWN, &m_window);
}

void MainWindowCommands::cmdInfoClick()
{
    ModalWindow::Open(AboutBox, &m_window);
}

void MainWindowCommands::LflowClick()
{
    QString refusal;
    // An empty key means no GAF may be opened; refusal then holds the text that is shown.
    QString key = MainToolbar::HomeGafToOpen(&refusal);
    if (key.isEmpty())
        MessageBox::information(&m_window, refusal);
    else
        HandleGafCommand(&m_window, GafCommand::Open, nullptr, -1, key);
}

void MainWindowCommands::Image4Click()
{
    QString refusal;
    QString key = MainToolbar::MainMenuGafToOpen(&refusal);
    if (key.isEmpty())
        MessageBox::information(&m_window, refusal);
    else
        HandleGafCommand(&m_window, GafCommand::Open, nullptr, -1, key);
}

void MainWindowCommands::Lvl1Click()
{
    // Zoom follows the search's pattern: it is made on first need, brought back when running and
    // refused while ZoomOpen is set.
    if (!frmZoom)
        frmZoom = new TfrmZoom;
    if (ModalWindow::BringBackRunning(*frmZoom, MainToolbar::ZoomAlreadyOpen))
        return;
    if (ZoomOpen) {
        MessageBox::information(&m_window, MainToolbar::ZoomAlreadyOpen);
        return;
    }
    ModalWindow::Run(*frmZoom);
}

void MainWindowCommands::SrchClick()
{
    if (searchRefused(&m_window))
        return;
    // 1 marks a search started from the main window; the pick from a request form runs with 0.
    SearchOrigin = 1;
    ModalWindow::Run(searchWindow());
}

void MainWindowCommands::DASClick()
{
    // Without MainToolbar::HasNewDocumentCommittee the request form is not opened and an error box
    // is shown instead.
    if (!MainToolbar::HasNewDocumentCommittee()) {
        MessageBox::error(&m_window, MainToolbar::NoCommitteeMessage);
        return;
    }
    DasRaise::OpenRequestForm();
}

void MainWindowCommands::ImageLibrarianClick()
{
    if (!MainToolbar::LibrarianActive()) {
        MessageBox::information(&m_window, MainToolbar::LibrarianOffMessage);
        return;
    }
    ModalWindow::Open(frmLibrarianGAF, &m_window);
}

void MainWindowCommands::SpeedButton16Click()
{
    // The panel's text is kept and put back afterwards, since countPendingWork sets and clears its
    // own text there. The false argument keeps it from opening the dashboard, which CallJoin opens
    // below.
    const QString remembered = m_window.statusPanelText(3);
    m_window.setStatusPanelText(3, QStringLiteral("Checking for unread documents..."));
    if (Joins().countPendingWork)
        Joins().countPendingWork(false);
    m_window.setStatusPanelText(3, remembered);
    CallJoin(Joins().openDashboard, &m_window, QStringLiteral("The alert dashboard"));
}

void MainWindowCommands::sbExpirySummaryClick()
{
    // The button is hidden for other users; the right is checked here too.
    if (!MainToolbar::MayShowExpirySummary()) {
        MessageBox::warning(&m_window, MainToolbar::ExpirySummaryRefusal);
        return;
    }
    showListWindow(frmUnreadExpirySummary, QStringLiteral("The expiry summary of all users"));
}

void MainWindowCommands::SpeedButton15Click()
{
    showListWindow(frmListFormsOnline, QStringLiteral("Forms Online"));
}

void MainWindowCommands::showListWindow(QDialog* window, const QString& function)
{
    // A window never made gets the not-available message naming the function; a running one is
    // brought back rather than run again.
    if (!window)
        notAvailable(function);
    else if (mayOpen(window))
        ModalWindow::Run(*window);
}

void MainWindowCommands::Image2Click()
{
    ShowSystemInformation(&m_window);
}

void MainWindowCommands::CloseMeClick()
{
    m_window.close();
}

void MainWindowCommands::Help1Click()
{
    HelpTopics::ShowContext(0, &m_window);
}
