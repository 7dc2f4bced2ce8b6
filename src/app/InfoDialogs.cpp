/*
 * Finds and loads the files of the information dialogs: names are trimmed and joined to a folder,
 * pictures and rich-text pages are read with their errors handled, and the About caption is
 * chosen.
 */
#include "app/InfoDialogs.h"

#include <QLabel>
#include <QPixmap>

#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"

namespace InfoDialogs {

namespace {
// An information page is a short text: a larger file is none.
constexpr qint64 MaxPageBytes = 16 * 1024 * 1024;
} // namespace

QString FileIn(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QString();
    // E.g. folder "/info/" and name " about.rtf " give toLocal("/info/about.rtf").
    return PathResolver::toLocal(folder + name.trimmed());
}

bool LoadPicture(QLabel* target, const QString& file, QWidget* parent)
{
    QString error;
    const QImage picture = Picture::read(file, &error);
    if (picture.isNull()) {
        MessageBox::error(parent, error);
        return false;
    }
    target->setPixmap(QPixmap::fromImage(picture));
    return true;
}

bool LoadRichText(RichTextDocument* doc, const QString& file, const QString& errorLine)
{
    QByteArray contents;
    // Both the file read (at most MaxPageBytes) and the rich-text parse must succeed; otherwise
    // whatever doc held is replaced by errorLine.
    if (NamedFile::read(file, &contents, nullptr, MaxPageBytes) == NamedFile::Outcome::Done
        && RichText::read(contents, doc, nullptr))
        return true;
    doc->setPlainText(errorLine);
    return false;
}

QString AboutCaption(bool brandingOn, const QString& brandName)
{
    if (!brandingOn)
        return DesignedAboutCaption;
    // E.g. brand "X" gives "About the X product."
    return QStringLiteral("About the ") + brandName + QStringLiteral(" product.");
}

} // namespace InfoDialogs
