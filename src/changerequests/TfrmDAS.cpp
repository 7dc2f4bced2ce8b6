/*
 * Runs the modal request form of the document approval system. The user chooses to add or delete a
 * document. For a deletion they name the document by reference, typed or picked through search,
 * and they set a title. Open resets the form through FormActivate and runs it. cbTypeClick,
 * SearchClick and CheckReference enable the fields step by step and show the step arrows.
 * fnOKClick hands an addition to the draft editor, or sends a deletion through submitDeletion
 * (open-request check, reason, confirmation). Every choice goes into the shared PendingDasRequest,
 * whose RaisedFromRequestForm flag is cleared whenever the form closes.
 */
#include "changerequests/TfrmDAS.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDASrsn.h"
#include "core/HelpTopics.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"

// Global handle to the form. The destructor clears it only when it still points at the form being
// destroyed.
TfrmDAS* frmDAS = nullptr;

// A function-local static: one shared set of joins, built on the first call, so the joins can be
// set before any form exists.
RequestFormJoins& RequestJoins()
{
    static RequestFormJoins joins;
    return joins;
}

namespace {
// The values match the order of the items FormActivate puts in cbType, and they are stored as
// PendingDasRequest.ChgType.
enum Type { AddDocument = 0, DeleteDocument = 1 };
}

