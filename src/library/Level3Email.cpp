/*
 * Sends the viewer's document by e-mail. Post asks for the recipient through the TfrmTo prompt,
 * passing on the document's e-mail restriction, and then picks the attachment. For a rich text,
 * richTextAttachment saves the on-screen text and exports it with a header read from J_PROC_V4;
 * any other type sends its working copy from the work folder. The body comes from Body, and the
 * exported rich text is deleted once TfrmJSendEmail has taken it.
 */
#include "library/Level3Email.h"

#include <QLineEdit>
#include <QFile>
#include <QSaveFile>
#include <QTextEdit>

#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/Level3Loader.h"
#include "library/TfrmJSendEmail.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmTo.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/WorkFolder.h"
#include "printing/CommonPrint.h"

namespace Level3Email {

namespace {

// The rich text on the screen with its header, as WorkFolder + "EmailPROC.RTF";
// empty after telling the user when it cannot be written. The saved text it is
// made from, "EmailProc.RVF", goes once it is made.
QString richTextAttachment(TfrmLevel3& viewer)
{
    const QString work = WorkFolder::path();
    QString revDate, revNo, hdr1, hdr2;
    TJUVAQuery& q = DataWrapper->Query(1);
    // A missing row leaves the header fields empty rather than refusing. A database error closes
    // the query and refuses with its message.
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT RevDate,RevNo,Hdr1,Hdr2 FROM J_PROC_V4  WHERE FullKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, CurrentDocKey);
        q.Execute();
        if (q.Fetch()) {
            revDate = q.GetFieldDateStr(1);
            revNo = QString::number(q.GetFieldInteger(2));
            hdr1 = q.GetFieldString(3);
            hdr2 = q.GetFieldString(4);
        }
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(&viewer, e.message());
        return QString();
    }
    const QString source = work + QStringLiteral("EmailProc.RVF");
    // QSaveFile replaces the file only on commit, so a failed write leaves no partial
    // EmailProc.RVF.
    QSaveFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(RichText::write(viewer.RichViewEditL3->document())) < 0
        || !file.commit()) {
        MessageBox::error(&viewer, QStringLiteral("The document could not be written to %1.").arg(source));
        return QString();
    }
    const QString target = work + QStringLiteral("EmailPROC.RTF");
    const bool made = Common::ExportRTFWithHeader(source, target, viewer.dfTitle->text(), hdr1, hdr2, revDate, revNo);
    // The intermediate file is removed whether or not the export succeeded. A failed export
    // returns empty without any message from this function.
    QFile::remove(source);
    return made ? target : QString();
}

} // namespace

QStringList Body(const QString& address, const QString& title, const QString& userName)
{
    // Example: Body(A, T, U) gives "Hello A", " ", "Please find document:T", " ", "Kind regards,"
    // and "U"; Post joins these lines with newlines.
    return {QStringLiteral("Hello ") + address, QStringLiteral(" "), QStringLiteral("Please find document:") + title,
            QStringLiteral(" "), QStringLiteral("Kind regards,"), userName};
}

void Post(TfrmLevel3& viewer)
{
    // A prompt already running modally is brought back to the front and the call ends, so Post
    // never opens a second prompt.
    if (frmTo && ModalWindow::BringBackRunning(*frmTo))
        return;
    TfrmTo* prompt = frmTo;
    std::unique_ptr<TfrmTo> own;
    // Without the shared frmTo, a private prompt is made here and destroyed when Post returns.
    if (!prompt)
        prompt = (own = std::make_unique<TfrmTo>(&viewer)).get();
    prompt->RestrictedMode = Level3Document.EmailRestricted;
    prompt->RestrictedAddress = Level3Document.EmailRestrictedTo;
    ModalWindow::Run(*prompt);
    // Cancelling the prompt sends nothing.
    if (!prompt->AddressGiven)
        return;
    const QString address = prompt->Address();

    // A rich text goes with its header; any other document as its working copy.
    QString attachment;
    if (Level3Document.TheFileType == QLatin1String("RTF")) {
        attachment = richTextAttachment(viewer);
        if (attachment.isEmpty())
            return;
    } else {
        // A type without a working-copy name leaves the attachment empty.
        const QString name = Level3Loader::workingCopyName(Level3Document.TheFileType);
        if (!name.isEmpty())
            attachment = WorkFolder::path() + name;
    }

    const QString title = viewer.dfTitle->text();
    const QString body = Body(address, title, CurrentUserName).join(QLatin1Char('\n'));
    TfrmJSendEmail* sending = frmJSendEmail;
    std::unique_ptr<TfrmJSendEmail> ownSending;
    // Likewise, a private sending window lives only until Post returns.
    if (!sending)
        sending = (ownSending = std::make_unique<TfrmJSendEmail>()).get();
    sending->SendEmail(CurrentUserName, CurrentUserEmail, address, title, body, {attachment});
    // The mail has taken the file's content, whether it went or waits in the queue.
    if (Level3Document.TheFileType == QLatin1String("RTF"))
        QFile::remove(attachment);
}

} // namespace Level3Email
