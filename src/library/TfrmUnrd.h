#pragma once

#include <array>

#include "core/ReturnActivation.h"
#include "core/TfrmJBase.h"
#include "library/Dashboard.h"
#include "library/DashboardJoins.h"

class QFrame;
class QLabel;

// The alert dashboard: one row per kind of pending work with its count; a
// click on a row (its panel or its red alert bar) opens the list that deals
// with it or starts the sibling program. Refreshed and audited on every
// activation: when shown and on each return from a window of the program.
class TfrmUnrd : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUnrd(QWidget* parent = nullptr);
    ~TfrmUnrd() override;

    QLabel* Image1; // the background picture with heading, titles and row texts
    QLabel* lblGreetings;
    QLabel* Image2; // close mark
    QLabel* Image3; // ignore-and-continue arrow
    std::array<QFrame*, Dashboard::RowCount> Panels;
    std::array<QLabel*, Dashboard::RowCount> AlertPictures;
    std::array<QLabel*, Dashboard::RowCount> Numbers;

    void FormActivate();
    // What a click on a row runs.
    void RowClick(Dashboard::Row row);
    void ShowUnreadDocuments();
    void ShowPendingApprovals();
    void ShowRejectedDrafts();
    void ShowExpiry();
    void ShowFormsOnline();
    void ShowFrequencies();
    void StartVerodIdeager();
    void StartTraining();

protected:
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(Dashboard::Row row, const Dashboard::RowView& view);
    // Shows a list through its join, handing it the row's counter, and takes
    // the list's count back into the row.
    void takeBackThrough(const DashboardJoins::CountJoin& join, const QString& function, Dashboard::Row row);

    ReturnActivation m_activation;
};

extern TfrmUnrd* frmUnrd;
