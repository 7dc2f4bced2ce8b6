/*
 * Dialog with four tabs of grids showing the associations of the document whose key is
 * CurrentDocKey. Each showing clears the grids and refills them from one
 * DocumentDetails::ReadAssociations call, in the order links from, links to, images, graphical
 * filters. frmAssoc points at the instance in use and is reset when that instance is destroyed.
 */
#include "library/TfrmAssoc.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"

TfrmAssoc* frmAssoc = nullptr;

TfrmAssoc::TfrmAssoc(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmAssoc"));
    setWindowTitle(QStringLiteral("Associations"));
    resize(560, 380);
    auto* layout = new QVBoxLayout(contentArea());
    PageControl1 = new QTabWidget(contentArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Builds one tab holding a grid with the given headings and column widths; the two link tabs
    // share their headings.
    const auto page = [this](const QString& caption, const QString& name, const QStringList& headings,
                             const QList<int>& widths) {
        auto* g = new TAdvGridExt(PageControl1);
        g->setObjectName(name);
        g->SetColumns(headings, widths);
        PageControl1->addTab(g, caption);
        return g;
    };
    const QStringList links{QStringLiteral("Link Name"), QStringLiteral("Full Key"), QStringLiteral("Title")};
    ProfGrid1 = page(QStringLiteral("Links From"), QStringLiteral("ProfGrid1"), links, {120, 140, 240});
    ProfGrid2 = page(QStringLiteral("Links To"), QStringLiteral("ProfGrid2"), links, {120, 140, 240});
    ProfGrid3 = page(QStringLiteral("Images"), QStringLiteral("ProfGrid3"),
                     {QStringLiteral("Image Name"), QStringLiteral("Title")}, {160, 340});
    ProfGrid4 = page(QStringLiteral("Graphical Filters"), QStringLiteral("ProfGrid4"),
                     {QStringLiteral("Flow Key"), QStringLiteral("Title")}, {160, 340});
    fnClose = new QPushButton(QStringLiteral("&Close"), contentArea());
    fnClose->setObjectName(QStringLiteral("fnClose"));
    layout->addWidget(PageControl1);
    layout->addWidget(fnClose, 0, Qt::AlignRight);
    connect(fnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAssoc::~TfrmAssoc()
{
    // Only the instance the global points at resets it, so the global never keeps pointing at a
    // destroyed dialog.
    if (frmAssoc == this)
        frmAssoc = nullptr;
}

void TfrmAssoc::FormShow()
{
    TfrmJBase::FormShow();
    const std::array<TAdvGridExt*, 4> grids{ProfGrid1, ProfGrid2, ProfGrid3, ProfGrid4};
    for (TAdvGridExt* g : grids) {
        g->setSortingEnabled(false);
        g->ClearRows();
    }
    try {
        const DocumentDetails::Associations a = DocumentDetails::ReadAssociations(DataWrapper->Query(1), CurrentDocKey);
        // Index i pairs each list with grids[i], so this order must match the grid order above:
        // links from, links to, images, graphical filters.
        const std::array<const QList<QStringList>*, 4> lists{&a.linksFrom, &a.linksTo, &a.images, &a.gafs};
        for (std::size_t i = 0; i < grids.size(); ++i)
            for (const QStringList& row : *lists[i])
                grids[i]->AddRow(row);
    } catch (const DatabaseError& e) {
        // ReadAssociations finishes before any row is added, so after an error all four grids stay
        // empty.
        MessageBox::error(this, e.describe(QStringLiteral("Error reading the associations")));
    }
    PageControl1->setCurrentIndex(0);
    for (TAdvGridExt* g : grids) {
        // Index -1 clears the sort indicator, so no column is shown as sorted after the refill.
        g->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        JCommon::ApplyGridColours(g, true);
    }
}
