/*
 * The main window, and the host the start-up sequence works through. Construction builds the logo
 * area, the command handling and the desktop-close handling, and captures the program arguments.
 * FormCreate must run next: it makes the data wrapper, INI settings, environment and working
 * folder the sequence relies on. The first activation runs the sequence, and its outcome keeps the
 * window, closes it or ends the program. Later activations only refresh the current thumbnail.
 * Closing runs the workstation end commands once, then exits the event loop.
 */
#include "app/TfrmJread.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <QVBoxLayout>

#include "app/DesktopClose.h"
#include "app/MainWindowCommands.h"
#include "app/Startup.h"
#include "app/TfrmWhichINI.h"
#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/TfrmJLogon.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MaximisedWindow.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"
#include "platform/SystemInfo.h"
#include "platform/WorkFolder.h"
#include "platform/WindowOwner.h"

TfrmJread* frmJread = nullptr;

TfrmJread::TfrmJread(QWidget* parent)
    : TfrmJBase(parent)
    , m_sequence(*this)
    , m_logo(new QLabel)
{
    setObjectName(QStringLiteral("frmJread"));
    WindowOwner::StandAlone(*this);
    MaximisedWindow::OpensMaximised(*this);
    setWindowTitle(Branding::DesignedCaption());
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(m_logo, 1, Qt::AlignCenter);
    m_commands = new MainWindowCommands(*this);
    m_desktopClose = std::make_unique<DesktopClose>(*this);
    resize(1024, 700);
    // mid(1) drops the program name, so "prog A B" yields ["A", "B"].
    Arguments = QCoreApplication::arguments().mid(1);
}

TfrmJread::~TfrmJread()
{
    // DataWrapper is a shared global; nulling it after deletion keeps it from pointing at a freed
    // object.
    delete DataWrapper;
    DataWrapper = nullptr;
    if (frmJread == this)
        frmJread = nullptr;
}

bool TfrmJread::FormCreate()
{
    // Deleting first lets FormCreate run again without leaving the previous wrapper behind.
    // Re-arming FirstActivation makes the next activation run the sequence.
    delete DataWrapper;
    DataWrapper = new TJUVADataWrapper;
    FirstActivation = true;

    // The callback runs the which-INI dialog only if ChooseIniFile calls it. It answers JUVA.INI
    // or JUVASYNC.INI.
    IniFileName = Startup::ChooseIniFile(QDir::currentPath(), [this] {
        TfrmWhichINI which(this);
        ModalWindow::Run(which);
        return which.ChosenIniName();
    });
    delete IniSettings;
    IniSettings = new CIni;
    // If the load fails, creation stops before the environment or working folder are touched.
    if (!IniSettings->Load())
        return false;

    m_sequence.Environment = Workstation::ReadEnvironmentSettings(QProcess::systemEnvironment(), IniSettings->LiteSQLName,
                                                                  IniSettings->PathShareName);
    QString reason;
    if (!WorkFolder::create(Startup::WorkFolderRoots(m_sequence.Environment), &reason)) {
        // Without a working folder no document can be shown: stop here.
        MessageBox::error(this, QStringLiteral("Temporary Directory is INVALID") + QStringLiteral("\n\n") + reason);
        return false;
    }
    // JUVASVR.INI is taken from the current folder and converted to a local path.
    m_sequence.SvrIniPath = PathResolver::toLocal(QDir::current().filePath(QStringLiteral("JUVASVR.INI")));
    m_sequence.ComputerName = SystemInfo::computerName();
    m_sequence.AccountName = SystemInfo::accountName();
    LogonDue = true;
    return true;
}

void TfrmJread::FormActivate()
{
    // FirstActivation is cleared before Run. An activation change during the sequence, such as a
    // dialog closing, therefore does not start it again.
    if (!FirstActivation) {
        m_commands->RefreshCurrentGafThumbnail();
        return;
    }
    FirstActivation = false;
    switch (m_sequence.Run(Arguments)) {
    case StartupSequence::Outcome::Completed:
    case StartupSequence::Outcome::Ended:
        break;
    case StartupSequence::Outcome::CloseWindow:
        close();
        break;
    case StartupSequence::Outcome::Halt:
        // The exit code is 0 only when a user is logged on and a document was named on the command
        // line. For example, a halt before logon exits with 1.
        endProgram(LoggedOn && !m_sequence.CommandLineDocument.isEmpty() ? 0 : 1);
        break;
    }
}

void TfrmJread::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmJread::closeEvent(QCloseEvent* event)
{
    // The flag keeps the end commands to one run even if closing is requested again. Without INI
    // settings they are skipped.
    if (!m_endCommandsRun && IniSettings) {
        m_endCommandsRun = true;
        Workstation::RunEndCommands(*IniSettings, m_sequence.Server, m_sequence.Drive);
    }
    event->accept();
    // endProgram hides the window and asks the event loop to exit with code 0.
    endProgram(0);
}

void TfrmJread::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The ignored Escape never reaches the base class's key handling.
        event->ignore();
        return;
    }
    TfrmJBase::keyPressEvent(event);
}

void TfrmJread::endProgram(int code)
{
    // programEnding() reports this flag to the sequence.
    m_endRequested = true;
    hide();
    QCoreApplication::exit(code);
}

void TfrmJread::setStatusText(int panel, const QString& text)
{
    setStatusPanelText(panel, text);
}

void TfrmJread::repaintNow()
{
    repaint();
}

void TfrmJread::pause(int milliseconds)
{
    // The GUI thread sleeps, so no events are handled during the pause.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TfrmJread::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TfrmJread::showBrandLogo(const QString& fileName)
{
    m_logo->setPixmap(QPixmap::fromImage(Picture::read(fileName)));
}

void TfrmJread::applyToolbar(const ToolbarState& state)
{
    m_toolbar = state;
    // The state is stored before the signal, so slots reading Toolbar() see the new state.
    emit toolbarChanged();
}

bool TfrmJread::showLogonDialog()
{
    TfrmJLogon dialog(this, 1);
    ModalWindow::Run(dialog);
    return dialog.EndRequested();
}
