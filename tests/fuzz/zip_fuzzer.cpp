// Any bytes as a ZIP archive: mounting and reading every entry must neither
// crash, hang nor read outside the input.

#include "ArchiveFuzz.h"

#include "io/CZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::exerciseArchive<vuz::io::CZipReader>(data, size);
    return 0;
}
