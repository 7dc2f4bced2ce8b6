/*
 * Builds a new route from the GAFs the current user visited on one day. Each change of the date
 * refills the grid with that day's visits, and each row's tick cell stores the visit's position in
 * the returned list. Button1Click collects the ticked keys in that list order, asks
 * GafRoutes::SaveRefusal whether they may be saved, saves them and accepts. FormShow resets the
 * description and sets the date to today, and Exit rejects.
 */
#include "gaf/TfrmGAFsVisited.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/DateField.h"
#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "gaf/GafRoutes.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {
// The place of a visit in time order, kept on its tick cell.
constexpr int VisitOrderRole = Qt::UserRole + 1;
} // namespace

// The single open instance; the destructor clears it only while it still points to this window.
TfrmGAFsVisited* frmGAFsVisited = nullptr;

TfrmGAFsVisited::TfrmGAFsVisited(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmGAFsVisited"));
    setWindowTitle(QStringLiteral("GAF's visited for date"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    cmdExit = new QToolButton(contentArea());
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("Exit"));
    cmdExit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    layout->addWidget(cmdExit, 0, Qt::AlignLeft);

    auto* filters = new QGroupBox(QStringLiteral("Filters"), contentArea());
    auto* filterLayout = new QHBoxLayout(filters);
    filterLayout->addWidget(new QLabel(QStringLiteral("Select Date:"), filters));
    DateTimePicker1 = new DateField(filters);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    filterLayout->addWidget(DateTimePicker1);
    filterLayout->addStretch(1);
    layout->addWidget(filters);

    ProfGrid1 = new TAdvGridExt(contentArea());
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->SetColumns({QStringLiteral("Sel"), QStringLiteral("ID"), QStringLiteral("Description")}, {37, 115, 444});
    layout->addWidget(ProfGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("GAF Route Description:"), contentArea()));
    eGAFRouteDesc = new QLineEdit(contentArea());
    eGAFRouteDesc->setObjectName(QStringLiteral("eGAFRouteDesc"));
    // The field refuses input beyond GafRoutes::DescriptionLength, so no longer description ever
    // reaches SaveRoute.
    eGAFRouteDesc->setMaxLength(GafRoutes::DescriptionLength);
    bottom->addWidget(eGAFRouteDesc, 1);
    Button1 = new QPushButton(QStringLiteral("Add Selected GAF Route"), contentArea());
    Button1->setObjectName(QStringLiteral("Button1"));
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    // Exit rejects while a successful save accepts; the routes window refills after either.
    connect(cmdExit, &QToolButton::clicked, this, &QDialog::reject);
    // Every date change refills the grid, which also clears all ticks.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { FillGrid(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TfrmGAFsVisited::~TfrmGAFsVisited()
{
    if (frmGAFsVisited == this)
        frmGAFsVisited = nullptr;
}

void TfrmGAFsVisited::FormShow()
{
    TfrmJBase::FormShow();
    eGAFRouteDesc->clear();
    // The blocker keeps setDate from emitting dateChanged, so the grid is filled only once, by the
    // call below, and not twice.
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(Clock::today());
    FillGrid();
}

void TfrmGAFsVisited::FillGrid()
{
    ProfGrid1->ClearRows();
    try {
        // The grid takes its rows in the order VisitsOn returns them; that order is what each tick
        // cell records.
        const QList<GafRoutes::Visit> visits = GafRoutes::VisitsOn(CurrentUserID, DateTimePicker1->date());
        for (int i = 0; i < visits.size(); ++i) {
            ProfGrid1->AddRow({QString(), visits[i].key, visits[i].title});
            QStandardItem* tick = ProfGrid1->model()->item(ProfGrid1->model()->rowCount() - 1, 0);
            tick->setCheckable(true);
            tick->setCheckState(Qt::Unchecked);
            // The index i survives sorting the grid by a heading, so TickedKeys can put the keys
            // back into list order.
            tick->setData(i, VisitOrderRole);
        }
    } catch (const DatabaseError& e) {
        // After a read error the grid keeps the rows added before it.
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_SYSTEM_AUDIT")));
    }
    JCommon::ApplyGridColours(ProfGrid1, false);
}

QStringList TfrmGAFsVisited::TickedKeys() const
{
    // In the order of the visits, however the grid is sorted.
    QMap<int, QString> ticked;
    // A QMap returns its values in ascending key order; for example, ticked rows holding orders 3
    // and 0 in a sorted grid give the key of order 0 first, then the key of order 3.
    for (int row = 0; row < ProfGrid1->model()->rowCount(); ++row) {
        const QStandardItem* tick = ProfGrid1->model()->item(row, 0);
        if (tick->checkState() == Qt::Checked)
            ticked.insert(tick->data(VisitOrderRole).toInt(), ProfGrid1->Cell(row, 1));
    }
    return ticked.values();
}

void TfrmGAFsVisited::Button1Click()
{
    const QString description = eGAFRouteDesc->text();
    const QStringList keys = TickedKeys();
    // An empty refusal means the route may be saved; otherwise the text explains why, and the
    // focus moves to the description only when it is blank.
    const QString refusal = GafRoutes::SaveRefusal(description, keys);
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        if (description.trimmed().isEmpty())
            eGAFRouteDesc->setFocus();
        return;
    }
    try {
        // The route is saved through query 1 of DataWrapper, with the keys in visit order.
        GafRoutes::SaveRoute(DataWrapper->Query(1), CurrentUserID, description, keys);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error saving the GAF route")));
        // A failed save leaves the dialog open with its ticks and description, so it can be tried
        // again.
        return;
    }
    MessageBox::information(this, QStringLiteral("Route Added."));
    // Accepting closes the dialog, and the routes window then refills its grid.
    accept();
}
