/*
 * Runs call-centre scripts as a walk through questions: the question text, up to PlainSlots radio
 * answers, and for the checked answer its follow-up question text and action, with a raised "Next
 * Question" label acting as the button that moves on. Setup either lists the scripts that pass
 * three level filters for the user to pick, or starts the script named in the parameters.
 * CurrentScriptID, CurrentScriptQuestionID and AnswerSlots carry the state: StartScript sets the
 * first script question, ShowQuestion loads its text and answers, and NextScriptPanelClick audits
 * the step when auditing is on and moves to the chosen answer's follow-up. The picker and detail
 * panels take the same rectangle, and showPicker keeps one visible.
 */
#include "gaf/TFrameCallCentre.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "core/GridScheme.h"
#include "core/data/DataMod.h"
#include "gaf/FrameMacros.h"
#include "platform/MessageBox.h"

namespace {

TJUVAQuery& query()
{
    return DataWrapper->Query(1);
}

QLabel* caption(const QString& text, QWidget* parent, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

} // namespace

TFrameCallCentre::TFrameCallCentre(QWidget* panel)
    : TGafFrame(panel)
{
    setObjectName(QStringLiteral("FrameCallCentre"));
    setToolTip(QStringLiteral("Script Executer"));
    // The frame and all its children use fixed geometry rather than layouts.
    setGeometry(0, 0, 650, 220);

    HeadingPanel = new QLabel(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    HeadingPanel->setGeometry(0, 0, 650, 22);
    HeadingPanel->setAlignment(Qt::AlignCenter);
    QFont bold = HeadingPanel->font();
    bold.setBold(true);
    HeadingPanel->setFont(bold);

    DetailPanel = new QWidget(this);
    DetailPanel->setObjectName(QStringLiteral("DetailPanel"));
    DetailPanel->setGeometry(0, 22, 650, 198);
    caption(QStringLiteral("Question:"), DetailPanel, {6, 4, 70, 16});
    QuestionText = new QLabel(DetailPanel);
    QuestionText->setObjectName(QStringLiteral("QuestionText"));
    QuestionText->setWordWrap(true);
    QuestionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QuestionText->setGeometry(80, 4, 564, 34);
    AnswersGroup = new QGroupBox(QStringLiteral("Answers"), DetailPanel);
    AnswersGroup->setObjectName(QStringLiteral("AnswersGroup"));
    AnswersGroup->setGeometry(6, 40, 300, 154);
    // The radio buttons are made once, and button i shows AnswerSlots entry i.
    for (int i = 0; i < CallCentreScripts::PlainSlots; ++i) {
        QRadioButton* radio = RadioAnswer[i] = new QRadioButton(AnswersGroup);
        radio->setObjectName(QStringLiteral("RadioAnswer%1").arg(i + 1));
        radio->setGeometry(8, 16 + 15 * i, 284, 15);
        // Every answer click runs AnswerSelected again to update the follow-up and action.
        connect(radio, &QRadioButton::clicked, this, [this] { AnswerSelected(); });
    }
    caption(QStringLiteral("Next Question:"), DetailPanel, {314, 44, 90, 16});
    NextQuestionText = new QLabel(DetailPanel);
    NextQuestionText->setObjectName(QStringLiteral("NextQuestionText"));
    NextQuestionText->setWordWrap(true);
    NextQuestionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NextQuestionText->setGeometry(408, 44, 236, 34);
    caption(QStringLiteral("Action:"), DetailPanel, {314, 82, 90, 16});
    ActionText = new QLabel(DetailPanel);
    ActionText->setObjectName(QStringLiteral("ActionText"));
    ActionText->setGeometry(408, 82, 236, 16);
    caption(QStringLiteral("Info:"), DetailPanel, {314, 104, 90, 16});
    InfoEdit = new QLineEdit(DetailPanel);
    InfoEdit->setObjectName(QStringLiteral("InfoEdit"));
    InfoEdit->setGeometry(314, 120, 330, 22);
    NextScriptPanel = new QLabel(QStringLiteral("Next Question"), DetailPanel);
    NextScriptPanel->setObjectName(QStringLiteral("NextScriptPanel"));
    NextScriptPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    NextScriptPanel->setLineWidth(2);
    NextScriptPanel->setAlignment(Qt::AlignCenter);
    NextScriptPanel->setGeometry(314, 150, 120, 26);
    NextScriptPanel->setCursor(Qt::PointingHandCursor);
    NextScriptPanel->setEnabled(false);
    // NextScriptPanel is a label, so its clicks come through eventFilter, and only while it is
    // enabled.
    NextScriptPanel->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel Script"), DetailPanel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(444, 150, 100, 26);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    NoAuditing = caption(QStringLiteral("No Auditing"), DetailPanel, {554, 156, 90, 16});
    NoAuditing->setObjectName(QStringLiteral("NoAuditing"));

    PickerPanel = new QWidget(this);
    PickerPanel->setObjectName(QStringLiteral("PickerPanel"));
    PickerPanel->setGeometry(0, 22, 650, 198);
    ScriptGrid = new QTableWidget(0, 2, PickerPanel);
    ScriptGrid->setObjectName(QStringLiteral("ScriptGrid"));
    ScriptGrid->setGeometry(6, 4, 638, 156);
    ScriptGrid->setHorizontalHeaderLabels({QString(), QString()});
    ScriptGrid->setColumnWidth(0, 28);
    ScriptGrid->setColumnWidth(1, 551);
    ScriptGrid->verticalHeader()->hide();
    ScriptGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BitBtn2 = new QPushButton(QStringLiteral("Execute selected script"), PickerPanel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(6, 166, 180, 26);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    PickerPanel->hide();

    ClearTexts();
    show();
}

void TFrameCallCentre::ClearTexts()
{
    QuestionText->clear();
    for (QRadioButton* radio : RadioAnswer)
        radio->setText(QString());
    NextQuestionText->clear();
    ActionText->clear();
    InfoEdit->clear();
}

QList<TGafFrame::TonedPanel> TFrameCallCentre::TonedPanels() const
{
    using FrameColours::Tone;
    return {{HeadingPanel, Tone::Medium}, {DetailPanel, Tone::Light}, {NextScriptPanel, Tone::Medium}};
}

void TFrameCallCentre::SchemeApplied()
{
    JCommon::ApplyGridScheme(ScriptGrid, true, ColourScheme);
}

bool TFrameCallCentre::Setup()
{
    // The start script id is read before the other settings, and StartScript uses it when picker
    // mode is off.
    StartScriptID = FrameParams::StartScriptID(Inputs);
    const FrameParams::FrameSettings settings = FrameParams::parse(Inputs);
    AuditOn = settings.AuditOn;
    // The "No Auditing" caption shows only when results will not be recorded.
    NoAuditing->setVisible(!AuditOn);
    ApplyObjColor();
    PickerMode = settings.PickerMode;
    Level1Filter = settings.Level1;
    Level2Filter = settings.Level2;
    Level3Filter = settings.Level3;
    showPicker(PickerMode);
    // Picker mode lists scripts and succeeds without starting one. Otherwise the result is false
    // when the start script is not found.
    if (PickerMode) {
        ShowScriptPicker();
        return true;
    }
    return StartScript();
}

void TFrameCallCentre::showPicker(bool on)
{
    PickerPanel->setVisible(on);
    DetailPanel->setVisible(!on);
}

void TFrameCallCentre::ShowScriptPicker()
{
    HeadingPanel->setText(QStringLiteral("Please Select a Script"));
    const QList<CallCentreScripts::Script> scripts =
        CallCentreScripts::PickScripts(query(), Level1Filter, Level2Filter, Level3Filter);
    // The scripts keep the order the database gives until the user sorts them.
    ScriptGrid->setSortingEnabled(false);
    // An index of -1 clears the sort indicator, so rows keep the database order.
    ScriptGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ScriptGrid->setRowCount(0);
    ScriptGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Scripts")});
    for (const CallCentreScripts::Script& s : scripts) {
        const int row = ScriptGrid->rowCount();
        ScriptGrid->insertRow(row);
        // The script id in column 0 is what BitBtn2Click reads back.
        ScriptGrid->setItem(row, 0, new QTableWidgetItem(QString::number(s.ScriptID)));
        ScriptGrid->setItem(row, 1, new QTableWidgetItem(s.ScriptName));
    }
    JCommon::ApplyGridScheme(ScriptGrid, true, ColourScheme);
}

bool TFrameCallCentre::StartScript()
{
    const std::optional<CallCentreScripts::Script> script = CallCentreScripts::FindScript(query(), StartScriptID);
    // An unknown script leaves the current script, heading and question as they were.
    if (!script)
        return false;
    CurrentScriptID = script->ScriptID;
    HeadingPanel->setText(script->ScriptName);
    CurrentScriptQuestionID = script->ScriptQuestionID;
    ShowQuestion();
    return true;
}

void TFrameCallCentre::ShowQuestion()
{
    // When the question is not found, the previous question text and id stay, but the answers are
    // still reloaded for the new script question.
    if (const std::optional<CallCentreScripts::Question> q =
            CallCentreScripts::FindQuestion(query(), CurrentScriptQuestionID)) {
        CurrentQuestionID = q->QuestionID;
        // Macros in the question are expanded with their current values before it is shown.
        QuestionText->setText(FrameMacros::ExpandMacros(q->TheQuestion, FrameMacros::MacroValues::Current()));
    }
    LoadAnswers(CurrentScriptQuestionID);
}

void TFrameCallCentre::LoadAnswers(int scriptQuestionId)
{
    AnswerSlots = CallCentreScripts::LoadAnswers(query(), scriptQuestionId);
    for (int i = 0; i < CallCentreScripts::PlainSlots; ++i) {
        QRadioButton* radio = RadioAnswer[i];
        radio->hide();
        if (i < AnswerSlots.size()) {
            radio->setText(AnswerSlots.at(i).TheAnswer);
            // An auto-exclusive radio button cannot be unchecked with setChecked(false), so
            // exclusivity is turned off for the reset and turned back on after it.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
            radio->show();
        }
    }
}

void TFrameCallCentre::AnswerSelected()
{
    // The panel starts disabled and the action empty, and is enabled again only when a shown
    // answer is checked.
    NextScriptPanel->setEnabled(false);
    ActionText->clear();
    for (int i = 0; i < AnswerSlots.size(); ++i) {
        if (RadioAnswer[i]->isChecked()) {
            NextQuestionText->setText(AnswerSlots.at(i).FollowQuestionText);
            ActionText->setText(AnswerSlots.at(i).AnswerFunction);
            NextScriptPanel->setEnabled(true);
        }
    }
}

void TFrameCallCentre::NextScriptPanelClick()
{
    int chosen = -1;
    // Takes the first answer that is both checked and shown.
    for (int i = 0; i < AnswerSlots.size() && chosen < 0; ++i) {
        if (RadioAnswer[i]->isChecked() && !RadioAnswer[i]->isHidden())
            chosen = i;
    }
    // The script counts as finished when the checked answer gave no follow-up question text, or
    // when that text has been cleared.
    const bool finished = NextQuestionText->text().isEmpty();
    // With no answer chosen there is no audit and no move; only the finished message may show.
    if (chosen < 0) {
        if (finished)
            MessageBox::information(this, QStringLiteral("Script is finished."));
        NextQuestionText->clear();
        return;
    }
    guarded([&] {
        if (AuditOn) {
            // The audit record holds the script id, the question as shown with macros expanded,
            // the chosen answer's text and the Info text.
            CallCentreScripts::RecordResult(query(), {CurrentScriptID, QuestionText->text(),
                                                      RadioAnswer[chosen]->text(), InfoEdit->text()});
        }
        if (finished)
            MessageBox::information(this, QStringLiteral("Script is finished."));
        NextQuestionText->clear();
        // Moves to the chosen answer's follow-up script question, and ShowQuestion reloads and
        // unchecks the answers.
        CurrentScriptQuestionID = AnswerSlots.at(chosen).FollowScriptQuestionID;
        ShowQuestion();
    });
}

// Cancel returns to the picker in picker mode; otherwise it restarts the start script from its
// first question.
void TFrameCallCentre::BitBtn1Click()
{
    guarded([&] {
        if (PickerMode) {
            showPicker(true);
            ShowScriptPicker();
        } else {
            StartScript();
        }
    });
}

void TFrameCallCentre::BitBtn2Click()
{
    const int row = ScriptGrid->currentRow();
    if (row < 0 || !ScriptGrid->item(row, 0))
        return;
    guarded([&] {
        const int previous = StartScriptID;
        StartScriptID = ScriptGrid->item(row, 0)->text().toInt();
        if (!StartScript()) {
            // The earlier start id is put back when the chosen script is not found, so Cancel
            // still restarts the earlier script.
            StartScriptID = previous;
            MessageBox::error(this, QStringLiteral("Error with script"));
            return;
        }
        // The picker is hidden only once the chosen script has started.
        showPicker(false);
    });
}

void TFrameCallCentre::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The script step could not be completed.")));
    }
}

bool TFrameCallCentre::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the enabled label counts as a click and is consumed; every other event
    // goes on to the base filter.
    if (watched == NextScriptPanel && event->type() == QEvent::MouseButtonRelease && NextScriptPanel->isEnabled()) {
        NextScriptPanelClick();
        return true;
    }
    return TGafFrame::eventFilter(watched, event);
}
