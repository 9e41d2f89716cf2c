// Any bytes as a PAK archive: mounting and reading every entry must neither
// crash, hang nor read outside the input.

#include "ArchiveFuzz.h"

#include "io/CPakReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::exerciseArchive<vuz::io::CPakReader>(data, size);
    return 0;
}
