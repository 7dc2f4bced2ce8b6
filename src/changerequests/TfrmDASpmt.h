#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class TAdvGridExt;

// "Open DAS requests": the requests waiting for the user's vote. A click on a
// row opens its evaluation; after an approval or a rejection the list is read
// again. A click on the lower panel keeps the grid's row count (header row
// included) for the dashboard and closes; "Back to change control" closes
// without keeping it.
class TfrmDASpmt : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASpmt(QWidget* parent = nullptr);
    ~TfrmDASpmt() override;

    void LoadList();
    // Opens the evaluation of the data row (0-based).
    void grDASClick(int row);

    // The rows of the list as last read, with the heading row, for the dashboard.
    int StoredRowCount = 0;

    TAdvGridExt* grDAS;
    QWidget* LowerPanel;
    QLabel* BackLabel; // "Back to change control"

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmDASpmt* frmDASpmt;
