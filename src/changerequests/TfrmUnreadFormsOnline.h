#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class TAdvGridExt;

// "Online forms": the circulations waiting for the user's answer, each once.
// A double-click opens the form of the row for the answer; the list is filled
// again when shown and after each form. RemainingCount tells the dashboard how
// many forms the list still held when it closed.
class TfrmUnreadFormsOnline : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUnreadFormsOnline(QWidget* parent = nullptr);
    ~TfrmUnreadFormsOnline() override;

    int RemainingCount = 0;

    void LoadList();
    // Opens the form of the data row (0-based) for the user's answer.
    void grDASClick(int row);

    TAdvGridExt* grFormsOnline;
    QLabel* Image1;
    QLabel* Label6;
    QWidget* Panel2;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmUnreadFormsOnline* frmUnreadFormsOnline;
