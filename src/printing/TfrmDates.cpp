/*
 * Builds the Date Gates dialog: two date pickers, a DAS Status box that starts hidden, and OK and
 * Cancel. OK copies both picker dates into m_from and m_to and sets m_ok before accepting. Every
 * rejection clears m_ok, so callers read OkFlag, From and To once the dialog has closed. FormShow
 * sets both pickers to today each time the dialog is shown, while the status box keeps whatever
 * was chosen.
 */
#include "printing/TfrmDates.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DateField.h"
#include "platform/Clock.h"

TfrmDates* frmDates = nullptr;

TfrmDates::TfrmDates(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmDates"));
    setWindowTitle(QStringLiteral("Date Gates"));
    // With the close box gone, OK, Cancel and Escape are the only ways to close the dialog.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout;
    auto picker = [this](const QString& name) {
        auto* edit = new DateField(contentArea());
        edit->setObjectName(name);
        return edit;
    };
    dtFrom = picker(QStringLiteral("dtFrom"));
    dtTo = picker(QStringLiteral("dtTo"));
    form->addRow(QStringLiteral("From"), dtFrom);
    form->addRow(QStringLiteral("To"), dtTo);
    lblDasStatus = new QLabel(QStringLiteral("DAS Status"), contentArea());
    lblDasStatus->setObjectName(QStringLiteral("lblDasStatus"));
    cbDasStatus = new QComboBox(contentArea());
    cbDasStatus->setObjectName(QStringLiteral("cbDasStatus"));
    cbDasStatus->addItems({QStringLiteral("All"), QStringLiteral("Allocated"), QStringLiteral("Approved"),
                           QStringLiteral("Closed"), QStringLiteral("In Process"), QStringLiteral("Rejected")});
    // Starts with nothing chosen, so DasStatus returns an empty string until the user picks an
    // item; All is an explicit choice, not the default.
    cbDasStatus->setCurrentIndex(-1);
    form->addRow(lblDasStatus, cbDasStatus);
    SetStatusVisible(false);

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
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        // The dates are copied only on OK, so From and To keep the values of the last accepted run
        // even after a later Cancel.
        m_from = dtFrom->date();
        m_to = dtTo->date();
        m_ok = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape, as Cancel, clears the OK flag.
    connect(this, &QDialog::rejected, this, [this] { m_ok = false; });
}

TfrmDates::~TfrmDates()
{
    // The global pointer is cleared only when it still names this dialog, so destroying another
    // instance leaves it alone.
    if (frmDates == this)
        frmDates = nullptr;
}

QString TfrmDates::DasStatus() const
{
    // Index -1 means nothing is chosen; the empty QString it gives then differs from every item's
    // text.
    return cbDasStatus->currentIndex() < 0 ? QString() : cbDasStatus->currentText();
}

void TfrmDates::SetStatusVisible(bool visible)
{
    lblDasStatus->setVisible(visible);
    cbDasStatus->setVisible(visible);
}

void TfrmDates::FormShow()
{
    TfrmJBase::FormShow();
    // Each showing starts from today, whatever dates were chosen before.
    dtFrom->setDate(Clock::today());
    dtTo->setDate(Clock::today());
}
