#pragma once

#include <QString>

#include <utility>

class QWidget;

// Tells the user that a function whose window this build does not have yet
// cannot be used: "<function> is not available in this version."
void ShowNotAvailable(QWidget* parent, const QString& function);

// Calls a join (a std::function that a higher floor fills at start-up) with
// args; when it is not filled the user is told that function is not available.
// Answers whether the join ran.
template <class Join, class... Args>
bool CallJoin(const Join& join, QWidget* parent, const QString& function, Args&&... args)
{
    if (!join) {
        ShowNotAvailable(parent, function);
        return false;
    }
    join(std::forward<Args>(args)...);
    return true;
}
