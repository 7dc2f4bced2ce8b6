/*
 * Shows one picture of the current document and steps through the document's images in SeqNo
 * order. Each activation that m_activation lets through runs FormActivate, which reads the row
 * named by ImageName, while Previous and Next read the neighbour of the stored m_seqNo. Every row
 * that is read goes through loadPicture, which keeps the image in m_picture. showPicture then
 * draws m_picture either at its own size or stretched to the scroll area's viewport, and Print
 * fits m_picture into the page's picture area.
 */
#include "library/TfrmImage.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Document.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Picture.h"
#include "printing/PicturePrintPage.h"

TfrmImage* frmImage = nullptr;

namespace {

QPushButton* imageButton(QWidget* parent, const QString& name, const QString& text, const QString& icon)
{
    auto* b = new QPushButton(QIcon::fromTheme(icon), text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString pictureFolder()
{
    return IniSettings ? IniSettings->BMPpath : QString();
}

} // namespace

TfrmImage::TfrmImage(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Image"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(contentArea());
    dfTitle = new QLineEdit(contentArea());
    dfTitle->setObjectName(QStringLiteral("dfTitle"));
    dfTitle->setReadOnly(true);
    layout->addWidget(dfTitle);
    ScrollBox1 = new QScrollArea(contentArea());
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);
    auto* buttons = new QHBoxLayout;
    CheckStretch = new QCheckBox(QStringLiteral("Stretch"), contentArea());
    CheckStretch->setObjectName(QStringLiteral("CheckStretch"));
    cmdPrev = imageButton(contentArea(), QStringLiteral("cmdPrev"), QStringLiteral("Previous"), QStringLiteral("go-previous"));
    cmdNext = imageButton(contentArea(), QStringLiteral("cmdNext"), QStringLiteral("Next"), QStringLiteral("go-next"));
    cmdPrt = imageButton(contentArea(), QStringLiteral("cmdPrt"), QStringLiteral("Print"), QStringLiteral("document-print"));
    cmdExit = imageButton(contentArea(), QStringLiteral("cmdExit"), QStringLiteral("Exit"), QStringLiteral("application-exit"));
    RotateImage = imageButton(contentArea(), QStringLiteral("RotateImage"), QStringLiteral("Rotate Image"),
                              QStringLiteral("object-rotate-right"));
    RotateImage->hide();
    buttons->addWidget(CheckStretch);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrev, cmdNext, cmdPrt, cmdExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(cmdPrev, &QPushButton::clicked, this, &TfrmImage::PrevClick);
    connect(cmdNext, &QPushButton::clicked, this, &TfrmImage::NextClick);
    connect(cmdPrt, &QPushButton::clicked, this, &TfrmImage::PrintClick);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(CheckStretch, &QCheckBox::clicked, this, &TfrmImage::CheckStretchClick);
}

TfrmImage::~TfrmImage()
{
    // Only the window held in frmImage clears the pointer; a window made for one call in ShowImage
    // is never that one.
    if (frmImage == this)
        frmImage = nullptr;
}

void TfrmImage::ShowImage(QWidget* parent)
{
    // The shared window is reused when it exists; otherwise a window lives on the stack for this
    // call only and is destroyed when the modal run returns.
    if (frmImage) {
        if (!ModalWindow::BringBackRunning(*frmImage))
            ModalWindow::Run(*frmImage);
        return;
    }
    TfrmImage window(parent);
    ModalWindow::Run(window);
}

void TfrmImage::FormShow()
{
    TfrmJBase::FormShow();
    // Each new show starts the activation tracking afresh.
    m_activation.reset();
}

void TfrmImage::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    // m_activation decides whether this activation change calls FormActivate.
    if (event->type() == QEvent::ActivationChange)
        m_activation.activationChanged(*this, [this] { FormActivate(); });
}

void TfrmImage::resizeEvent(QResizeEvent* event)
{
    TfrmJBase::resizeEvent(event);
    // A stretched picture follows the viewport, so it is scaled again at each resize; an
    // unstretched one keeps its size.
    if (CheckStretch->isChecked())
        showPicture();
}

