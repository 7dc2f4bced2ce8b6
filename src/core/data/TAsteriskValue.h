#pragma once

#include <QString>
#include <QStringList>

// The registry of asterisk codes: three-character division codes beginning
// with "*". A division, GAF or librarian page whose key begins with such a code
// is shown only when the code is registered; other keys are always allowed.
// Codes are compared without regard to case.
class TAsteriskValue
{
public:
    QStringList Codes;
    QStringList Descriptions;
    QStringList UsedCodes;

    // Callers pass the first three characters of a key.
    bool IsAllowed(const QString& key) const;
    void AddValue(const QString& code, const QString& description);
    void AddUsedCode(const QString& code);
    bool IsKnownCode(const QString& code) const;
    // The used code at index i with its registered description: "*C* - Description".
    QString GetUsedCaption(int i) const;
    int UsedCount() const { return int(UsedCodes.size()); }
};
