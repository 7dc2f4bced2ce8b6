/*
 * Lists recorded call-script answers for a date range in a table. Setup parses the frame settings,
 * splits the right-trimmed GAF key into three three-character abbreviations, sets both dates to
 * today and fills the table. Apply Filter reads the table again through the same RefreshHistory
 * and shows a DatabaseError as a message. Clicking a row copies its notes, kept in a nearly hidden
 * last column, into the read-only memo below. Margins, filter bar, table and notes sit in one grid
 * layout whose spare space goes to the table.
 */
#include "gaf/TFrameCallCentreHistory.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/DateField.h"
#include "core/GridScheme.h"
#include "core/data/DataMod.h"
#include "gaf/CallHistory.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

// Seven columns; the unnamed last one holds the notes and must stay at index NotesColumn. Widths
// needs one entry per heading, because the constructor indexes it for each one.
const QStringList Headings = {QStringLiteral("Date"),   QStringLiteral("Time"),     QStringLiteral("Session"),
                              QStringLiteral("Question"), QStringLiteral("Answer"), QStringLiteral("UserID"),
                              QString()};
// The notes column is 1 pixel wide, which keeps it in the rows but out of sight.
constexpr int Widths[] = {76, 43, 61, 178, 187, 78, 1};
constexpr int NotesColumn = 6;

// The pickers are DateField widgets, used here only as QDateEdit.
QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* picker = new DateField(parent);
    picker->setObjectName(QLatin1String(name));
    return picker;
}

} // namespace

