/*
 * A modal dialog that allocates a request to a division, department and workflow. The three boxes
 * form a cascade: choosing a division fills the departments, and choosing a department fills the
 * workflows. Each choice stores the matching abbreviation from DasStructure. Allocate resets the
 * dialog's state and runs it modally. OKClick requires all three abbreviations and passes them to
 * DasVoting::Allocate. A refusal keeps the dialog open, a stale request rejects it, and any other
 * outcome builds the result and accepts.
 */
#include "changerequests/TfrmDASstr.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "changerequests/DasStructure.h"
#include "changerequests/PendingDasRequest.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

// The shared instance; the destructor clears it only while it still points at the instance being
// destroyed.
TfrmDASstr* frmDASstr = nullptr;

TfrmDASstr::TfrmDASstr(QWidget* parent)
    : TfrmJSuperBase(parent)
    , cbDivision(new QComboBox)
    , cbDepartment(new QComboBox)
    , cbWorkflow(new QComboBox)
    , btnOK(new QPushButton(QStringLiteral("OK")))
    , btnCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmDASstr"));
    setWindowTitle(QStringLiteral("DAS: Allocate Structure"));
    cbDivision->setObjectName(QStringLiteral("cbDivision"));
    cbDepartment->setObjectName(QStringLiteral("cbDepartment"));
    cbWorkflow->setObjectName(QStringLiteral("cbWorkflow"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QComboBox* box : {cbDivision, cbDepartment, cbWorkflow})
        box->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Division:"), cbDivision);
    form->addRow(QStringLiteral("Department:"), cbDepartment);
    form->addRow(QStringLiteral("Workflow:"), cbWorkflow);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // textActivated is emitted only when the user picks an item, so the setCurrentIndex(-1) calls
    // while refilling never start the cascade again.
    connect(cbDivision, &QComboBox::textActivated, this, &TfrmDASstr::DivisionChosen);
    connect(cbDepartment, &QComboBox::textActivated, this, &TfrmDASstr::DepartmentChosen);
    connect(cbWorkflow, &QComboBox::textActivated, this, &TfrmDASstr::WorkflowChosen);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDASstr::OKClick);
    // Cancel leaves m_result empty and DasCancelFlag true, so Allocate returns nothing.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDASstr::~TfrmDASstr()
{
    if (frmDASstr == this)
        frmDASstr = nullptr;
}

std::optional<DasVoting::Seen> TfrmDASstr::Allocate(const DasVoting::Seen& seen)
{
    // While BringBackRunning answers true, the running dialog's state is left as it is and the
    // caller gets nothing.
    if (ModalWindow::BringBackRunning(*this))
        return std::nullopt;
    // The state is reset on every call, so a cancel returns nothing and the cancel flag stays set
    // unless OKClick succeeds.
    m_seen = seen;
    m_result.reset();
    m_requestChanged = false;
    DasCancelFlag = true;
    // The lists are refilled before the modal run, so each opening starts with no structure
    // chosen.
    FormActivate();
    ModalWindow::Run(*this);
    return m_result;
}

void TfrmDASstr::FormActivate()
{
    // Clearing all three abbreviations makes OK refuse until the user chooses again.
    DivAbbr.clear();
    DepAbbr.clear();
    WflAbbr.clear();
    for (QComboBox* box : {cbDivision, cbDepartment, cbWorkflow})
        box->clear();
    try {
        cbDivision->addItems(DasStructure::Divisions(DataWrapper->Query(1)));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_DIV")));
    }
    // With index -1 nothing is shown as chosen, so the user has to activate a division.
    cbDivision->setCurrentIndex(-1);
}

void TfrmDASstr::DivisionChosen(const QString& division)
{
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        const QString abbr = DasStructure::DivisionAbbr(q, division);
        // A new division never keeps the department or workflow of the previous one.
        DepAbbr.clear();
        WflAbbr.clear();
        if (abbr.isEmpty()) {
            // A division without its row ("ERROR") counts as not chosen.
            DivAbbr.clear();
            return;
        }
        DivAbbr = abbr;
        cbDepartment->clear();
        cbWorkflow->clear();
        cbDepartment->addItems(DasStructure::Departments(q, DivAbbr));
        cbDepartment->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmDASstr::DepartmentChosen(const QString& department)
{
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        // The department's abbreviation is looked up under the current DivAbbr, and the workflow
        // list is rebuilt for that pair.
        DepAbbr = DasStructure::DepartmentAbbr(q, DivAbbr, department);
        WflAbbr.clear();
        cbWorkflow->clear();
        cbWorkflow->addItems(DasStructure::Workflows(q, DivAbbr, DepAbbr));
        cbWorkflow->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmDASstr::WorkflowChosen(const QString& workflow)
{
    try {
        // The workflow's abbreviation depends on all three choices.
        WflAbbr = DasStructure::WorkflowAbbr(DataWrapper->Query(1), DivAbbr, DepAbbr, workflow);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmDASstr::OKClick()
{
    // The checks run in cascade order and stop at the first gap. For example, a division chosen
    // but no department shows "Please select a Department!".
    for (const auto& [abbr, message] : {std::pair{DivAbbr, QStringLiteral("Please select a Division!")},
                                        std::pair{DepAbbr, QStringLiteral("Please select a Department!")},
                                        std::pair{WflAbbr, QStringLiteral("Please select a Workflow!")}}) {
        if (abbr.isEmpty()) {
            MessageBox::information(this, message);
            return;
        }
    }
    DasVoting::Result result;
    try {
        // The vote uses query slot 2, while the structure lookups use slot 1. The day passed in is
        // today's date.
        result = DasVoting(DataWrapper->Query(2), CurrentUserID, Clock::today()).Allocate(m_seen, DivAbbr, DepAbbr, WflAbbr);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    // A refusal only warns, so the user can choose another structure and press OK again.
    if (result.outcome == DasVoting::Outcome::Refused) {
        MessageBox::warning(this, result.message);
        return;
    }
    // A stale request closes the dialog as cancelled, and RequestChanged() tells the caller why
    // nothing came back.
    if (result.outcome == DasVoting::Outcome::Stale) {
        MessageBox::information(this, result.message);
        m_requestChanged = true;
        reject();
        return;
    }
    // The request number comes from the request as seen, the committee and status come from the
    // vote, and the abbreviations are the chosen ones.
    m_result = DasVoting::Seen{m_seen.reqNo, result.committee, result.status, DivAbbr, DepAbbr, WflAbbr, true};
    // This is the only place the cancel flag is cleared.
    DasCancelFlag = false;
    accept();
}
