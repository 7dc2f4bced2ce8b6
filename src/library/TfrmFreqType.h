#pragma once

#include "core/TfrmJBase.h"

class QComboBox;

// "Frequency Type": asks the type of a new reminder, one of the four names.
class TfrmFreqType : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmFreqType(QWidget* parent = nullptr);

    QComboBox* ComboFreqType;

    // Shows the prompt modally and answers the chosen type ("Daily" unless changed).
    QString Ask();

protected:
    void FormShow() override;
};

extern TfrmFreqType* frmFreqType;
