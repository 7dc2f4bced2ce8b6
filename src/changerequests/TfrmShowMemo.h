#pragma once

#include "core/TfrmJSuperBase.h"

class LimitedMemo;
class QPushButton;

// A large view of a comment: the caller's caption, the text in MemoDisplay
// (typing limited by the caller) and a close button.
class TfrmShowMemo : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmShowMemo(QWidget* parent = nullptr);
    ~TfrmShowMemo() override;

    // Shows text modally; answers the text as the user left it.
    QString ShowText(const QString& caption, const QString& text, int maxLength);

    LimitedMemo* MemoDisplay;
    QPushButton* CloseButton;
};

extern TfrmShowMemo* frmShowMemo;
