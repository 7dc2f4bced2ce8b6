/*
 * Keeps the GAFs opened in the session and loads each one's header and objects. AddFlow numbers a
 * flow, creates its window through CreateWindow and calls TGAFFlow::Load. Load reads the J_FLOW_V4
 * header (from the remote user's local copy when that copy is at least as new as the central row),
 * loads the object list and hands pointers to both to the window. The window's commands come back
 * through DoFlowEvent to OnFlowEvent. Closing only marks a flow; flows are never removed, so every
 * index stays valid for the whole run.
 */
#include "gaf/TGAFFlowList.h"

#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

// The session's list. It is null until the program creates it, so callers check it first, as the
// GAF window's refresh does.
TGAFFlowList* GafFlowList = nullptr;

TGAFFlow::TGAFFlow(int index, const QString& flwKey, std::unique_ptr<GafWindow> window)
    : Index(index)
    , Objects(flwKey)
    , m_window(std::move(window))
{
    // Only the key is set here; the rest of the header stays at its defaults until LoadHeader.
    Header.FlwKey = flwKey;
}

void TGAFFlow::Load()
{
    // The header is read first and reports its own failures. Errors from Objects.Load reach the
    // caller before the window is given anything.
    LoadHeader();
    Objects.Load();
    // The window keeps pointers to members of this flow. The flow owns the window, so those
    // pointers stay valid for as long as the window is held here.
    if (m_window)
        m_window->SetFlow(&Header, &Objects);
}

namespace {

const QString versionSql = QStringLiteral("SELECT RemoteVer FROM J_FLOW_V4 WHERE FlwKey = ?");

// The RemoteVer of the GAF on the query's database; false when there is no row.
bool readVersion(TJUVAQuery& q, const QString& key, int* version)
{
    // The caller's *version is left as it was when no row is found, so callers set it beforehand.
    q.CloseQuery();
    q.SetSQLText(versionSql);
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    const bool found = q.Fetch();
    if (found)
        *version = q.GetFieldInteger(1);
    q.CloseQuery();
    return found;
}

// The remote user's local header row is replaced by the one read centrally.
void replaceLocalHeader(const TGAFFlowRecord& h, int serverVer)
{
    TJUVAQuery& q = DataWrapper->Query(12);
    // The delete, the insert and the image update run in one transaction, so a failure leaves the
    // old local header in place.
    RunInTransaction(*q.DBConnection, [&] {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("DELETE FROM J_FLOW_V4 WHERE FlwKey = ? "));
        q.PrepareSQL();
        q.SetParamString(1, h.FlwKey);
        q.Execute();
        q.SetSQLText(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey,  Title, GafAnimate, RemoteVer, RevDate, LibUser, LinNo, "
                                    "AdjustResolution)  VALUES(?,?,?,?,?,?,?,?) "));
        q.PrepareSQL();
        q.SetParamString(1, h.FlwKey);
        q.SetParamString(2, h.Title);
        q.SetParamString(3, h.GafAnimate);
        // RemoteVer is stored as the central version. The next LoadHeader then finds LocalVer
        // equal to ServerVer and reads this local row.
        q.SetParamInteger(4, serverVer);
        // An empty date is written as NULL instead of being passed to the date conversion.
        if (h.RevDate.isEmpty())
            q.SetParamNull(5);
        else
            q.SetParamDateStr(5, h.RevDate);
        q.SetParamString(6, h.LibUser);
        q.SetParamInteger(7, h.LinNo);
        q.SetParamString(8, h.AdjustResolution ? QStringLiteral("Y") : QStringLiteral("N"));
        q.Execute();
        // TheImage is set by a separate UPDATE, keyed on the FlwKey and Title of the row just
        // inserted.
        q.SetSQLText(QStringLiteral("UPDATE J_FLOW_V4 set TheImage=? Where FlwKey=? and title=? "));
        q.PrepareSQL();
        q.SetParamString(1, h.TheImage);
        q.SetParamString(2, h.FlwKey);
        q.SetParamString(3, h.Title);
        q.Execute();
    });
}

} // namespace

