/*
 * Shows the header fields of the document keyed by CurrentDocKey as nine read-only line edits in a
 * form layout, with one button for the amendment history and one for closing. Each show empties
 * the fields, reads the header through DocumentDetails::ReadHeader, and then fills the fields or
 * shows an error. After that it widens each field to its text and refits the window.
 */
#include "library/TfrmHdr.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/ModalWindow.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Document.h"
#include "library/TfrmShAmend.h"
#include "platform/MessageBox.h"

TfrmHdr* frmHdr = nullptr;

namespace {
// Widens a field, never below its usual width, so that its whole text shows.
void fitToText(QLineEdit* field)
{
    // The size hint is the frame and margins around room for 17 "x".
    const QFontMetrics metrics(field->font());
    // Example: with an "x" 7 pixels wide the hint holds 119 pixels of text; a 150-pixel text gives
    // room 31 and a minimum of hint + 32, while a 100-pixel text gives room -19 and leaves the
    // hint as it is.
    const int room = metrics.horizontalAdvance(field->text()) - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    field->setMinimumWidth(field->sizeHint().width() + qMax(0, room + 1));
}
} // namespace

TfrmHdr::TfrmHdr(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmHdr"));
    setWindowTitle(QStringLiteral("Header Details"));
    auto* layout = new QVBoxLayout(contentArea());
    auto* form = new QFormLayout;
    const auto field = [this, form](const QString& name, const QString& label) {
        auto* edit = new QLineEdit(contentArea());
        edit->setObjectName(name);
        edit->setReadOnly(true);
        form->addRow(label, edit);
        return edit;
    };
    dfISOref = field(QStringLiteral("dfISOref"), QStringLiteral("Reference"));
    dfEffDate = field(QStringLiteral("dfEffDate"), QStringLiteral("Effective Date"));
    dfRevDate = field(QStringLiteral("dfRevDate"), QStringLiteral("Revision Date"));
    EditShelfDate = field(QStringLiteral("EditShelfDate"), QStringLiteral("Shelf Date"));
    dfRevNo = field(QStringLiteral("dfRevNo"), QStringLiteral("Revision No"));
    dfPrepBy = field(QStringLiteral("dfPrepBy"), QStringLiteral("Prepared By"));
    dfAppBy = field(QStringLiteral("dfAppBy"), QStringLiteral("Approved By"));
    dfHdr1 = field(QStringLiteral("dfHdr1"), QStringLiteral("Header 1"));
    dfHdr2 = field(QStringLiteral("dfHdr2"), QStringLiteral("Header 2"));
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    Amend = new QPushButton(QStringLiteral("Show Amendments"), contentArea());
    Amend->setObjectName(QStringLiteral("Amend"));
    Exit = new QPushButton(QStringLiteral("Close Me"), contentArea());
    Exit->setObjectName(QStringLiteral("Exit"));
    buttons->addWidget(Amend);
    buttons->addStretch();
    buttons->addWidget(Exit);
    layout->addLayout(buttons);
    connect(Amend, &QPushButton::clicked, this, &TfrmHdr::AmendClick);
    connect(Exit, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmHdr::~TfrmHdr()
{
    // The shared pointer is cleared only when it names this window, so destroying another window
    // leaves it alone.
    if (frmHdr == this)
        frmHdr = nullptr;
}

void TfrmHdr::clearFields()
{
    for (QLineEdit* e : fields())
        e->clear();
}

void TfrmHdr::FormShow()
{
    TfrmJBase::FormShow();
    // With no global parameters the button stays disabled.
    Amend->setEnabled(GlobalParms && bool(GlobalParms->TrackAmend));
    // Fields of an earlier document never stay beside an error.
    clearFields();
    try {
        // The two header labels come from the global parameters and are empty when the parameters
        // are missing.
        const std::optional<DocumentDetails::Header> h
            = DocumentDetails::ReadHeader(DataWrapper->Query(1), CurrentDocKey, GlobalParms ? GlobalParms->Hdr1 : QString(),
                                          GlobalParms ? GlobalParms->Hdr2 : QString());
        if (h) {
            dfISOref->setText(h->iso);
            dfEffDate->setText(h->effDate);
            dfRevDate->setText(h->revDate);
            EditShelfDate->setText(h->shelf);
            dfRevNo->setText(h->revNo);
            dfPrepBy->setText(h->prepBy);
            dfAppBy->setText(h->appBy);
            dfHdr1->setText(h->hdr1);
            dfHdr2->setText(h->hdr2);
        } else {
            MessageBox::error(this, DocumentDetails::NoHeaderMessage);
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(DocumentDetails::HeaderErrorMessage));
    }
    // Widening runs after an error too, over the cleared fields, so each field falls back to its
    // usual width.
    for (QLineEdit* e : fields())
        fitToText(e);
    adjustSize();
}

void TfrmHdr::AmendClick()
{
    // The amendment window is made once and reused; one that is already running is only brought
    // back.
    if (!frmShAmend)
        frmShAmend = new TfrmShAmend;
    if (ModalWindow::BringBackRunning(*frmShAmend))
        return;
    ModalWindow::Run(*frmShAmend);
}
