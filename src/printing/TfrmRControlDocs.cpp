/*
 * Runs the selection dialog for the controlled-copies report. FormShow resets the choices, loads
 * the user's divisions and every user, and leaves the division box with no current item. Picking a
 * division, then a department, then a workflow drives a cascade. Each step looks up the pick's
 * abbreviation, clears everything below it and fills the next level, and the last step lists the
 * workflow's documents. Clicks on the grids only remember row numbers. OkClick turns the radio
 * button, those rows and the chosen abbreviations into the results the getters return, and a
 * cancel clears them again. Every statement runs on query 1.
 */
#include "printing/TfrmRControlDocs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/DateField.h"
#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "printing/Reports.h"

TfrmRControlDocs* frmRControlDocs = nullptr;

TfrmRControlDocs::TfrmRControlDocs(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmRControlDocs"));
    setWindowTitle(QStringLiteral("Control docs selection"));
    QWidget* area = contentArea();
    auto picker = [area](const QString& name) {
        auto* edit = new DateField(area);
        edit->setObjectName(name);
        return edit;
    };
    dtFrom = picker(QStringLiteral("dtFrom"));
    dtTo = picker(QStringLiteral("dtTo"));
    rbUser = new QRadioButton(QStringLiteral("Select on User"), area);
    rbUser->setObjectName(QStringLiteral("rbUser"));
    rbDocument = new QRadioButton(QStringLiteral("Select on Document"), area);
    rbDocument->setObjectName(QStringLiteral("rbDocument"));
    auto combo = [area](const QString& name) {
        auto* box = new QComboBox(area);
        box->setObjectName(name);
        box->setMinimumWidth(200);
        return box;
    };
    cbDivision = combo(QStringLiteral("cbDivision"));
    cbDepartment = combo(QStringLiteral("cbDepartment"));
    cbWorkflow = combo(QStringLiteral("cbWorkflow"));

    auto* usersPanel = new QWidget(area);
    usersPanel->setMinimumSize(400, 200);
    grUsers = new TAdvGridExt(usersPanel);
    grUsers->setObjectName(QStringLiteral("grUsers"));
    // Column 0 holds the user ID that OkClick reads back.
    grUsers->SetColumns({QStringLiteral("UserID"), QStringLiteral("Name")}, {80, 300});
    auto* usersLayout = new QVBoxLayout(usersPanel);
    usersLayout->setContentsMargins(0, 0, 0, 0);
    usersLayout->addWidget(grUsers);
    auto* docsPanel = new QWidget(area);
    docsPanel->setMinimumSize(680, 200);
    grDocuments = new TAdvGridExt(docsPanel);
    grDocuments->setObjectName(QStringLiteral("grDocuments"));
    // Column 0 holds the full key that OkClick returns. CC shows Yes or No.
    grDocuments->SetColumns({QStringLiteral("Full Key"), QStringLiteral("Title"), QStringLiteral("Type"),
                             QStringLiteral("CC"), QStringLiteral("Number")},
                            {174, 333, 53, 65, 30});
    auto* docsLayout = new QVBoxLayout(docsPanel);
    docsLayout->setContentsMargins(0, 0, 0, 0);
    docsLayout->addWidget(grDocuments);

    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QGridLayout(area);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Date from:"), area));
    dates->addWidget(dtFrom);
    dates->addWidget(new QLabel(QStringLiteral("to"), area));
    dates->addWidget(dtTo);
    dates->addStretch();
    layout->addLayout(dates, 0, 0, 1, 2);
    layout->addWidget(rbUser, 1, 0);
    layout->addWidget(usersPanel, 2, 0, 1, 2);
    layout->addWidget(rbDocument, 3, 0);
    auto* places = new QHBoxLayout;
    places->addWidget(new QLabel(QStringLiteral("Division"), area));
    places->addWidget(cbDivision);
    places->addWidget(new QLabel(QStringLiteral("Department"), area));
    places->addWidget(cbDepartment);
    places->addWidget(new QLabel(QStringLiteral("Workflow"), area));
    places->addWidget(cbWorkflow);
    layout->addLayout(places, 4, 0, 1, 2);
    layout->addWidget(docsPanel, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 6, 0, 1, 2);

    // activated fires only on a user's pick, so clearing or filling a box does not start the
    // cascade again.
    connect(cbDivision, &QComboBox::activated, this, [this] { DivisionChosen(); });
    connect(cbDepartment, &QComboBox::activated, this, [this] { DepartmentChosen(); });
    connect(cbWorkflow, &QComboBox::activated, this, [this] { WorkflowChosen(); });
    // A click only remembers the row; nothing is checked until OK.
    connect(grUsers, &QTableView::clicked, this, [this](const QModelIndex& index) { m_userRow = index.row(); });
    connect(grDocuments, &QTableView::clicked, this, [this](const QModelIndex& index) { m_documentRow = index.row(); });
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel or closing the window clears the results, so a caller sees OkFlag false with no user
    // and no key.
    connect(this, &QDialog::rejected, this, [this] {
        m_ok = false;
        m_userId.clear();
        m_fullKey.clear();
    });
}

