#pragma once

#include <QString>

#include "core/TJreadMessageHandler.h"

// What the GAF list and the main window's command handler need of the window
// that shows one GAF. The GAF window implements it; tests use a recorder.
class GafWindow
{
public:
    virtual ~GafWindow() = default;

    // Builds the screen of the GAF for the user. From now on the window sends its
    // commands (close, open a linked GAF, ...) to onCommand. Does not show it.
    virtual void Display(const GafCommandEvent& onCommand, int secLvl, const QString& userId,
                         const QString& workFolder) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A hidden window only records the new state and stays hidden.
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
};
