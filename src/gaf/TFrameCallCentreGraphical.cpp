/*
 * Runs a call-centre script on three panels that share one body rectangle under the heading: a
 * question panel, an answer panel with twelve radio buttons in four picture quadrants, and an
 * await panel. Setup reads the frame parameters and calls LoadScript, which finds NextScriptID's
 * script and its first question; ShowQuestion fills the question through the macro expander, and
 * LoadAnswers fills the radios from AnswerSlots. Picking an answer leads to nextStep, which
 * records it and then moves to a follow-up question, a follow-up script, or back to StartScriptID.
 * Database work started from handlers runs through guarded, so a DatabaseError becomes a message
 * instead of leaving the handler.
 */
#include "gaf/TFrameCallCentreGraphical.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include "core/JCommon.h"
#include "core/NotAvailable.h"
#include "core/data/DataMod.h"
#include "gaf/FrameMacros.h"
#include "gaf/FrameParams.h"
#include "gaf/GafJoins.h"
#include "gaf/TfrmUserSetup.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichTextDocument.h"

namespace {

// The script lookups and the result write in this file all use query slot 1 of DataWrapper.
TJUVAQuery& scriptQuery()
{
    return DataWrapper->Query(1);
}

// Creates an auto-raised tool button with a themed icon at a fixed rectangle. The icon is 6 pixels
// smaller each way than the button, so a 57x57 button shows a 51x51 icon.
QToolButton* pictureButton(QWidget* parent, const char* name, const char* icon, const QString& hint,
                           const QRect& at)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    button->setIconSize(at.size() - QSize(6, 6));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setGeometry(at);
    return button;
}

// A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is switched off
// for the uncheck and then back on so the buttons stay mutually exclusive.
void deselect(QRadioButton* radio)
{
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

// Shared tooltip for the question panel's forward button and the answer panel's back button
// Image1.
const QString PossibleAnswers = QStringLiteral("Possible answers for this questions");

} // namespace

