/*
 * Shows the amendment history of the document keyed by CurrentDocKey in a four-column grid, with a
 * Close button that accepts the dialog. FormShow resets the activation tracker. Each activation
 * change that reaches changeEvent goes through that tracker, which may call FormActivate.
 * FormActivate empties the grid, refills it from DocumentDetails::Amendments, and reports a
 * database error in a message box.
 */
#include "library/TfrmShAmend.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"

TfrmShAmend* frmShAmend = nullptr;

TfrmShAmend::TfrmShAmend(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmShAmend"));
    setWindowTitle(QStringLiteral("Amendment History"));
    resize(620, 360);
    auto* layout = new QVBoxLayout(contentArea());
    ProfGrid1 = new TAdvGridExt(contentArea());
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->SetColumns({QStringLiteral("User"), QStringLiteral("Date"), QStringLiteral("Rev No"),
                           QStringLiteral("Details")},
                          {80, 90, 60, 340});
    fnClose = new QPushButton(QStringLiteral("&Close"), contentArea());
    fnClose->setObjectName(QStringLiteral("fnClose"));
    layout->addWidget(ProfGrid1);
    layout->addWidget(fnClose, 0, Qt::AlignRight);
    connect(fnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmShAmend::~TfrmShAmend()
{
    // Clears the global pointer only while it still names this form, so destroying some other
    // instance leaves it alone.
    if (frmShAmend == this)
        frmShAmend = nullptr;
}

void TfrmShAmend::FormShow()
{
    TfrmJBase::FormShow();
    // Starts activation tracking over for each new showing, after the base class has done its own
    // showing work.
    m_activation.reset();
}

void TfrmShAmend::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        m_activation.activationChanged(*this, [this] { FormActivate(); });
}

void TfrmShAmend::FormActivate()
{
    // Sorting is off while refilling, so rows keep the order DocumentDetails::Amendments returned
    // them in.
    ProfGrid1->setSortingEnabled(false);
    ProfGrid1->ClearRows();
    try {
        for (const QStringList& row : DocumentDetails::Amendments(DataWrapper->Query(1), CurrentDocKey))
            ProfGrid1->AddRow(row);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading the amendment history")));
    }
    // Section -1 shows no sort arrow, which matches the unsorted order just loaded.
    ProfGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    JCommon::ApplyGridColours(ProfGrid1, true);
}
