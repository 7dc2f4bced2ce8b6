// Fuzz target of the DXF reader: any bytes must give a drawing or a clear
// error, never a crash, a hang or a sanitizer report.
#include "FuzzApplication.h"

#include "platform/Drawing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    Drawing drawing;
    // Small caps keep each run short; the caps themselves are part of what is tried.
    drawing.setLimits(2000, 50000);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (drawing.load(bytes) == Drawing::Result::Loaded)
        drawing.setMode(Drawing::Mode::Black);
    else if (drawing.errorText().isEmpty() || !drawing.isEmpty())
        __builtin_trap(); // every failure explains itself and shows nothing
    return 0;
}