TFrameCallCentreGraphical::TFrameCallCentreGraphical(QWidget* panel)
    : TGafFrame(panel)
{
    setObjectName(QStringLiteral("FrameCallCentreGraphical"));
    setGeometry(0, 0, 650, 220);

    HeadingPanel = new QLabel(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    HeadingPanel->setGeometry(0, 0, 650, 22);
    HeadingPanel->setAlignment(Qt::AlignCenter);
    QFont bold = HeadingPanel->font();
    bold.setBold(true);
    HeadingPanel->setFont(bold);
    // The question, answer and await panels all take this rectangle, and showPanel keeps only one
    // of them visible.
    const QRect body(0, 22, 650, 198);

    QuestionPanel = new QWidget(this);
    QuestionPanel->setObjectName(QStringLiteral("QuestionPanel"));
    QuestionPanel->setGeometry(body);
    QuestionBox = new QTextEdit(QuestionPanel);
    RichTextDocument::of(QuestionBox);
    QuestionBox->setObjectName(QStringLiteral("QuestionBox"));
    QuestionBox->setReadOnly(true);
    QuestionBox->setGeometry(8, 8, 560, 182);
    iNextScriptQuestion = pictureButton(QuestionPanel, "iNextScriptQuestion", "go-next", PossibleAnswers,
                                        {580, 8, 57, 57});
    iCancelScriptQuestion = pictureButton(QuestionPanel, "iCancelScriptQuestion", "process-stop",
                                          QStringLiteral("Cancel Script"), {580, 70, 57, 57});
    iQuestionOutlook = pictureButton(QuestionPanel, "iQuestionOutlook", "view-calendar",
                                     QStringLiteral("Add to calendar"), {580, 132, 57, 57});

    AnswerPanel = new QWidget(this);
    AnswerPanel->setObjectName(QStringLiteral("AnswerPanel"));
    AnswerPanel->setGeometry(body);
    static const char* pictures[4] = {"weather-clear", "weather-few-clouds", "weather-showers", "weather-storm"};
    // Quadrants 0 and 1 sit in the left column (x 4) and 2 and 3 in the right (x 240); even
    // quadrants are on top (y 4) and odd ones below (y 100).
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int left = quadrant < 2 ? 4 : 240;
        const int top = quadrant % 2 == 0 ? 4 : 100;
        QLabel* image = QuadrantImage[quadrant] = new QLabel(AnswerPanel);
        image->setObjectName(QStringLiteral("QuadrantImage%1").arg(quadrant + 1));
        image->setGeometry(left, top, 57, 57);
        image->setPixmap(QIcon::fromTheme(QLatin1String(pictures[quadrant])).pixmap(57, 57));
        for (int i = 0; i < 3; ++i) {
            // Radio n belongs to quadrant n / 3 and to AnswerSlots[n]. For example, quadrant 2
            // with i = 1 gives RadioAnswer[7] at (302, 36).
            const int n = 3 * quadrant + i;
            QRadioButton* radio = RadioAnswer[n] = new QRadioButton(AnswerPanel);
            radio->setObjectName(QStringLiteral("RadioAnswer%1").arg(n + 1));
            radio->setGeometry(left + 62, top + 4 + 28 * i, 166, 24);
            // Every click goes through AnswerSelected, which may move on at once.
            connect(radio, &QRadioButton::clicked, this, [this] { AnswerSelected(); });
        }
    }
    // Divider1 runs between the upper and lower quadrants and Divider2 between the left and right
    // columns. Both get their colour from TonedPanels.
    Divider1 = new QWidget(AnswerPanel);
    Divider1->setObjectName(QStringLiteral("Divider1"));
    Divider1->setGeometry(4, 95, 468, 3);
    Divider2 = new QWidget(AnswerPanel);
    Divider2->setObjectName(QStringLiteral("Divider2"));
    Divider2->setGeometry(234, 4, 3, 190);
    auto* notesCaption = new QLabel(QStringLiteral("Notes:"), AnswerPanel);
    notesCaption->setGeometry(478, 4, 60, 16);
    NotesMemo = new QPlainTextEdit(AnswerPanel);
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
    NotesMemo->setGeometry(478, 20, 166, 56);
    auto* nextCaption = new QLabel(QStringLiteral("Next Question:"), AnswerPanel);
    nextCaption->setGeometry(478, 80, 100, 16);
    NextQuestionText = new QLabel(AnswerPanel);
    NextQuestionText->setObjectName(QStringLiteral("NextQuestionText"));
    NextQuestionText->setWordWrap(true);
    NextQuestionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NextQuestionText->setGeometry(478, 96, 166, 40);
    Image1 = pictureButton(AnswerPanel, "Image1", "go-previous", PossibleAnswers, {478, 140, 36, 36});
    iCancelScriptAnswer = pictureButton(AnswerPanel, "iCancelScriptAnswer", "process-stop",
                                        QStringLiteral("Cancel Script"), {518, 140, 36, 36});
    iNextScriptAnswer = pictureButton(AnswerPanel, "iNextScriptAnswer", "go-next", QStringLiteral("Next Question"),
                                      {558, 140, 36, 36});
    iAnswerOutlook = pictureButton(AnswerPanel, "iAnswerOutlook", "view-calendar", QStringLiteral("Add to calendar"),
                                   {598, 140, 36, 36});
    auto* auditing = new QLabel(QStringLiteral("Auditing"), AnswerPanel);
    auditing->setGeometry(478, 180, 60, 16);
    NoLabel = new QLabel(QStringLiteral("No"), AnswerPanel);
    NoLabel->setObjectName(QStringLiteral("NoLabel"));
    NoLabel->setGeometry(540, 180, 30, 16);

    AwaitPanel = new QWidget(this);
    AwaitPanel->setObjectName(QStringLiteral("AwaitPanel"));
    AwaitPanel->setGeometry(body);
    auto* await = new QLabel(QStringLiteral("Await double click on Grid"), AwaitPanel);
    await->setAlignment(Qt::AlignCenter);
    await->setGeometry(0, 0, body.width(), body.height());

    connect(iNextScriptAnswer, &QToolButton::clicked, this, [this] { iNextScriptAnswerClick(); });
    connect(iNextScriptQuestion, &QToolButton::clicked, this, [this] { iNextScriptQuestionClick(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    connect(iCancelScriptAnswer, &QToolButton::clicked, this, [this] { iCancelScriptAnswerClick(); });
    connect(iCancelScriptQuestion, &QToolButton::clicked, this, [this] { iCancelScriptQuestionClick(); });
    connect(iQuestionOutlook, &QToolButton::clicked, this, [this] { iQuestionOutlookClick(); });
    connect(iAnswerOutlook, &QToolButton::clicked, this, [this] { iAnswerOutlookClick(); });

    ClearTexts();
    show();
}

// Blanks only the texts; radio visibility and AnswerSlots stay as they were.
void TFrameCallCentreGraphical::ClearTexts()
{
    QuestionBox->clear();
    for (QRadioButton* radio : RadioAnswer)
        radio->setText(QString());
    NextQuestionText->clear();
}

QList<TGafFrame::TonedPanel> TFrameCallCentreGraphical::TonedPanels() const
{
    using FrameColours::Tone;
    return {{HeadingPanel, Tone::Medium}, {QuestionPanel, Tone::Light}, {AnswerPanel, Tone::Light},
            {AwaitPanel, Tone::Light},    {Divider1, Tone::Medium},     {Divider2, Tone::Medium}};
}

// Returns LoadScript's result, so a missing start script makes setup fail. SessionID goes back to
// 0, as it also does when a script ends or is cancelled.
bool TFrameCallCentreGraphical::Setup()
{
    StartScriptID = FrameParams::StartScriptID(Inputs);
    const FrameParams::FrameSettings settings = FrameParams::parse(Inputs);
    SessionID = 0;
    GridRowText.clear();
    NextScriptID = StartScriptID;
    AuditOn = settings.AuditOn;
    // The "No" beside "Auditing" shows only while answers are not being recorded.
    NoLabel->setVisible(!AuditOn);
    StartupBlank = settings.StartupBlank;
    ApplyObjColor();
    // All three panels are hidden first, so if LoadScript finds no script, no panel is shown.
    QuestionPanel->hide();
    AnswerPanel->hide();
    AwaitPanel->hide();
    const bool loaded = LoadScript();
    // This runs after LoadScript, so the question it showed is replaced by the await panel until
    // ShowGridRow arrives.
    if (StartupBlank)
        showPanel(AwaitPanel);
    return loaded;
}

// Passing a widget that is not one of the three panels hides all of them.
void TFrameCallCentreGraphical::showPanel(QWidget* panel)
{
    for (QWidget* p : {QuestionPanel, AnswerPanel, AwaitPanel})
        p->setVisible(p == panel);
}

// Starts from the current macro values, marks them as graphical, and adds the user's name,
// telephone and company when frmUserSetup exists. Otherwise those values stay as Current() gave
// them. The last grid row text is then added.
QString TFrameCallCentreGraphical::expand(const QString& text) const
{
    FrameMacros::MacroValues values = FrameMacros::MacroValues::Current();
    values.Graphical = true;
    if (frmUserSetup) {
        values.YourName = frmUserSetup->YourName;
        values.YourTel = frmUserSetup->YourTel;
        values.YourCompanyName = frmUserSetup->CompanyName;
    }
    values.GridRowText = GridRowText;
    return FrameMacros::ExpandMacros(text, values);
}

// When the script is not found, CurrentScriptID, the heading and the shown question are left
// untouched.
bool TFrameCallCentreGraphical::LoadScript()
{
    const std::optional<CallCentreScripts::Script> script = CallCentreScripts::FindScript(scriptQuery(), NextScriptID);
    if (!script)
        return false;
    CurrentScriptID = script->ScriptID;
    HeadingPanel->setText(script->ScriptName);
    CurrentScriptQuestionID = script->ScriptQuestionID;
    ShowQuestion();
    return true;
}

// If the question row is missing, CurrentQuestionID and the question box keep their previous
// contents, but the answers are still reloaded for CurrentScriptQuestionID.
void TFrameCallCentreGraphical::ShowQuestion()
{
    showPanel(QuestionPanel);
    if (const std::optional<CallCentreScripts::Question> q =
            CallCentreScripts::FindQuestion(scriptQuery(), CurrentScriptQuestionID)) {
        CurrentQuestionID = q->QuestionID;
        QuestionBox->setPlainText(expand(q->TheQuestion));
    }
    LoadAnswers(CurrentScriptQuestionID);
}

// Each radio is hidden first and shown again only when its slot has a positive ScriptAnswerID. A
// shown radio is unchecked so no earlier choice carries over, and the notes are cleared for the
// new question.
void TFrameCallCentreGraphical::LoadAnswers(int scriptQuestionId)
{
    NotesMemo->clear();
    AnswerSlots = CallCentreScripts::LoadAnswerGroups(scriptQuery(), scriptQuestionId);
    for (int i = 0; i < CallCentreScripts::GraphicalSlots; ++i) {
        QRadioButton* radio = RadioAnswer[i];
        radio->hide();
        if (AnswerSlots[size_t(i)].ScriptAnswerID > 0) {
            radio->setText(AnswerSlots[size_t(i)].TheAnswer);
            deselect(radio);
            radio->show();
        }
    }
}

// Acts on the first checked radio. The preview shows the follow-up script's first question when
// there is one, otherwise the follow-up question. When the answer demands a note and none is
// written, the choice is withdrawn and focus moves to the notes so the operator can write one and
// choose again; otherwise it advances straight away.
void TFrameCallCentreGraphical::AnswerSelected()
{
    // Disabled until a checked radio is found below.
    iNextScriptAnswer->setEnabled(false);
    for (int i = 0; i < CallCentreScripts::GraphicalSlots; ++i) {
        if (!RadioAnswer[i]->isChecked())
            continue;
        const CallCentreScripts::AnswerSlot& slot = AnswerSlots[size_t(i)];
        NextQuestionText->setText(expand(slot.FollowScriptFirstQuestionText.isEmpty() ? slot.FollowQuestionText
                                                                                      : slot.FollowScriptFirstQuestionText));
        iNextScriptAnswer->setEnabled(true);
        if (slot.NotesMandatory && NotesMemo->toPlainText().isEmpty()) {
            NotesMemo->setFocus();
            deselect(RadioAnswer[i]);
        } else {
            iNextScriptAnswerClick();
        }
        return;
    }
}

// chosen is the first checked radio that is not hidden, or -1 when there is none. With -1,
// nextStep takes its finished-script path.
void TFrameCallCentreGraphical::iNextScriptAnswerClick()
{
    int chosen = -1;
    for (int i = 0; i < CallCentreScripts::GraphicalSlots && chosen < 0; ++i) {
        if (RadioAnswer[i]->isChecked() && !RadioAnswer[i]->isHidden())
            chosen = i;
    }
    guarded([&] { nextStep(chosen); });
}

// Nothing here catches errors, so a failed RecordResult throws out of nextStep before it changes
// any state.
void TFrameCallCentreGraphical::record(const QString& question, const QString& answer, const QString& notes)
{
    if (!AuditOn)
        return;
    CallCentreScripts::FullResult result;
    result.Answer = {CurrentScriptID, question, answer, notes};
    result.UserID = Inputs.UserID;
    result.FlwKey = RightTrimmed(Inputs.FlwKey);
    result.When = Clock::now();
    CallCentreScripts::RecordResult(scriptQuery(), result, SessionID);
}

// A follow-up question takes precedence over a follow-up script, and either one over finishing.
// Every path records first, so a failed write leaves the question, the notes and the checked radio
// in place for another try. For example, a slot with FollowScriptQuestionID 0 and FollowScriptID 5
// records the answer, then opens script 5 at its first question. The recorded question is the
// expanded text shown in QuestionBox.
void TFrameCallCentreGraphical::nextStep(int chosen)
{
    const QString question = QuestionBox->toPlainText();
    const QString notes = NotesMemo->toPlainText();
    const QString answer = chosen >= 0 ? RadioAnswer[chosen]->text() : QString();
    if (chosen >= 0) {
        const CallCentreScripts::AnswerSlot slot = AnswerSlots[size_t(chosen)];
        if (slot.FollowScriptQuestionID > 0) {
            record(question, answer, notes);
            NextQuestionText->clear();
            CurrentScriptQuestionID = slot.FollowScriptQuestionID;
            ShowQuestion();
            return;
        }
        if (slot.FollowScriptID > 0) {
            record(question, answer, notes);
            NextQuestionText->clear();
            NextScriptID = slot.FollowScriptID;
            LoadScript();
            return;
        }
    }
    // Reached with no chosen answer, or with an answer that leads nowhere. The script then
    // restarts from StartScriptID under session 0, and the await panel returns when StartupBlank
    // is set. LoadScript's result is ignored here.
    record(question, answer, notes);
    NextQuestionText->clear();
    MessageBox::information(this, QStringLiteral("Script is finished."));
    NextScriptID = StartScriptID;
    SessionID = 0;
    LoadScript();
    if (StartupBlank)
        showPanel(AwaitPanel);
}

// The row text is stored before ShowQuestion so that its macros see it.
void TFrameCallCentreGraphical::ShowGridRow(const QString& rowText)
{
    GridRowText = rowText;
    guarded([&] { ShowQuestion(); });
}

// Only switches panels; the question and the answers are not reloaded.
void TFrameCallCentreGraphical::iNextScriptQuestionClick()
{
    showPanel(AnswerPanel);
}

void TFrameCallCentreGraphical::Image1Click()
{
    showPanel(QuestionPanel);
}

// Only a Yes answer continues. Nothing is recorded for the abandoned question, and the await panel
// is not brought back.
void TFrameCallCentreGraphical::cancelScript()
{
    if (MessageBox::confirmation(this, QStringLiteral("Are you sure you wish to cancel this script?"))
        != MessageBox::Yes)
        return;
    guarded([&] {
        NextScriptID = StartScriptID;
        SessionID = 0;
        LoadScript();
    });
}

void TFrameCallCentreGraphical::iCancelScriptAnswerClick()
{
    cancelScript();
}

void TFrameCallCentreGraphical::iCancelScriptQuestionClick()
{
    cancelScript();
}

// Builds a calendar entry of type "G" for the user and the GAF key, with the script heading as
// support info and the start script as its origin. If reading the flow title fails, guarded shows
// the error, read stays false, and the calendar join is skipped.
void TFrameCallCentreGraphical::addToCalendar()
{
    CalendarEntry entry;
    entry.CalendarType = QStringLiteral("G");
    entry.TheUserID = Inputs.UserID;
    entry.LinkToUse = RightTrimmed(Inputs.FlwKey);
    entry.AnySupportInfo = HeadingPanel->text();
    entry.OriginatedFrom = QStringLiteral("From script: ") + QString::number(StartScriptID);
    bool read = false;
    guarded([&] {
        entry.Title = JCommon::GetFlowTitle(entry.LinkToUse);
        read = true;
    });
    if (read)
        CallJoin(GafFrameJoins().userCalendar, this, QStringLiteral("The user calendar"), this, entry);
}

void TFrameCallCentreGraphical::iQuestionOutlookClick()
{
    addToCalendar();
}

void TFrameCallCentreGraphical::iAnswerOutlookClick()
{
    addToCalendar();
}

// Only DatabaseError is caught; any other exception passes on to the caller.
void TFrameCallCentreGraphical::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The script step could not be completed.")));
    }
}