TfrmRControlDocs::~TfrmRControlDocs()
{
    // Only the registered instance clears the global pointer, so deleting any other instance
    // leaves it alone.
    if (frmRControlDocs == this)
        frmRControlDocs = nullptr;
}

// Appends one item for each row, taken from the statement's first column, so callers clear the box
// first. Parameters bind in order from 1: Int values as integers and anything else as text.
// Example: {m_chosenDiv, CurrentSecLvl} binds the abbreviation as parameter 1 and, when
// CurrentSecLvl is an int, the level as integer parameter 2.
void TfrmRControlDocs::Fill(QComboBox* box, const QString& sql, const QVariantList& values)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    // Closing first drops any statement still open on the shared query, including one that an
    // earlier error left open.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].metaType().id() == QMetaType::Int)
            q.SetParamInteger(i + 1, values[i].toInt());
        else
            q.SetParamString(i + 1, values[i].toString());
    }
    q.Execute();
    while (q.Fetch())
        box->addItem(q.GetFieldString(1));
    q.CloseQuery();
}

// Returns column 1 of the first row, or an empty string when the statement finds no row. Callers
// treat an empty result as nothing chosen. Every parameter is bound as text.
QString TfrmRControlDocs::Abbreviation(const QString& sql, const QVariantList& values)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values[i].toString());
    q.Execute();
    const QString abbr = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return abbr;
}

void TfrmRControlDocs::FormShow()
{
    TfrmJBase::FormShow();
    // Every choice is reset except m_userRow, which OkClick checks against the refilled user grid.
    m_ok = false;
    m_fullKey.clear();
    m_div.clear();
    m_dep.clear();
    m_wfl.clear();
    m_chosenDiv.clear();
    m_chosenDep.clear();
    m_chosenWfl.clear();
    m_divChosen = m_depChosen = m_wflChosen = false;
    m_documentRow = -1;
    dtFrom->setDate(Clock::today());
    dtTo->setDate(Clock::today());
    // Document mode is the default on each showing.
    rbDocument->setChecked(true);
    cbDivision->clear();
    cbDepartment->clear();
    cbWorkflow->clear();
    grDocuments->ClearRows();
    grUsers->ClearRows();
    const int scheme = GlobalParms ? GlobalParms->GRIDCOLORSCHEME : 0;
    try {
        const QString librarian = GlobalParms ? GlobalParms->Librarian_DIV.trimmed() : QString();
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT J_DIV.Division, J_DIV.Abbr FROM J_DIV, J_USRDIV_V4 "
                                    "WHERE J_DIV.Division = J_USRDIV_V4.Division AND TheUserid = ? ORDER BY J_DIV.Abbr"));
        q.PrepareSQL();
        q.SetParamString(1, CurrentUserID);
        q.Execute();
        while (q.Fetch()) {
            const QString abbr = q.GetFieldString(2).trimmed();
            // Skips the librarian's division and any division whose first three abbreviation
            // characters AsteriskValues does not allow. The box lists division names, and the
            // abbreviation is looked up again when one is picked.
            if (abbr == librarian || (GlobalParms && !GlobalParms->AsteriskValues.IsAllowed(abbr.left(3))))
                continue;
            cbDivision->addItem(q.GetFieldString(1));
        }
        q.CloseQuery();
        // With no current item, nothing looks chosen until the user picks one, and that pick is
        // what fires DivisionChosen.
        cbDivision->setCurrentIndex(-1);
        q.SetSQLText(QStringLiteral("SELECT TheUserID, DisplayName FROM J_USER_V4 ORDER BY J_USER_V4.DisplayName"));
        q.PrepareSQL();
        q.Execute();
        while (q.Fetch())
            grUsers->AddRow({q.GetFieldString(1), q.GetFieldString(2)});
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining divisions and users")));
    }
    // The grids are coloured even when loading failed, so any rows added before the error still
    // show in the scheme.
    grUsers->EndUpdateAndColour(scheme, true);
    grDocuments->EndUpdateAndColour(scheme, true);
}

void TfrmRControlDocs::DivisionChosen()
{
    try {
        // The shown name is turned back into its abbreviation, which the later statements and the
        // results use.
        const QString abbr = Abbreviation(QStringLiteral("SELECT Abbr FROM J_DIV WHERE Division = ?"),
                                          {cbDivision->currentText()});
        // When no abbreviation is found, the earlier choice and everything below it stay as they
        // were.
        if (abbr.isEmpty()) {
            MessageBox::error(this, QStringLiteral("Division not selected!"));
            return;
        }
        m_chosenDiv = abbr;
        m_divChosen = true;
        // A new division cancels the department, workflow and document choices and empties their
        // lists.
        m_depChosen = m_wflChosen = false;
        m_documentRow = -1;
        cbDepartment->clear();
        cbWorkflow->clear();
        grDocuments->ClearRows();
        Fill(cbDepartment, QStringLiteral("SELECT Department FROM J_DEPT WHERE Div = ? AND SecLvl >= ? ORDER BY SeqNo"),
             {m_chosenDiv, CurrentSecLvl});
        cbDepartment->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining departments")));
    }
}

