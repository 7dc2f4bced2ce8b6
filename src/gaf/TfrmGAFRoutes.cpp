/*
 * Shows the current user's GAF routes in a two-column grid of id and description, and runs every
 * action on the selected row. Add opens the visited-GAFs dialog modally and then refills the grid.
 * Delete asks for confirmation, removes the route by id and user, and refills. A double click
 * opens the route's GAF list with the id and description set on it. The presentation button
 * renders a picture of each GAF on the route, asks for a file name, writes the presentation and
 * lists any GAFs left out. Each action reads the selection through selectedRoute, which parses the
 * id from the first column.
 */
#include "gaf/TfrmGAFRoutes.h"

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "gaf/GafRouteExport.h"
#include "gaf/GafRoutes.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAFsOnRoute.h"
#include "gaf/TfrmGAFsVisited.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"

// The single open instance; the destructor clears it only while it still points to that window.
TfrmGAFRoutes* frmGAFRoutes = nullptr;

namespace {

// Prefix of every presentation failure message; the particular cause follows it on a new line.
const QString ExportFailed = QStringLiteral("Error: Could not create Powerpoint Presentation!");

// The button's parent is the content area, so Qt deletes it with the window; its text is shown
// beside the icon.
QToolButton* routeButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                         const QString& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

TfrmGAFRoutes::TfrmGAFRoutes(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmGAFRoutes"));
    setWindowTitle(QStringLiteral("GAF Routes"));
    resize(640, 440);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    cmdExit = routeButton(contentArea(), "cmdExit", QStringLiteral("Exit"), QStringLiteral("Exit"),
                          QStringLiteral("application-exit"));
    fnAdd = routeButton(contentArea(), "fnAdd", QStringLiteral("Add"), QStringLiteral("Add"), QStringLiteral("list-add"));
    fnDel = routeButton(contentArea(), "fnDel", QStringLiteral("Delete"), QStringLiteral("Delete"),
                        QStringLiteral("list-remove"));
    SpeedButton1 = routeButton(contentArea(), "SpeedButton1", QStringLiteral("Presentation"),
                               QStringLiteral("Create PowerPoint presentation"),
                               QStringLiteral("x-office-presentation"));
    for (QToolButton* b : {cmdExit, fnAdd, fnDel, SpeedButton1})
        top->addWidget(b);
    top->addStretch(1);
    layout->addLayout(top);
    ProfGrid1 = new TAdvGridExt(contentArea());
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->SetColumns({QStringLiteral("ID"), QStringLiteral("Description")}, {38, 539});
    layout->addWidget(ProfGrid1, 1);

    // Exit accepts the dialog rather than rejecting it.
    connect(cmdExit, &QToolButton::clicked, this, &QDialog::accept);
    connect(fnAdd, &QToolButton::clicked, this, [this] { fnAddClick(); });
    connect(fnDel, &QToolButton::clicked, this, [this] { fnDelClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ProfGrid1, &QAbstractItemView::doubleClicked, this, [this] { ProfGrid1DblClick(); });
}

TfrmGAFRoutes::~TfrmGAFRoutes()
{
    if (frmGAFRoutes == this)
        frmGAFRoutes = nullptr;
}

void TfrmGAFRoutes::FormShow()
{
    TfrmJBase::FormShow();
    FillGrid();
}

void TfrmGAFRoutes::FillGrid()
{
    ProfGrid1->ClearRows();
    try {
        // Only routes of CurrentUserID are listed, in the order UserRoutes returns them.
        for (const GafRoutes::Route& route : GafRoutes::UserRoutes(CurrentUserID)) {
            ProfGrid1->AddRow({QString(), route.description});
            // A number, so that a sort by the heading sorts by value.
            ProfGrid1->model()->item(ProfGrid1->model()->rowCount() - 1, 0)->setData(route.id, Qt::DisplayRole);
        }
    } catch (const DatabaseError& e) {
        // After a database error the grid keeps the rows added before the failure.
        MessageBox::error(this, e.describe(QStringLiteral("Error reading M_GAF_ROUTE")));
    }
    ProfGrid1->KeepAddedOrder();
    JCommon::ApplyGridColours(ProfGrid1, true);
}

bool TfrmGAFRoutes::selectedRoute(int* id, QString* description) const
{
    // The current index may be in either column; only its row is used.
    const QModelIndex current = ProfGrid1->currentIndex();
    if (!current.isValid())
        return false;
    // The id cell holds the number stored by FillGrid; a cell that does not parse, such as an
    // empty one, gives false, although the description has already been written.
    bool ok = false;
    *id = ProfGrid1->Cell(current.row(), 0).toInt(&ok);
    *description = ProfGrid1->Cell(current.row(), 1);
    return ok;
}

void TfrmGAFRoutes::fnAddClick()
{
    // The grid is refilled whether the dialog was accepted or rejected, so a newly saved route
    // appears at once.
    ModalWindow::Open<TfrmGAFsVisited>(frmGAFsVisited, this);
    FillGrid();
}

void TfrmGAFRoutes::fnDelClick()
{
    int id = 0;
    QString description;
    if (!selectedRoute(&id, &description))
        return;
    if (MessageBox::confirmation(this, QStringLiteral("Are you sure you want to delete this route?")) != MessageBox::Yes)
        return;
    bool deleted = false;
    try {
        // False means no route matched this id and user, which the warning below reports.
        deleted = GafRoutes::DeleteRoute(id, CurrentUserID);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error deleting the GAF route")));
        return;
    }
    if (deleted)
        MessageBox::information(this, QStringLiteral("Record Deleted"));
    else
        MessageBox::warning(this, QStringLiteral("The route \"%1\" was not deleted: it is no longer there (deleted "
                                                 "elsewhere in the meantime).")
                                      .arg(description));
    // Refilled in both outcomes, so a route deleted elsewhere also drops out of the grid.
    FillGrid();
}

void TfrmGAFRoutes::ProfGrid1DblClick()
{
    int id = 0;
    QString description;
    if (!selectedRoute(&id, &description))
        return;
    // The lambda gives the window its route; that window's FormShow uses RouteDescription for its
    // title and RouteID to fill its grid.
    ModalWindow::Open<TfrmGAFsOnRoute>(frmGAFsOnRoute, this, [&](TfrmGAFsOnRoute& w) {
        w.RouteID = id;
        w.RouteDescription = description;
    });
}

void TfrmGAFRoutes::SpeedButton1Click()
{
    int id = 0;
    QString description;
    if (!selectedRoute(&id, &description))
        return;
    try {
        bool found = false;
        // A route that is not found for this user, or one with no GAFs, ends the export without a
        // message.
        const QStringList keys = GafRoutes::RouteKeys(id, CurrentUserID, &found);
        if (!found || keys.isEmpty())
            return;
        // Rendering needs the global flow list; without it there is nothing to draw the GAFs with.
        if (!GafFlowList) {
            MessageBox::error(this, ExportFailed + QStringLiteral("\nThere is no list of GAFs to render them."));
            return;
        }
        const GafRouteExport::Pictures pictures =
            GafRouteExport::Render(*GafFlowList, keys, WorkFolder::path(), CurrentSecLvl, CurrentUserID);
        // Only a route where no GAF rendered at all stops here; partial failures are listed after
        // writing.
        if (pictures.files.isEmpty()) {
            MessageBox::error(this, ExportFailed + QStringLiteral("\nNo GAF of the route could be rendered:\n")
                                        + pictures.failures.join(QLatin1Char('\n')));
            return;
        }
        const QString chosen = FileDialog::getSaveFileName(this, QStringLiteral("Save the presentation"), QString(),
                                                           QStringLiteral("Presentation (*.pptx)"));
        // An empty name means the save dialog was cancelled.
        if (chosen.isEmpty())
            return;
        // The targets derived from the chosen name supply both the show named in the note below
        // and the presentation that is opened at the end.
        const GafRouteExport::Targets targets = GafRouteExport::TargetsFor(chosen);
        GafRouteExport::Written written;
        QString error;
        if (!GafRouteExport::Write(targets, pictures.files, &written, &error)) {
            MessageBox::error(this, ExportFailed + QLatin1Char('\n') + error);
            return;
        }
        // Render failures and GAFs skipped by Write are listed together under one heading; for
        // example, one failure and two skips give a heading plus three lines.
        QStringList notes = pictures.failures + written.skipped;
        if (!notes.isEmpty())
            notes.prepend(QStringLiteral("These GAFs are not in the presentation:"));
        // This note is appended after the list, so it never falls under the heading about missing
        // GAFs.
        if (written.showKept)
            notes.append(QStringLiteral("The show %1 exists already and was left as it was.").arg(targets.show));
        if (!notes.isEmpty())
            MessageBox::warning(this, notes.join(QLatin1Char('\n')));
        if (MessageBox::confirmation(this, QStringLiteral("Presentation was created. Do you wish to view it now?"))
            == MessageBox::Yes) {
            QString openError;
            // A failure to open reports only the opener's message; the written presentation stays
            // in place.
            if (!ShellOpener::open(targets.presentation, &openError))
                MessageBox::error(this, openError);
        }
    } catch (const DatabaseError& e) {
        // Any database error raised inside the export block ends up here, after whichever messages
        // were already shown.
        MessageBox::error(this, e.describe(ExportFailed));
    }
}