TfrmDAS::TfrmDAS(QWidget* parent)
    : TfrmJBase(parent)
    , cbType(new QComboBox)
    , dfRefno(new QLineEdit)
    , Search(new QToolButton)
    , dfTitle(new QLineEdit)
    , fnOK(new QPushButton(QStringLiteral("OK")))
    , fnCan(new QPushButton(QStringLiteral("Cancel")))
    , fnHelp(new QPushButton(QStringLiteral("&Help")))
{
    setObjectName(QStringLiteral("frmDAS"));
    setWindowTitle(QStringLiteral("Document Approval System Request Form"));
    cbType->setObjectName(QStringLiteral("cbType"));
    dfRefno->setObjectName(QStringLiteral("dfRefno"));
    Search->setObjectName(QStringLiteral("Search"));
    Search->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    Search->setToolTip(QStringLiteral("Search!"));
    dfTitle->setObjectName(QStringLiteral("dfTitle"));
    dfTitle->setMaxLength(Das::TitleLength);
    fnOK->setObjectName(QStringLiteral("fnOK"));
    fnOK->setDefault(true);
    fnCan->setObjectName(QStringLiteral("fnCan"));
    fnHelp->setObjectName(QStringLiteral("fnHelp"));

    const QString steps[] = {QStringLiteral("Step 1. Select change type"), QStringLiteral("Step 2. Find your Procedure"),
                             QStringLiteral("Step 3: Create/Change Title"), QStringLiteral("Step 4: Edit your Document!")};
    // Column 0 holds the arrows, column 1 the step texts, and columns 2 and 3 the inputs. Row 3
    // holds only step 4's arrow and text, and the buttons take row 4.
    auto* grid = new QGridLayout(contentArea());
    for (int i = 0; i < 4; ++i) {
        Arrows[i] = new QLabel;
        Arrows[i]->setObjectName(QStringLiteral("Arrow%1").arg(i + 1));
        Arrows[i]->setPixmap(QIcon::fromTheme(QStringLiteral("go-next")).pixmap(16, 16));
        grid->addWidget(Arrows[i], i, 0);
        grid->addWidget(new QLabel(steps[i]), i, 1);
    }
    grid->addWidget(cbType, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ref No:")), 1, 2);
    auto* refRow = new QHBoxLayout;
    refRow->addWidget(dfRefno);
    refRow->addWidget(Search);
    grid->addLayout(refRow, 1, 3);
    grid->addWidget(dfTitle, 2, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fnOK);
    buttons->addWidget(fnCan);
    buttons->addWidget(fnHelp);
    grid->addLayout(buttons, 4, 0, 1, 4);

    connect(cbType, &QComboBox::activated, this, &TfrmDAS::cbTypeClick);
    connect(Search, &QToolButton::clicked, this, &TfrmDAS::SearchClick);
    // editingFinished fires on focus loss as well as on Enter. Clearing the modified flag before
    // the check means the error box taking focus away cannot start a second lookup.
    connect(dfRefno, &QLineEdit::editingFinished, this, [this] {
        if (dfRefno->isEnabled() && dfRefno->isModified()) {
            dfRefno->setModified(false);
            if (CheckReference())
                showArrows(1, 3);
        }
    });
    // Any typing in the title shows arrows 3 and 4 and enables OK. fnOKClick itself rejects a
    // title that is blank once trimmed.
    connect(dfTitle, &QLineEdit::textEdited, this, [this] {
        showArrows(2, 3);
        fnOK->setEnabled(true);
    });
    connect(fnOK, &QPushButton::clicked, this, &TfrmDAS::fnOKClick);
    connect(fnCan, &QPushButton::clicked, this, [this] {
        // Cancel clears the handoff flag before closing, just as Open does after a run.
        PendingDasRequest.RaisedFromRequestForm = false;
        reject();
    });
    connect(fnHelp, &QPushButton::clicked, this, [this] { HelpTopics::ShowContext(8, this); });
}

TfrmDAS::~TfrmDAS()
{
    if (frmDAS == this)
        frmDAS = nullptr;
}

int TfrmDAS::Open()
{
    // When BringBackRunning reports the form already running, no second run starts and Rejected is
    // returned.
    if (ModalWindow::BringBackRunning(*this))
        return QDialog::Rejected;
    // If the committee table cannot be read, the form is not shown at all.
    if (!FormActivate())
        return QDialog::Rejected;
    const int result = ModalWindow::Run(*this);
    // Cleared however the form closed, so a later request does not appear to come from this form.
    PendingDasRequest.RaisedFromRequestForm = false;
    return result;
}

bool TfrmDAS::FormActivate()
{
    try {
        // Query slot 1 is shared. It is closed before use and after the fetch, and again in the
        // catch, so it is never left open on an error.
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM J_USRCOM_V4 WHERE COMM='NEW' "));
        q.PrepareSQL();
        q.Execute();
        // Only whether a first row exists matters. This decides in cbTypeClick whether a new
        // document can be requested.
        NewCommitteeHasMembers = q.Fetch();
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(this, e.message());
        return false;
    }
    dfRefno->clear();
    dfTitle->clear();
    showArrows(0, -1);
    fnOK->setEnabled(false);
    Search->setEnabled(false);
    dfRefno->setEnabled(false);
    dfTitle->setEnabled(false);
    cbType->clear();
    cbType->addItems({QStringLiteral("Add a new document"), QStringLiteral("Delete a document")});
    // Index -1 leaves no type chosen, so the user must pick one, and activated fires even when the
    // same item is chosen again.
    cbType->setCurrentIndex(-1);
    return true;
}

// A negative to hides all four arrows. Otherwise the arrows from..to inclusive are shown and the
// others are left as they are. For example, showArrows(0,0) and then showArrows(1,3) leaves all
// four visible.
void TfrmDAS::showArrows(int from, int to)
{
    for (int i = 0; i < 4; ++i) {
        if (to < 0)
            Arrows[i]->setVisible(false);
        else if (i >= from && i <= to)
            Arrows[i]->setVisible(true);
    }
}

void TfrmDAS::cbTypeClick(int index)
{
    // Stored at once, because fnOKClick decides between addition and deletion from ChgType.
    PendingDasRequest.ChgType = index;
    showArrows(0, 0);
    dfTitle->clear();
    fnOK->setEnabled(false);
    if (index == AddDocument) {
        dfRefno->clear();
        dfRefno->setEnabled(false);
        Search->setEnabled(false);
        // An addition needs a member on the NEW committee. Without one the title stays disabled,
        // so typing can never enable OK.
        if (NewCommitteeHasMembers) {
            dfTitle->setEnabled(true);
            dfTitle->setFocus();
        } else {
            dfTitle->setEnabled(false);
            MessageBox::information(this, QStringLiteral("Please contact the Juva admin. No member assigned to new proc comm"));
        }
    } else if (index == DeleteDocument) {
        Search->setEnabled(true);
        dfRefno->setEnabled(true);
        dfTitle->setEnabled(false);
        dfRefno->setFocus();
    }
}

void TfrmDAS::SearchClick()
{
    // Cleared before the search. If the flag is true when the join returns, nothing is taken from
    // the search.
    DasCancelFlag = false;
    if (!CallJoin(RequestJoins().searchPick, this, QStringLiteral("Search"), this))
        return;
    if (DasCancelFlag)
        return;
    // After a pick, CurrentDocKey holds the chosen document, as RequestFormJoins describes. The
    // fields are enabled here even if the lookup below then fails with its own message.
    dfRefno->setText(CurrentDocKey);
    showArrows(1, 3);
    dfTitle->setEnabled(true);
    fnOK->setEnabled(true);
    CheckReference();
}

bool TfrmDAS::CheckReference()
{
    const QString key = dfRefno->text().trimmed();
    if (key.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Please enter a Document reference!"));
        return false;
    }
    // FullKey is set before the lookup, so it keeps the typed key even when the document is not
    // found.
    PendingDasRequest.FullKey = key;
    QString title;
    QString type;
    QByteArray file;
    bool found = false;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        // The fields are read by 1-based position: 1 is Title, 2 is TheFileData, 3 is TheFileType.
        q.SetSQLText(QStringLiteral("SELECT Title,TheFileData, TheFileType FROM J_PROC_V4 \n WHERE FullKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, key);
        q.Execute();
        found = q.Fetch();
        if (found) {
            title = q.GetFieldString(1);
            file = q.GetFieldBlob(2);
            // The type is trimmed and uppercased so that comparisons with "RTF" match however it
            // was stored.
            type = q.GetFieldString(3).trimmed().toUpper();
        }
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(this, e.message());
        return false;
    }
    if (!found) {
        MessageBox::error(this, QStringLiteral("Sorry - this document is not in the Database! Please re-type, or Search "
                                               "for the correct document"));
        return false;
    }
    PendingDasRequest.Title = title;
    PendingDasRequest.TheFileType = type;
    // The deletion request carries the document's stored file, whatever its type.
    const QString working = Das::WorkingFile(type);
    QString error;
    // Where WorkingFile gives an empty path for the type, nothing is written and the check still
    // succeeds.
    if (!working.isEmpty() && !NamedFile::write(working, file, &error)) {
        MessageBox::error(this, error);
        return false;
    }
    // An RTF file is also loaded into the draft editor's document with its links coloured in
    // ChgCol3, or 0 without GlobalParms. A read failure there is silent.
    if (type == QLatin1String("RTF") && frmDASedit) {
        RichTextDocument* doc = RichTextDocument::of(frmDASedit->RichViewEditDASEdit);
        if (RichText::read(file, doc, nullptr))
            Level3Loader::colourLinks(doc, GlobalParms ? GlobalParms->ChgCol3 : 0);
    }
    dfTitle->setText(title);
    dfTitle->setEnabled(true);
    fnOK->setEnabled(true);
    return true;
}

void TfrmDAS::fnOKClick()
{
    TPendingDasRequest& p = PendingDasRequest;
    const bool deletion = p.ChgType == DeleteDocument; // as the type chosen set it
    // The request of a draft editor that runs already stays as it is.
    if (!deletion && frmDASedit && ModalWindow::BringBackRunning(*frmDASedit))
        return;
    // Resets the draft fields so that each request from this form starts fresh rather than
    // continuing a draft.
    p.RaisedFromRequestForm = true;
    p.ContinuingDraft = false;
    p.DraftSeqNo = 0;
    p.FromReqNo = 0;
    // These are set before the title check, so an empty title returns with them already changed.
    if (deletion)
        p.TheComment = Das::DeletionMark;
    else
        p.FullKey = Das::NewDocumentKey;
    if (dfTitle->text().trimmed().isEmpty()) {
        MessageBox::error(this, QStringLiteral("Please enter a Title for this document"));
        return;
    }
    if (deletion) {
        // The form stays open unless submitDeletion accepts it.
        submitDeletion();
        return;
    }
    p.Title = dfTitle->text();
    p.OpenedFromGaf = false;
    // The draft editor runs while RaisedFromRequestForm is still true. The flag is cleared only
    // after it returns.
    if (frmDASedit)
        frmDASedit->Edit();
    p.RaisedFromRequestForm = false;
    accept();
}

void TfrmDAS::submitDeletion()
{
    TPendingDasRequest& p = PendingDasRequest;
    // The stored file and title of the document as it is now.
    dfRefno->setText(dfRefno->text().trimmed());
    // Looks the reference up again, so the request carries the title, type and file as stored now.
    // The key was trimmed and written back first, so the open-request check below uses the same
    // text.
    if (!CheckReference())
        return;
    try {
        // A non-empty message means this document already has an open deletion request. The
        // message is shown and nothing is submitted.
        const QString twin = ChangeRequestStore::OpenDeletionMessage(DataWrapper->Query(1), dfRefno->text());
        if (!twin.isEmpty()) {
            MessageBox::information(this, twin);
            return;
        }
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(this, e.message());
        return;
    }
    p.TheComment = Das::DeletionMark;
    // A missing reason window counts the same as a cancelled reason.
    if (!frmDASrsn || frmDASrsn->Ask(false) == TfrmDASrsn::Choice::Cancelled)
        return;
    // SubmissionPending is true only while Confirm runs. Without a draft editor, Confirm gets a
    // null document, and a missing confirmation window counts as not created.
    p.SubmissionPending = true;
    const bool created = frmDASconf && frmDASconf->Confirm(frmDASedit ? frmDASedit->RichViewEditDASEdit->document()
                                                                      : nullptr);
    p.SubmissionPending = false;
    p.TheComment = Das::DeletionMark;
    // When no request was created, the form stays open so the user can try again or cancel.
    if (!created)
        return;
    p.RaisedFromRequestForm = false;
    accept();
}
