#pragma once

#include "app/StartupSequence.h"
#include "core/TfrmJBase.h"

#include <memory>

class DesktopClose;
class MainWindowCommands;
class QLabel;

// The main window: the frame of the session. Its creation makes the objects
// every window shares; its first activation runs the start-up sequence (again
// for each Logon command); closing it ends the program after the end commands,
// also while a message box is up.
class TfrmJread : public TfrmJBase, private StartupHost
{
    Q_OBJECT
public:
    explicit TfrmJread(QWidget* parent = nullptr);
    ~TfrmJread() override; // FormDestroy: frees the data-access wrapper

    // The creation of the shared objects: the data-access wrapper, the INI
    // settings (the file chosen in the start folder), the environment and the
    // working folder. Answers false, after telling the user, when start-up
    // cannot go on (no INI file, no working folder).
    bool FormCreate();
    // Runs the start-up sequence while FirstActivation is set.
    void FormActivate();

    bool FirstActivation = true;
    // The program's arguments (without the program name) read by the sequence.
    QStringList Arguments;

    StartupSequence& Sequence() { return m_sequence; }
    // The toolbar, menu, thumbnail and GAF command handling.
    MainWindowCommands& Commands() { return *m_commands; }
    const ToolbarState& Toolbar() const { return m_toolbar; }
    QLabel* Image1() const { return m_logo; }
    // Set when the sequence ended the program, with the exit code.
    bool EndRequested() const { return m_endRequested; }

signals:
    void toolbarChanged();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // FormClose
    // Escape does not dismiss the main window: only closing it ends the program.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // StartupHost
    void setStatusText(int panel, const QString& text) override;
    void repaintNow() override;
    void pause(int milliseconds) override;
    void setCaption(const QString& caption) override;
    void showBrandLogo(const QString& fileName) override;
    void applyToolbar(const ToolbarState& state) override;
    bool showLogonDialog() override;
    bool programEnding() const override { return m_endRequested; }

    void endProgram(int code);

    StartupSequence m_sequence;
    ToolbarState m_toolbar;
    QLabel* m_logo;
    MainWindowCommands* m_commands;
    std::unique_ptr<DesktopClose> m_desktopClose;
    bool m_endRequested = false;
    bool m_endCommandsRun = false;
};

extern TfrmJread* frmJread;
