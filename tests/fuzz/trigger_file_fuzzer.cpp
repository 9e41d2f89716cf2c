// Any bytes as a level's trigger file: reading ends in a list of triggers,
// never in a crash or a read outside the input, and the list written back
// in the editor's layout reads again as the same triggers.

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLWriter.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <cstdint>
#include <vector>

namespace {

[[noreturn]] void broken()
{
    __builtin_trap();
}

vuz::core::array<CTrigger*> readTriggers(const void* bytes, std::size_t size)
{
    vuz::core::array<CTrigger*> triggers;
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(const_cast<void*>(bytes), static_cast<vuz::s32>(size),
                                                             "triggers.xml", false);
    if (!file)
        return triggers;
    vuz::io::IXMLReader* reader = vuz::io::createIXMLReader(file);
    file->drop();
    int maxId = 0;
    CTriggerFile::Read(reader, triggers, &maxId);
    if (reader)
        reader->drop();
    for (unsigned i = 0; i < triggers.size(); ++i)
        if (!triggers[i] || triggers[i]->m_id > maxId)
            broken();
    return triggers;
}

void deleteAll(vuz::core::array<CTrigger*>& triggers)
{
    for (unsigned i = 0; i < triggers.size(); ++i)
        delete triggers[i];
    triggers.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so the sanitizer sees any read past the input.
    std::vector<std::uint8_t> bytes(data, data + size);
    vuz::core::array<CTrigger*> read = readTriggers(bytes.data(), bytes.size());

    vuz::io::CMemoryWriteFile* written = new vuz::io::CMemoryWriteFile("saved.xml");
    vuz::io::IXMLWriter* writer = new vuz::io::CXMLWriter(written);
    CTriggerFile::Write(writer, read);
    writer->drop();
    std::vector<std::uint8_t> saved(written->getData(), written->getData() + written->getSize());
    written->drop();

    vuz::core::array<CTrigger*> again = readTriggers(saved.data(), saved.size());
    if (again.size() != read.size())
        broken();
    for (unsigned i = 0; i < read.size(); ++i) {
        if (again[i]->GetFileType() != read[i]->GetFileType() || again[i]->m_rect != read[i]->m_rect ||
            again[i]->m_id != read[i]->m_id || again[i]->GetTriggerSysFlag() != read[i]->GetTriggerSysFlag())
            broken();
    }
    deleteAll(read);
    deleteAll(again);
    return 0;
}
