/*
 * Asks for the e-mail address to send to, using an editable combo filled with the non-empty
 * addresses in the user table, or holding only RestrictedAddress in restricted mode. Submit
 * accepts only a non-blank address and sets AddressGiven. Closing any other way leaves it false,
 * and FormShow resets it on each showing. Callers read the result through Address, the combo's
 * current text.
 */
#include "library/TfrmTo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmTo* frmTo = nullptr;

TfrmTo::TfrmTo(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmTo"));
    setWindowTitle(QStringLiteral("Please Enter the To Address"));
    resize(420, 90);
    auto* layout = new QHBoxLayout(contentArea());
    ComboEmail = new QComboBox(contentArea());
    ComboEmail->setObjectName(QStringLiteral("ComboEmail"));
    ComboEmail->setMinimumWidth(280);
    Button1 = new QPushButton(QStringLiteral("Submit"), contentArea());
    Button1->setObjectName(QStringLiteral("Button1"));
    // Default button, so Return submits.
    Button1->setDefault(true);
    layout->addWidget(ComboEmail, 1);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Nothing to send to: say so and keep the prompt (its close box sends nothing).
        if (Address().trimmed().isEmpty()) {
            MessageBox::information(this, NoAddressMessage);
            ComboEmail->setFocus();
            return;
        }
        // AddressGiven is what tells a caller that the prompt was not simply closed.
        AddressGiven = true;
        accept();
    });
}

TfrmTo::~TfrmTo()
{
    // Clears the global pointer only while it still names this form.
    if (frmTo == this)
        frmTo = nullptr;
}

QString TfrmTo::Address() const
{
    return ComboEmail->currentText();
}

void TfrmTo::FormShow()
{
    TfrmJBase::FormShow();
    // Made editable before clearing, so clearEditText has an edit line to clear. Restricted mode
    // makes it non-editable again at the end.
    ComboEmail->setEditable(true);
    ComboEmail->clear();
    ComboEmail->clearEditText();
    AddressGiven = false;
    ComboEmail->setFocus();
    // A restricted user with an address is offered only that address, preselected. A restricted
    // user with an empty address falls through to the full list.
    if (RestrictedMode && !RestrictedAddress.isEmpty()) {
        ComboEmail->addItem(RestrictedAddress);
        ComboEmail->setCurrentIndex(0);
    } else {
        TJUVAQuery& q = DataWrapper->Query(1);
        try {
            // The shared query 1 is closed before it is reused, and closed again after fetching or
            // on error.
            q.CloseQuery();
            q.SetSQLText(QStringLiteral("SELECT Email FROM J_USER_V4 WHERE (Email IS NOT NULL) AND (Email <> '') "
                                        "ORDER BY Email "));
            q.PrepareSQL();
            q.Execute();
            while (q.Fetch())
                ComboEmail->addItem(q.GetFieldString(1));
            q.CloseQuery();
        } catch (const DatabaseError& e) {
            q.CloseQuery();
            MessageBox::error(this, e.describe(QStringLiteral("The users' e-mail addresses could not be read.")));
        }
        // No address is preselected, so the user types or picks one.
        ComboEmail->setCurrentIndex(-1);
        ComboEmail->clearEditText();
    }
    // Restricted: only the listed addresses can be chosen.
    if (RestrictedMode) {
        ComboEmail->setEditable(false);
        // The count is 1 with a non-empty address only in the single-address case, which stays
        // selected. From the full list nothing is selected, and since the combo is no longer
        // editable an address must be picked from it.
        ComboEmail->setCurrentIndex(ComboEmail->count() == 1 && !RestrictedAddress.isEmpty() ? 0 : -1);
    }
}
