#pragma once

#include <QStringList>

#include "core/TfrmJBase.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAdvGridExt;

// "GAF's visited for date": the GAFs the user viewed on a chosen day, in time
// order; the ticked ones are saved as a new route.
class TfrmGAFsVisited : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmGAFsVisited(QWidget* parent = nullptr);
    ~TfrmGAFsVisited() override;

    void FillGrid();
    // The keys of the ticked rows, from top to bottom.
    QStringList TickedKeys() const;
    void Button1Click();

    QToolButton* cmdExit;
    QDateEdit* DateTimePicker1;
    TAdvGridExt* ProfGrid1;
    QLineEdit* eGAFRouteDesc;
    QPushButton* Button1;

protected:
    void FormShow() override;
};

extern TfrmGAFsVisited* frmGAFsVisited;
