// Feeds arbitrary bytes to the rich-text reader: it must neither crash, hang
// nor take unbounded memory, whatever the input.
#include "platform/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_rtf";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);

    QTextDocument doc;
    QString error;
    RichText::read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), &doc, &error);
    return 0;
}
