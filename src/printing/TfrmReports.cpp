/*
 * Runs the Reports dialog. It lists Reports::ListTexts and, on OK or a double click, runs the
 * report at the first selected row through a table of member-function pointers. Each runner fills
 * Reports::Filters from a filter dialog and returns without a preview when that dialog is
 * cancelled. Preview then loads the user's rights, prepares the job and shows it. The filter
 * dialogs live in globals, are made on first use by instance() and are reused by later runs.
 */
#include "printing/TfrmReports.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/ModalWindow.h"
#include "platform/MessageBox.h"
#include "printing/ReportDialogs.h"
#include "printing/Reports.h"
#include "printing/TfrmDates.h"
#include "printing/TfrmRControlDocs.h"
#include "printing/TfrmRDiv.h"
#include "printing/TfrmRDivDepWfl.h"
#include "printing/TfrmUC.h"

TfrmReports* frmReports = nullptr;

namespace {
// Makes the dialog with no parent the first time and stores it in the global. Destructors that
// clear their global when it points at them make a deleted dialog get remade here.
template <typename Dialog>
Dialog& instance(Dialog*& global)
{
    if (!global)
        global = new Dialog;
    return *global;
}
} // namespace

TfrmReports::TfrmReports(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Reports"));
    lbReports = new QListWidget(contentArea());
    lbReports->setObjectName(QStringLiteral("lbReports"));
    lbReports->setMinimumSize(420, 260);
    auto* ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), contentArea());
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(lbReports);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(lbReports, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReports::~TfrmReports()
{
    if (frmReports == this)
        frmReports = nullptr;
}

void TfrmReports::ShowReports()
{
    TfrmReports& window = instance(frmReports);
    // When BringBackRunning answers true, no second modal run is started.
    if (!ModalWindow::BringBackRunning(window))
        ReportDialogs::ShowModal(window);
}

void TfrmReports::FormShow()
{
    TfrmJBase::FormShow();
    lbReports->clear();
    lbReports->addItems(Reports::ListTexts());
}

void TfrmReports::btnOKClick()
{
    // This resets the Date Gates status field before any runner. Reports that ask for a period set
    // it again in AskPeriod.
    instance(frmDates).SetStatusVisible(false);
    // The value stays -1 when no row is selected, and the range check below then runs nothing.
    int number = -1;
    for (int i = 0; i < lbReports->count(); ++i)
        if (lbReports->item(i)->isSelected()) {
            number = i;
            break;
        }
    using Run = void (TfrmReports::*)();
    // Row i runs runners[i], so this order must follow the order of Reports::ListTexts and the
    // Reports numbers passed to Preview.
    static const Run runners[Reports::Count] = {
        &TfrmReports::RunDasRequestsReport,     &TfrmReports::RunNewDocumentsReport,
        &TfrmReports::RunReviewReport,          &TfrmReports::RunDocumentStatusReport,
        &TfrmReports::RunAuditTrailReport,      &TfrmReports::RunUnreadReport,
        &TfrmReports::RunUnreadSummaryReport,   &TfrmReports::RunRevisionsReport,
        &TfrmReports::RunUserCommitteeReport,   &TfrmReports::RunDasPerDocumentReport,
        &TfrmReports::RunControlledCopiesReport, &TfrmReports::RunDocumentRegisterReport,
        &TfrmReports::RunDasStatusReport,       &TfrmReports::RunDasAssignmentReport,
    };
    if (number >= 0 && number < Reports::Count)
        (this->*runners[number])();
}

bool TfrmReports::AskPeriod(Reports::Filters& filters, bool withStatus)
{
    TfrmDates& dates = instance(frmDates);
    dates.SetStatusVisible(withStatus);
    ReportDialogs::ShowModal(dates);
    if (!dates.OkFlag())
        return false;
    filters.from = dates.From();
    filters.to = dates.To();
    // A status is passed only for reports that asked for one, so a choice left over in Date Gates
    // is not used.
    filters.dasStatus = withStatus ? dates.DasStatus() : QString();
    return true;
}

bool TfrmReports::AskDivision(Reports::Filters& filters)
{
    TfrmRDiv& division = instance(frmRDiv);
    ReportDialogs::ShowModal(division);
    if (!division.OkFlag())
        return false;
    filters.division = division.Abbr();
    filters.divisionName = division.DivisionName();
    return true;
}

void TfrmReports::Preview(int number, const Reports::Filters& filters)
{
    std::unique_ptr<Reports::Job> job;
    try {
        // Rights are loaded on each preview, so the current user and level at the time of the run
        // apply.
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        job = Reports::Prepare(number, filters, rights);
        // The statement runs once before the preview opens, so that a failing
        // one is told here and no preview shows.
        job->rows([](const Report::Row&) { return false; });
    } catch (const DatabaseError& e) {
        job.reset();
        MessageBox::error(this, e.describe(QStringLiteral("The report could not be prepared.")));
        return;
    }
    // This is reached only when preparing and the first run succeeded.
    Report::Preview(this, job->caption, job->layout, job->rows, job->formats);
}

void TfrmReports::RunDasRequestsReport()
{
    Reports::Filters f;
    if (AskPeriod(f, true))
        Preview(Reports::DasRequests, f);
}

void TfrmReports::RunNewDocumentsReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::NewDocuments, f);
}

