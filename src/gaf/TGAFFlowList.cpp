#include "gaf/TGAFFlowList.h"

#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TGAFFlowList* GafFlowList = nullptr;

TGAFFlow::TGAFFlow(int index, const QString& flwKey, std::unique_ptr<GafWindow> window)
    : Index(index)
    , m_window(std::move(window))
{
    Header.FlwKey = flwKey;
    LoadHeader();
}

void TGAFFlow::LoadHeader()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT TheImage,Title,GafAnimate, RevNo, RevDate, LibUser, LinNo, AdjustResolution "
                                    "FROM J_FLOW_V4  WHERE FlwKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, Header.FlwKey);
        q.Execute();
        if (!q.Fetch())
            return;
        Header.TheImage = q.GetFieldString(1).trimmed();
        if (Header.TheImage.isEmpty())
            Header.TheImage = QStringLiteral(" ");
        Header.Title = q.GetFieldString(2).trimmed();
        Header.GafAnimate = q.GetFieldString(3).trimmed();
        Header.RevNo = q.GetFieldInteger(4);
        Header.RevDate = q.GetFieldDateStr(5);
        Header.LibUser = q.GetFieldString(6).trimmed();
        Header.LinNo = q.GetFieldInteger(7);
        Header.AdjustResolution = q.GetFieldString(8).trimmed() == QLatin1String("Y");
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining flow hdr data")));
    }
}

void TGAFFlow::Display(int secLvl, const QString& userId, const QString& workFolder)
{
    if (m_window)
        m_window->Display([this](QWidget* s, quint8 c, QWidget* f, int i, QString& t) { DoFlowEvent(s, c, f, i, t); },
                          secLvl, userId, workFolder);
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
    if (m_window)
        m_window->Maximize();
}

void TGAFFlow::DoFlowEvent(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)
{
    if (OnFlowEvent)
        OnFlowEvent(Sender, Code, CallerForm, Index, Text);
}

int TGAFFlowList::AddFlow(const QString& flwKey)
{
    const int index = Count() + 1;
    m_flows.push_back(std::make_unique<TGAFFlow>(index, flwKey, CreateWindow ? CreateWindow(index, flwKey) : nullptr));
    return index;
}

TGAFFlow* TGAFFlowList::FindOpenFlow(int index) const
{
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
    if (TGAFFlow* f = FindOpenFlow(index))
        f->Closed = true;
}

void TGAFFlowList::CloseAll()
{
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
    for (auto it = m_flows.rbegin(); it != m_flows.rend(); ++it)
        (*it)->Maximize();
}
