// Feeds arbitrary bytes to the XLSX reader. Inputs that look like legacy
// workbooks are left to fuzz_xls.

#include "SpreadsheetFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (Spreadsheet::detect(contents) != Spreadsheet::Format::Xls)
        readSpreadsheetAndCheck(contents);
    return 0;
}
