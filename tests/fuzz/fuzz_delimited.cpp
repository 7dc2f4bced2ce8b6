// Feeds arbitrary bytes to the delimited text reader (the grid editor's
// preload files): it reads them into rows or refuses them as too large, never
// passing its field limit and never giving a row without a field.

#include "platform/DelimitedText.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype Limit = 1000;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char(';')}) {
        try {
            const QList<QStringList> rows = DelimitedText::Read(bytes, separator, Limit);
            qsizetype fields = 0;
            for (const QStringList& row : rows) {
                check(!row.isEmpty());
                fields += row.size();
            }
            check(fields <= Limit);
        } catch (const DelimitedText::TooLarge&) {
        }
    }
    return 0;
}
