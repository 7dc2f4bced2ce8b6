#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Writes slide presentations in the Office Open XML formats: one blank slide
// per picture, each picture embedded (not linked) and placed in the same area
// of a 4:3 slide whatever its own size.
class Presentation
{
public:
    enum class Format {
        Presentation, // .pptx: opens for editing
        Show,         // .ppsx: opens straight into the slide show
    };

    static constexpr int EmuPerPoint = 12700;
    static constexpr QSize SlideSize{720, 540};            // points
    static constexpr QRect PictureArea{120, 110, 500, 300}; // points: left, top, width, height

    // The pictures are read from the files in order (any format Qt reads) and
    // stored as PNG. Nothing is written unless every picture could be read;
    // an existing file is replaced only by a complete one.
    static bool write(const QString& fileName, const QStringList& pictureFiles, Format format,
                      QString* error = nullptr);

    // What becomes of a picture that cannot be read.
    enum class Unreadable {
        Refuse, // nothing is written
        Skip,   // the presentation is made of the others; skipped names each one and its cause
                // (when pictures were given and none can be read, nothing is written)
    };
    static bool write(const QString& fileName, const QStringList& pictureFiles, Format format, Unreadable mode,
                      QStringList* skipped, QString* error = nullptr);
};
