#pragma once

#include "core/TfrmJBase.h"

class QListWidget;
namespace Reports {
struct Filters;
}

// "Reports": the list of the fourteen reports. OK runs the first selected one
// (its filter dialog, its scratch rows, its preview); the dialog stays open
// for the next, Cancel closes it.
class TfrmReports : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmReports(QWidget* parent = nullptr);
    ~TfrmReports() override;

    QListWidget* lbReports;

    // The Reports command of the main window and of a GAF: shows the instance
    // made at start-up (made here when there is none) modally.
    static void ShowReports();

    void btnOKClick();

    void RunDasRequestsReport();
    void RunNewDocumentsReport();
    void RunReviewReport();
    void RunDocumentStatusReport();
    void RunAuditTrailReport();
    void RunUnreadReport();
    void RunUnreadSummaryReport();
    void RunRevisionsReport();
    void RunUserCommitteeReport();
    void RunDasPerDocumentReport();
    void RunControlledCopiesReport();
    void RunDocumentRegisterReport();
    void RunDasStatusReport();
    void RunDasAssignmentReport();

protected:
    void FormShow() override;

private:
    // Asks Date Gates for the period; false when it was cancelled.
    bool AskPeriod(Reports::Filters& filters, bool withStatus);
    bool AskDivision(Reports::Filters& filters);
    // Prepares report number, previews it and removes its scratch rows; a
    // database error is shown and nothing is previewed.
    void Preview(int number, const Reports::Filters& filters);
};

extern TfrmReports* frmReports;
