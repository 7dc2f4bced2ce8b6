/*
 * Shows the progress of one mail. EmailSender sends it and reports through four callbacks: the
 * first clears and shows the log window, the second adds each status line, the third shows an
 * error in a box, and the fourth hides the window a second after the end. SendEmail only passes
 * its arguments on to the sender.
 */
#include "library/TfrmJSendEmail.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "library/EmailSender.h"
#include "platform/MessageBox.h"

TfrmJSendEmail* frmJSendEmail = nullptr;

TfrmJSendEmail::TfrmJSendEmail(QWidget* parent)
    : TfrmJBase(parent)
    , m_sender(new EmailSender(this))
{
    setObjectName(QStringLiteral("frmJSendEmail"));
    setWindowTitle(QStringLiteral("Sending Email. Please Wait...."));
    resize(520, 360);
    auto* layout = new QVBoxLayout(contentArea());
    MemoStatus = new QPlainTextEdit(contentArea());
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    MemoStatus->setReadOnly(true);
    layout->addWidget(MemoStatus);
    HideTimer = new QTimer(this);
    HideTimer->setObjectName(QStringLiteral("HideTimer"));
    HideTimer->setSingleShot(true);
    HideTimer->setInterval(1000);
    connect(HideTimer, &QTimer::timeout, this, &QWidget::hide);

    m_sender->OnStart = [this] {
        // A mail started within a second of the last one stops the pending hide, so the window
        // stays up for it.
        HideTimer->stop();
        MemoStatus->clear();
        show();
        // Painting goes through between steps, while clicks and keys are held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_sender->OnLog = [this](const QString& line) {
        MemoStatus->appendPlainText(line);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_sender->OnError = [this](const QString& message) { MessageBox::error(this, message); };
    m_sender->OnDone = [this] { HideTimer->start(); };
}

TfrmJSendEmail::~TfrmJSendEmail()
{
    if (frmJSendEmail == this)
        frmJSendEmail = nullptr;
}

bool TfrmJSendEmail::SendEmail(const QString& fromName, const QString& fromAddress, const QString& to,
                               const QString& subject, const QString& body, const QStringList& attachments)
{
    return m_sender->SendEmail(fromName, fromAddress, to, subject, body, attachments);
}
