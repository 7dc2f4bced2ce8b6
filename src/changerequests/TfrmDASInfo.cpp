/*
 * Shows, read-only, the lines DasEnquiry::InformationLines gives for the open requests on DocKey,
 * one per line. The text is rebuilt from query slots 1 and 2 each time the window is shown. The
 * close button only accepts the dialog.
 */
#include "changerequests/TfrmDASInfo.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "changerequests/DasEnquiry.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmDASInfo* frmDASInfo = nullptr;

TfrmDASInfo::TfrmDASInfo(QWidget* parent)
    : TfrmJBase(parent)
    , Memo1(new QPlainTextEdit)
    , CloseButton(new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-close")), QString()))
{
    setObjectName(QStringLiteral("frmDASInfo"));
    setWindowTitle(QStringLiteral("Information From current DAS requests"));
    resize(620, 460);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setToolTip(QStringLiteral("Close Me"));
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmDASInfo::~TfrmDASInfo()
{
    if (frmDASInfo == this)
        frmDASInfo = nullptr;
}

void TfrmDASInfo::FormShow()
{
    TfrmJBase::FormShow();
    // Cleared first, so that after a read error the memo is empty rather than still showing
    // another document's lines.
    Memo1->clear();
    try {
        Memo1->setPlainText(
            DasEnquiry::InformationLines(DataWrapper->Query(1), DataWrapper->Query(2), DocKey).join(QLatin1Char('\n')));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}
