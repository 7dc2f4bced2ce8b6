#pragma once

#include <QDate>

#include "core/TfrmJBase.h"

class QComboBox;
class QDateEdit;
class QLabel;

// "Date Gates": the period of a report, and for the change-request report the
// DAS Status. Both pickers show today whenever the dialog is shown; the status
// chosen stays from one run to the next. Escape is Cancel; no close box.
class TfrmDates : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDates(QWidget* parent = nullptr);
    ~TfrmDates() override;

    QDateEdit* dtFrom;
    QDateEdit* dtTo;
    QLabel* lblDasStatus;
    QComboBox* cbDasStatus;

    bool OkFlag() const { return m_ok; }
    QDate From() const { return m_from; }
    QDate To() const { return m_to; }
    QString DasStatus() const;
    // The DAS Status box and its label are shown for the change-request report only.
    void SetStatusVisible(bool visible);

protected:
    void FormShow() override;

private:
    bool m_ok = false;
    QDate m_from;
    QDate m_to;
};

extern TfrmDates* frmDates;
