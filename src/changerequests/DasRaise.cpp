/*
 * Starts change requests from the viewer, a GAF screen and the redirect question. Each of these
 * paths fills the shared PendingDasRequest and then opens the draft editor frmDASedit, and an
 * editor that is already running is brought back instead. For a change of an existing document,
 * prepareChange runs the database checks on query 1 and asks about a saved draft before the editor
 * opens. RaiseChange catches the database errors from it, closes that query and shows the message.
 */
#include "changerequests/DasRaise.h"

#include <QFile>
#include <QToolButton>
#include <QLineEdit>

#include "changerequests/CommitteeLookup.h"
#include "changerequests/DraftStore.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASedit.h"
#include "core/CurrentUser.h"
#include "core/JCommon.h"
#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/Level3Loader.h"
#include "library/TfrmLevel3.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/WorkFolder.h"

namespace DasRaise {

void OpenRequestForm()
{
    if (frmDAS)
        frmDAS->Open();
}

namespace {

// The draft editor runs already: it comes back with its request as it is.
bool editorRuns()
{
    return frmDASedit && ModalWindow::BringBackRunning(*frmDASedit);
}

// Steps that read the database before the editor opens; false after a message.
bool prepareChange(QWidget* parent, const QString& key)
{
    TPendingDasRequest& p = PendingDasRequest;
    TJUVAQuery& q = DataWrapper->Query(1);
    if (!JCommon::HasChangeCommittee(key)) {
        MessageBox::information(parent, NoCommitteeMessage);
        return false;
    }
    // A request already made today for this document needs a Yes to go on.
    if (RequestedToday && MessageBox::confirmation(parent, SameDayQuestion) != MessageBox::Yes)
        return false;
    // The pending fields are reset here so that values of an earlier request do not carry into
    // this one.
    p.FullKey = key;
    p.ContinuingDraft = false;
    p.DraftSeqNo = 0;
    p.FromReqNo = 0;
    const QString type = Level3Document.TheFileType.trimmed().toUpper();
    if (DraftStore::CountDrafts(q, CurrentUserID, key) > 0) {
        if (MessageBox::confirmation(parent, DraftQuestion) == MessageBox::Yes) {
            p.ContinuingDraft = true;
            // Old working files are removed before the saved draft's file is written in their
            // place.
            Das::RemoveWorkingFiles();
            const DraftStore::Saved saved = DraftStore::ReadDraft(q, CurrentUserID, key);
            p.Title = saved.title;
            p.Reason = saved.reason;
            p.TheComment = saved.comment;
            p.DraftSeqNo = saved.seqNo;
            p.FromReqNo = saved.fromReqNo;
            QString error;
            const QString working = Das::WorkingFile(type);
            // A file type with no working file name gets no file written, and a failed write stops
            // the raise with its message.
            if (!working.isEmpty() && !NamedFile::write(working, saved.file, &error)) {
                MessageBox::error(parent, error);
                return false;
            }
        } else {
            // Answering No deletes the user's saved drafts of the document, and this happens
            // before the committee check below.
            DraftStore::DeleteDrafts(q, CurrentUserID, key);
        }
    }
    // The document's own levels must name a committee; the '[N]' default does not count here.
    if (Das::DocumentCommittee(q, key).isEmpty()) {
        MessageBox::information(parent, NoDocumentCommitteeMessage);
        return false;
    }
    p.RaisedFromRequestForm = false;
    p.ChgType = 1;
    if (!p.ContinuingDraft) {
        p.Title = Level3Document.Title;
        const QString source = Level3Loader::workingCopyName(type);
        const QString target = Das::WorkingFile(type);
        if (!source.isEmpty() && !target.isEmpty() && QFile::exists(WorkFolder::path() + source)) {
            // QFile::copy does not overwrite an existing file, so the target is removed first.
            // When a name or the source file is missing, the editor opens without a copied file.
            QFile::remove(target);
            if (!QFile::copy(WorkFolder::path() + source, target)) {
                MessageBox::error(parent, QStringLiteral("The working copy could not be copied to %1.").arg(target));
                return false;
            }
        }
    }
    p.OpenedFromGaf = false;
    p.TheFileType = type;
    return true;
}

} // namespace

void RaiseChange(QWidget* parent, const QString& titleText, bool printAllowed)
{
    if (GafFromRequestLink) {
        MessageBox::information(parent, RequestLinkBlock);
        return;
    }
    if (editorRuns())
        return;
    const QString key = CurrentDocKey;
    try {
        if (!prepareChange(parent, key))
            return;
    } catch (const DatabaseError& e) {
        // Query 1 is closed after a database error so that its next user starts from a closed
        // query.
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(parent, e.message());
        return;
    }
    if (!frmDASedit)
        return;
    // Print and export in the editor follow the viewer's print button.
    frmDASedit->actPrint->setEnabled(printAllowed);
    frmDASedit->actExport->setEnabled(printAllowed);
    frmDASedit->Edit(QStringLiteral("DAS Draft Edit Screen    [") + Level3Document.FullKey + QStringLiteral("] -- ")
                     + titleText);
    PendingDasRequest.RaisedFromRequestForm = false;
}

void RaiseFromViewer(TfrmLevel3& viewer)
{
    RaiseChange(&viewer, viewer.dfTitle->text(), viewer.PrintButton->isEnabled());
}

void DraftFromGaf(const QString& gafTitle)
{
    if (editorRuns())
        return;
    TPendingDasRequest& p = PendingDasRequest;
    p.FullKey = Das::NewDocumentKey;
    p.ChgType = 0;
    p.Title = gafTitle;
    p.FromReqNo = 0;
    p.DraftSeqNo = 0;
    p.ContinuingDraft = false;
    p.RaisedFromRequestForm = false;
    // OpenedFromGaf is true only while Edit runs and is reset once it returns.
    p.OpenedFromGaf = true;
    if (frmDASedit)
        frmDASedit->Edit();
    p.OpenedFromGaf = false;
}

void RequestForDocument(const QString& fullKey)
{
    if (editorRuns())
        return;
    // RaiseChange takes the key from CurrentDocKey, so it is set before the viewer loads.
    CurrentDocKey = fullKey;
    Level3ReturnKey.clear();
    PendingDasRequest.OpenedFromGaf = false;
    PendingDasRequest.RaisedFromRequestForm = false;
    TfrmLevel3 viewer;
    viewer.ReadWholeTextOnLoad();
    viewer.FormActivate();
    // A load that the viewer refused raises no request.
    if (viewer.lastLoad().outcome == Level3Loader::Outcome::Refused)
        return;
    RaiseFromViewer(viewer);
}

} // namespace DasRaise
