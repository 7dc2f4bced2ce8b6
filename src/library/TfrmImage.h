#pragma once

#include <QImage>

#include "core/ReturnActivation.h"
#include "core/TfrmJBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// "Image": the picture ImageName of the current document (CurrentDocKey),
// loaded again at every activation, with its neighbours in the document's
// chain of images (by SeqNo) and a print of the picture shown.
class TfrmImage : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmImage(QWidget* parent = nullptr);
    ~TfrmImage() override;

    // The window made at start-up (or one for the occasion), shown modally.
    static void ShowImage(QWidget* parent);

    void FormActivate();
    void PrevClick();
    void NextClick();
    void PrintClick();
    void CheckStretchClick();

    int SeqNo() const { return m_seqNo; }
    QString ImageTitle() const { return m_title; }
    const QImage& Picture() const { return m_picture; }

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QLineEdit* dfTitle;
    QCheckBox* CheckStretch;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdPrt;
    QPushButton* cmdExit;
    QPushButton* RotateImage; // hidden

protected:
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the picture of the stored file name; a file that cannot be shown
    // clears the picture and tells the user why.
    void loadPicture(const QString& imFile);
    void showPicture();
    void step(QPushButton* button, bool forward);

    ReturnActivation m_activation;
    int m_seqNo = 0;
    QString m_title;
    QImage m_picture;
};

extern TfrmImage* frmImage;
