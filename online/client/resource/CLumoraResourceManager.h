#pragma once

// Two borrowed pack slots searched in order, slot 0 first; a name in no pack
// is read as a plain file below the resource path.

#include "client/resource/CLumoraResFile.h"

namespace lumora {

class CLumoraMemoryStream;

class CLumoraResourceManager
{
public:
    static constexpr int SLOT_COUNT = 2;

    CLumoraResourceManager() : m_packs{nullptr, nullptr} {}
    virtual ~CLumoraResourceManager() {}

    // Into the first free slot; a pack already held, or a third one, is ignored.
    void AddResFile(CLumoraResFile* pack);
    void RemoveResFile(CLumoraResFile* pack);
    CLumoraResFile* GetResFile(int slot) const { return m_packs[slot]; }

    // The first pack holding the name: its entry, the pack and the unpacked
    // size; false (null, null, 0) when no pack holds it.
    bool FindRecord(const char* name, const CLumoraResFile::Entry** entry, CLumoraResFile** pack, int& size) const;
    // The whole resource, or null when neither a pack nor a file has it.
    CLumoraMemoryStream* GetResourceAsStream(const char* name) const;

    // The whole resource into a new buffer of its own (null for 0 bytes):
    // from the manager's packs when there is a manager, else from the plain
    // file. False, with no buffer, when it is missing or broken; a pack that
    // lists it but cannot give it notes the fault.
    static bool LoadResource(const CLumoraResourceManager* manager, const char* name, char*& buffer, int& length);

private:
    static bool loadFromPack(CLumoraResFile* pack, const CLumoraResFile::Entry* entry, int size, char*& buffer);
    static bool loadFromFile(const char* name, char*& buffer, int& length);

    CLumoraResFile* m_packs[SLOT_COUNT];
};

} // namespace lumora
