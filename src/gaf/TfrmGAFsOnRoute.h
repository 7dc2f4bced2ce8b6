#pragma once

#include "core/TfrmJBase.h"

class QToolButton;
class TAdvGridExt;

// "GAF's on selected route": the GAFs of one route in route order with their
// titles (empty for a GAF that is gone). Given the route before it is shown.
class TfrmGAFsOnRoute : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmGAFsOnRoute(QWidget* parent = nullptr);
    ~TfrmGAFsOnRoute() override;

    int RouteID = 0;
    QString RouteDescription;

    void FillGrid();

    QToolButton* cmdExit;
    TAdvGridExt* ProfGrid1;

protected:
    void FormShow() override;
};

extern TfrmGAFsOnRoute* frmGAFsOnRoute;
