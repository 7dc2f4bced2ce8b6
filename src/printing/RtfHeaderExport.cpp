/*
 * Puts a header in front of a rich-text document and writes the result to a file. The header comes
 * from Header.rtf in the blank template folder, filled with today's date, the company, the
 * descriptions, the revision and the document name. ExportRTFWithHeader reads the source file and
 * shows the warning and error that WriteRTFWithHeader returns. A missing or unreadable template
 * only warns, and the document is then written without a header.
 */
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/PathResolver.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "printing/CommonPrint.h"

namespace Common {

namespace {
// Parsing runs only if the read reports Done; both steps are given error to report into.
bool readRichText(const QString& fileName, RichTextDocument* doc, QString* error)
{
    QByteArray contents;
    return NamedFile::read(fileName, &contents, error) == NamedFile::Outcome::Done
        && RichText::read(contents, doc, error);
}

// Only the first case-sensitive match is replaced, since insertText overwrites the found
// selection; later copies stay, and with no match nothing changes.
void replaceFirst(QTextDocument& doc, const QString& placeholder, const QString& value)
{
    QTextCursor found = doc.find(placeholder, 0, QTextDocument::FindCaseSensitively);
    if (!found.isNull())
        found.insertText(value);
}

// Gives the header's pictures names of their own, so that they cannot be taken
// for pictures of the document they are put in front of.
void renameImages(QTextDocument& header, QTextDocument& target)
{
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    // Positions are gathered first and formats changed afterwards, so that the fragments being
    // walked are not altered during the walk.
    QList<Picture> pictures;
    for (QTextBlock block = header.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    }
    int n = 0;
    for (Picture& picture : pictures) {
        // Each image is looked up under its old name in the header and added to the target as
        // header-image-1, header-image-2 and so on, in the order found.
        const QVariant image = header.resource(QTextDocument::ImageResource, QUrl(picture.format.name()));
        const QString name = QStringLiteral("header-image-%1").arg(++n);
        target.addResource(QTextDocument::ImageResource, QUrl(name), image);
        picture.format.setName(name);
        // Selecting exactly the picture's fragment and setting the renamed format points it at the
        // new resource.
        QTextCursor cursor(&header);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}
} // namespace

bool ExportRTFWithHeader(const QString& sourceFile, const QString& targetFile, const QString& docName,
                         const QString& description1, const QString& description2, const QString& revDate,
                         const QString& revNo)
{
    RichTextDocument document;
    QString error;
    if (!readRichText(sourceFile, &document, &error)) {
        MessageBox::error(nullptr, error);
        return false;
    }
    QString warning;
    error = WriteRTFWithHeader(document, targetFile, docName, description1, description2, revDate, revNo, &warning);
    if (!warning.isEmpty())
        MessageBox::warning(nullptr, warning);
    if (!error.isEmpty())
        MessageBox::error(nullptr, error);
    return error.isEmpty();
}

QString WriteRTFWithHeader(QTextDocument& document, const QString& targetFile, const QString& docName,
                           const QString& description1, const QString& description2, const QString& revDate,
                           const QString& revNo, QString* warning)
{
    // Cleared first, so a non-empty warning afterwards comes from this call.
    warning->clear();
    QString error;

    const QString templateFile = PathResolver::toLocal(IniSettings->BlankTemplate + QStringLiteral("Header.rtf"));
    RichTextDocument header;
    bool withHeader = false;
    // A missing or unreadable template only sets warning; withHeader stays false and the document
    // is still written.
    if (!QFileInfo(templateFile).isFile()) {
        *warning = QStringLiteral("Header NOT FOUND!!!!!: ") + templateFile;
    } else if (!readRichText(templateFile, &header, &error)) {
        *warning = error + QStringLiteral(" ") + templateFile;
    } else {
        withHeader = true;
        replaceFirst(header, QStringLiteral("<CurrentDate>"), Clock::today().toString(QStringLiteral("yyyy/MM/dd")));
        replaceFirst(header, QStringLiteral("<CompanyName>"), GlobalParms->Company);
        replaceFirst(header, QStringLiteral("<Description1>"), description1);
        replaceFirst(header, QStringLiteral("<Description2>"), description2);
        replaceFirst(header, QStringLiteral("<RevDate>"), revDate);
        replaceFirst(header, QStringLiteral("<RevNo>"), revNo);
        replaceFirst(header, QStringLiteral("<DocName>"), docName);
    }

    if (withHeader) {
        // Renaming must come before the insertion, because the inserted fragment carries the image
        // names that the target's resources must match.
        renameImages(header, document);
        QTextCursor start(&document);
        start.movePosition(QTextCursor::Start);
        start.insertFragment(QTextDocumentFragment(&header));
        // The new block after the fragment starts the document's own text on a fresh paragraph
        // below the header.
        start.insertBlock();
    }

    // An empty return means the file was written; otherwise it holds the writer's error.
    if (!NamedFile::write(targetFile, RichText::write(&document), &error))
        return error;
    return QString();
}

} // namespace Common
