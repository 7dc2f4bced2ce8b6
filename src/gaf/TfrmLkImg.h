#pragma once

#include <QImage>

#include "core/TfrmJBase.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QToolButton;

// "Image": a picture that a GAF object links to, from the picture folder
// (INI BMPpath), shown at its natural size or stretched to the window, and
// printed on a picture page.
class TfrmLkImg : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmLkImg(QWidget* parent = nullptr);
    ~TfrmLkImg() override;

    // Set by the GAF window before showing: the picture's file name under the
    // picture folder, its title and the GAF it belongs to.
    QString PictureFile;
    QString PictureTitle;
    QString GafKey;

    // Loads the picture; a file outside the picture folder or one that cannot
    // be read is reported, no picture is shown and printing is off.
    bool LoadPicture();
    void CheckStretchClick();
    void cmdPrtClick();
    const QImage& Picture() const { return m_picture; }

    QToolButton* cmdPrt;
    QToolButton* cmdExit;
    QLabel* dfTitle;
    QCheckBox* CheckStretch;
    QScrollArea* ScrollBox;
    QLabel* Image1;

protected:
    void FormShow() override;

private:
    QImage m_picture;
};

extern TfrmLkImg* frmLkImg;