void TfrmReports::RunReviewReport()
{
    Reports::Filters f;
    if (AskDivision(f))
        Preview(Reports::Review, f);
}

void TfrmReports::RunDocumentStatusReport()
{
    // A missing GlobalParms does not stop the report. Only a Shelf value of "N", after trailing
    // blanks are trimmed, refuses it.
    if (GlobalParms && RightTrimmed(GlobalParms->Shelf.Text) == QLatin1String("N")) {
        MessageBox::information(this, Reports::ShelfOffMessage);
        return;
    }
    Reports::Filters f;
    if (AskDivision(f))
        Preview(Reports::DocumentStatus, f);
}

void TfrmReports::RunAuditTrailReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::AuditTrail, f);
}

void TfrmReports::RunUnreadReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::Unread, f);
}

void TfrmReports::RunUnreadSummaryReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::UnreadSummary, f);
}

void TfrmReports::RunRevisionsReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::Revisions, f);
}

void TfrmReports::RunUserCommitteeReport()
{
    TfrmUC& choice = instance(frmUC);
    // TfrmUC has no cancel path that is checked here, so the choice is read and the preview runs
    // however the dialog closed.
    ReportDialogs::ShowModal(choice);
    Reports::Filters f;
    f.byCommittee = choice.ByCommittee();
    Preview(Reports::UserCommittee, f);
}

void TfrmReports::RunDasPerDocumentReport()
{
    TfrmRDivDepWfl& places = instance(frmRDivDepWfl);
    ReportDialogs::ShowModal(places);
    if (!places.OkFlag())
        return;
    Reports::Filters f;
    // Levels the user left unchosen arrive as empty abbreviations.
    f.div = places.Div();
    f.dep = places.Dep();
    f.wfl = places.Wfl();
    Preview(Reports::DasPerDocument, f);
}

void TfrmReports::RunControlledCopiesReport()
{
    TfrmRControlDocs& selection = instance(frmRControlDocs);
    ReportDialogs::ShowModal(selection);
    if (!selection.OkFlag())
        return;
    Reports::Filters f;
    f.from = selection.From();
    f.to = selection.To();
    f.userId = selection.UserId();
    f.fullKey = selection.FullKey();
    f.div = selection.Div();
    f.dep = selection.Dep();
    f.wfl = selection.Wfl();
    Preview(Reports::ControlledCopies, f);
}

void TfrmReports::RunDocumentRegisterReport()
{
    Reports::Filters f;
    if (AskPeriod(f, false))
        Preview(Reports::DocumentRegister, f);
}

void TfrmReports::RunDasStatusReport()
{
    // These two reports ask for nothing and run with default filters.
    Preview(Reports::DasStatus, Reports::Filters());
}

void TfrmReports::RunDasAssignmentReport()
{
    Preview(Reports::DasAssignment, Reports::Filters());
}
