#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "gaf/GafWindow.h"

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
    TGAFFlow(int index, const QString& flwKey, std::unique_ptr<GafWindow> window);

    int Index;
    bool Closed = false;
    TGAFFlowRecord Header;
    // Where the window's commands go; set by the main window before Display.
    GafCommandEvent OnFlowEvent;
    // The window and document to go back to when this GAF is closed.
    QPointer<QWidget> ReturnViewer;
    QString ReturnDocKey;
    QPointer<QWidget> ReturnTree;
    QPointer<QWidget> ReturnSearch;

    GafWindow* Window() const { return m_window.get(); }

    // Reads the header row; a missing row leaves the fields empty.
    void LoadHeader();
    // Builds the window's screen for the user (does not show it).
    void Display(int secLvl, const QString& userId, const QString& workFolder);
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

    // Adds a GAF (header read, window created) and returns its index.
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

private:
    std::vector<std::unique_ptr<TGAFFlow>> m_flows;
};

extern TGAFFlowList* GafFlowList;
