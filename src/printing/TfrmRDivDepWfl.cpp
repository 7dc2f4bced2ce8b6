/*
 * Builds the cascading Div/Dep/Wfl picker. Each showing refills the division box with the
 * divisions that the user's rights let show. Picking a division fills its departments whose SecLvl
 * is at least the user's, and picking a department fills its workflows the same way. Each change
 * looks up the picked name's abbreviation into m_div, m_dep or m_wfl and clears every level below
 * it. m_filling stops the change signals raised while boxes are cleared and refilled from running
 * lookups. Every lookup shares DataWrapper->Query(1), which is closed before and after each use.
 */
#include "printing/TfrmRDivDepWfl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "printing/Reports.h"

TfrmRDivDepWfl* frmRDivDepWfl = nullptr;

namespace {
// Fills box with the first column of the statement's rows that keep lets pass.
void fillFromQuery(QComboBox* box, const QString& sql, const QVariantList& values,
                   const std::function<bool(TJUVAQuery&)>& keep = {})
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    // Values bind by position from 1. A QVariant holding an int binds as an integer, and any other
    // value binds as its string form.
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].metaType().id() == QMetaType::Int)
            q.SetParamInteger(i + 1, values[i].toInt());
        else
            q.SetParamString(i + 1, values[i].toString());
    }
    q.Execute();
    // With no keep, every row is added. keep reads the query at its current row, so it can test
    // columns that are not shown, such as the division's Abbr in column 2.
    while (q.Fetch())
        if (!keep || keep(q))
            box->addItem(q.GetFieldString(1));
    q.CloseQuery();
}
} // namespace

TfrmRDivDepWfl::TfrmRDivDepWfl(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmRDivDepWfl"));
    setWindowTitle(QStringLiteral("Please Select Div/Dep/Wfl"));
    auto combo = [this](const QString& name) {
        auto* box = new QComboBox(contentArea());
        box->setObjectName(name);
        // Typed text is never added as an item, but it still reaches the change handlers through
        // currentTextChanged.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(300);
        return box;
    };
    cbDivision = combo(QStringLiteral("cbDivision"));
    cbDepartment = combo(QStringLiteral("cbDepartment"));
    cbWorkflow = combo(QStringLiteral("cbWorkflow"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Division:"), cbDivision);
    form->addRow(QStringLiteral("Department:"), cbDepartment);
    form->addRow(QStringLiteral("WorkFlow:"), cbWorkflow);
    auto* ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), contentArea());
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cbDivision, &QComboBox::currentTextChanged, this, [this] { DivisionChanged(); });
    connect(cbDepartment, &QComboBox::currentTextChanged, this, [this] { DepartmentChanged(); });
    connect(cbWorkflow, &QComboBox::currentTextChanged, this, [this] { WorkflowChanged(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any rejection, by Cancel or otherwise, leaves OkFlag false.
    connect(this, &QDialog::rejected, this, [this] { m_ok = false; });
}

TfrmRDivDepWfl::~TfrmRDivDepWfl()
{
    if (frmRDivDepWfl == this)
        frmRDivDepWfl = nullptr;
}

QString TfrmRDivDepWfl::Abbreviation(const QString& sql, const QStringList& values)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values[i]);
    q.Execute();
    // Only the first row counts. No row gives an empty string, which the handlers treat as
    // "nothing chosen".
    const QString abbr = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return abbr;
}

void TfrmRDivDepWfl::FormShow()
{
    TfrmJBase::FormShow();
    m_ok = false;
    m_div.clear();
    m_dep.clear();
    m_wfl.clear();
    // addItem on an empty combo makes item 0 current and emits currentTextChanged. Without this
    // guard, the first division would be looked up as if the user had chosen it.
    m_filling = true;
    cbDivision->clear();
    cbDepartment->clear();
    cbWorkflow->clear();
    try {
        // Rights are read through Query(3), because Query(1) is still iterating when the keep
        // lambda consults them.
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        fillFromQuery(cbDivision, QStringLiteral("SELECT Division, Abbr FROM J_DIV ORDER BY Abbr"), {},
                      [&](TJUVAQuery& q) { return rights.MayShowDivision(q.GetFieldString(2)); });
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining divisions")));
    }
    // The showing ends with no division chosen and the edit text empty.
    cbDivision->setCurrentIndex(-1);
    cbDivision->setEditText(QString());
    m_filling = false;
}

void TfrmRDivDepWfl::DivisionChanged()
{
    if (m_filling)
        return;
    m_filling = true;
    try {
        // A typed name with no J_DIV row gives an empty m_div, so the department box stays empty.
        m_div = Abbreviation(QStringLiteral("SELECT Abbr FROM J_DIV WHERE Division = ?"), {cbDivision->currentText()});
        m_dep.clear();
        m_wfl.clear();
        cbDepartment->clear();
        cbWorkflow->clear();
        if (!m_div.isEmpty())
            fillFromQuery(cbDepartment, QStringLiteral("SELECT Department FROM J_DEPT WHERE Div = ? AND SecLvl >= ? ORDER BY SeqNo"),
                          {m_div, CurrentSecLvl});
        // Clearing the selection emits currentTextChanged, but m_filling makes DepartmentChanged
        // ignore it, so m_dep stays empty until the user picks a department.
        cbDepartment->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining departments")));
    }
    // This is reached after an error too, so a failed lookup does not leave the handlers blocked.
    m_filling = false;
}

void TfrmRDivDepWfl::DepartmentChanged()
{
    if (m_filling)
        return;
    m_filling = true;
    try {
        // The name is matched only within the chosen division, using m_div from the previous step.
        m_dep = Abbreviation(QStringLiteral("SELECT Abbr FROM J_DEPT WHERE Department = ? AND Div = ?"),
                             {cbDepartment->currentText(), m_div});
        m_wfl.clear();
        cbWorkflow->clear();
        if (!m_dep.isEmpty())
            fillFromQuery(cbWorkflow,
                          QStringLiteral("SELECT Workflow FROM J_WFL WHERE Div = ? AND Dep = ? AND SecLvl >= ? ORDER BY SeqNo"),
                          {m_div, m_dep, CurrentSecLvl});
        cbWorkflow->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining workflows")));
    }
    m_filling = false;
}

void TfrmRDivDepWfl::WorkflowChanged()
{
    if (m_filling)
        return;
    // No box is refilled here, so m_filling is not set.
    try {
        m_wfl = Abbreviation(QStringLiteral("SELECT Abbr FROM J_WFL WHERE Workflow = ? AND Div = ? AND Dep = ?"),
                             {cbWorkflow->currentText(), m_div, m_dep});
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining the workflow")));
    }
}
