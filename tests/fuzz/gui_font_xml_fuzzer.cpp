// Any bytes as an XML font description: textures by any index and name,
// glyphs with any attributes; whatever loads is measured and drawn.

#include "FontFuzz.h"

#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so the sanitizer sees any read past the input.
    std::vector<uint8_t> bytes(data, data + size);
    vuz::io::IReadFile* file =
        vuz::io::createMemoryReadFile(bytes.data(), static_cast<vuz::s32>(size), "fuzz.xml", false);
    vuz::io::IXMLReader* xml = vuz::io::createIXMLReader(file);
    file->drop();
    if (!xml)
        return 0;
    fuzz::FontFuzzBench bench;
    bench.font()->load(xml);
    xml->drop();
    bench.exercise();
    return 0;
}
