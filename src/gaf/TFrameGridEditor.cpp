/*
 * Puts a table editor into the shared editor frame. Row 0 holds the bold, read-only headings, and
 * the rows below hold the user's cells. Setup parses the settings through StartSetup, shows the
 * buttons they allow, builds the grid from the layout, imports a preload file when one is named,
 * and then loads the record log. Cells travel as lists of rows: Cells and GridText turn the table
 * into the saved text, while GridRows and ImportRows turn a record or a file back into cells. An
 * import only ever grows the table, and its cell-cap check comes before any resize.
 */
#include "gaf/TFrameGridEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gaf/FrameMacros.h"
#include "platform/DelimitedText.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/WorkFolder.h"

namespace {

// A preload file is read whole only up to this size.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// The width of a column that an import adds.
constexpr int AddedColumnWidth = 64;

} // namespace

TFrameGridEditor::TFrameGridEditor(QWidget* panel)
    : TFrameEditorBase(panel, EditorRecords::Table::Grid)
{
    setObjectName(QStringLiteral("FrameGridEditor"));
    auto* editor = new QWidget(this);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pgFrame = new QTableWidget(editor);
    pgFrame->setObjectName(QStringLiteral("pgFrame"));
    pgFrame->horizontalHeader()->hide();
    pgFrame->verticalHeader()->hide();
    // A minimum of 0 lets layout widths below the style's default minimum take effect.
    pgFrame->horizontalHeader()->setMinimumSectionSize(0);
    // A double-click hands the row over; typing or a second click edits.
    pgFrame->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::SelectedClicked);
    // Only the row is passed on; the clicked column does not matter.
    connect(pgFrame, &QTableWidget::cellDoubleClicked, this, [this](int row) { pgFrameDblClick(row); });
    column->addWidget(pgFrame, 1);

    AddRowPanel = new QWidget(editor);
    AddRowPanel->setObjectName(QStringLiteral("AddRowPanel"));
    auto* addRow = new QHBoxLayout(AddRowPanel);
    addRow->setContentsMargins(4, 2, 4, 2);
    Button1 = new QPushButton(QStringLiteral("Add Row at bottom"), AddRowPanel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Add another row at the bottom of the grid"));
    addRow->addWidget(Button1);
    addRow->addStretch();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    column->addWidget(AddRowPanel);
    SetEditor(editor);
}

QList<TGafFrame::TonedPanel> TFrameGridEditor::TonedPanels() const
{
    QList<TonedPanel> panels = TFrameEditorBase::TonedPanels();
    panels.append({AddRowPanel, FrameColours::Tone::Medium});
    return panels;
}

bool TFrameGridEditor::Setup()
{
    StartSetup();
    // Save, Delete and Clear all follow AllowSave here, whereas the text editor ties only Save to
    // it.
    for (QPushButton* b : {sbSave, sbDelete, bClear})
        b->setVisible(Settings.AllowSave);
    AddRowPanel->setVisible(Settings.RowChange);
    FromID = Settings.FromID;
    ToID = Settings.ToID;
    BuildGrid();
    LoadRecordLog();
    return true;
}

void TFrameGridEditor::BuildGrid()
{
    const FrameParams::GridLayout& layout = Settings.Grid;
    pgFrame->clear();
    // One row more than DefaultRows, for the headings. Example: DEFAULTROWS 5 gives 6 rows, with
    // headings in row 0 and empty rows 1 to 5.
    pgFrame->setRowCount(Settings.DefaultRows + 1);
    pgFrame->setColumnCount(int(layout.Widths.size()));
    for (int c = 0; c < pgFrame->columnCount(); ++c) {
        pgFrame->setColumnWidth(c, layout.Widths.at(c));
        // A column without a heading text still gets a heading item, which is read-only.
        setCell(0, c, c < layout.Headings.size() ? layout.Headings.at(c) : QString());
    }
    clearBelowHeadings();
    LoadFromFile();
}

void TFrameGridEditor::LoadFromFile()
{
    // Without FROMID there is no preload.
    if (FromID.isEmpty())
        return;
    // The file name is the user ID followed by FROMID, for example "U7" and "ORDERS" give
    // "U7ORDERS". An empty result leaves the grid as built.
    const QString file = WorkFolder::fileIn(Inputs.WorkDir, Inputs.UserID + FromID);
    if (file.isEmpty())
        return;
    const QString failed =
        QStringLiteral("The grid \"%1\" could not be filled from %2:\n").arg(Inputs.FrameTitle.trimmed(), file);
    QByteArray contents;
    QString error;
    // At most MaxFileBytes are read. Any outcome but Done shows the reason and leaves the grid as
    // built.
    if (NamedFile::read(file, &contents, &error, MaxFileBytes) != NamedFile::Outcome::Done) {
        MessageBox::error(this, failed + error);
        return;
    }
    try {
        // Cells are split on the list separator and capped at MaxGridCells while reading. The
        // file's first line lands on row 0, over the headings.
        ImportRows(DelimitedText::Read(contents, DelimitedText::ListSeparator(), FrameParams::MaxGridCells));
    } catch (const DelimitedText::TooLarge& e) {
        MessageBox::error(this, failed + QString::fromUtf8(e.what()));
    }
}

