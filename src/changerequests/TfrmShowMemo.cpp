/*
 * Shows a text in a large editor with a close button. ShowText sets the caption, the typing limit
 * and the text, runs the window modally, and returns whatever the editor holds when it closes.
 */
#include "changerequests/TfrmShowMemo.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/LimitedMemo.h"
#include "core/ModalWindow.h"

TfrmShowMemo* frmShowMemo = nullptr;

TfrmShowMemo::TfrmShowMemo(QWidget* parent)
    : TfrmJSuperBase(parent)
    , MemoDisplay(new LimitedMemo)
    , CloseButton(new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-close")), QString()))
{
    setObjectName(QStringLiteral("frmShowMemo"));
    MemoDisplay->setObjectName(QStringLiteral("MemoDisplay"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setToolTip(QStringLiteral("Close Me"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoDisplay, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmShowMemo::~TfrmShowMemo()
{
    if (frmShowMemo == this)
        frmShowMemo = nullptr;
}

QString TfrmShowMemo::ShowText(const QString& caption, const QString& text, int maxLength)
{
    // If the window is already running, it is brought back and the caller's text is returned
    // unchanged.
    if (ModalWindow::BringBackRunning(*this))
        return text;
    setWindowTitle(caption);
    // The limit is set before the text, so it applies to typing from the first key.
    MemoDisplay->MaxLength = maxLength;
    MemoDisplay->setPlainText(text);
    // The caret starts at the end of the text so the user can carry on typing after it.
    MemoDisplay->moveCursor(QTextCursor::End);
    MemoDisplay->setFocus();
    ModalWindow::Run(*this);
    // Returned however the window was closed, so edits are kept even without the close button.
    return MemoDisplay->toPlainText();
}
