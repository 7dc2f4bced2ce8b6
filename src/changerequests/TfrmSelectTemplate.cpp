/*
 * Shows a modal picker of the documents in J_PROC_V4 flagged UseAsTemplate = 'Y'. Choose clears
 * TemplateKey, calls FormActivate to fill the two-column grid and preselect its first row, then
 * runs the window modally. A click on a row copies that row's key into TemplateKey. OK returns the
 * key, while Cancel or a database error returns an empty string. The global frmSelectTemplate is
 * reset when the form it points at is destroyed.
 */
#include "changerequests/TfrmSelectTemplate.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmSelectTemplate* frmSelectTemplate = nullptr;

TfrmSelectTemplate::TfrmSelectTemplate(QWidget* parent)
    : TfrmJSuperBase(parent)
    , btnOK(new QPushButton(QStringLiteral("OK")))
    , btnCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmSelectTemplate"));
    setWindowTitle(QStringLiteral("Select Template"));
    resize(580, 360);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    Grid = new TAdvGridExt(panel);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Grid);
    Grid->SetColumns({QStringLiteral("Full Key"), QStringLiteral("Title")}, {144, 398});
    // Without global parameters, scheme 1 is used, so the grid can be built before the parameters
    // are read.
    Grid->EndUpdateAndColour(GlobalParms ? GlobalParms->GRIDCOLORSCHEME : 1, false);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a click updates TemplateKey; the guard skips the lookup when the grid holds no rows.
    connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (Grid->model()->rowCount() > 0)
            TemplateKey = Grid->Cell(index.row(), 0);
    });
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelectTemplate::~TfrmSelectTemplate()
{
    if (frmSelectTemplate == this)
        frmSelectTemplate = nullptr;
}

QString TfrmSelectTemplate::Choose(const QString& caption)
{
    // When ModalWindow reports this window is already running, it is only brought back and the
    // call answers empty, without a second modal run.
    if (ModalWindow::BringBackRunning(*this))
        return QString();
    setWindowTitle(caption);
    // Cleared first so that a key from an earlier run is never returned.
    TemplateKey.clear();
    try {
        FormActivate();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return QString();
    }
    // TemplateKey counts only when the dialog is accepted; Cancel or closing the window gives an
    // empty string.
    return ModalWindow::Run(*this) == QDialog::Accepted ? TemplateKey : QString();
}

void TfrmSelectTemplate::FormActivate()
{
    Grid->ClearRows();
    // Sorting is off while rows are added, so each new row lands at the end; sorting is switched
    // on and applied to the key column once filling is done.
    Grid->setSortingEnabled(false);
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FullKey, Title FROM J_PROC_V4 \n WHERE UseAsTemplate = 'Y' \n ORDER BY FullKey"));
    q.PrepareSQL();
    q.Execute();
    while (q.Fetch())
        Grid->AddRow({q.GetFieldString(1), q.GetFieldString(2)});
    q.CloseQuery();
    Grid->setSortingEnabled(true);
    Grid->sortByColumn(0, Qt::AscendingOrder);
    // Preselecting row 0 means OK without a click returns the first key in order. With no
    // templates, TemplateKey stays empty.
    if (Grid->model()->rowCount() > 0) {
        TemplateKey = Grid->Cell(0, 0);
        Grid->selectRow(0);
    }
}
