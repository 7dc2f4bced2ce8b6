/*
 * Lists the online-form campaigns that UnreadLists::PreparedCampaigns answers in a four-column
 * grid, and starts one on a double-click. FormShow fills the grid through FillGrid. A double-click
 * passes its row to grDASClick, which reads the ID from column 0 and hands it to the
 * startFormsCampaign join; the grid is filled again only when CallJoin answers true.
 */
#include "library/TfrmListFormsOnline.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/NotAvailable.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/UnreadLists.h"
#include "platform/MessageBox.h"

// The destructor resets this to null when the instance it points to is deleted.
TfrmListFormsOnline* frmListFormsOnline = nullptr;

TfrmListFormsOnline::TfrmListFormsOnline(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmListFormsOnline"));
    setWindowTitle(QStringLiteral("Available Forms Online"));
    // CustomizeWindowHint with only the title hint leaves the title bar without system buttons, so
    // Exit is the button that closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(803, 376);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(contentArea());
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFixedHeight(33);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    Exit = new QToolButton(top);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setText(QStringLiteral("Close"));
    Exit->setToolTip(QStringLiteral("Close Me"));
    topLayout->addWidget(Exit);
    topLayout->addStretch(1);
    layout->addWidget(top);

    grFormsOnline = new TAdvGridExt(contentArea());
    grFormsOnline->setObjectName(QStringLiteral("grFormsOnline"));
    grFormsOnline->setSortingEnabled(false);
    grFormsOnline->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The ID column is only 3 wide, so the ID is all but hidden, but grDASClick still reads it
    // from cell 0.
    grFormsOnline->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Campaigne Description"),
                               QStringLiteral("Date Started")},
                              {3, 215, 319, 169});
    layout->addWidget(grFormsOnline, 1);

    connect(Exit, &QToolButton::clicked, this, &QDialog::accept);
    connect(grFormsOnline, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { grDASClick(index.row()); });
}

TfrmListFormsOnline::~TfrmListFormsOnline()
{
    if (frmListFormsOnline == this)
        frmListFormsOnline = nullptr;
}

void TfrmListFormsOnline::FormShow()
{
    TfrmJBase::FormShow();
    FillGrid();
}

void TfrmListFormsOnline::FillGrid()
{
    // The grid is cleared first. After a DatabaseError the message is shown and the loop below
    // still adds whatever rows holds at that point.
    grFormsOnline->ClearRows();
    QList<UnreadLists::FormsCampaignRow> rows;
    try {
        UnreadLists::PreparedCampaigns(rows);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_PROC_FORMS")));
    }
    for (const UnreadLists::FormsCampaignRow& row : rows)
        grFormsOnline->AddRow({QString::number(row.id), row.title, row.description, row.dateStarted});
    JCommon::ApplyGridColours(grFormsOnline, false);
}

void TfrmListFormsOnline::grDASClick(int row)
{
    // An empty optional means the cell held no usable ID, and the click then does nothing.
    const std::optional<int> id = UnreadLists::CampaignId(grFormsOnline->Cell(row, 0));
    if (!id)
        return;
    // The refill runs only when CallJoin reports true.
    if (CallJoin(UnreadLists::ListJoins().startFormsCampaign, this, QStringLiteral("Forms Online"), *id))
        FillGrid();
}
