#pragma once

#include "core/TfrmJBase.h"

class QTabWidget;
class QTextEdit;

// What's New: the features and the bug fixes of this version, read from
// WNfeat.RTF and WNbugs.RTF in the data folder.
class TfrmWN : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmWN(QWidget* parent = nullptr);
    ~TfrmWN() override;

    QTabWidget* PageControl1;
    QTextEdit* RichEdit1; // Features
    QTextEdit* RichEdit2; // Bug Fixes

    // Loads both files afresh; a file that cannot be loaded leaves an error line.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmWN* frmWN;
