/*
 * Lists, read-only, the GAF keys of one route of the current user together with their titles. The
 * caller sets RouteID and RouteDescription; FormShow then puts the description into the window
 * title and fills the grid.
 */
#include "gaf/TfrmGAFsOnRoute.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/JCommon.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "gaf/GafRoutes.h"
#include "platform/MessageBox.h"

// The single open instance; the destructor clears it only while it still points to this window.
TfrmGAFsOnRoute* frmGAFsOnRoute = nullptr;

TfrmGAFsOnRoute::TfrmGAFsOnRoute(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmGAFsOnRoute"));
    setWindowTitle(QStringLiteral("GAF's on selected route"));
    resize(700, 420);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    cmdExit = new QToolButton(contentArea());
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("Exit"));
    cmdExit->setToolTip(QStringLiteral("Exit"));
    cmdExit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    layout->addWidget(cmdExit, 0, Qt::AlignLeft);
    ProfGrid1 = new TAdvGridExt(contentArea());
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->SetColumns({QStringLiteral("ID"), QStringLiteral("Description")}, {149, 518});
    layout->addWidget(ProfGrid1, 1);
    connect(cmdExit, &QToolButton::clicked, this, &QDialog::accept);
}

TfrmGAFsOnRoute::~TfrmGAFsOnRoute()
{
    if (frmGAFsOnRoute == this)
        frmGAFsOnRoute = nullptr;
}

void TfrmGAFsOnRoute::FormShow()
{
    TfrmJBase::FormShow();
    // The title is rebuilt at each show, so a reused window names the route it was last given.
    setWindowTitle(QStringLiteral("GAF's on route for: ") + RouteDescription);
    FillGrid();
}

void TfrmGAFsOnRoute::FillGrid()
{
    ProfGrid1->ClearRows();
    try {
        // Keys come in the order RouteKeys returns them, and each title is trimmed on the right
        // only.
        for (const QString& key : GafRoutes::RouteKeys(RouteID, CurrentUserID))
            ProfGrid1->AddRow({key, RightTrimmed(JCommon::GetFlowTitle(key))});
    } catch (const DatabaseError& e) {
        // After a read error the grid keeps the rows added before it.
        MessageBox::error(this, e.describe(QStringLiteral("Error reading M_GAF_ROUTE")));
    }
    JCommon::ApplyGridColours(ProfGrid1, false);
}
