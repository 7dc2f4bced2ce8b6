#pragma once

#include <QImage>
#include <QTextDocument>

#include <memory>

class QTextEdit;

// A QTextDocument that takes the pictures, backgrounds and style sheets its
// text names only through the file gate.
//
// Qt's own loading opens every local file that a picture, a background or a
// linked style sheet names, as the text is read, laid out, painted or
// printed, and its image handler opens the name once more when it gets no
// picture. Here a name loads (load()):
// - a local file (a path, a file: address, a name relative to the working
//   folder) through NamedFile::read, decoded from memory;
// - a data: address from the address itself, a qrc: resource from the
//   program's resources;
// - nothing from the network.
// A picture that is refused, missing or cannot be read becomes the
// placeholder picture, so that Qt never tries the name itself.
//
// What it loads becomes a resource of the document (addResource), so that a
// copy carries it and loads nothing of its own. A copy is made by copy(),
// never by clone(): Qt's clone is a plain QTextDocument that loads what its
// text names itself. RichText::read reads into nothing else, and every text
// view of the program takes one through of().
class RichTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit RichTextDocument(QObject* parent = nullptr);

    // The view's document, first made a RichTextDocument that the view owns.
    // Call it when the view is made, before it holds any text, so that what
    // is typed, pasted or dropped into it is read by such a document too.
    static RichTextDocument* of(QTextEdit* view);

    // What name gives for a resource of the type (QTextDocument::ResourceType):
    // a picture (QImage) for ImageResource, the placeholder when there is
    // none; the text for StyleSheetResource, or nothing.
    static QVariant load(int type, const QUrl& name);

    // The picture shown where a picture cannot be shown.
    static QImage placeholder();

    // Loads every picture the text names now, so that a copy made before the
    // text is laid out carries them.
    void loadPictures() const;

    // A RichTextDocument with this one's text, formats and settings, and the
    // pictures loaded so far (the pictures of an RTF text are held nowhere
    // else); what it loads later goes through the gate as here.
    std::unique_ptr<RichTextDocument> copy() const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
