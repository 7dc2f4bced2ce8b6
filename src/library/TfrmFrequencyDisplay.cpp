/*
 * Lists the reminders that FrequencyView::CollectDue finds due in the week held in WeekTable, one
 * grid row each with reference, title, types, a star under each due weekday, and the employee. The
 * grid's own header is hidden, and placeHeadings keeps separate labels over their columns whenever
 * a column is resized or the grid scrolls. A click remembers the row of the current cell, and a
 * double click uses that row to open a GAF through the message handler, a redirected document, or
 * a level 3 viewer. The close text and the × box both close the window through eventFilter.
 */
#include "library/TfrmFrequencyDisplay.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QScrollBar>
#include <QTableWidget>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/FrequencyRules.h"
#include "core/ModalWindow.h"
#include "core/PendingWork.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/DataMod.h"
#include "library/FrequencyView.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

TfrmFrequencyDisplay* frmFrequencyDisplay = nullptr;

namespace {
// The seven weekday columns run from 4 (Mo) to 10 (Su), so weekday d, from 0 to 6, sits in column
// 4 + d.
constexpr int kFirstDayColumn = 4;
constexpr int kEmployeeColumn = 11;
// Pixel widths of the twelve columns, index for index.
const int kWidths[12] = {2, 137, 328, 81, 24, 24, 24, 25, 26, 25, 25, 71};

struct Heading
{
    const char* text;
    int column;
};
// Each label's column is the grid column it is placed over; column 0, the thin strip, has no
// heading.
const Heading kHeadings[] = {{"Reference", 1}, {"Title", 2}, {"Type", 3}, {"Mo", 4}, {"Tu", 5}, {"We", 6},
                             {"Th", 7},        {"Fr", 8},    {"Sa", 9},   {"Su", 10}, {"Employee", 11}};
} // namespace

TfrmFrequencyDisplay::TfrmFrequencyDisplay(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmFrequencyDisplay"));
    QWidget* area = contentArea();
    area->setFixedSize(870, 633);
    QPalette background = area->palette();
    QLinearGradient gradient(0, 0, 0, 633);
    gradient.setColorAt(0, QColor(0xE8, 0xEE, 0xF6));
    gradient.setColorAt(1, QColor(0xB8, 0xC8, 0xDC));
    background.setBrush(QPalette::Window, gradient);
    area->setPalette(background);
    area->setAutoFillBackground(true);

    ProfGrid1 = new QTableWidget(0, 12, area);
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->setGeometry(16, 216, 824, 241);
    ProfGrid1->horizontalHeader()->hide();
    ProfGrid1->verticalHeader()->hide();
    ProfGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProfGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ProfGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPixelSize(13);
    ProfGrid1->setFont(gridFont);
    // The first column is a 2 pixel strip: the header's minimum would widen it.
    ProfGrid1->horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < 12; ++c)
        ProfGrid1->setColumnWidth(c, kWidths[c]);
    for (const Heading& h : kHeadings) {
        auto* label = new QLabel(QString::fromLatin1(h.text), area);
        label->setObjectName(QStringLiteral("Heading%1").arg(h.column));
        m_headings.append({label, h.column});
    }
    // Both signals move the labels, since a resize and a scroll each change where a column starts
    // on screen.
    connect(ProfGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeHeadings(); });
    connect(ProfGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeadings(); });
    placeHeadings();
    // Only the row of the new current cell is kept; the double click reads this row rather than
    // the cell it lands on.
    connect(ProfGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { ProfGrid1SelectCell(row); });
    connect(ProfGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ProfGrid1DblClick(); });

    Label4 = new QLabel(QStringLiteral("Back to change control"), area);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont closeFont = Label4->font();
    closeFont.setBold(true);
    closeFont.setPixelSize(19);
    Label4->setFont(closeFont);
    Label4->setStyleSheet(QStringLiteral("color: maroon"));
    Label4->move(106, 511);
    Label4->adjustSize();
    Label4->setCursor(Qt::PointingHandCursor);
    // The label acts as a button: eventFilter closes the window on a mouse release over it.
    Label4->installEventFilter(this);

    Panel1 = new QLabel(QStringLiteral("\u00D7"), area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(832, 8, 24, 25);
    static_cast<QLabel*>(Panel1)->setAlignment(Qt::AlignCenter);
    Panel1->setCursor(Qt::PointingHandCursor);
    Panel1->installEventFilter(this);
}

void TfrmFrequencyDisplay::placeHeadings()
{
    // The grid's cells start inside its frame.
    const int left = ProfGrid1->x() + ProfGrid1->frameWidth();
    // columnViewportPosition already takes off the horizontal scroll, so a label moves with its
    // column; each label sits 18 pixels above the grid and is at least 20 wide, which gives the
    // narrow weekday headings room for their text.
    for (const auto& [label, column] : std::as_const(m_headings))
        label->setGeometry(left + ProfGrid1->columnViewportPosition(column), ProfGrid1->y() - 18,
                           qMax(ProfGrid1->columnWidth(column), 20), 16);
}

