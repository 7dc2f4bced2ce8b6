/*
 * Keeps the registered asterisk codes with their descriptions, and the codes in use, in parallel
 * lists. It decides whether a key is allowed, and it builds captions from the codes in use. Codes
 * and Descriptions share their indexes because AddValue appends to both lists together.
 */
#include "core/data/TAsteriskValue.h"

#include <QRegularExpression>

bool TAsteriskValue::IsAllowed(const QString& key) const
{
    if (key.isEmpty())
        return false;
    // Only a key that starts with "*" is checked against the registered codes, ignoring case. An
    // empty key is refused.
    if (key.startsWith(QLatin1Char('*')))
        return IsKnownCode(key);
    return true;
}

void TAsteriskValue::AddValue(const QString& code, const QString& description)
{
    Codes.append(code);
    Descriptions.append(description);
}

void TAsteriskValue::AddUsedCode(const QString& code)
{
    UsedCodes.append(code);
}

bool TAsteriskValue::IsKnownCode(const QString& code) const
{
    return Codes.contains(code, Qt::CaseInsensitive);
}

QString TAsteriskValue::GetUsedCaption(int i) const
{
    // An index out of range gives an empty code. An unknown code finds no index, and
    // Descriptions.value(-1) then yields an empty description.
    const QString code = UsedCodes.value(i);
    const int at = int(Codes.indexOf(QRegularExpression(QRegularExpression::escape(code),
                                                        QRegularExpression::CaseInsensitiveOption)));
    return code + QStringLiteral(" - ") + Descriptions.value(at);
}