void TGAFFlow::LoadHeader()
{
    const bool localOpen = GafLocalCopy::IsOpen();
    bool fromLocal = false;
    try {
        if (localOpen) {
            // ServerVer starts at 0, so when a GAF has no central row, any local copy counts as
            // current.
            ServerVer = 0;
            readVersion(DataWrapper->Query(1), Header.FlwKey, &ServerVer);
            // This is reset before the read because Use swallows a local DatabaseError. The flow
            // then has no local copy and reads from the central database.
            HasLocalCopy = false;
            GafLocalCopy::Use([&] { HasLocalCopy = readVersion(DataWrapper->Query(12), Header.FlwKey, &LocalVer); });
            // Worked case: local 5 against central 4 reads locally. Local 3 against central 4
            // reads centrally, and the local row is then replaced with version 4.
            fromLocal = HasLocalCopy && LocalVer >= ServerVer;
        }
        TJUVAQuery& q = DataWrapper->Query(fromLocal ? 12 : 1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT TheImage,Title,GafAnimate, RevNo, RevDate, LibUser, LinNo, AdjustResolution "
                                    "FROM J_FLOW_V4  WHERE FlwKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, Header.FlwKey);
        q.Execute();
        // When there is no row, the header keeps its key and defaults and no local copy is
        // written.
        if (!q.Fetch()) {
            q.CloseQuery();
            return;
        }
        Header.TheImage = RightTrimmed(q.GetFieldString(1));
        if (Header.TheImage.isEmpty())
            Header.TheImage = QStringLiteral(" ");
        Header.Title = RightTrimmed(q.GetFieldString(2));
        Header.GafAnimate = RightTrimmed(q.GetFieldString(3));
        Header.RevNo = q.GetFieldInteger(4);
        Header.RevDate = q.GetFieldDateStr(5);
        Header.LibUser = RightTrimmed(q.GetFieldString(6));
        Header.LinNo = q.GetFieldInteger(7);
        Header.AdjustResolution = RightTrimmed(q.GetFieldString(8)) == QLatin1String("Y");
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        // The fields read so far stay; a header read only in part never
        // replaces the local copy.
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining flow hdr data")));
        return;
    }
    // Only a header read completely from the central database is copied. A local read, a missing
    // row or a caught error returns before this point.
    if (localOpen && !fromLocal)
        GafLocalCopy::Use([this] { replaceLocalHeader(Header, ServerVer); });
}

void TGAFFlow::Display(int secLvl, const QString& userId, const QString& workFolder)
{
    // The lambda calls DoFlowEvent when a command arrives, so an OnFlowEvent set after Display
    // still receives the window's commands.
    if (m_window)
        m_window->Display([this](QWidget* s, quint8 c, QWidget* f, int i, QString& t) { DoFlowEvent(s, c, f, i, t); },
                          secLvl, userId, workFolder);
}

bool TGAFFlow::SaveImage(int secLvl, const QString& userId, const QString& fileName, const QString& workFolder)
{
    // Without a window nothing is built and the result is false.
    return m_window
        && m_window->SaveImage([this](QWidget* s, quint8 c, QWidget* f, int i, QString& t) { DoFlowEvent(s, c, f, i, t); },
                               secLvl, userId, fileName, workFolder);
}

void TGAFFlow::Show()
{
    if (m_window)
        m_window->Show();
}

void TGAFFlow::Hide()
{
    if (m_window)
        m_window->Hide();
}

void TGAFFlow::Minimize()
{
    if (m_window)
        m_window->Minimize();
}

void TGAFFlow::Maximize()
{
    // A closed flow's window stays hidden, also when it stepped aside before.
    if (m_window && !Closed)
        m_window->Maximize();
}

void TGAFFlow::DoFlowEvent(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)
{
    // When OnFlowEvent is unset the command is dropped. Text is passed by reference so the handler
    // can answer through it.
    if (OnFlowEvent)
        OnFlowEvent(Sender, Code, CallerForm, Index, Text);
}

int TGAFFlowList::AddFlow(const QString& flwKey)
{
    // Indices start at 1 and equal position plus 1, because flows are never removed. For example,
    // the third flow added gets index 3 and sits at position 2.
    const int index = Count() + 1;
    // The flow is pushed before loading, so a failed load still takes its index.
    m_flows.push_back(std::make_unique<TGAFFlow>(index, flwKey, CreateWindow ? CreateWindow(index, flwKey) : nullptr));
    TGAFFlow& flow = *m_flows.back();
    try {
        flow.Load();
    } catch (...) {
        // The flow is marked closed and the error rethrown. FindOpenFlow and GetLastOpenFlow then
        // skip it, while FindFlow still finds it.
        flow.Closed = true;
        throw;
    }
    return index;
}

TGAFFlow* TGAFFlowList::FindFlow(int index) const
{
    // Index 0, a negative index, or one above Count gives nullptr.
    return index >= 1 && index <= Count() ? m_flows.at(index - 1).get() : nullptr;
}

TGAFFlow* TGAFFlowList::FindOpenFlow(int index) const
{
    // Indices are unique, so the first match is the only one; a closed match gives nullptr.
    for (const auto& f : m_flows) {
        if (f->Index == index && !f->Closed)
            return f.get();
    }
    return nullptr;
}

TGAFFlow* TGAFFlowList::GetLastOpenFlow() const
{
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it) {
        if (!(*it)->Closed)
            return it->get();
    }
    return nullptr;
}

void TGAFFlowList::CloseFlow(int index)
{
    // Only the mark changes; the window is left to close itself.
    if (TGAFFlow* f = FindOpenFlow(index))
        f->Closed = true;
}

void TGAFFlowList::CloseAll()
{
    // Each flow is marked closed before it is hidden, so a later MaximizeAll leaves these windows
    // hidden.
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it) {
        (*it)->Closed = true;
        (*it)->Hide();
    }
}

void TGAFFlowList::MinimizeAll()
{
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it)
        (*it)->Minimize();
}

void TGAFFlowList::MaximizeAll()
{
    // Closed flows are skipped inside TGAFFlow::Maximize, so only open windows come back.
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it)
        (*it)->Maximize();
}
