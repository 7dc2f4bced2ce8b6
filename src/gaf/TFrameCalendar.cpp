/*
 * Builds the calendar frame's widgets in code: a heading bar with the stay-on-top button, and a
 * month panel and a day panel placed in one grid cell, of which showMonthView and showDayView keep
 * one visible. Setup reads the wanted view from the frame's parameters, selects today and opens
 * that view. Calendar1's selected date is the state both views share: month buttons move it by
 * months, day buttons by days, and FillDay reads the entries for it. Handlers that reach the
 * database run through guarded, which shows a DatabaseError in a message box instead of letting it
 * leave the slot.
 */
#include "gaf/TFrameCalendar.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/FrequencyCalendar.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "gaf/CalendarHeading.h"
#include "gaf/FrameParams.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmShowCalendarItem.h"
#include "gaf/UserCalendar.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

// The first column has no heading and holds the entry id that currentEntry reads back.
const QStringList DayHeadings = {QString(), QStringLiteral("Time"), QStringLiteral("Title"),
                                 QStringLiteral("Comments")};

// With autoDefault off, a button that takes focus does not become the default button that Enter
// presses.
QPushButton* calendarButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Names the heading and its Previous and Next buttons so each can be found by object name.
CalendarHeading* heading(QWidget* parent, const char* name, const QString& previousHint, const QString& nextHint,
                         const char* previousName, const char* nextName)
{
    auto* h = new CalendarHeading(parent, previousHint, nextHint);
    h->setObjectName(QLatin1String(name));
    h->Previous->setObjectName(QLatin1String(previousName));
    h->Next->setObjectName(QLatin1String(nextName));
    return h;
}

} // namespace

