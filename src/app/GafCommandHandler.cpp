#include "app/GafCommandHandler.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include "core/CurrentUser.h"
#include "core/SteppingAside.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "gaf/TGAFFlowList.h"
#include "library/Level3Document.h"
#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/WindowManager.h"

namespace {

// The windows a GAF was opened from, which stepped aside for it.
QList<QWidget*> returnWindows(const TGAFFlow& flow)
{
    QList<QWidget*> windows;
    for (QWidget* w : {flow.ReturnViewer.data(), flow.ReturnTree.data(), flow.ReturnSearch.data()}) {
        if (w)
            windows.append(w);
    }
    return windows;
}

// The window a GAF was opened from comes back when that GAF closes: at its own
// size and placement (the viewer maximised, the tree and the search as the
// user left them), with the keyboard. A window closed meanwhile stays closed.
void comeBack(QWidget& w)
{
    if (SteppingAside::ComeBack(w))
        WindowManager::Activate(w);
}

} // namespace

GafCommandHandler::GafCommandHandler(TGAFFlowList& flows)
    : m_flows(flows)
{
}

GafCommandEvent GafCommandHandler::Event()
{
    return [this](QWidget* s, quint8 c, QWidget* f, int i, QString& t) { HandleGafCommand(s, c, f, i, t); };
}

void GafCommandHandler::HandleGafCommand(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)
{
    switch (Code) {
    case GafCommand::AskSearchOpen:
        Text = SearchOpen ? QStringLiteral("YES") : QStringLiteral("NO");
        break;
    case GafCommand::SetSearchOrigin:
        if (Text == QLatin1String("0") || Text == QLatin1String("1") || Text == QLatin1String("2"))
            SearchOrigin = Text.toInt();
        break;
    case GafCommand::Close:
        Return(Index);
        break;
    case GafCommand::SetCurrentDoc:
        CurrentDocKey = Text;
        break;
    case GafCommand::MinimizeAll:
        m_flows.MinimizeAll();
        break;
    case GafCommand::MaximizeAll:
        m_flows.MaximizeAll();
        break;
    case GafCommand::Home:
        Home(Text);
        break;
    case GafCommand::Open:
    case GafCommand::OpenFromViewer:
    case GafCommand::OpenFromTree:
    case GafCommand::OpenFromSearch:
        Open(Code, CallerForm, Index, Text);
        break;
    default:
        break;
    }
}

namespace {

QString cannotOpen(const QString& key, const QString& cause)
{
    return QStringLiteral("The GAF %1 cannot be opened.\n%2").arg(key, cause);
}

} // namespace

bool GafCommandHandler::DisplayFlow(TGAFFlow& flow)
{
    flow.OnFlowEvent = Event();
    try {
        flow.Display(CurrentSecLvl, CurrentUserID, WorkFolderPath);
        return true;
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, cannotOpen(flow.Header.FlwKey, e.message()));
    } catch (const GafBuildError& e) {
        MessageBox::error(nullptr, cannotOpen(flow.Header.FlwKey, e.message()));
    }
    flow.Closed = true;
    flow.Hide();
    return false;
}

TGAFFlow* GafCommandHandler::AddAndDisplay(const QString& key)
{
    TGAFFlow* flow = nullptr;
    try {
        flow = m_flows.FindOpenFlow(m_flows.AddFlow(key));
    } catch (const DatabaseError& e) {
        // The flow was added and is closed; nothing is shown.
        MessageBox::error(nullptr, cannotOpen(key, e.message()));
        return nullptr;
    }
    return flow && DisplayFlow(*flow) ? flow : nullptr;
}

