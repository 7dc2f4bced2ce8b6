#pragma once

#include "core/TfrmJBase.h"

class QPushButton;
class QTabWidget;
class TAdvGridExt;

// "Associations" of the current document: the links it holds, the links of
// other documents to it, its images and the GAFs that point at it; read at
// every show.
class TfrmAssoc : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmAssoc(QWidget* parent = nullptr);
    ~TfrmAssoc() override;

    QTabWidget* PageControl1;
    TAdvGridExt* ProfGrid1; // Links From
    TAdvGridExt* ProfGrid2; // Links To
    TAdvGridExt* ProfGrid3; // Images
    TAdvGridExt* ProfGrid4; // Graphical Filters
    QPushButton* fnClose;

protected:
    void FormShow() override;
};

extern TfrmAssoc* frmAssoc;
