#pragma once

// Shared by the attribute list tests: an in-memory XML target and a reader
// over written bytes.

#include "io/CXMLWriter.h"
#include "io/IWriteFile.h"

#include "XmlTestSupport.h"

#include <string>

namespace attrtest {

// Keeps every byte written.
class MemoryWriteFile : public vuz::io::IWriteFile
{
public:
    vuz::s32 write(const void* buffer, vuz::u32 sizeToWrite) override
    {
        Bytes.append(static_cast<const char*>(buffer), sizeToWrite);
        return static_cast<vuz::s32>(sizeToWrite);
    }
    bool seek(vuz::s32, bool) override { return false; }
    vuz::s32 getPos() const override { return static_cast<vuz::s32>(Bytes.size()); }
    const vuz::c8* getFileName() const override { return "attributes.xml"; }

    std::string Bytes;
};

// Writes through a real XML writer (of the text format) and hands back the bytes.
template <class WriteFn>
std::string writtenBytes(WriteFn&& write, vuz::io::ETEXT_FORMAT format = vuz::io::TF_UTF32_LE)
{
    MemoryWriteFile* file = new MemoryWriteFile;
    vuz::io::CXMLWriter* writer = new vuz::io::CXMLWriter(file, format);
    write(writer);
    writer->drop();
    std::string bytes = file->Bytes;
    file->drop();
    return bytes;
}

} // namespace attrtest
