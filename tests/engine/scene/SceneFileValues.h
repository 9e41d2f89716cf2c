#pragma once

// Reads a saved scene file (in whatever encoding its writer chose) for the
// values it names.

#include "core/vuzString.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <string>
#include <vector>

namespace test {

// The value of every element of a scene file whose name is the one given, in
// file order.
inline std::vector<std::string> valuesNamed(const std::string& bytes, const std::string& name)
{
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                             static_cast<vuz::s32>(bytes.size()), "scene.xml", false);
    vuz::io::IXMLReader* reader = vuz::io::createIXMLReader(file);
    file->drop();
    std::vector<std::string> values;
    const vuz::core::stringc wanted(name.c_str());
    while (reader && reader->read())
        if (reader->getNodeType() == vuz::io::XN_ELEMENT
            && vuz::core::stringc(reader->getAttributeValueSafe(L"name")) == wanted)
            values.push_back(vuz::core::stringc(reader->getAttributeValueSafe(L"value")).c_str());
    if (reader)
        reader->drop();
    return values;
}

} // namespace test
