#pragma once

#include <QList>
#include <QStringList>

#include "core/TfrmJBase.h"

class QPushButton;
class QSpinBox;
class QTabWidget;
class TAdvGridExt;

// "Update Header Details GAF": a GAF's revision (read-only) and its change
// history from J_AUD_GAF. OK and Cancel only close it; nothing is saved.
class TfrmHdrDetGAF : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmHdrDetGAF(QWidget* parent = nullptr);
    ~TfrmHdrDetGAF() override;

    // The GAF whose details are shown, set by the GAF window before showing.
    QString HdrGafFlwKey;
    // The revision and its date; a value outside a field's range shows its nearest bound.
    void SetRevision(int revNo, int year, int month, int day);

    // The history rows of a GAF in the order the database gives them: user,
    // date (year/MM/dd, empty when there is none), revision, details.
    static QList<QStringList> HistoryRows(const QString& flwKey);
    void FillHistory();

    QTabWidget* PageControl1;
    QSpinBox* dfRevNo;
    QSpinBox* dfRevDay;
    QSpinBox* dfRevMth;
    QSpinBox* dfRevYear;
    TAdvGridExt* ProfGrid1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void FormShow() override;
};

extern TfrmHdrDetGAF* frmHdrDetGAF;
