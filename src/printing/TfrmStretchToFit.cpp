/*
 * Builds the Stretch to Fit dialog with a check box, a bold note and an OK button. AskStretch
 * unticks the box, runs the dialog modally over the window being printed and answers the box's
 * state.
 */
#include "printing/TfrmStretchToFit.h"

#include "core/ModalWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStretchToFit* frmStretchToFit = nullptr;

TfrmStretchToFit::TfrmStretchToFit(QWidget* parent)
    : TfrmJSuperBase(parent)
    , cbStretch(new QCheckBox(QStringLiteral("Stretch to fit on page."), this))
    , btnOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmStretchToFit"));
    setWindowTitle(QStringLiteral("Stretch to Fit"));
    cbStretch->setObjectName(QStringLiteral("cbStretch"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbStretch);
    auto* note = new QLabel(QStringLiteral("Please note:"), this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    layout->addWidget(note);
    layout->addWidget(new QLabel(QStringLiteral("Depending on screen resolution,"), this));
    layout->addWidget(new QLabel(QStringLiteral("GAF could actually shrink on page."), this));
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    // Only OK accepts. Closing the window another way still answers the box's current state,
    // because AskStretch reads it whatever the result.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmStretchToFit::AskStretch(const QWidget* printed)
{
    // Cleared before each run, so an earlier answer is never carried over.
    cbStretch->setChecked(false);
    ModalWindow::Run(*this, printed);
    return cbStretch->isChecked();
}
