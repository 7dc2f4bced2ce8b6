#pragma once

#include <QString>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/DraftStore.h"

class QTextDocument;

// PendingDasRequest turned into what the stores take, with the working file
// of its type from the working folder's DAS folder.
namespace DasSubmission {

// The request to create. A working file that exists but cannot be read sets
// error (nothing is to be written); a missing one stands for an empty file.
ChangeRequestStore::NewRequest Request(QString* error);
// The draft to save: the file only for "RTF" and "XLS".
DraftStore::Draft Draft(QString* error);

// Reads a working file: empty when it does not exist, error set when it exists
// but cannot be read.
QByteArray ReadWorkingFile(const QString& fileName, QString* error);

} // namespace DasSubmission