void TfrmRControlDocs::DepartmentChosen()
{
    // Each level needs the level above it, because its lookups filter by the abbreviations already
    // chosen.
    if (!m_divChosen) {
        MessageBox::error(this, DivisionFirst);
        return;
    }
    try {
        const QString abbr = Abbreviation(QStringLiteral("SELECT Abbr FROM J_DEPT WHERE Div = ? AND Department = ?"),
                                          {m_chosenDiv, cbDepartment->currentText()});
        if (abbr.isEmpty()) {
            MessageBox::error(this, QStringLiteral("Department not selected!"));
            return;
        }
        m_chosenDep = abbr;
        m_depChosen = true;
        m_wflChosen = false;
        m_documentRow = -1;
        cbWorkflow->clear();
        grDocuments->ClearRows();
        // Workflows are looked up within the chosen division and department, again limited by
        // security level.
        Fill(cbWorkflow,
             QStringLiteral("SELECT Workflow FROM J_WFL WHERE Div = ? AND Dep = ? AND SecLvl >= ? ORDER BY SeqNo"),
             {m_chosenDiv, m_chosenDep, CurrentSecLvl});
        cbWorkflow->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining workflows")));
    }
}

void TfrmRControlDocs::WorkflowChosen()
{
    if (!m_divChosen) {
        MessageBox::error(this, DivisionFirst);
        return;
    }
    if (!m_depChosen) {
        MessageBox::error(this, DepartmentFirst);
        return;
    }
    try {
        const QString abbr = Abbreviation(QStringLiteral("SELECT Abbr FROM J_WFL WHERE Div = ? AND Dep = ? AND Workflow = ?"),
                                          {m_chosenDiv, m_chosenDep, cbWorkflow->currentText()});
        if (abbr.isEmpty()) {
            MessageBox::error(this, QStringLiteral("Workflow not selected!"));
            return;
        }
        m_chosenWfl = abbr;
        m_wflChosen = true;
        m_documentRow = -1;
        grDocuments->ClearRows();
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        // Deleted documents are left out, and the rows come in PrcKey, then RefNo order.
        q.SetSQLText(QStringLiteral("SELECT FullKey, Title, TheFileType, ControlCopy, ControlCopyNumber FROM J_PROC_V4 "
                                    "WHERE Div = ? AND Dep = ? AND Wfl = ? AND Deleted = 'N' ORDER BY PrcKey, RefNo"));
        q.PrepareSQL();
        q.SetParamString(1, m_chosenDiv);
        q.SetParamString(2, m_chosenDep);
        q.SetParamString(3, m_chosenWfl);
        q.Execute();
        while (q.Fetch()) {
            // A ControlCopy of "Y" shows as Yes, and any other value shows as No.
            const bool controlled = q.GetFieldString(4) == QLatin1String("Y");
            grDocuments->AddRow({q.GetFieldString(1), q.GetFieldString(2), q.GetFieldString(3),
                                 controlled ? QStringLiteral("Yes") : QStringLiteral("No"), q.GetFieldString(5)});
        }
        q.CloseQuery();
        grDocuments->EndUpdateAndColour(GlobalParms ? GlobalParms->GRIDCOLORSCHEME : 0, true);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining documents")));
    }
}

void TfrmRControlDocs::OkClick()
{
    // In user mode the remembered row must lie inside the current grid. m_userRow survives
    // FormShow, so an old row can point past a shorter list.
    if (rbUser->isChecked() && (m_userRow < 0 || m_userRow >= grUsers->model()->rowCount())) {
        MessageBox::warning(this, ChooseUser);
        return;
    }
    m_userId.clear();
    m_fullKey.clear();
    m_div.clear();
    m_dep.clear();
    m_wfl.clear();
    // The dates are taken as they stand, and their order is not checked.
    m_from = dtFrom->date();
    m_to = dtTo->date();
    // Only one kind of result is set: the user in user mode, otherwise the clicked document,
    // otherwise whichever levels were chosen. Example: a division and a department chosen with no
    // document clicked gives Div and Dep as abbreviations and an empty Wfl. With nothing chosen,
    // all three stay empty.
    if (rbUser->isChecked()) {
        m_userId = grUsers->Cell(m_userRow, 0);
    } else if (m_documentRow >= 0) {
        m_fullKey = grDocuments->Cell(m_documentRow, 0);
    } else {
        if (m_divChosen)
            m_div = m_chosenDiv;
        if (m_depChosen)
            m_dep = m_chosenDep;
        if (m_wflChosen)
            m_wfl = m_chosenWfl;
    }
    m_ok = true;
    accept();
}
