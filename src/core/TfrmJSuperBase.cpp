/*
 * Gives every dialog derived from it minimise and maximise buttons.
 */
#include "core/TfrmJSuperBase.h"

TfrmJSuperBase::TfrmJSuperBase(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}
