#pragma once

#include "core/TfrmJBase.h"

class QToolButton;
class TAdvGridExt;

// "Available Forms Online": online-form circulations prepared but not started.
// A double-click starts the campaign of the row in the online-form window;
// filled again when shown and after each double-click.
class TfrmListFormsOnline : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmListFormsOnline(QWidget* parent = nullptr);
    ~TfrmListFormsOnline() override;

    void FillGrid();
    // Starts the campaign of the data row (0-based).
    void grDASClick(int row);

    QToolButton* Exit;
    TAdvGridExt* grFormsOnline;

protected:
    void FormShow() override;
};

extern TfrmListFormsOnline* frmListFormsOnline;
