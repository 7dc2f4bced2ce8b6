/*
 * Builds the shared frame of the two record editors and routes its buttons and log box to
 * EditorRecords. The constructor lays out a heading row, a log row and four margins in a grid, and
 * leaves cell (3,1) for the subclass's editor through SetEditor. StartSetup has to run before
 * LoadRecordLog, because it fills Settings and starts Records with the key and user that the log
 * query and saves use. Each handler runs its database work inside guarded, so a DatabaseError
 * becomes a message box and the follow-up step runs only when the work finished. m_shownEntry
 * tracks which log entry matches what is on the screen.
 */
#include "gaf/TFrameEditorBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "core/GridScheme.h"
#include "core/JCommon.h"
#include "core/NotAvailable.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace {

// Creates a captioned button with an object name, appends it to the given row and returns it.
QPushButton* rowButton(QWidget* parent, const char* name, const QString& caption, QHBoxLayout* row)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
}

} // namespace

TFrameEditorBase::TFrameEditorBase(QWidget* panel, EditorRecords::Table table)
    : TGafFrame(panel)
    , Records(table)
{
    HeadingPanel = new QWidget(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    auto* heading = new QHBoxLayout(HeadingPanel);
    heading->setContentsMargins(4, 2, 4, 2);
    HeadingLabel = new QLabel(HeadingPanel);
    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    QFont bold = HeadingLabel->font();
    bold.setBold(true);
    HeadingLabel->setFont(bold);
    heading->addWidget(HeadingLabel, 1);
    bClear = rowButton(HeadingPanel, "bClear", QStringLiteral("Clear"), heading);
    bClear->setToolTip(QStringLiteral("Clear contents without saving"));
    iQuestionOutlook = rowButton(HeadingPanel, "iQuestionOutlook", QStringLiteral("Add to Calendar"), heading);
    sbDelete = rowButton(HeadingPanel, "sbDelete", QStringLiteral("Delete"), heading);
    sbSave = rowButton(HeadingPanel, "sbSave", QStringLiteral("Save"), heading);
    connect(bClear, &QPushButton::clicked, this, [this] { bClearClick(); });
    connect(iQuestionOutlook, &QPushButton::clicked, this, [this] { iQuestionOutlookClick(); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { sbDeleteClick(); });
    connect(sbSave, &QPushButton::clicked, this, [this] { sbSaveClick(); });

    RecordLogPanel = new QWidget(this);
    RecordLogPanel->setObjectName(QStringLiteral("RecordLogPanel"));
    auto* log = new QHBoxLayout(RecordLogPanel);
    log->setContentsMargins(4, 2, 4, 2);
    log->addWidget(new QLabel(QStringLiteral("Record log:"), RecordLogPanel));
    cbAvailable = new QComboBox(RecordLogPanel);
    cbAvailable->setObjectName(QStringLiteral("cbAvailable"));
    cbAvailable->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    log->addWidget(cbAvailable, 1);
    connect(cbAvailable, &QComboBox::activated, this, [this] { cbAvailableTextChange(); });
    // The entry shown may be wider than the box: its tip holds it whole.
    connect(cbAvailable, &QComboBox::currentTextChanged, cbAvailable, &QWidget::setToolTip);

    // The grid has five rows: heading, top margin, the log row, the editor row, and bottom margin.
    // The side margins each span rows 2 and 3, so they frame both the log and the editor.
    LeftMargin = NewMargin("LeftMargin");
    RightMargin = NewMargin("RightMargin");
    TopMargin = NewMargin("TopMargin");
    BottomMargin = NewMargin("BottomMargin");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(HeadingPanel, 0, 0, 1, 3);
    grid->addWidget(TopMargin, 1, 0, 1, 3);
    grid->addWidget(LeftMargin, 2, 0, 2, 1);
    grid->addWidget(RecordLogPanel, 2, 1);
    grid->addWidget(RightMargin, 2, 2, 2, 1);
    grid->addWidget(BottomMargin, 4, 0, 1, 3);
    // Row 3 is the editor's row, filled later by SetEditor, and it takes all spare height. Column
    // 1 takes all spare width.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
}

void TFrameEditorBase::SetEditor(QWidget* editor)
{
    // Relies on the constructor having made a QGridLayout the frame's layout. Cell (3,1) lies
    // between the side margins, under the log panel.
    static_cast<QGridLayout*>(layout())->addWidget(editor, 3, 1);
}

QList<TGafFrame::TonedPanel> TFrameEditorBase::TonedPanels() const
{
    using FrameColours::Tone;
    return {{HeadingPanel, Tone::Medium}, {RecordLogPanel, Tone::Light}, {LeftMargin, Tone::Medium},
            {RightMargin, Tone::Light},   {TopMargin, Tone::Light},      {BottomMargin, Tone::Light}};
}

void TFrameEditorBase::StartSetup()
{
    // Parsed first because the heading, the start of Records and the log panel's visibility all
    // read Inputs or Settings.
    Settings = FrameParams::parse(Inputs);
    HeadingLabel->setText(Inputs.FrameTitle);
    FillPanel();
    Records.Start(Inputs.FlwKey, Inputs.UserID);
    ApplyObjColor();
    // Without AllowRetrieve the log row is hidden, but the subclasses' Setup still fills it.
    RecordLogPanel->setVisible(Settings.AllowRetrieve);
}

void TFrameEditorBase::LoadRecordLog()
{
    // The log is read with the Settings from StartSetup, and the box is refilled from scratch.
    const QStringList entries = Records.LoadRecordLog(DataWrapper->Query(1), Settings);
    cbAvailable->clear();
    cbAvailable->addItems(entries);
    JCommon::WidenPopupToEntries(cbAvailable);
    // The log shows the record that "Save" writes over: none while saves add
    // records (nothing chosen yet, or the chosen record deleted).
    m_shownEntry = std::max(0, int(Records.RecordIDs.indexOf(Records.SelectedID)));
    // Example: with RecordIDs {7, 9} and SelectedID 9 the index is 1. When SelectedID is not in
    // the list, indexOf gives -1 and max turns it into 0, the first entry. Setting the index from
    // code does not emit activated, so cbAvailableTextChange does not run here.
    cbAvailable->setCurrentIndex(m_shownEntry);
}

void TFrameEditorBase::guarded(const QString& headline, const std::function<void()>& step)
{
    // Only DatabaseError is caught. Any other exception, such as DelimitedText::TooLarge from
    // ShowRecord, passes on to the caller.
    try {
        step();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(headline));
    }
}

void TFrameEditorBase::ReloadLog()
{
    guarded(QStringLiteral("The record log could not be read."), [this] { LoadRecordLog(); });
}

void TFrameEditorBase::sbSaveClick()
{
    // saved turns true only when Save returned without throwing, so a failed save leaves the log
    // as it was.
    bool saved = false;
    guarded(QStringLiteral("The record could not be saved."), [&] {
        Records.Save(this, DataWrapper->Query(1), Inputs.FrameTitle, Content());
        saved = true;
    });
    if (saved)
        ReloadLog();
}

void TFrameEditorBase::sbDeleteClick()
{
    bool deleted = false;
    guarded(QStringLiteral("The record could not be deleted."),
            [&] { deleted = Records.Delete(this, DataWrapper->Query(1)); });
    // When Delete returns false or throws, the editor keeps its content and the log is not
    // reloaded.
    if (!deleted)
        return;
    RecordDeleted();
    ReloadLog();
}

void TFrameEditorBase::cbAvailableTextChange()
{
    const int chosen = cbAvailable->currentIndex();
    // Example: the log shows entry 2 and the user picks entry 2 again. Nothing is loaded, so text
    // typed since stays on the screen.
    if (chosen == m_shownEntry)
        return; // the record on the screen, with whatever was typed since
    // Choose is told whether the screen holds something and calls ShowRecord with the chosen
    // record's content. When it returns false, the box goes back to the shown entry so the box and
    // the screen agree.
    if (Records.Choose(this, DataWrapper->Query(1), chosen, HoldsSomething(),
                       [this](const QString& content) { ShowRecord(content); }))
        m_shownEntry = chosen;
    else
        cbAvailable->setCurrentIndex(m_shownEntry);
}

void TFrameEditorBase::iQuestionOutlookClick()
{
    // The key is trimmed on the right once and used for both the title lookup and the calendar
    // entry.
    const QString key = RightTrimmed(Inputs.FlwKey);
    QString gafTitle;
    bool read = false;
    guarded(QStringLiteral("The GAF's title could not be read."), [&] {
        gafTitle = JCommon::GetFlowTitle(key);
        read = true;
    });
    // The calendar join runs only once the title was read. After a DatabaseError only the message
    // box appears.
    if (read)
        CallJoin(GafFrameJoins().userCalendar, this, QStringLiteral("The user calendar"), this,
                 Records.CalendarEntryFor(key, HeadingLabel->text(), gafTitle));
}
