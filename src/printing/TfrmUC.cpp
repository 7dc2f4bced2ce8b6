/*
 * Builds the Select dialog: a User/Committee pair of radio buttons in a group, with User ticked at
 * construction. ByCommittee reads the Committee button. Nothing resets the buttons when the dialog
 * is shown again, so the last choice carries over to the next run.
 */
#include "printing/TfrmUC.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmUC* frmUC = nullptr;

TfrmUC::TfrmUC(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUC"));
    setWindowTitle(QStringLiteral("Select"));
    auto* group = new QGroupBox(QStringLiteral("Controlling Item"), contentArea());
    group->setObjectName(QStringLiteral("gbControllingItem"));
    rbUser = new QRadioButton(QStringLiteral("User"), group);
    rbUser->setObjectName(QStringLiteral("rbUser"));
    // This is the only place User is ticked, so it is the default only for the first run.
    rbUser->setChecked(true);
    rbCommittee = new QRadioButton(QStringLiteral("Commitee"), group);
    rbCommittee->setObjectName(QStringLiteral("rbCommittee"));
    // Both buttons share the group as parent, which makes them exclusive, so exactly one stays
    // ticked.
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbUser);
    groupLayout->addWidget(rbCommittee);
    auto* ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // There is no Cancel button. The report is run with whatever is ticked.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmUC::~TfrmUC()
{
    if (frmUC == this)
        frmUC = nullptr;
}

bool TfrmUC::ByCommittee() const
{
    return rbCommittee->isChecked();
}