QString TFrameGridEditor::Cell(int row, int column) const
{
    const QTableWidgetItem* item = pgFrame->item(row, column);
    return item ? item->text() : QString();
}

void TFrameGridEditor::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = pgFrame->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Only a newly made item gets the heading look. Its flags allow neither selecting nor
        // editing, and an existing item keeps whatever flags it had.
        if (row == 0) {
            item->setFlags(Qt::ItemIsEnabled);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        pgFrame->setItem(row, column, item);
    }
    item->setText(text);
}

void TFrameGridEditor::clearBelowHeadings()
{
    // Row 0 is skipped so the headings survive, and cells without an item are already empty.
    for (int r = 1; r < pgFrame->rowCount(); ++r) {
        for (int c = 0; c < pgFrame->columnCount(); ++c) {
            if (QTableWidgetItem* item = pgFrame->item(r, c))
                item->setText(QString());
        }
    }
}

bool TFrameGridEditor::DoesGridHaveValues() const
{
    // Row 0 is skipped, so headings alone never count as content.
    for (int r = 1; r < pgFrame->rowCount(); ++r) {
        for (int c = 0; c < pgFrame->columnCount(); ++c) {
            if (!Cell(r, c).isEmpty())
                return true;
        }
    }
    return false;
}

QList<QStringList> TFrameGridEditor::Cells() const
{
    QList<QStringList> rows;
    for (int r = 0; r < pgFrame->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < pgFrame->columnCount(); ++c)
            row << Cell(r, c);
        rows << row;
    }
    return rows;
}

void TFrameGridEditor::ImportRows(const QList<QStringList>& rows)
{
    // Example: a 6 by 4 grid importing 10 rows of at most 5 cells becomes 10 by 5, so 50 cells are
    // checked against MaxGridCells before anything changes.
    qsizetype columns = pgFrame->columnCount();
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    const qsizetype rowCount = std::max<qsizetype>(pgFrame->rowCount(), rows.size());
    if (rowCount * columns > FrameParams::MaxGridCells)
        throw DelimitedText::TooLarge(FrameParams::MaxGridCells);
    const int oldColumns = pgFrame->columnCount();
    pgFrame->setRowCount(int(rowCount));
    pgFrame->setColumnCount(int(columns));
    // Only the columns the import adds get the fixed width and a read-only heading item.
    for (int c = oldColumns; c < columns; ++c) {
        pgFrame->setColumnWidth(c, AddedColumnWidth);
        setCell(0, c, QString()); // a heading cell, not editable
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Cells and rows the import does not reach keep their old text.
        for (int c = 0; c < rows.at(r).size(); ++c)
            setCell(r, c, rows.at(r).at(c));
    }
}

QString TFrameGridEditor::Content() const
{
    return EditorRecords::GridText(Cells());
}

bool TFrameGridEditor::HoldsSomething() const
{
    return DoesGridHaveValues();
}

void TFrameGridEditor::ShowRecord(const QString& content)
{
    ImportRows(EditorRecords::GridRows(content, FrameParams::MaxGridCells));
}

void TFrameGridEditor::bClearClick()
{
    // When the grid holds nothing, or the user declines, nothing changes. Otherwise every row
    // below the headings is emptied and the log is shown afresh.
    if (!DoesGridHaveValues() || !EditorRecords::ConfirmClear(this))
        return;
    clearBelowHeadings();
    ReloadLog();
    pgFrame->setFocus();
}

void TFrameGridEditor::Button1Click()
{
    // The new row has no items until something is typed into it.
    pgFrame->setRowCount(pgFrame->rowCount() + 1);
    pgFrame->setFocus();
}

void TFrameGridEditor::pgFrameDblClick(int row)
{
    // A host callback is needed, and row 0, the headings, is never handed over.
    if (!Inputs.OnGridRow || row < 1)
        return;
    QStringList headings;
    QStringList cells;
    for (int c = 0; c < pgFrame->columnCount(); ++c) {
        headings << Cell(0, c);
        cells << Cell(row, c);
    }
    // Headings and cells are collected column by column, so the two lists line up by column.
    Inputs.OnGridRow(pgFrame, FrameMacros::GridRowText(headings, cells));
}
