#pragma once

#include <QString>

// The version data of a program file. This program carries its own (set at
// start-up on the application object); any other file has none.
class TVersionInfo
{
public:
    // Reads the running program's own data.
    TVersionInfo();

    // Empties the texts and fills them when the file is this program; answers
    // whether version data was found.
    bool ReadVersionInfo(const QString& FileName);

    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTradeMarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
};
