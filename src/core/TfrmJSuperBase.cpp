#include "core/TfrmJSuperBase.h"

#include "core/MinimiseTogether.h"

TfrmJSuperBase::TfrmJSuperBase(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TfrmJSuperBase::MinimizeOwnWindow()
{
    MinimizeAlone(*this);
}

void TfrmJSuperBase::MinimizeAlone(QWidget& window)
{
    MinimiseTogether::Program().MinimiseAlone(window);
}

bool TfrmJSuperBase::MinimizedAlone(const QWidget& window)
{
    return MinimiseTogether::Program().MinimisedAlone(window);
}