bool TfrmFrequencyDisplay::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, closes the window, and returning true keeps the event from
    // reaching the label.
    if ((watched == Label4 || watched == Panel1) && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmFrequencyDisplay::FormShow()
{
    TfrmJBase::FormShow();
    // WeekTable entries 1 and 7 give the first and last day of the week shown in the title.
    setWindowTitle(QStringLiteral("Frequencies defined for week [") + WeekTable[1].DateText + QStringLiteral(" - ")
                   + WeekTable[7].DateText + QStringLiteral("]"));
    move(5, 25);
    // The grid is rebuilt from nothing at each show, and no row is remembered while it is being
    // filled.
    ProfGrid1->setRowCount(0);
    m_selectedRow = -1;

    FrequencyView::WeekRows rows;
    // On a database error the box is shown and the grid is still filled from rows as it stands.
    try {
        FrequencyView::CollectDue(WeekTable, rows);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    QFont starFont(QStringLiteral("MS Sans Serif"));
    starFont.setPixelSize(13);
    starFont.setBold(true);
    for (const FrequencyView::WeekRow& r : rows.rows()) {
        const int row = ProfGrid1->rowCount();
        ProfGrid1->insertRow(row);
        // Column 0 stays empty; columns 1 to 3 take the reference, title and types.
        const QString texts[] = {QString(), r.refNo, r.title, r.types};
        for (int c = 0; c < 4; ++c)
            ProfGrid1->setItem(row, c, new QTableWidgetItem(texts[c]));
        for (int d = 0; d < 7; ++d) {
            auto* item = new QTableWidgetItem(r.due[size_t(d)] ? QStringLiteral("*") : QString());
            item->setFont(starFont);
            item->setTextAlignment(Qt::AlignCenter);
            ProfGrid1->setItem(row, kFirstDayColumn + d, item);
        }
        ProfGrid1->setItem(row, kEmployeeColumn, new QTableWidgetItem(r.employee));
    }
    // A reference is shown whole: its column takes what it lacks from the titles'.
    ProfGrid1->resizeColumnToContents(1);
    // Example: contents needing 180 pixels make the reference column 180 and the title column 328
    // + 137 - 180 = 285; contents needing 100 keep 137 and 328, so the two columns always add up
    // to 465.
    const int reference = qMax(kWidths[1], ProfGrid1->columnWidth(1));
    ProfGrid1->setColumnWidth(1, reference);
    ProfGrid1->setColumnWidth(2, kWidths[2] + kWidths[1] - reference);
    // Filling the grid may have made a cell current; clearing it and the remembered row means that
    // a double click right after a show opens nothing.
    ProfGrid1->setCurrentCell(-1, -1);
    m_selectedRow = -1;
    HighlightToday(FrequencyRules::DayName(Clock::today()));
}

void TfrmFrequencyDisplay::HighlightToday(const QString& weekdayName)
{
    // An index outside 0 to 6 colours no column; every other day cell gets the default brush back,
    // which clears a colour from an earlier day.
    const int today = FrequencyView::WeekdayIndex(weekdayName);
    for (int row = 0; row < ProfGrid1->rowCount(); ++row)
        for (int d = 0; d < 7; ++d)
            ProfGrid1->item(row, kFirstDayColumn + d)->setBackground(d == today ? QBrush(Qt::green) : QBrush());
}

void TfrmFrequencyDisplay::ProfGrid1SelectCell(int row)
{
    m_selectedRow = row;
}

void TfrmFrequencyDisplay::ProfGrid1DblClick()
{
    // No row (-1), or a row past the end, opens nothing.
    if (m_selectedRow < 0 || m_selectedRow >= ProfGrid1->rowCount())
        return;
    const QString key = ProfGrid1->item(m_selectedRow, 1)->text();
    const FrequencyView::Target target = FrequencyView::TargetFor(key);
    if (target == FrequencyView::Target::Nothing)
        return;
    CurrentDocKey = key;
    // A GAF reference is opened by the message handler alone, and not at all when no handler is
    // set.
    if (target == FrequencyView::Target::Gaf) {
        CurrentGafKey = key;
        if (MessageHandler)
            MessageHandler->SendMessage(this, GafCommand::Open, nullptr, -1, CurrentGafKey);
        return;
    }
    // The remark is read from the employee column before the redirect test and is handed to the
    // viewer through Level3TitleRemark.
    const QString remark = FrequencyView::EmployeeRemark(ProfGrid1->item(m_selectedRow, kEmployeeColumn)->text());
    try {
        // A database error while testing for a redirect stops the open, with its message shown.
        if (HasRedirectOLE(key)) {
            Common::OpenRedirectedDocument(key);
            return;
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    Level3TitleRemark = remark;
    // The viewer loads the document from CurrentDocKey, set above, when it activates; it runs
    // modally and is freed once the run returns.
    auto* viewer = new TfrmLevel3(this);
    Common::OpenLevel3Form = viewer;
    ModalWindow::Run(*viewer);
    delete viewer;
}

namespace FrequencyDisplay {

void Show()
{
    // The window is made at the first call and kept in frmFrequencyDisplay for later calls; when
    // BringBackRunning reports it as running already, no second modal run starts.
    if (!frmFrequencyDisplay)
        frmFrequencyDisplay = new TfrmFrequencyDisplay;
    if (ModalWindow::BringBackRunning(*frmFrequencyDisplay))
        return;
    ModalWindow::Run(*frmFrequencyDisplay);
}

} // namespace FrequencyDisplay
