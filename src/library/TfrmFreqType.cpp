/*
 * Asks for the type of a new reminder in a fixed-size prompt: a combo box of four type names and
 * an OK button that accepts the dialog. FormShow puts the combo back on its first entry at each
 * show, and Ask runs the prompt modally and then reads the combo's text.
 */
#include "library/TfrmFreqType.h"

#include "core/ModalWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TfrmFreqType* frmFreqType = nullptr;

TfrmFreqType::TfrmFreqType(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmFreqType"));
    setWindowTitle(QStringLiteral("Frequency Type"));
    QWidget* area = contentArea();
    area->setFixedSize(392, 159);
    auto* label = new QLabel(QStringLiteral("Please enter the Frequency Type:"), area);
    label->move(16, 36);
    ComboFreqType = new QComboBox(area);
    ComboFreqType->setObjectName(QStringLiteral("ComboFreqType"));
    ComboFreqType->addItems({QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"),
                             QStringLiteral("Yearly")});
    ComboFreqType->setGeometry(176, 32, 145, 24);
    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setGeometry(152, 72, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmFreqType::FormShow()
{
    TfrmJBase::FormShow();
    // Index 0 is "Daily", so a choice from an earlier run never carries over to the next prompt.
    ComboFreqType->setCurrentIndex(0);
}

QString TfrmFreqType::Ask()
{
    ModalWindow::Run(*this);
    return ComboFreqType->currentText();
}
