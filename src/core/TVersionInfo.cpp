/*
 * Fills the version texts from the application object's settings when asked about the running
 * program's own file; for any other file they stay empty.
 */
#include "core/TVersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

TVersionInfo::TVersionInfo()
{
    ReadVersionInfo(QCoreApplication::applicationFilePath());
}

bool TVersionInfo::ReadVersionInfo(const QString& FileName)
{
    for (QString* text : {&CompanyName, &FileDescription, &FileVersion, &InternalName, &LegalCopyright, &LegalTradeMarks,
                          &OriginalFilename, &ProductName, &ProductVersion, &Comments})
        text->clear();
    const QFileInfo file(FileName);
    // Canonical paths are compared, so a relative or linked path to the running program still
    // matches. A file that does not exist has an empty canonical path and fails the test.
    if (FileName.isEmpty() || file.canonicalFilePath() != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return false;
    CompanyName = QCoreApplication::organizationName();
    FileDescription = QCoreApplication::applicationName();
    FileVersion = QCoreApplication::applicationVersion();
    InternalName = file.baseName();
    OriginalFilename = file.fileName();
    ProductName = QCoreApplication::applicationName();
    ProductVersion = QCoreApplication::applicationVersion();
    return true;
}
