// Feeds arbitrary bytes to the legacy workbook reader: the compound file and
// the BIFF records in it. Inputs without the compound file's signature are
// left to fuzz_xlsx.

#include "SpreadsheetFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (Spreadsheet::detect(contents) == Spreadsheet::Format::Xls)
        readSpreadsheetAndCheck(contents);
    return 0;
}
