#pragma once

#include "gaf/TGafFrame.h"

class QLabel;
class QMovie;

// The animated picture frame (GAF object kind 20): plays the GIF picture named
// by "GIFFILE=" from the GAF's folder under the pictures folder (OLEFilesPath,
// else FLOWpath), else from J_FLOW_GIF through the working folder. It plays
// once unless "GIFLOOP=YES;"; "GIFSTRETCH=YES;" fits it to the frame and
// "GIFTRANSPARENT=YES;" lets the panel show through. A copy from the database
// goes with the frame.
class TFrameGIF : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameGIF(QWidget* panel);
    ~TFrameGIF() override;

    // Throws GifPicture::PictureError when the picture is missing or not a GIF.
    bool Setup() override;

    QString PictureName;
    QString PictureFile;
    bool Loop = false;
    QLabel* Animator;
    QMovie* Movie = nullptr;

private:
    void frameShown(int frameNumber);

    QString m_copy; // the working copy of the stored picture, when it came from there
};
