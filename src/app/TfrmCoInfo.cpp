/*
 * Shows the company information dialog: four read-only, unfocusable fields and a fixed 240 by 120
 * picture, with an OK button. Each time the dialog is shown, showEvent calls FormActivate.
 * FormActivate copies the company, administrator, extension and mail host from GlobalParms into
 * the fields. It then reloads the picture named by JAimage from the INI's BMPpath. The global
 * frmCoInfo is cleared when the instance it names is destroyed.
 */
#include "app/TfrmCoInfo.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/InfoDialogs.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"

TfrmCoInfo* frmCoInfo = nullptr;

TfrmCoInfo::TfrmCoInfo(QWidget* parent)
    : TfrmJBase(parent)
    , dfCompany(new QLineEdit)
    , dfAdmin(new QLineEdit)
    , dfExt(new QLineEdit)
    , dfEmail(new QLineEdit)
    , PicBufImage1(new QLabel)
{
    setObjectName(QStringLiteral("frmCoInfo"));
    setWindowTitle(QStringLiteral("Company Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(contentArea());
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    PicBufImage1->setObjectName(QStringLiteral("PicBufImage1"));
    PicBufImage1->setFixedSize(240, 120);
    PicBufImage1->setScaledContents(true);
    panelLayout->addWidget(PicBufImage1, 0, Qt::AlignCenter);

    auto* form = new QFormLayout;
    const QList<QPair<QLineEdit*, const char*>> fields = {
        {dfCompany, "dfCompany"}, {dfAdmin, "dfAdmin"}, {dfExt, "dfExt"}, {dfEmail, "dfEmail"}};
    // All four fields get the same read-only, no-focus, 260-pixel minimum width, so the form's
    // columns line up.
    for (const auto& [edit, name] : fields) {
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumWidth(260);
    }
    form->addRow(QStringLiteral("Company:"), dfCompany);
    form->addRow(QStringLiteral("Administrator:"), dfAdmin);
    form->addRow(QStringLiteral("Extension:"), dfExt);
    form->addRow(QStringLiteral("E-Mail:"), dfEmail);
    panelLayout->addLayout(form);
    layout->addWidget(panel);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    this->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmCoInfo::~TfrmCoInfo()
{
    // The global is cleared only when it names this dialog.
    if (frmCoInfo == this)
        frmCoInfo = nullptr;
}

void TfrmCoInfo::showEvent(QShowEvent* event)
{
    TfrmJBase::showEvent(event);
    FormActivate();
}

void TfrmCoInfo::FormActivate()
{
    // Without global parameters nothing is refreshed: the fields and picture keep whatever an
    // earlier showing put there.
    if (!GlobalParms)
        return;
    dfCompany->setText(GlobalParms->Company);
    dfAdmin->setText(GlobalParms->JuvaAdmin);
    dfExt->setText(GlobalParms->Ext);
    dfEmail->setText(GlobalParms->MailHost);
    // Clearing first means an empty picture name leaves the label blank instead of showing the
    // last picture.
    PicBufImage1->clear();
    const QString picture = InfoDialogs::FileIn(IniSettings ? IniSettings->BMPpath : QString(), GlobalParms->JAimage);
    if (!picture.isEmpty())
        InfoDialogs::LoadPicture(PicBufImage1, picture, this);
}
