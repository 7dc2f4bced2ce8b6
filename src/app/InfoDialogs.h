#pragma once

#include <QString>

class QLabel;
class QWidget;
class RichTextDocument;

// What the information dialogs (Company Information, About, What's New) do
// with files: find them in the configured folders and load them.
namespace InfoDialogs {

// The local file for a name in a folder (a local folder ending in "/"), found
// without regard to case; empty when the name is empty.
QString FileIn(const QString& folder, const QString& name);

// Shows the picture in file on target (Picture::read). A file that cannot be
// loaded is reported in an error box over parent, and target keeps what it
// showed.
bool LoadPicture(QLabel* target, const QString& file, QWidget* parent);

// Loads the rich-text file into doc (NamedFile::read). On failure doc holds
// the single line errorLine and the answer is false.
bool LoadRichText(RichTextDocument* doc, const QString& file, const QString& errorLine);

// The About box's caption: the designed one, or with branding on the brand's.
QString AboutCaption(bool brandingOn, const QString& brandName);

inline const QString DesignedAboutCaption = QStringLiteral("About the JUVA product ");
inline const QString FeaturesError = QStringLiteral("** Error opening wn[feat] file **");
inline const QString BugFixesError = QStringLiteral("** Error opening wn[bug] file **");

} // namespace InfoDialogs
