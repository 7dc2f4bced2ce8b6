#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The windows created once at start-up, in their order of creation, and the
// loading window's progress after each. A subsystem makes its window part of
// start-up by giving its line in StartupWindows.cpp a creator, which sets the
// window's global instance and returns it. Lines without a creator keep their
// place (and their progress step) for windows not built yet.
namespace StartupWindows {

using Creator = QWidget* (*)();

struct Entry
{
    const char* name;
    int progress; // the loading window's progress after the creation; 0: no change
    Creator create;
};

// Created before the loading window is shown (after the main window).
const QList<Entry>& BeforeLoading();
// Created behind the loading window, which advances to 74.
const QList<Entry>& BehindLoading();
int ProgressMaximum();

// Runs the creators of a list in order; progress is called with each entry's
// progress value. The windows are kept until DestroyAll.
void Create(const QList<Entry>& entries, const std::function<void(int)>& progress = {});
// Frees every window created, the last first.
void DestroyAll();
// The windows created so far, in order.
const QList<QWidget*>& Created();

} // namespace StartupWindows
