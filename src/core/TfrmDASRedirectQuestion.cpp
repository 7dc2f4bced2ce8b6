/*
 * A modal question with three buttons, each of which records an Answer and closes the dialog. ask
 * builds the dialog on the stack, runs it through ModalWindow::Run and reads back the recorded
 * answer. Closing it any other way, such as with Escape, leaves the default Cancel.
 */
#include "core/TfrmDASRedirectQuestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ModalWindow.h"

TfrmDASRedirectQuestion::TfrmDASRedirectQuestion(const QString& path, bool dasRequestAvailable, QWidget* parent)
    : QDialog(parent)
    , m_label(new QLabel(QStringLiteral("Redirect to: ") + path, this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_dasRequest(new QPushButton(QStringLiteral("DAS Request"), this))
{
    setObjectName(QStringLiteral("frmDASRedirectQuestion"));
    setWindowTitle(QStringLiteral("Redirect confirmation"));
    resize(504, 96);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_dasRequest->setObjectName(QStringLiteral("btnDASRequest"));
    // When no change request can be raised, the button stays visible but disabled.
    m_dasRequest->setEnabled(dasRequestAvailable);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_dasRequest);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { choose(Open); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(Cancel); });
    connect(m_dasRequest, &QPushButton::clicked, this, [this] { choose(DasRequest); });
}

void TfrmDASRedirectQuestion::choose(Answer answer)
{
    m_answer = answer;
    // Cancel rejects and the other two accept. A caller that reads only the dialog result sees
    // Accepted for both Open and DasRequest, and must call answer() to tell them apart.
    if (answer == Cancel)
        reject();
    else
        accept();
}

TfrmDASRedirectQuestion::Answer TfrmDASRedirectQuestion::ask(const QString& path, bool dasRequestAvailable,
                                                             QWidget* parent)
{
    TfrmDASRedirectQuestion dialog(path, dasRequestAvailable, parent);
    ModalWindow::Run(dialog);
    // Read in the return expression, before the stack dialog is destroyed.
    return dialog.answer();
}
