// Any bytes through both XML readers: every node and every attribute is
// touched, so reads past the loaded text show up under the sanitizers.

#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

// Null counts as empty. Reading up to the terminator is the point: a string without one runs on
// until the sanitizer stops it.
template <class T>
size_t walk(const T* text)
{
    size_t length = 0;
    if (text)
        while (text[length])
            ++length;
    return length;
}

// Takes over the caller's reference and drops it at the end. Null is accepted, so a factory's
// result can be passed straight in.
template <class T>
void readEverything(IVuzXMLReader<T, IReferenceCounted>* reader)
{
    if (!reader)
        return;
    volatile size_t sink = 0;
    while (reader->read()) {
        sink = sink + reader->getNodeType() + reader->isEmptyElement();
        sink = sink + walk(reader->getNodeName()) + walk(reader->getNodeData());
        const s32 count = reader->getAttributeCount();
        // Goes one step outside the range on both sides: with two attributes it asks for -1, 0, 1
        // and 2.
        for (s32 i = -1; i <= count; ++i) {
            const T* name = reader->getAttributeName(i);
            sink = sink + walk(name) + walk(reader->getAttributeValue(i));
            sink = sink + static_cast<size_t>(reader->getAttributeValueAsInt(i));
            const f32 byIndex = reader->getAttributeValueAsFloat(i);
            // Only NaN differs from itself. The float is compared, not cast, because casting NaN
            // or an oversized value to an integer is undefined.
            sink = sink + (byIndex == byIndex ? 1 : 0);
            // Lookups by name need a real name, which an index outside the range may not give.
            if (name) {
                sink = sink + walk(reader->getAttributeValue(name)) + walk(reader->getAttributeValueSafe(name));
                sink = sink + static_cast<size_t>(reader->getAttributeValueAsInt(name));
                const f32 byName = reader->getAttributeValueAsFloat(name);
                sink = sink + (byName == byName ? 1 : 0);
            }
        }
    }
    sink = sink + reader->getSourceFormat() + reader->getParserFormat();
    reader->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so the sanitizer sees any read past the input.
    std::vector<uint8_t> bytes(data, data + size);
    IReadFile* file = createMemoryReadFile(bytes.data(), static_cast<s32>(size), "fuzz.xml", false);
    readEverything(createIXMLReader(file));
    // The first reader has moved the file position, so it is rewound to give the second the same
    // bytes.
    file->seek(0);
    readEverything(createIXMLReaderUTF8(file));
    file->drop();
    return 0;
}
