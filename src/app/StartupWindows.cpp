/*
 * Lists the application's start-up windows in two ordered tables, creates them, and keeps every
 * created widget in one process-wide list so they can be deleted together. Each Entry carries a
 * name, a progress value and an optional factory, and each factory stores the new window in its
 * global pointer and returns it. Create walks a table in order, calls each factory present and
 * reports the positive progress values. ProgramMain creates BeforeLoading first, then
 * BehindLoading while the loading window shows. DestroyAll deletes the windows newest first.
 */
#include "app/StartupWindows.h"

#include <QWidget>

#include "app/StartupSequence.h"
#include "app/TAboutBox.h"
#include "app/TfrmCoInfo.h"
#include "app/TfrmWN.h"
#include "changerequests/DasRaise.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASEnq.h"
#include "changerequests/TfrmDASInfo.h"
#include "changerequests/TfrmDASapp.h"
#include "changerequests/TfrmDASchk.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDASpmt.h"
#include "changerequests/TfrmDASrsn.h"
#include "changerequests/TfrmDASstr.h"
#include "changerequests/TfrmDrafts.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "changerequests/TfrmSelectTemplate.h"
#include "changerequests/TfrmShowMemo.h"
#include "changerequests/TfrmUnreadFormsOnline.h"
#include "core/Common.h"
#include "core/TfrmChgPswd.h"
#include "core/TfrmGetServerName.h"
#include "core/TfrmSystemInfo.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmDialGrid.h"
#include "gaf/TfrmGAFRoutes.h"
#include "gaf/TfrmGAFsOnRoute.h"
#include "gaf/TfrmGAFsVisited.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "gaf/TfrmLkImg.h"
#include "gaf/TfrmShowCalendarItem.h"
#include "gaf/TfrmUserCalendar.h"
#include "gaf/TfrmUserSetup.h"
#include "library/TfrmAssoc.h"
#include "library/TfrmFreq.h"
#include "library/TfrmFreqDef.h"
#include "library/TfrmFreqType.h"
#include "library/TfrmFrequencyDisplay.h"
#include "library/TfrmHdr.h"
#include "library/TfrmImage.h"
#include "library/TfrmJSendEmail.h"
#include "library/TfrmListFormsOnline.h"
#include "library/TfrmPrintNoCopies.h"
#include "library/TfrmPrtFil.h"
#include "library/TfrmShAmend.h"
#include "library/TfrmSrch.h"
#include "library/TfrmTo.h"
#include "library/TfrmUnrd.h"
#include "library/TfrmUnread.h"
#include "library/TfrmUnreadExpiry.h"
#include "library/TfrmUnreadExpirySummary.h"
#include "library/TfrmZoom.h"
#include "printing/TfrmDates.h"
#include "printing/TfrmMprnt.h"
#include "printing/TfrmPrintL3.h"
#include "printing/TfrmPrintL3A3.h"
#include "printing/TfrmPrintL3Landscape.h"
#include "printing/TfrmRControlDocs.h"
#include "printing/TfrmRDiv.h"
#include "printing/TfrmRDivDepWfl.h"
#include "printing/TfrmReports.h"
#include "printing/TfrmStretchToFit.h"
#include "printing/TfrmUC.h"