void GafCommandHandler::Open(quint8 code, QWidget* callerForm, int index, const QString& key)
{
    if (!m_flows.HasWindows()) {
        if (WindowsUnavailable)
            WindowsUnavailable();
        return;
    }
    ClearThumbnail();
    TGAFFlow* previous = m_flows.FindOpenFlow(index);
    TGAFFlow* flow = AddAndDisplay(key);
    // A GAF that cannot be opened leaves the one it was opened from as it was.
    if (!flow)
        return;
    flow->ReturnViewer = nullptr;
    flow->ReturnTree = nullptr;
    flow->ReturnSearch = nullptr;
    flow->ReturnDocKey.clear();
    if (code == GafCommand::OpenFromViewer) {
        flow->ReturnViewer = callerForm;
        flow->ReturnDocKey = CurrentDocKey;
    } else if (code == GafCommand::OpenFromTree) {
        flow->ReturnTree = callerForm;
    } else if (code == GafCommand::OpenFromSearch) {
        flow->ReturnSearch = callerForm;
    }
    FillThumbnail(*flow);
    flow->Show();
    // The new GAF is painted before the one it was opened from disappears.
    QApplication::processEvents();
    if (previous)
        previous->Hide();
    // The window it was opened from (the viewer, the tree, the search) steps
    // aside until it closes; the GAF is in front with the keyboard.
    for (QWidget* w : returnWindows(*flow))
        SteppingAside::StepAside(*w);
    if (auto* window = dynamic_cast<QWidget*>(flow->Window()))
        WindowManager::Activate(*window);
    // One window of a GAF on the screen: an earlier one of the same GAF (the
    // main menu opened again from a GAF that the tree opened) makes way.
    const QString shownKey = flow->Header.FlwKey.trimmed();
    for (int i = 0; i < m_flows.Count() && !shownKey.isEmpty(); ++i) {
        TGAFFlow& other = m_flows.Flow(i);
        if (&other != flow && &other != previous && !other.Closed && other.Header.FlwKey.trimmed() == shownKey)
            other.Hide();
    }
}

void GafCommandHandler::Home(const QString& key)
{
    if (!m_flows.HasWindows()) {
        if (WindowsUnavailable)
            WindowsUnavailable();
        return;
    }
    CloseAll();
    if (TGAFFlow* flow = AddAndDisplay(key)) {
        FillThumbnail(*flow);
        flow->Show();
    }
}

void GafCommandHandler::Return(int index)
{
    ClearThumbnail();
    TGAFFlow* flow = m_flows.FindOpenFlow(index);
    if (!flow)
        return;
    flow->Closed = true;
    // The return references are guarded: a window closed and freed in the
    // meantime counts as none.
    if (flow->ReturnViewer) {
        CurrentDocKey = flow->ReturnDocKey;
        comeBack(*flow->ReturnViewer);
    } else if (flow->ReturnTree) {
        comeBack(*flow->ReturnTree);
    } else if (flow->ReturnSearch) {
        comeBack(*flow->ReturnSearch);
    } else if (TGAFFlow* last = m_flows.GetLastOpenFlow()) {
        last->Show();
    }
    // The picture names a GAF that remains open, also when a window opened
    // before this GAF came back instead.
    if (TGAFFlow* last = m_flows.GetLastOpenFlow())
        FillThumbnail(*last);
}

void GafCommandHandler::ThumbnailClick()
{
    TGAFFlow* flow = m_thumbnail.Tag > 0 ? m_flows.FindOpenFlow(m_thumbnail.Tag) : nullptr;
    if (!flow || !DisplayFlow(*flow))
        return;
    flow->Show();
    FillThumbnail(*flow);
}

void GafCommandHandler::RefreshCurrentGafThumbnail()
{
    if (TGAFFlow* flow = m_thumbnail.Tag > 0 ? m_flows.FindOpenFlow(m_thumbnail.Tag) : nullptr)
        FillThumbnail(*flow);
}

void GafCommandHandler::CloseAll()
{
    ClearThumbnail();
    // A window that stepped aside for a GAF closed here without a return
    // comes back: it would have no way back otherwise.
    for (int i = 0; i < m_flows.Count(); ++i) {
        if (!m_flows.Flow(i).Closed) {
            for (QWidget* w : returnWindows(m_flows.Flow(i)))
                SteppingAside::ComeBack(*w);
        }
    }
    m_flows.CloseAll();
}

void GafCommandHandler::ClearThumbnail()
{
    m_thumbnail = CurrentGafThumbnail();
    if (ThumbnailChanged)
        ThumbnailChanged();
}

void GafCommandHandler::FillThumbnail(const TGAFFlow& flow)
{
    const QString folder = IniSettings ? IniSettings->FLOWpath : QString();
    const QString file = PathResolver::toLocal(folder + flow.Header.TheImage.trimmed());
    if (flow.Header.TheImage.trimmed().isEmpty() || !QFileInfo(file).isFile() || !FileGate::allows(file))
        return;
    m_thumbnail.Caption = flow.Header.FlwKey;
    m_thumbnail.Hint = flow.Header.Title;
    m_thumbnail.Tag = flow.Index;
    m_thumbnail.PictureFile = file;
    if (ThumbnailChanged)
        ThumbnailChanged();
}
