// Feeds arbitrary bytes to the rich-text reader: it must neither crash, hang
// nor take unbounded memory. A document read from RTF must also survive its
// own round trip: written again, it reads back with the same text.

#include "platform/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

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
    QTextDocument doc;
    QString error;
    if (!RichText::read(contents, &doc, &error) || !RichText::isRtf(contents))
        return 0;
    QTextDocument back;
    if (!RichText::read(RichText::write(&doc), &back, &error) || back.toRawText() != doc.toRawText())
        __builtin_trap();
    return 0;
}