void TfrmImage::FormActivate()
{
    try {
        const std::optional<DocumentDetails::Image> image
            = DocumentDetails::NamedImage(DataWrapper->Query(1), CurrentDocKey, ImageName);
        // With no row, the earlier picture, title and SeqNo stay as they were.
        if (!image) {
            MessageBox::error(this, DocumentDetails::ImageReadError);
            return;
        }
        m_seqNo = image->seqNo;
        m_title = image->title;
        dfTitle->setText(m_title);
        loadPicture(image->file);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(DocumentDetails::ImageReadError));
    }
}

void TfrmImage::loadPicture(const QString& imFile)
{
    QString refusal;
    // Either step may set refusal; an empty file name skips the read and leaves the picture null.
    const QString file = DocumentDetails::PictureFile(pictureFolder(), imFile, &refusal);
    QImage picture;
    if (!file.isEmpty())
        picture = Picture::read(file, &refusal);
    // The picture is replaced even when it is null, so a failed read never leaves the previous
    // image shown; the message comes after the view has been cleared.
    m_picture = picture;
    showPicture();
    if (!refusal.isEmpty())
        MessageBox::error(this, refusal);
}

void TfrmImage::showPicture()
{
    if (m_picture.isNull()) {
        // adjustSize shrinks the emptied label, so no scroll range is left over from the last
        // picture.
        Image1->clear();
        Image1->adjustSize();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(m_picture);
    if (CheckStretch->isChecked()) {
        // scaled with no aspect mode fills the viewport exactly, so the picture takes on the
        // viewport's proportions.
        Image1->setPixmap(pixmap.scaled(ScrollBox1->viewport()->size()));
        Image1->resize(ScrollBox1->viewport()->size());
    } else {
        Image1->setPixmap(pixmap);
        Image1->resize(pixmap.size());
    }
}

void TfrmImage::CheckStretchClick()
{
    // A resizable widget follows the viewport, so there are no scroll bars while the picture is
    // stretched.
    ScrollBox1->setWidgetResizable(CheckStretch->isChecked());
    showPicture();
}

void TfrmImage::step(QPushButton* pressed, bool forward)
{
    // The button stays pressed for the time of the database read.
    pressed->setDown(true);
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        const std::optional<DocumentDetails::Image> image = forward
            ? DocumentDetails::NextImage(q, CurrentDocKey, m_seqNo)
            : DocumentDetails::PreviousImage(q, CurrentDocKey, m_seqNo);
        if (image) {
            m_seqNo = image->seqNo;
            m_title = image->title;
            dfTitle->setText(m_title);
            loadPicture(image->file);
        } else {
            // With no neighbour, the current picture stays and the message tells which end was
            // reached.
            MessageBox::information(this, forward ? DocumentDetails::LastImageMessage
                                                  : DocumentDetails::FirstImageMessage);
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(DocumentDetails::ImageReadError));
    }
    pressed->setDown(false);
}

void TfrmImage::PrevClick()
{
    step(cmdPrev, false);
}

void TfrmImage::NextClick()
{
    step(cmdNext, true);
}

void TfrmImage::PrintClick()
{
    PicturePrintPage page;
    page.Heading1 = DocumentDetails::ImagePrintHeading(ImageName, CurrentDocKey,
                                                       Clock::today().toString(QStringLiteral("dd-MM-yyyy")));
    page.Heading2 = DocumentDetails::ImagePrintTitle(m_title);
    // The picture is fitted into the page's picture area, its proportions kept.
    const QSize area{int(PicturePrintPage::PictureWidth), int(PicturePrintPage::PictureHeight)};
    // Example: with a 600 by 800 area, a 1200 by 900 picture becomes 600 by 450; a picture within
    // the area, or a null one, is printed as it is.
    page.Picture = m_picture.width() > area.width() || m_picture.height() > area.height()
        ? m_picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : m_picture;
    Printer::Preview(this, QStringLiteral("Image"), PicturePrintPage::Setup(),
                     [&page](QPrinter& printer, Printer::Target) { return page.print(printer); });
}