namespace StartupWindows {

namespace {

QList<QWidget*>& created()
{
    // Only Create appends to this list and only DestroyAll empties it; both tables share it.
    static QList<QWidget*> windows;
    return windows;
}

} // namespace

// TfrmJBase and TfrmJSuperBase are base classes only: no window of their own
// is made for them.
const QList<Entry>& BeforeLoading()
{
    // Every entry here has progress 0, so no progress is ever reported for this table; entries
    // with a null factory make no window and keep only their name in the order.
    static const QList<Entry> entries = {
        {"TfrmJCommon", 0, nullptr},
        {"TfrmSystemInfo", 0, [] { return static_cast<QWidget*>(frmSystemInfo = new TfrmSystemInfo); }},
        {"TfrmJSendEmail", 0, [] { return static_cast<QWidget*>(frmJSendEmail = new TfrmJSendEmail); }},
        {"TfrmDASRedirectQuestion", 0, nullptr},
        {"TfrmRControlDocs", 0, [] { return static_cast<QWidget*>(frmRControlDocs = new TfrmRControlDocs); }},
        {"TfrmRepControlDoc", 0, nullptr},
        {"TfrmSelectTemplate", 0, [] { return static_cast<QWidget*>(frmSelectTemplate = new TfrmSelectTemplate); }},
        {"TfrmQRdasAssign", 0, nullptr},
        {"TfrmPrintNoCopies", 0, [] { return static_cast<QWidget*>(frmPrintNoCopies = new TfrmPrintNoCopies); }},
        {"TfrmQRunrdSum", 0, nullptr},
        {"TfrmDraftRejects", 0, [] { return static_cast<QWidget*>(frmDraftRejects = new TfrmDraftRejects); }},
        {"TfrmUnreadFormsOnline", 0, [] { return static_cast<QWidget*>(frmUnreadFormsOnline = new TfrmUnreadFormsOnline); }},
        {"TfrmL3FormsOnline", 0, [] { return static_cast<QWidget*>(frmL3FormsOnline = new TfrmL3FormsOnline); }},
        {"TfrmListFormsOnline", 0, [] { return static_cast<QWidget*>(frmListFormsOnline = new TfrmListFormsOnline); }},
        {"TfrmUnreadExpiry", 0, [] { return static_cast<QWidget*>(frmUnreadExpiry = new TfrmUnreadExpiry); }},
        {"TfrmUnreadExpirySummary", 0, [] { return static_cast<QWidget*>(frmUnreadExpirySummary = new TfrmUnreadExpirySummary); }},
        {"TfrmDialGrid", 0, [] { return static_cast<QWidget*>(frmDialGrid = new TfrmDialGrid); }},
    };
    return entries;
}

const QList<Entry>& BehindLoading()
{
    // Progress values rise in table order; values that no entry carries, such as 33, 36, 46, 47
    // and 59, are never reported, and TfrmPrintL3Landscape with 0 reports nothing.
    static const QList<Entry> entries = {
        {"TfrmUserCalendar", 2, [] { return static_cast<QWidget*>(frmUserCalendar = new TfrmUserCalendar); }},
        {"TfrmShowCalendarItem", 3, [] { return static_cast<QWidget*>(frmShowCalendarItem = new TfrmShowCalendarItem); }},
        {"TfrmJSelectAsterisk", 4, nullptr},
        {"TfrmUserSetup", 5, [] {
             // Besides the window, this factory installs the setUserSetupTexts join used by the
             // logon step.
             frmUserSetup = new TfrmUserSetup;
             Joins().setUserSetupTexts = [](const QString& company, const QString& name, const QString& tel) {
                 // The global pointer is checked on each call, so a call made while it is null
                 // does nothing.
                 if (frmUserSetup)
                     frmUserSetup->SetTexts(company, name, tel);
             };
             return static_cast<QWidget*>(frmUserSetup);
         }},
        {"TfrmCalendar", 6, [] { return static_cast<QWidget*>(frmCalendar = new TfrmCalendar); }},
        {"TfrmGAFRoutes", 7, [] { return static_cast<QWidget*>(frmGAFRoutes = new TfrmGAFRoutes); }},
        {"TfrmGAFsVisited", 8, [] { return static_cast<QWidget*>(frmGAFsVisited = new TfrmGAFsVisited); }},
        {"TfrmGAFsOnRoute", 9, [] { return static_cast<QWidget*>(frmGAFsOnRoute = new TfrmGAFsOnRoute); }},
        {"TfrmCommon", 10, nullptr},
        {"TrvActionsResource", 11, nullptr},
        {"TfrmRDivDepWfl", 12, [] { return static_cast<QWidget*>(frmRDivDepWfl = new TfrmRDivDepWfl); }},
        {"TfrmQRchgDivDepWfl", 13, nullptr},
        {"TfrmPrintL3", 14, [] { return static_cast<QWidget*>(frmPrintL3 = new TfrmPrintL3); }},
        {"TfrmPrintL3Landscape", 0, [] { return static_cast<QWidget*>(frmPrintL3Landscape = new TfrmPrintL3Landscape); }},
        {"TfrmPrintL3A3", 15, [] { return static_cast<QWidget*>(frmPrintL3A3 = new TfrmPrintL3A3); }},
        {"TfrmPrintCoverPage", 16, nullptr},
        {"TfrmDASInfo", 17, [] { return static_cast<QWidget*>(frmDASInfo = new TfrmDASInfo); }},
        {"Tfrmsplash", 18, nullptr},
        {"TfrmRepunread", 19, nullptr},
        {"Tfrmsize", 20, nullptr},
        {"TfrmDates", 21, [] { return static_cast<QWidget*>(frmDates = new TfrmDates); }},
        {"TfrmRDiv", 22, [] { return static_cast<QWidget*>(frmRDiv = new TfrmRDiv); }},
        {"TfrmDrafts", 23, [] { return static_cast<QWidget*>(frmDrafts = new TfrmDrafts); }},
        {"TfrmLkImg", 24, [] { return static_cast<QWidget*>(frmLkImg = new TfrmLkImg); }},
        {"TfrmTo", 25, [] { return static_cast<QWidget*>(frmTo = new TfrmTo); }},
        {"TfrmPrintScreen", 26, nullptr},
        {"TQRUserComm", 27, nullptr},
        {"TfrmMprnt", 28, [] { return static_cast<QWidget*>(frmMprnt = new TfrmMprnt); }},
        {"TfrmUC", 29, [] { return static_cast<QWidget*>(frmUC = new TfrmUC); }},
        {"TfrmFrequencyDisplay", 30, [] { return static_cast<QWidget*>(frmFrequencyDisplay = new TfrmFrequencyDisplay); }},
        {"TfrmFreq", 31, [] { return static_cast<QWidget*>(frmFreq = new TfrmFreq); }},
        {"TfrmFreqType", 32, [] { return static_cast<QWidget*>(frmFreqType = new TfrmFreqType); }},
        {"TfrmFreqDef", 34, [] { return static_cast<QWidget*>(frmFreqDef = new TfrmFreqDef); }},
        {"TfrmStretchToFit", 35, [] { return static_cast<QWidget*>(frmStretchToFit = new TfrmStretchToFit); }},
        {"TfrmGetServerName", 37, [] { return static_cast<QWidget*>(frmGetServerName = new TfrmGetServerName); }},
        {"TfrmWordSave", 38, nullptr},
        {"TfrmGafPrint", 39, nullptr},
        {"TfrmLibrarianGAF", 40, [] { return static_cast<QWidget*>(frmLibrarianGAF = new TfrmLibrarianGAF); }},
        {"TfrmGAFDetails", 41, nullptr},
        {"TfrmSelUserAdm", 42, nullptr},
        {"TfrmDASchk", 43, [] { return static_cast<QWidget*>(frmDASchk = new TfrmDASchk); }},
        {"TfrmDASpmt", 44, [] { return static_cast<QWidget*>(frmDASpmt = new TfrmDASpmt); }},
        {"TfrmDASapp", 45, [] { return static_cast<QWidget*>(frmDASapp = new TfrmDASapp); }},
        {"TfrmDASstr", 48, [] { return static_cast<QWidget*>(frmDASstr = new TfrmDASstr); }},
        {"TfrmUnrd", 49, [] { return static_cast<QWidget*>(frmUnrd = new TfrmUnrd); }},
        {"TfrmUnread", 50, [] { return static_cast<QWidget*>(frmUnread = new TfrmUnread); }},
        {"TfrmCoInfo", 51, [] { return static_cast<QWidget*>(frmCoInfo = new TfrmCoInfo); }},
        {"TAboutBox", 52, [] { return static_cast<QWidget*>(AboutBox = new TAboutBox); }},
        {"TfrmLevel3", 53, nullptr},
        {"TfrmZoom", 54, [] { return static_cast<QWidget*>(frmZoom = new TfrmZoom); }},
        {"TfrmHdr", 55, [] { return static_cast<QWidget*>(frmHdr = new TfrmHdr); }},
        {"TfrmShAmend", 56, [] { return static_cast<QWidget*>(frmShAmend = new TfrmShAmend); }},
        {"TfrmAssoc", 57, [] { return static_cast<QWidget*>(frmAssoc = new TfrmAssoc); }},
        {"TfrmPrint", 58, nullptr},
        {"TfrmImage", 60, [] { return static_cast<QWidget*>(frmImage = new TfrmImage); }},
        {"TfrmSrch", 61, [] { return static_cast<QWidget*>(frmSrch = new TfrmSrch); }},
        {"TfrmChgPswd", 62, [] { return static_cast<QWidget*>(frmChgPswd = new TfrmChgPswd); }},
        {"TfrmDAS", 63, [] {
             // The change-request handler is registered with Common before the change-request
             // window is created.
             Common::setDasRequestHandler(DasRaise::RequestForDocument);
             return static_cast<QWidget*>(frmDAS = new TfrmDAS);
         }},
        {"TfrmDASedit", 64, [] { return static_cast<QWidget*>(frmDASedit = new TfrmDASedit); }},
        {"TfrmDASconf", 65, [] { return static_cast<QWidget*>(frmDASconf = new TfrmDASconf); }},
        {"TfrmDASrsn", 66, [] { return static_cast<QWidget*>(frmDASrsn = new TfrmDASrsn); }},
        {"TfrmDASEnq", 67, [] { return static_cast<QWidget*>(frmDASEnq = new TfrmDASEnq); }},
        {"TfrmWN", 68, [] { return static_cast<QWidget*>(frmWN = new TfrmWN); }},
        {"TfrmPrtFil", 69, [] { return static_cast<QWidget*>(frmPrtFil = new TfrmPrtFil); }},
        {"TQRProcCover", 70, nullptr},
        {"TfrmReports", 71, [] { return static_cast<QWidget*>(frmReports = new TfrmReports); }},
        {"TfrmProjectDet", 72, nullptr},
        {"TfrmHdrDetGAF", 73, [] { return static_cast<QWidget*>(frmHdrDetGAF = new TfrmHdrDetGAF); }},
        {"TfrmShowMemo", 74, [] { return static_cast<QWidget*>(frmShowMemo = new TfrmShowMemo); }},
    };
    return entries;
}

int ProgressMaximum()
{
    // Equals the last and largest progress value in BehindLoading, the one TfrmShowMemo reports.
    return 74;
}

void Create(const QList<Entry>& entries, const std::function<void(int)>& progress)
{
    for (const Entry& e : entries) {
        // Windows are kept in creation order; progress is reported after its window exists, and
        // only with a callback and a value above 0: TfrmUserCalendar is created, then progress(2)
        // is sent.
        if (e.create)
            created().append(e.create());
        if (progress && e.progress > 0)
            progress(e.progress);
    }
}

void DestroyAll()
{
    // takeLast deletes the newest window first, the reverse of creation.
    while (!created().isEmpty())
        delete created().takeLast();
}

const QList<QWidget*>& Created()
{
    // Callers get a read-only view of the same list that DestroyAll empties.
    return created();
}

} // namespace StartupWindows
