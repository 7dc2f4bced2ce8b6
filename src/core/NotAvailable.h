#pragma once

#include <QString>

class QWidget;

// Tells the user that a function whose window this build does not have yet
// cannot be used: "<function> is not available in this version."
void ShowNotAvailable(QWidget* parent, const QString& function);
