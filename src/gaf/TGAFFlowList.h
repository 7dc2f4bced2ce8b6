#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "gaf/GafWindow.h"
#include "gaf/TGAFFlowData.h"

// The header of one open GAF (its J_FLOW_V4 row).
struct TGAFFlowRecord
{
    QString FlwKey;
    QString TheImage; // " " when the column is empty
    QString Title;
    QString GafAnimate;
    int RevNo = 0;
    QString RevDate;
    QString LibUser;
    int LinNo = 0;
    bool AdjustResolution = false;
    double ScalePercent = 0;
};

// One GAF opened in this session. Its Index (position in the list plus 1) is
// never reused; once Closed, it stays closed and its window stays hidden.
class TGAFFlow
{
public:
    // Keeps the window; the header and objects are read by Load.
    TGAFFlow(int index, const QString& flwKey, std::unique_ptr<GafWindow> window);

    int Index;
    bool Closed = false;
    TGAFFlowRecord Header;
    TGAFFlowDataList Objects;
    // A remote user's local copy of the header, and the versions compared.
    bool HasLocalCopy = false;
    int LocalVer = 0;
    int ServerVer = 0;
    // Where the window's commands go; set by the main window before Display.
    GafCommandEvent OnFlowEvent;
    // The window and document to go back to when this GAF is closed.
    QPointer<QWidget> ReturnViewer;
    QString ReturnDocKey;
    QPointer<QWidget> ReturnTree;
    QPointer<QWidget> ReturnSearch;

    GafWindow* Window() const { return m_window.get(); }
    // Hands the window over (it is freeing itself); from now on the flow has none.
    std::unique_ptr<GafWindow> ReleaseWindow() { return std::move(m_window); }

    // Reads the header and the objects and hands both to the window. Database
    // errors reading the objects or writing the local copies reach the caller.
    void Load();
    // Reads the header row; a missing row leaves the fields empty. A remote
    // user's local copy is read when it is current, else replaced by the
    // central row in one transaction.
    void LoadHeader();
    // Builds the window's screen for the user (does not show it). Errors while
    // building reach the caller.
    void Display(int secLvl, const QString& userId, const QString& workFolder);
    // Builds the screen as Display does and saves its whole image, fitted into
    // GafWindow::SavedImageSize, as a Windows bitmap, without showing it. False
    // when it cannot be written.
    bool SaveImage(int secLvl, const QString& userId, const QString& fileName, const QString& workFolder);
    void Show();
    void Hide();
    void Minimize();
    void Maximize();
    // The window's command event: forwarded unchanged to OnFlowEvent.
    void DoFlowEvent(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text);

private:
    std::unique_ptr<GafWindow> m_window;
};

// The GAFs opened since the program started, in opening order.
class TGAFFlowList
{
public:
    // Creates the window of a newly added GAF. Without one, flows have no window
    // and HasWindows() is false.
    using WindowFactory = std::function<std::unique_ptr<GafWindow>(int index, const QString& flwKey)>;
    WindowFactory CreateWindow;
    bool HasWindows() const { return bool(CreateWindow); }

    // Adds a GAF (window created, header and objects read) and returns its
    // index. When reading fails the flow stays in the list, closed, and the
    // error reaches the caller.
    int AddFlow(const QString& flwKey);
    // The flow with that index when it is still open.
    TGAFFlow* FindOpenFlow(int index) const;
    // The last flow of the list that is still open.
    TGAFFlow* GetLastOpenFlow() const;
    // Marks the open flow closed (its window is closing itself).
    void CloseFlow(int index);
    // From the last flow to the first: marked closed and hidden.
    void CloseAll();
    void MinimizeAll();
    void MaximizeAll();

    int Count() const { return int(m_flows.size()); }
    TGAFFlow& Flow(int position) const { return *m_flows.at(position); }
    // The flow with that index, open or closed, or nullptr.
    TGAFFlow* FindFlow(int index) const;

private:
    std::vector<std::unique_ptr<TGAFFlow>> m_flows;
};

extern TGAFFlowList* GafFlowList;
