#pragma once

#include "gaf/TGafFrame.h"

class QLabel;

// The user set-up frame (GAF object kind 19): a 57 x 57 icon that opens
// "Session User Setup". It keeps its own size, so its 50 x 50 panel shows the
// icon only.
class TFrameUserSetup : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameUserSetup(QWidget* panel);

    // Loads IconFile; false when it is missing or not a picture.
    bool Setup() override;
    void Image1Click();

    QLabel* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
