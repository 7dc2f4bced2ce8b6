#pragma once

#include <QString>

// Shared routines used by every window.
namespace JCommon {

// A folder path made ready to have file names appended: an empty path, or one
// that is not an existing folder, becomes the root of drive C; the result is a
// local path ending in "/".
QString NormalizeDir(const QString& dir);

} // namespace JCommon
