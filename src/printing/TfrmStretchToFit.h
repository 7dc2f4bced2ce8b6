#pragma once

#include "core/TfrmJSuperBase.h"

class QCheckBox;
class QPushButton;

// "Stretch to Fit": asked before a screen is printed; the box says whether the
// picture is stretched onto the page. Made at start-up and reused; the box is
// cleared each time the dialog is shown.
class TfrmStretchToFit : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmStretchToFit(QWidget* parent = nullptr);

    QCheckBox* cbStretch;
    QPushButton* btnOK;

    // Shows the dialog modally, over the window printed (centred on it);
    // answers whether the box was ticked.
    bool AskStretch(const QWidget* printed);
};

extern TfrmStretchToFit* frmStretchToFit;
