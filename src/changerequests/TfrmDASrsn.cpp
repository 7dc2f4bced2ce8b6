/*
 * Asks for the reason of a change request and, optionally, its covering notes, and writes them
 * into PendingDasRequest. Ask runs the dialog modally, and showEvent clears the fields or refills
 * them from a continued draft each time the dialog appears. OK and Save both go through
 * takeReason, which refuses an empty reason. Each records in m_choice which button closed the
 * dialog, and Ask answers that choice. Cancel also marks PendingDasRequest.ReasonCancelled.
 */
#include "changerequests/TfrmDASrsn.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "changerequests/PendingDasRequest.h"
#include "core/ModalWindow.h"
#include "platform/MessageBox.h"

TfrmDASrsn* frmDASrsn = nullptr;

// These widgets are created without a parent; the grid layout set on the dialog below reparents
// them.
TfrmDASrsn::TfrmDASrsn(QWidget* parent)
    : TfrmJSuperBase(parent)
    , dfReason(new QLineEdit)
    , Memo1(new QPlainTextEdit)
    , fnOK(new QPushButton(QStringLiteral("OK")))
    , btnSave(new QPushButton(QStringLiteral("Save")))
    , bCancel(new QPushButton(QStringLiteral("Cancel")))
    , m_notesLabel(new QLabel(QStringLiteral("Covering notes:")))
    , m_notesMax(new QLabel(QStringLiteral("(Max. 255 characters)")))
    , m_hint(new QLabel(QStringLiteral("Click 'OK' to process DAS or click 'Save' to save as a draft only")))
{
    setObjectName(QStringLiteral("frmDASrsn"));
    setWindowTitle(QStringLiteral("Reason / Notes"));
    dfReason->setObjectName(QStringLiteral("dfReason"));
    dfReason->setMaxLength(Das::ReasonLength);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The notes hold at most 255 characters: longer input is cut as it is typed.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        if (text.size() > Das::CommentLength) {
            Memo1->setPlainText(text.left(Das::CommentLength));
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    fnOK->setObjectName(QStringLiteral("fnOK"));
    fnOK->setDefault(true);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setToolTip(QStringLiteral("Save a draft"));
    bCancel->setObjectName(QStringLiteral("bCancel"));
    m_notesLabel->setObjectName(QStringLiteral("lblNotes"));
    m_notesMax->setObjectName(QStringLiteral("lblNotesMax"));
    m_hint->setObjectName(QStringLiteral("lblHint"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Please enter the reason for your Change Request:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("(Max. 30 characters)")), 0, 1);
    grid->addWidget(dfReason, 1, 0, 1, 2);
    grid->addWidget(m_notesLabel, 2, 0);
    grid->addWidget(m_notesMax, 2, 1);
    grid->addWidget(Memo1, 3, 0, 1, 2);
    grid->addWidget(m_hint, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fnOK);
    buttons->addWidget(btnSave);
    buttons->addWidget(bCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(fnOK, &QPushButton::clicked, this, &TfrmDASrsn::fnOKClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmDASrsn::btnSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &TfrmDASrsn::bCancelClick);
}

TfrmDASrsn::~TfrmDASrsn()
{
    if (frmDASrsn == this)
        frmDASrsn = nullptr;
}

TfrmDASrsn::Choice TfrmDASrsn::Ask(bool withNotes)
{
    // If the dialog is already running modally, it is brought back and this call answers Cancelled
    // without waiting for it.
    if (ModalWindow::BringBackRunning(*this))
        return Choice::Cancelled;
    setNotesShown(withNotes);
    // Reset before running, so that any close other than OK or Save answers Cancelled.
    m_choice = Choice::Cancelled;
    ModalWindow::Run(*this);
    // The notes are shown again afterwards, so that a later showing is not left with them hidden.
    setNotesShown(true);
    return m_choice;
}

void TfrmDASrsn::setNotesShown(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(btnSave),
                       static_cast<QWidget*>(m_notesLabel), static_cast<QWidget*>(m_notesMax),
                       static_cast<QWidget*>(m_hint)})
        w->setVisible(shown);
}

void TfrmDASrsn::showEvent(QShowEvent* event)
{
    TfrmJSuperBase::showEvent(event);
    // Each showing starts from Cancelled and empty fields; a continued draft then refills them
    // from the stored reason and comment.
    PendingDasRequest.ReasonCancelled = false;
    m_choice = Choice::Cancelled;
    dfReason->clear();
    Memo1->clear();
    if (PendingDasRequest.ContinuingDraft) {
        dfReason->setText(PendingDasRequest.Reason);
        Memo1->setPlainText(PendingDasRequest.TheComment);
    }
    dfReason->setFocus();
}

bool TfrmDASrsn::takeReason()
{
    // A reason made only of spaces is refused, but the text that is stored is the untrimmed one.
    if (dfReason->text().trimmed().isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Please enter a reason for your change!"));
        return false;
    }
    PendingDasRequest.Reason = dfReason->text();
    // Without notes (a deletion) the comment the request form set stays.
    if (Memo1->isVisibleTo(this))
        PendingDasRequest.TheComment = Memo1->toPlainText();
    return true;
}

void TfrmDASrsn::fnOKClick()
{
    if (!takeReason())
        return;
    m_choice = Choice::Submit;
    accept();
}

void TfrmDASrsn::btnSaveClick()
{
    if (!takeReason())
        return;
    m_choice = Choice::SaveDraft;
    accept();
}

void TfrmDASrsn::bCancelClick()
{
    // The flag is set only here. Closing the dialog any other way leaves it false from showEvent,
    // while Ask still answers Cancelled.
    PendingDasRequest.ReasonCancelled = true;
    m_choice = Choice::Cancelled;
    reject();
}
