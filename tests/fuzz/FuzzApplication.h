#pragma once

#include <QApplication>

// Entry points that need a GUI application (fonts, graphics scenes, text
// documents) call this first. It makes one on the offscreen platform, unless a
// platform was chosen, and keeps it for the rest of the run.
inline void ensureFuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The font libraries keep caches that the leak checker of a fuzzing run would
// report after the first text is drawn; they are not leaks of ours. (Included
// by exactly one source file per fuzz program.)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Gui\n";
}
