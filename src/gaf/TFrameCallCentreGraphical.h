#pragma once

#include "gaf/CallCentreScripts.h"
#include "gaf/TGafFrame.h"

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTextEdit;
class QToolButton;

// The graphical call-centre script frame (GAF object kind 14): the question
// alone on one panel, its answers on another in four groups of up to three,
// each group with its picture. Choosing an answer moves on at once (unless it
// demands a note that is missing): to a further question, to the first
// question of another script, or, at the end, back to the start script. Every
// answer of one run is recorded under one SessionID, the user, the GAF, the
// date and the time; a write that fails keeps the question and the choice.
class TFrameCallCentreGraphical : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameCallCentreGraphical(QWidget* panel);

    bool Setup() override;

    int StartScriptID = 0;
    bool AuditOn = true;
    bool StartupBlank = false;
    int SessionID = 0;
    // The grid row text that the macros read; a host that hands over a grid
    // row sets it and calls ShowGridRow.
    QString GridRowText;
    int NextScriptID = 0;
    int CurrentScriptID = 0;
    int CurrentScriptQuestionID = 0;
    int CurrentQuestionID = 0;
    CallCentreScripts::GraphicalAnswers AnswerSlots;

    QLabel* HeadingPanel;
    QWidget* QuestionPanel;
    QTextEdit* QuestionBox;
    QToolButton* iNextScriptQuestion;
    QToolButton* iCancelScriptQuestion;
    QToolButton* iQuestionOutlook;
    QWidget* AnswerPanel;
    QRadioButton* RadioAnswer[CallCentreScripts::GraphicalSlots];
    QLabel* QuadrantImage[4]; // top left, bottom left, top right, bottom right
    QWidget* Divider1;
    QWidget* Divider2;
    QPlainTextEdit* NotesMemo;
    QLabel* NextQuestionText;
    QToolButton* Image1;
    QToolButton* iCancelScriptAnswer;
    QToolButton* iNextScriptAnswer;
    QToolButton* iAnswerOutlook;
    QLabel* NoLabel;
    QWidget* AwaitPanel;

    // Starts NextScriptID at its first question; false (nothing changed) when
    // the script does not exist.
    bool LoadScript();
    void ShowQuestion();
    void LoadAnswers(int scriptQuestionId);
    void AnswerSelected();
    // Leaves the await panel for the question, with GridRowText for the macros.
    void ShowGridRow(const QString& rowText);
    void ClearTexts();

    void iNextScriptAnswerClick();
    void iNextScriptQuestionClick();
    void Image1Click();
    void iCancelScriptAnswerClick();
    void iCancelScriptQuestionClick();
    void iQuestionOutlookClick();
    void iAnswerOutlookClick();

protected:
    QList<TonedPanel> TonedPanels() const override;

private:
    void showPanel(QWidget* panel);
    QString expand(const QString& text) const;
    // Records the answer (when auditing); a failure reaches the caller before
    // anything moved on.
    void record(const QString& question, const QString& answer, const QString& notes);
    void nextStep(int chosen);
    void cancelScript();
    void addToCalendar();
    void guarded(const std::function<void()>& step);
};
