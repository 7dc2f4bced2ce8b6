/*
 * Builds the About dialog: a raised panel with a large-letter picture label, a group of credit
 * lines and a Close button, with the dialog locked to its layout's size. Each showing goes through
 * FormShow. With branding off, it restores the designed name and caption. With branding on, it
 * tries the brand logo from Badgepath and sets the brand's caption. The global AboutBox pointer is
 * cleared when the instance it names is destroyed.
 */
#include "app/TAboutBox.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/InfoDialogs.h"
#include "core/Branding.h"
#include "core/data/CIni.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The designed picture: the product name in large letters.
void showDesignedPicture(QLabel* image)
{
    // Clearing the label and turning off scaling undo a brand logo left from an earlier showing,
    // so the plain name shows again at its own size.
    image->clear();
    image->setScaledContents(false);
    image->setText(QStringLiteral("JUVA"));
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : TfrmJBase(parent)
    , AboutImage(new QLabel)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(InfoDialogs::DesignedAboutCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(contentArea());
    auto* top = new QFrame;
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* topLayout = new QVBoxLayout(top);
    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setAlignment(Qt::AlignCenter);
    AboutImage->setMinimumSize(320, 120);
    QFont font = AboutImage->font();
    // The point size is tripled, so a 9-point default font becomes 27 points.
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    AboutImage->setFont(font);
    showDesignedPicture(AboutImage);
    topLayout->addWidget(AboutImage);
    layout->addWidget(top);

    auto* details = new QGroupBox(QStringLiteral("Details"));
    details->setObjectName(QStringLiteral("GroupBox1"));
    auto* detailsLayout = new QVBoxLayout(details);
    for (const char* line : {"Design: the JUVA product team", "Development: the JUVA development team",
                             "Thanks to beta clients and staff for valued input"})
        detailsLayout->addWidget(new QLabel(QString::fromLatin1(line)));
    layout->addWidget(details);

    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("fnOK"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TAboutBox::fnOKClick);
    layout->addWidget(close, 0, Qt::AlignCenter);
    // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing
    // it.
    this->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TAboutBox::~TAboutBox()
{
    // The global is cleared only when it points at this box, so destroying some other instance
    // leaves it alone.
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::FormShow()
{
    TfrmJBase::FormShow();
    if (!BrandingOn) {
        setWindowTitle(InfoDialogs::DesignedAboutCaption);
        showDesignedPicture(AboutImage);
        return;
    }
    // With no INI settings loaded, an empty folder is passed to FileIn.
    const QString logo = InfoDialogs::FileIn(IniSettings ? IniSettings->Badgepath : QString(), BrandLogoFile);
    // The logo is stretched to the label only when it loaded. Otherwise the label keeps what it
    // showed before, while the caption still changes to the brand's.
    if (!logo.isEmpty() && InfoDialogs::LoadPicture(AboutImage, logo, this))
        AboutImage->setScaledContents(true);
    setWindowTitle(InfoDialogs::AboutCaption(BrandingOn, BrandName));
}

void TAboutBox::fnOKClick()
{
    accept();
}