TFrameCallCentreHistory::TFrameCallCentreHistory(QWidget* panel)
    : TGafFrame(panel)
{
    setObjectName(QStringLiteral("FrameCallCentreHistory"));
    HeadingPanel = new QLabel(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    HeadingPanel->setAlignment(Qt::AlignCenter);
    HeadingPanel->setMinimumHeight(20);
    QFont bold = HeadingPanel->font();
    bold.setBold(true);
    HeadingPanel->setFont(bold);

    FilterPanel = new QWidget(this);
    FilterPanel->setObjectName(QStringLiteral("FilterPanel"));
    auto* filters = new QHBoxLayout(FilterPanel);
    filters->setContentsMargins(4, 2, 4, 2);
    filters->addWidget(new QLabel(QStringLiteral("From date:"), FilterPanel));
    FromDate = datePicker(FilterPanel, "FromDate");
    filters->addWidget(FromDate);
    filters->addWidget(new QLabel(QStringLiteral("To date:"), FilterPanel));
    ToDate = datePicker(FilterPanel, "ToDate");
    filters->addWidget(ToDate);
    UserGroup = new QGroupBox(QStringLiteral("User Name "), FilterPanel);
    UserGroup->setObjectName(QStringLiteral("UserGroup"));
    auto* user = new QHBoxLayout(UserGroup);
    user->setContentsMargins(4, 0, 4, 2);
    user->addWidget(new QLabel(QStringLiteral("ID:"), UserGroup));
    UserEdit = new QLineEdit(UserGroup);
    UserEdit->setObjectName(QStringLiteral("UserEdit"));
    user->addWidget(UserEdit);
    filters->addWidget(UserGroup);
    bApplyFilter = new QPushButton(QStringLiteral("Apply Filter"), FilterPanel);
    bApplyFilter->setObjectName(QStringLiteral("bApplyFilter"));
    filters->addWidget(bApplyFilter);
    filters->addStretch();
    connect(bApplyFilter, &QPushButton::clicked, this, [this] { bApplyFilterClick(); });

    pgFrame = new QTableWidget(0, int(Headings.size()), this);
    pgFrame->setObjectName(QStringLiteral("pgFrame"));
    pgFrame->setHorizontalHeaderLabels(Headings);
    // Without lowering the minimum section size, the notes column could not shrink to its 1-pixel
    // width.
    pgFrame->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < int(Headings.size()); ++c)
        pgFrame->setColumnWidth(c, Widths[c]);
    pgFrame->verticalHeader()->hide();
    pgFrame->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(pgFrame, &QTableWidget::cellClicked, this, [this] { pgFrameClick(); });

    NotesPanel = new QWidget(this);
    NotesPanel->setObjectName(QStringLiteral("NotesPanel"));
    auto* notes = new QHBoxLayout(NotesPanel);
    notes->setContentsMargins(4, 2, 4, 2);
    notes->addWidget(new QLabel(QStringLiteral("Notes:"), NotesPanel), 0, Qt::AlignTop);
    NotesMemo = new QPlainTextEdit(NotesPanel);
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
    NotesMemo->setReadOnly(true);
    NotesMemo->setMaximumHeight(48);
    notes->addWidget(NotesMemo);

    // Row 0 holds the heading and row 5 the bottom margin, both spanning three columns. The left
    // and right margins span rows 2 to 4 around the filter, table and notes in column 1. Stretch
    // on row 3 and column 1 gives all spare space to the table.
    LeftMargin = NewMargin("LeftMargin");
    RightMargin = NewMargin("RightMargin");
    TopMargin = NewMargin("TopMargin");
    BottomMargin = NewMargin("BottomMargin");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(HeadingPanel, 0, 0, 1, 3);
    grid->addWidget(TopMargin, 1, 0, 1, 3);
    grid->addWidget(LeftMargin, 2, 0, 3, 1);
    grid->addWidget(FilterPanel, 2, 1);
    grid->addWidget(pgFrame, 3, 1);
    grid->addWidget(NotesPanel, 4, 1);
    grid->addWidget(RightMargin, 2, 2, 3, 1);
    grid->addWidget(BottomMargin, 5, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
}

QList<TGafFrame::TonedPanel> TFrameCallCentreHistory::TonedPanels() const
{
    using FrameColours::Tone;
    return {{HeadingPanel, Tone::Medium}, {FilterPanel, Tone::Light},  {NotesPanel, Tone::Medium},
            {LeftMargin, Tone::Medium},   {RightMargin, Tone::Light},  {TopMargin, Tone::Light},
            {BottomMargin, Tone::Light}};
}

bool TFrameCallCentreHistory::Setup()
{
    // Settings is kept for RefreshHistory. For example, the key "ABCDEFGHI" gives Div "ABC", Dep
    // "DEF" and Wfl "GHI"; a shorter key gives shorter or empty parts.
    Settings = FrameParams::parse(Inputs);
    HeadingPanel->setText(Inputs.FrameTitle);
    FillPanel();
    NotesMemo->clear();
    ApplyObjColor();
    const QString key = RightTrimmed(Inputs.FlwKey);
    DivAbbr = key.mid(0, 3);
    DepAbbr = key.mid(3, 3);
    WflAbbr = key.mid(6, 3);
    // The user box appears only with SeeAll, and it starts with the current user's ID.
    UserGroup->setVisible(Settings.SeeAll);
    UserEdit->setText(Inputs.UserID);
    FromDate->setDate(Clock::today());
    ToDate->setDate(Clock::today());
    // Unlike Apply Filter, a DatabaseError here is not caught and leaves Setup.
    RefreshHistory();
    return true;
}

void TFrameCallCentreHistory::RefreshHistory()
{
    CallHistory::Filter filter;
    filter.From = FromDate->date();
    filter.To = ToDate->date();
    // The three parts are joined back, so a trimmed key of up to nine characters comes out
    // unchanged.
    filter.FlwKey = DivAbbr + DepAbbr + WflAbbr;
    filter.RetrieveFlow = Settings.RetrieveFlow;
    filter.RetrieveDivDep = Settings.RetrieveDivDep;
    filter.RetrieveDiv = Settings.RetrieveDiv;
    filter.SeeOwn = Settings.SeeOwn;
    filter.UserID = Inputs.UserID;
    // Only with SeeAll is another user chosen, and the typed ID is upper-cased first.
    if (Settings.SeeAll)
        filter.ChosenUser = UserEdit->text().toUpper();
    const QList<QStringList> rows = CallHistory::Rows(DataWrapper->Query(1), filter);
    // The rows keep the statement's order until the user sorts them.
    pgFrame->setSortingEnabled(false);
    pgFrame->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // With sorting on, each new item could move its row during the fill, so sorting is switched
    // off before the old rows are dropped and the new ones inserted.
    pgFrame->setRowCount(0);
    pgFrame->setHorizontalHeaderLabels(Headings);
    for (const QStringList& row : rows) {
        const int r = pgFrame->rowCount();
        pgFrame->insertRow(r);
        // A row with fewer fields leaves the remaining cells without items; pgFrameClick treats a
        // missing notes cell as empty.
        for (int c = 0; c < row.size(); ++c)
            pgFrame->setItem(r, c, new QTableWidgetItem(row.at(c)));
    }
    JCommon::ApplyGridColours(pgFrame, true);
}

// Uses the table's current row rather than the clicked cell, and ignores it when no row is
// current.
void TFrameCallCentreHistory::pgFrameClick()
{
    const int row = pgFrame->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* notes = pgFrame->item(row, NotesColumn);
    NotesMemo->setPlainText(notes ? notes->text() : QString());
}

void TFrameCallCentreHistory::bApplyFilterClick()
{
    try {
        RefreshHistory();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The call history could not be read.")));
    }
}
