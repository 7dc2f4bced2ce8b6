/*
 * Collects a division, department and workflow filter and a procedures flag, then writes the
 * structure listing into a scratch table and previews it. StructureChoice fills the three lists.
 * FormActivate resets the form at every show. Each user choice in a list goes to the matching
 * StructureChoice method, and any DatabaseError it throws is shown as a message. fnOKClick fills a
 * ScratchRun through StructureListing::Fill, using the current user's ZoomTree and CurrentFilter
 * under a wait cursor, then previews it with TfrmQRstruc and accepts.
 */
#include "library/TfrmPrtFil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "library/StructureChoice.h"
#include "library/ZoomTree.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "printing/TfrmQRstruc.h"

// The destructor resets this to null when the instance it points to is deleted.
TfrmPrtFil* frmPrtFil = nullptr;

TfrmPrtFil::TfrmPrtFil(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmPrtFil"));
    setWindowTitle(QStringLiteral("Structure Print Filter"));
    // Clearing the close button leaves OK and Cancel as the ways out.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    auto make = [this](QCheckBox*& check, QComboBox*& list, const QString& text, const QString& checkName,
                       const QString& listName) {
        check = new QCheckBox(text, contentArea());
        check->setObjectName(checkName);
        list = new QComboBox(contentArea());
        list->setObjectName(listName);
        // Ticking a check box enables its list and unticking it disables it again. FormActivate
        // turns both off.
        connect(check, &QCheckBox::toggled, list, &QWidget::setEnabled);
    };
    make(chkDiv, cbDiv, QStringLiteral("Divisions"), QStringLiteral("chkDiv"), QStringLiteral("cbDiv"));
    make(chkDep, cbDep, QStringLiteral("Departments"), QStringLiteral("chkDep"), QStringLiteral("cbDep"));
    make(chkWfl, cbWfl, QStringLiteral("Workflows"), QStringLiteral("chkWfl"), QStringLiteral("cbWfl"));
    // StructureChoice is given all three lists, so it works on the same widgets the form lays out.
    m_choice = std::make_unique<StructureChoice>(cbDiv, cbDep, cbWfl);
    chkProcs = new QCheckBox(QStringLiteral("Print procedures?"), contentArea());
    chkProcs->setObjectName(QStringLiteral("chkProcs"));
    btnOK = new QPushButton(QStringLiteral("OK"), contentArea());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), contentArea());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(chkDiv, 0, 0);
    grid->addWidget(cbDiv, 0, 1);
    grid->addWidget(chkDep, 1, 0);
    grid->addWidget(cbDep, 1, 1);
    grid->addWidget(chkWfl, 2, 0);
    grid->addWidget(cbWfl, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkProcs);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // QComboBox::activated fires only on a user's choice, so lists that are filled or reset from
    // code do not start a new lookup.
    connect(cbDiv, &QComboBox::activated, this, [this] { cbDivClick(); });
    connect(cbDep, &QComboBox::activated, this, [this] { cbDepClick(); });
    connect(cbWfl, &QComboBox::activated, this, [this] { cbWflClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { fnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrtFil::~TfrmPrtFil()
{
    if (frmPrtFil == this)
        frmPrtFil = nullptr;
}

void TfrmPrtFil::FormShow()
{
    TfrmJBase::FormShow();
    // Running FormActivate at every show makes each showing start from the defaults.
    FormActivate();
}

StructureListing::Filter TfrmPrtFil::CurrentFilter() const
{
    StructureListing::Filter f;
    f.div = m_choice->Div();
    f.dep = m_choice->Dep();
    f.wfl = m_choice->Wfl();
    f.procedures = chkProcs->isChecked();
    return f;
}

void TfrmPrtFil::FormActivate()
{
    // Defaults: the three filters are off and their lists are disabled, while procedures are on.
    for (QCheckBox* check : {chkDiv, chkDep, chkWfl})
        check->setChecked(false);
    for (QComboBox* list : {cbDiv, cbDep, cbWfl})
        list->setEnabled(false);
    chkProcs->setChecked(true);
    // If the reset fails, the message is shown and the dialog stays open with whatever the lists
    // hold.
    try {
        m_choice->Reset();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining divisions")));
    }
}

void TfrmPrtFil::cbDivClick()
{
    try {
        m_choice->DivisionChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining departments")));
    }
}

void TfrmPrtFil::cbDepClick()
{
    try {
        m_choice->DepartmentChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining workflows")));
    }
}

void TfrmPrtFil::cbWflClick()
{
    try {
        m_choice->WorkflowChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining workflows")));
    }
}

void TfrmPrtFil::fnOKClick()
{
    // The run is created before the try so that it outlives it and can be passed to the preview.
    ScratchRun run(DataWrapper->Query(3), StructureListing::Table, StructureListing::Columns);
    try {
        // The cursor is scoped to the try, so it is restored before any error box or preview
        // appears.
        const WaitCursor wait;
        StructureListing::Fill(run, ZoomTree::OfCurrentUser(), CurrentFilter());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The structure listing could not be written.")));
        // If writing fails, the dialog stays open and no preview is shown.
        return;
    }
    TfrmQRstruc::Preview(this, run);
    // accept runs only after Preview has returned.
    accept();
}
