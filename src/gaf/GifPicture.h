#pragma once

#include <QString>

#include <stdexcept>

class TJUVAQuery;

// Where the animated picture frame finds its picture: in the GAF's own folder
// under the pictures folder, else stored for the GAF in J_FLOW_GIF and copied
// to the working folder. Names come from GAF data, so each must be one plain
// file name and every path is checked once links and ".." are resolved.
namespace GifPicture {

// A picture that cannot be found, copied or read; the message names it.
class PictureError : public std::runtime_error
{
public:
    explicit PictureError(const QString& message);
};

// picturesFolder + flwKey + "\GIF\" + name (the stored folder made local) as a file, when both names are
// plain (PathResolver::isPlainName) and it is a regular file lying under the pictures folder; else empty.
QString FolderFile(const QString& picturesFolder, const QString& flwKey, const QString& name);

// The blob stored for the GAF under the name, written (QSaveFile) to the
// working folder as flwKey + name; empty when no row holds it. Throws
// PictureError when a name is not plain, the bytes are not a GIF picture or the
// file cannot be written: nothing is written then.
QString CopyFromDatabase(TJUVAQuery& q, const QString& flwKey, const QString& name);

} // namespace GifPicture
