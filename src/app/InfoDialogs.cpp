#include "app/InfoDialogs.h"

#include <QLabel>
#include <QPixmap>
#include <QTextDocument>

#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/PathResolver.h"
#include "platform/RichText.h"

namespace InfoDialogs {

QString FileIn(const QString& folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QString();
    return PathResolver::toLocal(folder + name.trimmed());
}

bool LoadPicture(QLabel* target, const QString& file, QWidget* parent)
{
    if (!FileGate::allows(parent, file))
        return false;
    QPixmap picture;
    if (!picture.load(file)) {
        MessageBox::error(parent, QStringLiteral("The picture file %1 cannot be loaded.").arg(file));
        return false;
    }
    target->setPixmap(picture);
    return true;
}

bool LoadRichText(QTextDocument* doc, const QString& file, const QString& errorLine)
{
    QByteArray contents;
    if (NamedFile::read(file, &contents) == NamedFile::Outcome::Done && RichText::read(contents, doc, nullptr))
        return true;
    doc->setPlainText(errorLine);
    return false;
}

QString AboutCaption(bool brandingOn, const QString& brandName)
{
    if (!brandingOn)
        return DesignedAboutCaption;
    return QStringLiteral("About the ") + brandName + QStringLiteral(" product.");
}

} // namespace InfoDialogs
