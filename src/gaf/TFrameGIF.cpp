/*
 * Shows an animated GIF in the frame. Setup finds the picture in a folder, or else copies it out
 * of the database into a working file, then opens it as a QMovie on the label and starts it.
 * Looping is done by restarting the movie on finished, and a single pass is held on its last frame
 * by frameShown. The destructor removes the working copy, which m_copy names only when the
 * database supplied the picture.
 */
#include "gaf/TFrameGIF.h"

#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "gaf/FrameParams.h"
#include "gaf/GifPicture.h"
#include "platform/Picture.h"

TFrameGIF::TFrameGIF(QWidget* panel)
    : TGafFrame(panel)
    , Animator(new QLabel(this))
{
    setObjectName(QStringLiteral("FrameGIF"));
    Animator->setObjectName(QStringLiteral("GIFAnimator"));
    Animator->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Animator);
}

TFrameGIF::~TFrameGIF()
{
    // Only the database copy is removed; a picture found in the folder is left alone.
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
}

bool TFrameGIF::Setup()
{
    const FrameParams::FrameSettings settings = FrameParams::parse(Inputs);
    Animator->setToolTip(Inputs.FrameTitle);
    FillPanel();
    PictureName = settings.GifFile;
    // Without IniSettings the folder is empty, and an empty OLEFilesPath falls back to FLOWpath.
    const QString picturesFolder = !IniSettings                        ? QString()
                                   : IniSettings->OLEFilesPath.isEmpty() ? IniSettings->FLOWpath
                                                                         : IniSettings->OLEFilesPath;
    PictureFile = GifPicture::FolderFile(picturesFolder, Inputs.FlwKey, PictureName);
    if (PictureFile.isEmpty())
        PictureFile = m_copy = GifPicture::CopyFromDatabase(DataWrapper->Query(1), Inputs.FlwKey, PictureName);
    if (PictureFile.isEmpty())
        throw GifPicture::PictureError(
            QStringLiteral("The picture \"%1\" is neither in the GAF's folder nor stored for the GAF.").arg(PictureName));

    QString error;
    Movie = Picture::movie(PictureFile, "gif", this, &error);
    if (!Movie)
        throw GifPicture::PictureError(error);
    Loop = settings.GifLoop;
    Animator->setScaledContents(settings.GifStretch);
    Animator->setAutoFillBackground(!settings.GifTransparent);
    connect(Movie, &QMovie::frameChanged, this, &TFrameGIF::frameShown);
    // finished fires when the file's own loop count runs out. With Loop set, the movie restarts,
    // so the picture plays without end.
    connect(Movie, &QMovie::finished, this, [this] {
        if (Loop)
            Movie->start();
    });
    Animator->setMovie(Movie);
    Movie->start();
    return true;
}

// Without looping the picture stops on its last frame after one pass,
// whatever loop count the file asks for.
void TFrameGIF::frameShown(int frameNumber)
{
    // frameCount is 0 for a format that does not report its frames, and then the movie is never
    // paused here. Example: with 10 frames, it pauses on frame 9.
    if (!Loop && Movie->frameCount() > 0 && frameNumber == Movie->frameCount() - 1)
        Movie->setPaused(true);
}
