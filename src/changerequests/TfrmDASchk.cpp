/*
 * Shows, one member at a time, the votes cast on the DAS request picked in the status enquiry.
 * Each time the window is shown, LoadVotes reads the votes for SelectedDasCase into m_votes and
 * builds a VoteCursor over their count. The four navigation buttons only move that cursor and then
 * call ShowVote, which copies the vote under the cursor into the read-only fields. m_votes and
 * m_cursor must stay in step, so the cursor is rebuilt after every read, including a read that
 * failed and left the list empty.
 */
#include "changerequests/TfrmDASchk.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDASEnq.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmDASchk* frmDASchk = nullptr;

namespace {
// Indexed by a vote's appr value, so its order must match 0, 1 and 2; ShowVote looks up an icon
// only for appr in that range.
const char* const VoteIcons[] = {"chronometer", "dialog-ok-apply", "dialog-cancel"};
} // namespace

TfrmDASchk::TfrmDASchk(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmDASchk"));
    setWindowTitle(QStringLiteral("DAS Request Summary by Committee"));
    // Every data field is read-only, because the window only shows votes and never changes them.
    auto field = [](QLineEdit*& f, const char* name) {
        f = new QLineEdit;
        f->setObjectName(QString::fromLatin1(name));
        f->setReadOnly(true);
    };
    field(dfCase, "dfCase");
    field(dfComm, "dfComm");
    field(dfUser, "dfUser");
    field(dfEmail, "dfEmail");
    field(dfName, "dfName");
    field(dfTitle, "dfTitle");
    field(dfStatus, "dfStatus");
    field(dfDate, "dfDate");
    dfComment = new QPlainTextEdit;
    dfComment->setObjectName(QStringLiteral("dfComment"));
    dfComment->setReadOnly(true);
    StatusPicture = new QLabel;
    StatusPicture->setObjectName(QStringLiteral("StatusPicture"));

    auto* layout = new QVBoxLayout(contentArea());
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("DAS Request:"), dfCase);
    top->addRow(QStringLiteral("Committee:"), dfComm);
    layout->addLayout(top);
    auto* details = new QGroupBox(QStringLiteral("Details:"));
    auto* form = new QFormLayout(details);
    form->addRow(QStringLiteral("User:"), dfUser);
    form->addRow(QStringLiteral("Email:"), dfEmail);
    form->addRow(QStringLiteral("Name:"), dfName);
    form->addRow(QStringLiteral("Title:"), dfTitle);
    auto* status = new QHBoxLayout;
    status->addWidget(dfStatus);
    status->addWidget(StatusPicture);
    form->addRow(QStringLiteral("Status:"), status);
    form->addRow(QStringLiteral("Date:"), dfDate);
    form->addRow(QStringLiteral("Comment:"), dfComment);
    layout->addWidget(details);
    auto* buttons = new QHBoxLayout;
    // move is the cursor step the button makes. Close passes null and gets no step, because it is
    // wired to accept below instead.
    auto button = [&](QPushButton*& b, const char* name, const QString& text, void (DasEnquiry::VoteCursor::*move)()) {
        b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        if (move)
            connect(b, &QPushButton::clicked, this, [this, move] {
                // With no votes there is nothing to step to, and the fields stay cleared.
                if (m_cursor.Empty())
                    return;
                (m_cursor.*move)();
                ShowVote();
            });
    };
    button(btnBeginning, "btnBeginning", QStringLiteral("Beginning"), &DasEnquiry::VoteCursor::Beginning);
    button(btnBack, "btnBack", QStringLiteral("Back"), &DasEnquiry::VoteCursor::Back);
    button(btnForward, "btnForward", QStringLiteral("Forward"), &DasEnquiry::VoteCursor::Forward);
    button(btnEnd, "btnEnd", QStringLiteral("End"), &DasEnquiry::VoteCursor::End);
    buttons->addStretch(1);
    button(btnClose, "btnClose", QStringLiteral("&Close"), nullptr);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);
}

TfrmDASchk::~TfrmDASchk()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it alone.
    if (frmDASchk == this)
        frmDASchk = nullptr;
}

void TfrmDASchk::FormShow()
{
    // The base show runs first. The votes are then read again on every show, so a reopened window
    // includes votes cast since it was last open.
    TfrmJBase::FormShow();
    LoadVotes();
}

void TfrmDASchk::LoadVotes()
{
    dfCase->setText(SelectedDasCase);
    dfComm->setText(SelectedDasCommittee);
    // The list is cleared before the read, so a failed query leaves it empty instead of holding
    // the previous request's votes.
    m_votes.clear();
    try {
        // Uses query 1 of the shared data module; the case text is turned into its number for the
        // lookup.
        m_votes = DasEnquiry::Votes(DataWrapper->Query(1), Das::DasCaseNumberValue(SelectedDasCase));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_DASCHK_V4")));
    }
    // The cursor is built after the catch, so it counts whatever was read; zero votes gives an
    // empty cursor and blank fields.
    m_cursor = DasEnquiry::VoteCursor(int(m_votes.size()));
    ShowVote();
}

void TfrmDASchk::ShowVote()
{
    if (m_cursor.Empty()) {
        // Clearing every field, the comment and the picture leaves nothing from an earlier request
        // showing.
        for (QLineEdit* f : {dfUser, dfEmail, dfName, dfTitle, dfStatus, dfDate})
            f->clear();
        dfComment->clear();
        StatusPicture->clear();
        return;
    }
    const DasEnquiry::Vote& v = m_votes.at(m_cursor.Current());
    dfUser->setText(v.userId);
    dfEmail->setText(v.email);
    dfName->setText(v.name);
    dfTitle->setText(v.jobTitle);
    dfDate->setText(v.date);
    dfComment->setPlainText(v.comment);
    // Only appr 0 to 2 has a status text and icon. For example, appr 1 shows VoteText(1) with the
    // "dialog-ok-apply" icon.
    if (v.appr >= 0 && v.appr <= 2) {
        dfStatus->setText(DasEnquiry::VoteText(v.appr));
        StatusPicture->setPixmap(QIcon::fromTheme(QLatin1String(VoteIcons[v.appr])).pixmap(16, 16));
    }
}
