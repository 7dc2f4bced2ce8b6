#pragma once

#include <array>

#include "core/TfrmJBase.h"
#include "library/FrequencyEditor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The 31 choices of a month: week 1-4 by weekday, last day, first day, a date.
struct MonthChoiceControls
{
    std::array<std::array<QRadioButton*, 7>, 4> week{}; // [week - 1][weekday]
    QRadioButton* last = nullptr;
    QRadioButton* first = nullptr;
    QRadioButton* date = nullptr;
    QSpinBox* day = nullptr;
};

// "Frequency Definitions": the rules of one reminder, in the group of its type.
class TfrmFreqDef : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmFreqDef(QWidget* parent = nullptr);

    // The reminder: FreqNo (hidden), key, title and type.
    QLabel* LabelFreqNo;
    QLabel* LabelProc;
    QLabel* LabelTitle;
    QLabel* LabelFreqType;

    QGroupBox* DailyGroupBox;
    QGroupBox* WeeklyGroupBox;
    QGroupBox* MonthlyGroupBox;
    QGroupBox* YearlyGroupBox;
    std::array<QCheckBox*, 7> CheckDaily{};
    std::array<QRadioButton*, 7> RadioWeekly{};
    MonthChoiceControls Monthly;
    QTabWidget* PageControlYealy;
    std::array<QCheckBox*, 12> CheckUse{};
    std::array<MonthChoiceControls, 12> Yearly;

    // Clears every check box and radio button and sets the day spin boxes to 1.
    void ClearFrequencyControls();
    // The controls as a definition, and the other way round.
    FrequencyEditor::Definition Definition() const;
    void ShowDefinition(const FrequencyEditor::Definition& definition);
    // "Save": stores the rules in one transaction; "Frequency Changed." and
    // closes, or an error box and stays open.
    void Button1Click();

protected:
    void FormShow() override;
};

extern TfrmFreqDef* frmFreqDef;
