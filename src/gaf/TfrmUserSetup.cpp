/*
 * Edits three in-memory session texts. SetTexts stores them, each showing copies them into the
 * line edits, and only OK copies the edits back. Cancel leaves the stored texts as they were.
 */
#include "gaf/TfrmUserSetup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUserSetup* frmUserSetup = nullptr;

TfrmUserSetup::TfrmUserSetup(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUserSetup"));
    setWindowTitle(QStringLiteral("Session User Setup"));
    QWidget* area = contentArea();
    auto* form = new QFormLayout;
    // Creates a named line edit at least 240 pixels wide, adds it to the form under its label and
    // returns it. It captures form and area by reference and is used only inside this constructor.
    const auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(240);
        form->addRow(label, e);
        return e;
    };
    edCompanyName = edit("edCompanyName", QStringLiteral("Company Name:"));
    edYourName = edit("edYourName", QStringLiteral("Your Name:"));
    edYourTel = edit("edYourTel", QStringLiteral("Your Tel:"));
    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* outer = new QVBoxLayout(area);
    outer->addLayout(form);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmUserSetup::~TfrmUserSetup()
{
    if (frmUserSetup == this)
        frmUserSetup = nullptr;
}

void TfrmUserSetup::SetTexts(const QString& companyName, const QString& yourName, const QString& yourTel)
{
    CompanyName = companyName;
    YourName = yourName;
    YourTel = yourTel;
}

void TfrmUserSetup::FormShow()
{
    TfrmJBase::FormShow();
    // Refilled at every showing, so edits abandoned with Cancel do not come back the next time.
    edCompanyName->setText(CompanyName);
    edYourName->setText(YourName);
    edYourTel->setText(YourTel);
}

void TfrmUserSetup::BitBtn1Click()
{
    // Storing through SetTexts keeps a single place where the three texts are set.
    SetTexts(edCompanyName->text(), edYourName->text(), edYourTel->text());
    accept();
}
