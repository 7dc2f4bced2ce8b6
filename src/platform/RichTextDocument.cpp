/*
 * A QTextDocument whose resource loading goes through this code. loadResource(), called by Qt for
 * a resource it does not hold, asks load() for bytes from a data: address, a Qt resource or a
 * size-limited local file read. Images are decoded with Picture, and each non-null result is kept
 * with addResource. A picture that cannot be had becomes a shared placeholder. loadPictures()
 * forces these loads, and copy() builds a separate document carrying the settings, text and
 * pictures.
 */
#include "platform/RichTextDocument.h"

#include <QFile>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextEdit>
#include <QTextFormat>
#include <QUrl>

#include "platform/NamedFile.h"
#include "platform/Picture.h"

namespace {

// A style sheet is text: a larger file is no style sheet.
constexpr qint64 MaxStyleSheetBytes = 1024 * 1024;

// The bytes of a data: address ("data:[<type>][;base64],<data>").
bool decodeDataAddress(const QUrl& name, QByteArray* data)
{
    // The payload is everything after the first comma, percent-decoded, and it is base64 when the
    // header ends in ";base64" in any case. Without a comma there are no bytes.
    const QByteArray address = name.toString(QUrl::RemoveScheme | QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = address.indexOf(',');
    if (comma < 0)
        return false;
    *data = QByteArray::fromPercentEncoding(address.mid(comma + 1));
    if (address.first(comma).toLower().endsWith(";base64"))
        *data = QByteArray::fromBase64(*data);
    return true;
}

// The bytes that name stands for, read as load() says; false when there are none.
bool bytesOf(const QUrl& name, qint64 maxBytes, QByteArray* data)
{
    // qrc:/x and a bare :/x both open :/x, and file: addresses and names with no scheme are read
    // as local files. Any other scheme gives no bytes. Resource and file reads take at most
    // maxBytes.
    const QString scheme = name.scheme().toLower();
    const QString path = name.path(QUrl::FullyDecoded);
    if (scheme == QLatin1String("data"))
        return decodeDataAddress(name, data);
    if (scheme == QLatin1String("qrc") || (scheme.isEmpty() && path.startsWith(QLatin1String(":/")))) {
        QFile resource(scheme.isEmpty() ? path : QLatin1Char(':') + path);
        if (!resource.open(QIODevice::ReadOnly))
            return false;
        *data = resource.read(maxBytes);
        return true;
    }
    if (scheme == QLatin1String("file"))
        return NamedFile::read(name.toLocalFile(), data, nullptr, maxBytes) == NamedFile::Outcome::Done;
    if (scheme.isEmpty() && !path.isEmpty())
        return NamedFile::read(path, data, nullptr, maxBytes) == NamedFile::Outcome::Done;
    return false;
}

QImage drawPlaceholder()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(QRectF(0.5, 0.5, 31, 31));
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
    return image;
}

} // namespace

RichTextDocument::RichTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

// A view without a RichTextDocument gets a new, empty one owned by the view.
RichTextDocument* RichTextDocument::of(QTextEdit* view)
{
    if (auto* doc = qobject_cast<RichTextDocument*>(view->document()))
        return doc;
    auto* doc = new RichTextDocument(view);
    view->setDocument(doc);
    return doc;
}

QVariant RichTextDocument::load(int type, const QUrl& name)
{
    QByteArray data;
    switch (type) {
    case ImageResource: {
        // The placeholder is non-null, so loadResource() keeps it under that name and the picture
        // is not tried again.
        const QImage image = bytesOf(name, Picture::MaxFileBytes, &data)
            ? Picture::decode(data, name.toDisplayString())
            : QImage();
        return image.isNull() ? placeholder() : image;
    }
    case StyleSheetResource:
        if (bytesOf(name, MaxStyleSheetBytes, &data))
            return QString::fromUtf8(data);
        return QVariant();
    default:
        return QVariant();
    }
}

QImage RichTextDocument::placeholder()
{
    static const QImage picture = drawPlaceholder();
    return picture;
}

namespace {

// The pictures a format names: an image's, or a background's.
QString pictureOf(const QTextFormat& format)
{
    return format.isImageFormat() ? format.toImageFormat().name()
                                  : format.stringProperty(QTextFormat::BackgroundImageUrl);
}

} // namespace

// Asking resource() makes Qt call loadResource() for every picture not yet held.
void RichTextDocument::loadPictures() const
{
    for (const QTextFormat& format : allFormats()) {
        const QUrl picture(pictureOf(format));
        if (!picture.isEmpty())
            resource(ImageResource, picture);
    }
}

std::unique_ptr<RichTextDocument> RichTextDocument::copy() const
{
    auto copy = std::make_unique<RichTextDocument>();
    // The settings first, so that the text is inserted as it was laid out here.
    copy->setDefaultFont(defaultFont());
    copy->setDefaultStyleSheet(defaultStyleSheet());
    copy->setDefaultTextOption(defaultTextOption());
    copy->setIndentWidth(indentWidth());
    copy->setPageSize(pageSize());
    copy->setBaseUrl(baseUrl());
    copy->setMetaInformation(DocumentTitle, metaInformation(DocumentTitle));
    copy->setMetaInformation(DocumentUrl, metaInformation(DocumentUrl));
    QTextCursor into(copy.get());
    // An empty document has no fragment to insert, so only the first block's formats are carried
    // over.
    if (isEmpty()) {
        const QTextCursor from(const_cast<RichTextDocument*>(this));
        into.setBlockFormat(from.blockFormat());
        into.setBlockCharFormat(from.blockCharFormat());
    } else {
        into.insertFragment(QTextDocumentFragment(this));
    }
    copy->rootFrame()->setFrameFormat(rootFrame()->frameFormat());
    // Each picture is added to the copy so the copy does not load it again.
    for (const QTextFormat& format : allFormats()) {
        const QUrl picture(pictureOf(format));
        if (picture.isEmpty())
            continue;
        // Known here (loaded, or put in by the reader) or loaded now, through the gate.
        const QVariant loaded = resource(ImageResource, picture);
        if (loaded.isValid())
            copy->addResource(ImageResource, picture, loaded);
    }
    return copy;
}

QVariant RichTextDocument::loadResource(int type, const QUrl& name)
{
    // A null result is not kept, so the name is tried again the next time it is asked for.
    const QVariant loaded = load(type, name);
    if (!loaded.isNull())
        addResource(type, name, loaded);
    return loaded;
}
