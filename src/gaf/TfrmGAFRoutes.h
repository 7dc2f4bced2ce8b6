#pragma once

#include "core/TfrmJBase.h"

class QToolButton;
class TAdvGridExt;

// "GAF Routes": the user's routes. Add builds one from the GAFs visited,
// Delete removes the selected one, a double click lists its GAFs, and the
// presentation button makes a slide presentation with a picture of each GAF.
class TfrmGAFRoutes : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmGAFRoutes(QWidget* parent = nullptr);
    ~TfrmGAFRoutes() override;

    void FillGrid();
    void fnAddClick();
    void fnDelClick();
    void ProfGrid1DblClick();
    void SpeedButton1Click();

    QToolButton* cmdExit;
    QToolButton* fnAdd;
    QToolButton* fnDel;
    QToolButton* SpeedButton1;
    TAdvGridExt* ProfGrid1;

protected:
    void FormShow() override;

private:
    // The selected data row's route id and description; false when none is selected.
    bool selectedRoute(int* id, QString* description) const;
};

extern TfrmGAFRoutes* frmGAFRoutes;
