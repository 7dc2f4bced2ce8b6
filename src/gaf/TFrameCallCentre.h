#pragma once

#include <QList>

#include "gaf/CallCentreScripts.h"
#include "gaf/FrameParams.h"
#include "gaf/TGafFrame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Script Executer" (GAF object kind 13): runs a call-centre script one
// question at a time; with the three level keys it first offers a picker of the
// scripts whose levels match. Each answered question is recorded (unless
// "AUDIT=NO;"), then the next question is shown: a write that fails keeps the
// question and the choice, so the operator can try again.
class TFrameCallCentre : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameCallCentre(QWidget* panel);

    bool Setup() override;

    int StartScriptID = 0;
    bool AuditOn = true;
    bool PickerMode = false;
    int Level1Filter = 0;
    int Level2Filter = 0;
    int Level3Filter = 0;
    int CurrentScriptID = 0;
    int CurrentScriptQuestionID = 0;
    int CurrentQuestionID = 0;
    QList<CallCentreScripts::AnswerSlot> AnswerSlots; // slot n belongs to button n

    QLabel* HeadingPanel;
    QWidget* DetailPanel;
    QLabel* QuestionText;
    QGroupBox* AnswersGroup;
    QRadioButton* RadioAnswer[CallCentreScripts::PlainSlots];
    QLabel* NextQuestionText;
    QLabel* ActionText;
    QLineEdit* InfoEdit;
    QLabel* NextScriptPanel;
    QPushButton* BitBtn1;
    QLabel* NoAuditing;
    QWidget* PickerPanel;
    QTableWidget* ScriptGrid;
    QPushButton* BitBtn2;

    void ShowScriptPicker();
    // Starts StartScriptID from its first question; false (nothing changed)
    // when the script does not exist.
    bool StartScript();
    void ShowQuestion();
    void LoadAnswers(int scriptQuestionId);
    void AnswerSelected();
    void NextScriptPanelClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void ClearTexts();

protected:
    QList<TonedPanel> TonedPanels() const override;
    void SchemeApplied() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicker(bool on);
    // A handler's database work; an error is shown and the step abandoned.
    void guarded(const std::function<void()>& step);
};
