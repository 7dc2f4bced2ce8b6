/*
 * Tells the user, in an information box, that a named function is unavailable.
 */
#include "core/NotAvailable.h"

#include "platform/MessageBox.h"

void ShowNotAvailable(QWidget* parent, const QString& function)
{
    MessageBox::information(parent, function + QStringLiteral(" is not available in this version."));
}