TFrameCalendar::TFrameCalendar(QWidget* panel)
    : TGafFrame(panel)
{
    setObjectName(QStringLiteral("FrameCalendar"));

    HeadingPanel = new QWidget(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    lHeading = new QLabel(HeadingPanel);
    lHeading->setObjectName(QStringLiteral("lHeading"));
    QFont bold = lHeading->font();
    bold.setBold(true);
    lHeading->setFont(bold);
    Button3 = calendarButton(HeadingPanel, QStringLiteral("StayOnTop"), "Button3");
    auto* head = new QHBoxLayout(HeadingPanel);
    head->setContentsMargins(6, 2, 4, 2);
    head->addWidget(lHeading, 1);
    head->addWidget(Button3);

    MonthPanel = new QWidget(this);
    MonthPanel->setObjectName(QStringLiteral("MonthPanel"));
    pMonthHeading = heading(MonthPanel, "pMonthHeading", QStringLiteral("Previous Month"),
                            QStringLiteral("Next Month"), "bMonthPrevMonth", "bMonthNextMonth");
    Calendar1 = new QCalendarWidget(MonthPanel);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    // The built-in navigation bar is hidden; pMonthHeading turns the months and shows the month
    // text instead.
    Calendar1->setNavigationBarVisible(false);
    auto* month = new QVBoxLayout(MonthPanel);
    month->setContentsMargins(0, 0, 0, 0);
    month->setSpacing(0);
    month->addWidget(pMonthHeading);
    month->addWidget(Calendar1, 1);

    DayPanel = new QWidget(this);
    DayPanel->setObjectName(QStringLiteral("DayPanel"));
    pDayHeading = heading(DayPanel, "pDayHeading", QStringLiteral("Previous Day"), QStringLiteral("Next Day"),
                          "bDayPrev", "bDayNext");
    // The column count is taken from DayHeadings, so the labels and columns match.
    ProfGrid1 = new QTableWidget(0, int(DayHeadings.size()), DayPanel);
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->setHorizontalHeaderLabels(DayHeadings);
    // A minimum of 0 lets the widths from DayColumnWidths go narrower than the style's default
    // minimum.
    ProfGrid1->horizontalHeader()->setMinimumSectionSize(0);
    ProfGrid1->verticalHeader()->hide();
    ProfGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DayFooter = new QWidget(DayPanel);
    DayFooter->setObjectName(QStringLiteral("DayFooter"));
    Button1 = calendarButton(DayFooter, QStringLiteral("Show details"), "Button1");
    Button2 = calendarButton(DayFooter, QStringLiteral("Back to monthly"), "Button2");
    auto* footer = new QHBoxLayout(DayFooter);
    footer->setContentsMargins(4, 2, 4, 2);
    footer->addWidget(Button1);
    footer->addWidget(Button2);
    footer->addStretch();
    auto* day = new QVBoxLayout(DayPanel);
    day->setContentsMargins(0, 0, 0, 0);
    day->setSpacing(0);
    day->addWidget(pDayHeading);
    day->addWidget(ProfGrid1, 1);
    day->addWidget(DayFooter);

    LeftMargin = new QWidget(this);
    LeftMargin->setObjectName(QStringLiteral("LeftMargin"));
    LeftMargin->setFixedWidth(4);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(HeadingPanel, 0, 0, 1, 2);
    grid->addWidget(LeftMargin, 1, 0);
    // One view at a time, in the same room.
    grid->addWidget(MonthPanel, 1, 1);
    // Both panels share cell (1,1), so Setup hides both and then shows only one.
    grid->addWidget(DayPanel, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    connect(pMonthHeading->Previous, &QPushButton::clicked, this, [this] { bMonthPrevMonthClick(); });
    connect(pMonthHeading->Next, &QPushButton::clicked, this, [this] { bMonthNextMonthClick(); });
    // activated fires on a double click or Enter on a date and opens that day.
    connect(Calendar1, &QCalendarWidget::activated, this, [this] { Calendar1DblClick(); });
    // The keys and a click on a day of the next or previous month turn the page too.
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this] { ShowMonth(); });
    connect(&UserCalendar::Announcer::instance(), &UserCalendar::Announcer::entryAdded, this,
            [this](const QString& userID, const QString& dateText) {
                if (!DayPanel->isHidden() && userID == Inputs.UserID
                    && dateText == CalendarDate().toString(DateFormats::ShortDate))
                    guarded([this] { FillDay(); });
            });
    connect(pDayHeading->Previous, &QPushButton::clicked, this, [this] { bDayPrevClick(); });
    connect(pDayHeading->Next, &QPushButton::clicked, this, [this] { bDayNextClick(); });
    connect(pDayHeading, &CalendarHeading::doubleClicked, this, [this] { pDayHeadingDblClick(); });
    connect(ProfGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ProfGrid1DblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

QList<TGafFrame::TonedPanel> TFrameCalendar::TonedPanels() const
{
    using FrameColours::Tone;
    return {{HeadingPanel, Tone::Medium}, {pDayHeading, Tone::Light}, {pMonthHeading, Tone::Light},
            {DayPanel, Tone::Dark},       {DayFooter, Tone::Medium},  {LeftMargin, Tone::Medium}};
}

bool TFrameCalendar::Setup()
{
    // The view comes from the parsed parameter text; without a month request the day view opens.
    MonthView = FrameParams::parse(Inputs).MonthView;
    lHeading->setText(Inputs.FrameTitle);
    FillPanel();
    ApplyObjColor();
    // Today is selected before a view is shown, so the first heading and day read use it.
    Calendar1->setSelectedDate(Clock::today());
    MonthPanel->hide();
    DayPanel->hide();
    if (MonthView)
        showMonthView();
    else
        showDayView();
    // Setup reports success in every case; a database error from FillDay is not caught here.
    return true;
}

QDate TFrameCalendar::CalendarDate() const
{
    return Calendar1->selectedDate();
}

void TFrameCalendar::showMonthView()
{
    DayPanel->hide();
    MonthPanel->show();
    ShowMonth();
}

void TFrameCalendar::showDayView()
{
    MonthPanel->hide();
    DayPanel->show();
    ShowDay();
}

void TFrameCalendar::ShowMonth()
{
    // The heading follows the page shown, not the selected date, because keys and clicks on days
    // of other months turn the page.
    pMonthHeading->setText(UserCalendar::MonthHeading(QDate(Calendar1->yearShown(), Calendar1->monthShown(), 1)));
}

void TFrameCalendar::ShowDay()
{
    pDayHeading->setText(UserCalendar::DayHeading(CalendarDate()));
    FillDay();
}

// The grid is read without handing control to pending events first, so that
// no click can start a second reading (or leave this frame) half-way.
void TFrameCalendar::FillDay()
{
    const UserCalendar::DayColumns widths = UserCalendar::DayColumnWidths(Inputs.FrameWidth);
    const QString date = CalendarDate().toString(DateFormats::ShortDate);
    // Reminders due that day are turned into entries first, so the read below already lists them.
    JCommon::GenerateFrequencyCalendar(Inputs.UserID, date);
    const QList<UserCalendar::Entry> entries = UserCalendar::DayEntries(DataWrapper->Query(1), Inputs.UserID, date);
    // The rows keep the statement's order until the user sorts them.
    ProfGrid1->setSortingEnabled(false);
    // An index of -1 clears the sort indicator, so the rows keep the statement's order.
    ProfGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Old rows are dropped, and the labels and widths are set again for the frame's width.
    ProfGrid1->setRowCount(0);
    ProfGrid1->setHorizontalHeaderLabels(DayHeadings);
    ProfGrid1->setColumnWidth(0, widths.Id);
    ProfGrid1->setColumnWidth(1, widths.Time);
    ProfGrid1->setColumnWidth(2, widths.Title);
    ProfGrid1->setColumnWidth(3, widths.Comments);
    // "Comments" takes the room the frame leaves it, its texts wrapping there
    // (unless the frame is too narrow to give it any).
    ProfGrid1->horizontalHeader()->setStretchLastSection(widths.Comments > JCommon::StripWidth);
    for (const UserCalendar::Entry& e : entries) {
        const int r = ProfGrid1->rowCount();
        ProfGrid1->insertRow(r);
        // The id is stored as text, and currentEntry converts it back.
        const QStringList cells = {QString::number(e.ID), e.Time, e.Title, e.Comments};
        for (int c = 0; c < cells.size(); ++c)
            ProfGrid1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    JCommon::ApplyGridColours(ProfGrid1, true);
    // Time and Title are widened to their longest text after the rows are in.
    JCommon::WidenColumnToText(ProfGrid1, 1);
    JCommon::WidenColumnToText(ProfGrid1, 2);
}

void TFrameCalendar::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The calendar could not be read.")));
    }
}

void TFrameCalendar::bMonthPrevMonthClick()
{
    // QDate::addMonths keeps the day or moves back to the month's last day, e.g. 31 March minus
    // one month gives the last day of February.
    Calendar1->setSelectedDate(CalendarDate().addMonths(-1));
    ShowMonth();
}

void TFrameCalendar::bMonthNextMonthClick()
{
    Calendar1->setSelectedDate(CalendarDate().addMonths(1));
    ShowMonth();
}

void TFrameCalendar::Calendar1DblClick()
{
    // Guarded because opening the day view reads the day's entries.
    guarded([this] { showDayView(); });
}

void TFrameCalendar::moveDay(int days)
{
    // Moving past a month's end also moves the hidden month view's selection, since both views
    // read the same date.
    Calendar1->setSelectedDate(CalendarDate().addDays(days));
    guarded([this] { ShowDay(); });
}

void TFrameCalendar::bDayPrevClick()
{
    moveDay(-1);
}

void TFrameCalendar::bDayNextClick()
{
    moveDay(1);
}

void TFrameCalendar::pDayHeadingDblClick()
{
    showMonthView();
}

void TFrameCalendar::Button2Click()
{
    showMonthView();
}

// Returns 0 when no row is current, the id cell is missing, or its text is not a number.
int TFrameCalendar::currentEntry() const
{
    const int row = ProfGrid1->currentRow();
    const QTableWidgetItem* id = row >= 0 ? ProfGrid1->item(row, 0) : nullptr;
    return id ? id->text().toInt() : 0;
}

void TFrameCalendar::Button1Click()
{
    const int id = currentEntry();
    // 0 means no entry is current, so nothing opens.
    if (id == 0)
        return;
    // A details window that already exists is reused: if it is still running it is brought back
    // instead of being run a second time.
    if (frmShowCalendarItem) {
        if (ModalWindow::BringBackRunning(*frmShowCalendarItem))
            return;
        frmShowCalendarItem->UserCalendar_ID = id;
        ModalWindow::Run(*frmShowCalendarItem);
        return;
    }
    // Otherwise a details window is built here and lives only for its modal run.
    TfrmShowCalendarItem details(this);
    details.UserCalendar_ID = id;
    ModalWindow::Run(details);
}

void TFrameCalendar::ProfGrid1DblClick()
{
    const int id = currentEntry();
    // Nothing happens unless a command handler is assigned and an entry is current.
    if (id == 0 || !OnFrameCommand)
        return;
    guarded([&] {
        const std::optional<UserCalendar::Entry> entry = UserCalendar::ReadEntry(DataWrapper->Query(1), id);
        // An entry that can no longer be read opens nothing.
        if (!entry)
            return;
        QString link = entry->Link;
        OnFrameCommand(this, GafCommand::Open, window(), -1, link);
    });
}

// Copies this frame's kind, title, key, parameter text and width into the stay-on-top window's own
// frame, but with the logged-on user's id instead of this frame's.
void TFrameCalendar::Button3Click()
{
    TfrmCalendar& onTop = TfrmCalendar::Instance();
    GafFrameInputs inputs;
    inputs.Kind = Kind;
    inputs.FrameTitle = Inputs.FrameTitle;
    inputs.FlwKey = Inputs.FlwKey;
    inputs.ParamText = Inputs.ParamText;
    inputs.FrameWidth = Inputs.FrameWidth;
    inputs.UserID = CurrentUserID;
    TFrameCalendar* frame = onTop.FrameCalendar1;
    frame->Inputs = inputs;
    guarded([&] {
        if (!frame->Setup())
            MessageBox::error(this, GafFrames::FailureMessage(Kind));
    });
    // The window is shown over this frame even when its Setup failed or threw.
    onTop.ShowOver(*this);
}
