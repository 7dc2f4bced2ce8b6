/*
 * A password-change dialog built on TfrmJBase's content area. Each show clears the three fields
 * and puts the focus on the current password. OK upper-cases all three and passes them, with the
 * current user, to LogonRules::ChangePassword over query 1. The returned message is shown as a
 * confirmation or an error, and the dialog closes only when the outcome says so. The global
 * frmChgPswd is cleared when the instance it points to is destroyed.
 */
#include "core/TfrmChgPswd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmChgPswd* frmChgPswd = nullptr;

TfrmChgPswd::TfrmChgPswd(QWidget* parent)
    : TfrmJBase(parent)
    , m_current(new QLineEdit)
    , m_new(new QLineEdit)
    , m_confirm(new QLineEdit)
{
    setObjectName(QStringLiteral("frmChgPswd"));
    setWindowTitle(QStringLiteral("Change Password"));
    auto* form = new QFormLayout(contentArea());
    const QList<QPair<QLineEdit*, const char*>> edits = {
        {m_current, "eCurrent"}, {m_new, "eNew"}, {m_confirm, "eConfirm"}};
    for (const auto& [edit, name] : edits) {
        edit->setObjectName(QString::fromLatin1(name));
        // Each edit takes at most eight characters and hides what is typed.
        edit->setMaxLength(8);
        edit->setEchoMode(QLineEdit::Password);
    }
    form->addRow(QStringLiteral("Current Password:"), m_current);
    form->addRow(QStringLiteral("New Password:"), m_new);
    form->addRow(QStringLiteral("Confirm:"), m_confirm);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmChgPswd::fnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
}

TfrmChgPswd::~TfrmChgPswd()
{
    // Cleared only when it points here, so destroying another instance leaves it alone.
    if (frmChgPswd == this)
        frmChgPswd = nullptr;
}

void TfrmChgPswd::showEvent(QShowEvent* event)
{
    TfrmJBase::showEvent(event);
    FormActivate();
}

void TfrmChgPswd::FormActivate()
{
    m_current->clear();
    m_new->clear();
    m_confirm->clear();
    m_current->setFocus();
}

void TfrmChgPswd::fnOKClick()
{
    for (QLineEdit* edit : {m_current, m_new, m_confirm})
        edit->setText(edit->text().toUpper());
    const LogonRules::ChangePasswordOutcome outcome = LogonRules::ChangePassword(
        DataWrapper->Query(1), CurrentUserID, m_current->text(), m_new->text(), m_confirm->text());
    if (outcome.changed)
        MessageBox::confirmation(this, outcome.message, MessageBox::OkOnly);
    else
        MessageBox::error(this, outcome.message);
    // Otherwise the dialog stays open with the upper-cased text, ready for another try.
    if (outcome.closeDialog)
        accept();
}
