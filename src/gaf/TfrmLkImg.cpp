/*
 * Shows one linked picture in a dialog. Each showing centres the window on its parent and reloads
 * the picture named by PictureFile. The loaded image, kept in m_picture, feeds both the on-screen
 * label and the print page. LoadPicture resets the title, the image and the Print button before it
 * tries the file, so a failed load leaves an empty window with printing off rather than the
 * previous picture. The Stretch box switches between the natural size inside a scroll area and a
 * picture scaled to fill the area, and it is reapplied after each successful load.
 */
#include "gaf/TfrmLkImg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/CIni.h"
#include "gaf/GafScreen.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "printing/PicturePrintPage.h"

TfrmLkImg* frmLkImg = nullptr;

TfrmLkImg::TfrmLkImg(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmLkImg"));
    setWindowTitle(QStringLiteral("Image"));
    setStyleSheet(QStringLiteral("TfrmLkImg { background: white; }"));
    resize(800, 600);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    cmdPrt = new QToolButton(contentArea());
    cmdPrt->setObjectName(QStringLiteral("cmdPrt"));
    cmdPrt->setText(QStringLiteral("Print"));
    cmdPrt->setToolTip(QStringLiteral("Print"));
    cmdPrt->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    cmdExit = new QToolButton(contentArea());
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("Exit"));
    cmdExit->setToolTip(QStringLiteral("Exit"));
    cmdExit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    dfTitle = new QLabel(contentArea());
    dfTitle->setObjectName(QStringLiteral("dfTitle"));
    dfTitle->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    CheckStretch = new QCheckBox(QStringLiteral("Stretch"), contentArea());
    CheckStretch->setObjectName(QStringLiteral("CheckStretch"));
    top->addWidget(cmdPrt);
    top->addWidget(cmdExit);
    top->addWidget(dfTitle, 1);
    top->addWidget(CheckStretch);
    layout->addLayout(top);
    ScrollBox = new QScrollArea(contentArea());
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Base);
    // Created without a parent because setWidget makes the scroll area its parent, and the scroll
    // area then deletes it.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(Image1);
    layout->addWidget(ScrollBox, 1);

    // Exit closes the dialog as accepted; the dialog offers no separate cancel button.
    connect(cmdExit, &QToolButton::clicked, this, &QDialog::accept);
    connect(cmdPrt, &QToolButton::clicked, this, [this] { cmdPrtClick(); });
    connect(CheckStretch, &QCheckBox::toggled, this, [this] { CheckStretchClick(); });
}

TfrmLkImg::~TfrmLkImg()
{
    // The pointer is cleared only when it still points at this dialog, so destroying an older
    // instance never clears a newer one's pointer.
    if (frmLkImg == this)
        frmLkImg = nullptr;
}

void TfrmLkImg::FormShow()
{
    TfrmJBase::FormShow();
    // The top-left position becomes the parent's centre less this window's own centre. For
    // example, a parent centred at (500,400) and an 800x600 window, whose rect centre is
    // (399,299), gives a position of (101,101).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Reloading at every showing picks up a PictureFile or PictureTitle changed since the last
    // showing.
    LoadPicture();
}

bool TfrmLkImg::LoadPicture()
{
    // All four resets come before any check, so each early return below leaves no stale picture
    // behind and printing disabled.
    dfTitle->setText(PictureTitle);
    m_picture = QImage();
    Image1->clear();
    cmdPrt->setEnabled(false);
    // The same rule as a GAF background: the file must lie under its folder
    // once links and ".." are resolved.
    QString expected;
    // A null IniSettings passes an empty folder. An empty result means the file was not accepted;
    // the message then names the path put into expected, or the bare file name when expected stays
    // empty.
    const QString file =
        GafScreen::BackgroundFile(IniSettings ? IniSettings->BMPpath : QString(), PictureFile, &expected);
    if (file.isEmpty()) {
        MessageBox::error(this, QStringLiteral("The picture %1 does not exist in the picture folder.")
                                    .arg(expected.isEmpty() ? PictureFile : expected));
        return false;
    }
    QString error;
    m_picture = Picture::read(file, &error);
    // A null image means the read failed, and the text Picture::read left in error is shown
    // unchanged.
    if (m_picture.isNull()) {
        MessageBox::error(this, error);
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(m_picture));
    cmdPrt->setEnabled(true);
    // Applies the current Stretch state to the new picture, so a box that is already checked
    // scales it at once.
    CheckStretchClick();
    return true;
}

void TfrmLkImg::CheckStretchClick()
{
    const bool stretch = CheckStretch->isChecked();
    // With stretch on, the label is resized with the scroll area's viewport and scales the pixmap
    // to it. With stretch off, the label goes back to the picture's own size, so a larger picture
    // gets scroll bars.
    Image1->setScaledContents(stretch);
    ScrollBox->setWidgetResizable(stretch);
    if (!stretch)
        Image1->resize(m_picture.isNull() ? QSize() : m_picture.size());
}

void TfrmLkImg::cmdPrtClick()
{
    // Print is disabled while no picture is loaded, and this check covers direct calls as well.
    if (m_picture.isNull())
        return;
    PicturePrintPage page;
    // The first heading names the file, the GAF key and today's date as day-month-year; the second
    // carries the title.
    page.Heading1 = QStringLiteral("Attachment [Image]:  ") + PictureFile + QStringLiteral("   Ref: ") + GafKey
        + QStringLiteral("     Date: ") + Clock::today().toString(QStringLiteral("dd-MM-yyyy"));
    page.Heading2 = QStringLiteral("Title: ") + PictureTitle;
    page.Picture = m_picture;
    // The printed page always fits the picture to the page, whatever the Stretch box shows.
    page.StretchToFit = true;
    // The lambda captures page by reference, and page lives until this function returns.
    Printer::Preview(this, QStringLiteral("Image"), PicturePrintPage::Setup(),
                     [&page](QPrinter& printer, Printer::Target) { return page.print(printer); });
}
