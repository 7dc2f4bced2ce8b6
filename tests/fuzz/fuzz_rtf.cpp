// Feeds arbitrary bytes to the rich-text reader: it must neither crash, hang
// nor take unbounded memory. A document read from RTF must also survive its
// own round trip: written again, it reads back with the same characters in
// the same fonts and character sets.

#include "RtfRoundTrip.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fonts and images need a GUI application; the offscreen platform does.
    static const bool ready = [] {
        if (!QCoreApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "fuzz_rtf";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        return true;
    }();
    Q_UNUSED(ready);

    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString difference = RtfRoundTrip::difference(contents);
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "round trip: %s\n", qPrintable(difference));
        __builtin_trap();
    }
    return 0;
}
