/*
 * A read-only, sortable QTableView over a model it owns. Any row, column, data or header change in
 * the model queues one widening of the columns to fit their text; m_widenPending merges repeated
 * requests into one. SetColumns widens at once instead. The scheme and the fullOptions flag are
 * kept, so SetColourScheme reapplies the scheme with the last fullOptions given.
 */
#include "core/TAdvGridExt.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "core/GridScheme.h"

TAdvGridExt::TAdvGridExt(QWidget* panel)
    : QTableView(panel), m_model(new QStandardItemModel(0, 1, this))
{
    setModel(m_model);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    setVisible(true);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TAdvGridExt::widenLater);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &TAdvGridExt::widenLater);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TAdvGridExt::widenLater);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &TAdvGridExt::widenLater);
}

// One widening for a whole filling, however many rows it adds one by one.
void TAdvGridExt::widenLater()
{
    if (m_widenPending)
        return;
    m_widenPending = true;
    // Queued, so the lambda runs once control returns to the event loop. Example: 100 AddRow calls
    // in one go lead to a single widening.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_widenPending = false;
            JCommon::WidenColumnsToText(this);
        },
        Qt::QueuedConnection);
}

void TAdvGridExt::SetColumns(const QStringList& headers, const QList<int>& widths)
{
    // Example: three headers and two widths give three columns, and the third keeps its default
    // width.
    const int columns = int(std::max(headers.size(), widths.size()));
    m_model->setColumnCount(columns);
    m_model->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
    JCommon::WidenColumnsToText(this);
}

void TAdvGridExt::SetPosition(int top, int left, Qt::Alignment align, int height, int width)
{
    Q_UNUSED(align)
    setGeometry(left, top, width, height);
}

void TAdvGridExt::EndUpdateAndColour(int scheme, bool fullOptions)
{
    m_fullOptions = fullOptions;
    SetColourScheme(scheme);
}

void TAdvGridExt::SetColourScheme(int scheme)
{
    m_scheme = scheme;
    JCommon::ApplyGridScheme(this, m_fullOptions, scheme);
    // Grid lines follow the flag that EndUpdateAndColour last set; SetColourScheme alone keeps the
    // earlier value.
    setShowGrid(m_fullOptions);
}

void TAdvGridExt::ClearRows()
{
    m_model->removeRows(0, m_model->rowCount());
}

void TAdvGridExt::KeepAddedOrder()
{
    // Column -1 means there is no sort column, so rows added later are not placed by an earlier
    // sort.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void TAdvGridExt::AddRow(const QStringList& cells)
{
    QList<QStandardItem*> items;
    for (const QString& cell : cells)
        items << new QStandardItem(cell);
    m_model->appendRow(items);
}

QString TAdvGridExt::Cell(int row, int column) const
{
    const QModelIndex index = m_model->index(row, column);
    return index.isValid() ? index.data().toString() : QString();
}
