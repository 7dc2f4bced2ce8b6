#pragma once

#include "core/TfrmJBase.h"

class EmailSender;
class QPlainTextEdit;
class QTimer;

// "Sending Email. Please Wait....": shows the status log of each mail while it
// is sent or queued (EmailSender), and hides itself one second after.
class TfrmJSendEmail : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmJSendEmail(QWidget* parent = nullptr);
    ~TfrmJSendEmail() override;

    // Attachments are file paths; empty ones are passed over. True when the
    // mail was sent or queued.
    bool SendEmail(const QString& fromName, const QString& fromAddress, const QString& to, const QString& subject,
                   const QString& body, const QStringList& attachments);

    EmailSender& Sender() const { return *m_sender; }

    QPlainTextEdit* MemoStatus;
    QTimer* HideTimer;

private:
    EmailSender* m_sender;
};

extern TfrmJSendEmail* frmJSendEmail;
