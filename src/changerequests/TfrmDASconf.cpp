/*
 * Stores the prepared DAS request, then offers to save its text in a local file. Confirm consumes
 * PendingDasRequest.SubmissionPending, builds the request through DasSubmission and creates it
 * with query 2. It writes the new number and comment back into PendingDasRequest and then shows
 * the case number modally. Yes writes the text given to Confirm as RTF to a chosen file, and No
 * just closes; m_text is set only while the modal run lasts.
 */
#include "changerequests/TfrmDASconf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/DasSubmission.h"
#include "changerequests/PendingDasRequest.h"
#include "core/JCommon.h"
#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/RichText.h"

TfrmDASconf* frmDASconf = nullptr;

TfrmDASconf::TfrmDASconf(QWidget* parent)
    : TfrmJSuperBase(parent)
    , dfCaseNo(new QLineEdit)
    , FnYes(new QPushButton(QStringLiteral("Yes")))
    , FnNo(new QPushButton(QStringLiteral("No")))
{
    setObjectName(QStringLiteral("frmDASconf"));
    setWindowTitle(QStringLiteral("DAS Confirmation"));
    dfCaseNo->setObjectName(QStringLiteral("dfCaseNo"));
    dfCaseNo->setReadOnly(true);
    FnYes->setObjectName(QStringLiteral("FnYes"));
    FnNo->setObjectName(QStringLiteral("FnNo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Your request has been logged in the system and sent to")));
    layout->addWidget(new QLabel(QStringLiteral("the applicable Committee.")));
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(new QLabel(QStringLiteral("Your case number is:")));
    caseRow->addWidget(dfCaseNo);
    layout->addLayout(caseRow);
    layout->addWidget(new QLabel(QStringLiteral("Would you like to save your document in a local file?")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FnYes);
    buttons->addWidget(FnNo);
    layout->addLayout(buttons);
    connect(FnYes, &QPushButton::clicked, this, &TfrmDASconf::FnYesClick);
    // No closes without saving; by then the request is already stored.
    connect(FnNo, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDASconf::~TfrmDASconf()
{
    if (frmDASconf == this)
        frmDASconf = nullptr;
}

bool TfrmDASconf::Confirm(const QTextDocument* text)
{
    // When ModalWindow reports this window already running, nothing is created and the caller gets
    // false.
    if (ModalWindow::BringBackRunning(*this))
        return false;
    if (!PendingDasRequest.SubmissionPending)
        return false;
    // The flag is cleared before any attempt, so a failure below cannot be retried by a later call
    // unless the flag is set again.
    PendingDasRequest.SubmissionPending = false;
    QString error;
    const ChangeRequestStore::NewRequest request = DasSubmission::Request(&error);
    // DasSubmission reports a problem through error, not through its result; a non-empty message
    // stops before the database is touched.
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return false;
    }
    try {
        const ChangeRequestStore::Created created = ChangeRequestStore::Create(DataWrapper->Query(2), request);
        // The number handed back by the store becomes the pending request's number, which the case
        // number field shows below.
        PendingDasRequest.NewReqNo = created.reqNo;
    } catch (const ChangeRequestError& e) {
        MessageBox::error(this, e.message());
        return false;
    } catch (const DatabaseError& e) {
        MessageBox::error(this, QStringLiteral("The change request was not stored:\n") + e.message());
        return false;
    }
    // Set only after the store succeeded, so PendingDasRequest describes a request that exists.
    PendingDasRequest.TheComment = Das::NewRequestComment;
    // Valid only for the modal run below, and reset afterwards so FnYesClick never sees a document
    // from an earlier call.
    m_text = text;
    dfCaseNo->setText(Das::DasCaseNumber(PendingDasRequest.NewReqNo));
    FnYes->setEnabled(true);
    ModalWindow::Run(*this);
    m_text = nullptr;
    return true;
}

void TfrmDASconf::FnYesClick()
{
    // The folder "c:\" where this machine has it; the dialog starts in the
    // user's documents otherwise.
    const QString folder = JCommon::NormalizeDir(QStringLiteral("c:\\"));
    // The trailing slash makes the dialog start inside the folder instead of reading its last part
    // as a file name.
    const QString fileName = FileDialog::getSaveFileName(
        this, QString(), folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'),
        QStringLiteral("RTF (*.RTF)"));
    if (!fileName.isEmpty()) {
        QString error;
        // With no text (m_text null) an empty document is written, so the chosen file still gets
        // RTF from RichText::write.
        QTextDocument empty;
        if (!NamedFile::write(fileName, RichText::write(m_text ? m_text : &empty), &error))
            MessageBox::error(this, error);
    }
    // The window closes whether the file was written, the dialog was cancelled, or the write
    // failed with an error box.
    accept();
}
