#pragma once

#include <optional>

#include "changerequests/DasVoting.h"
#include "core/TfrmJSuperBase.h"

class QComboBox;
class QPushButton;

// "DAS: Allocate Structure": division, department and workflow for a request
// for a new document; OK gives the request the committee of that structure.
class TfrmDASstr : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmDASstr(QWidget* parent = nullptr);
    ~TfrmDASstr() override;

    // Shows the window modally for the request as the evaluation window saw
    // it; the request as it is after the allocation, nothing when cancelled
    // (the shared cancel flag set) or when the request had changed since the
    // evaluation window read it (RequestChanged(): the user has been told).
    std::optional<DasVoting::Seen> Allocate(const DasVoting::Seen& seen);
    bool RequestChanged() const { return m_requestChanged; }
    // Fills the division list and clears the choice.
    void FormActivate();

    void DivisionChosen(const QString& division);
    void DepartmentChosen(const QString& department);
    void WorkflowChosen(const QString& workflow);
    void OKClick();

    QComboBox* cbDivision;
    QComboBox* cbDepartment;
    QComboBox* cbWorkflow;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The chosen abbreviations ("" when not chosen).
    QString DivAbbr;
    QString DepAbbr;
    QString WflAbbr;

private:
    DasVoting::Seen m_seen;
    std::optional<DasVoting::Seen> m_result;
    bool m_requestChanged = false;
};

extern TfrmDASstr* frmDASstr;
