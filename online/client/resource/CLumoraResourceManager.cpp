/*
 * Finds a named resource in the held packs or, failing that, on disk, and returns it whole in a
 * fresh buffer. LoadResource drives the rest: FindRecord picks the pack, loadFromPack unpacks the
 * record, and loadFromFile is tried when no pack yields a usable entry. The packs belong to the
 * caller and must outlive their stay in a slot. Lookups are const here but still move the packs'
 * stream cursors.
 */
#include "client/resource/CLumoraResourceManager.h"

#include "client/resource/CLumoraFileStream.h"
#include "client/resource/CLumoraMemoryStream.h"
#include "client/resource/PackHash.h"

#include <cstring>
#include <string>

namespace lumora {

void CLumoraResourceManager::AddResFile(CLumoraResFile* pack)
{
    // Both slots are compared before one is filled; otherwise a pack in slot 1 could be added
    // again to a free slot 0.
    if (!pack || m_packs[0] == pack || m_packs[1] == pack)
        return;
    for (CLumoraResFile*& slot : m_packs) {
        if (!slot) {
            slot = pack;
            return;
        }
    }
}

// Leaves a gap and does not shift the other pack, so the next pack added to slot 0 is searched
// before an older one in slot 1.
void CLumoraResourceManager::RemoveResFile(CLumoraResFile* pack)
{
    if (!pack)
        return;
    for (CLumoraResFile*& slot : m_packs) {
        if (slot == pack)
            slot = nullptr;
    }
}

bool CLumoraResourceManager::FindRecord(const char* name, const CLumoraResFile::Entry** entry,
                                        CLumoraResFile** pack, int& size) const
{
    *entry = nullptr;
    *pack = nullptr;
    size = 0;
    for (CLumoraResFile* slot : m_packs) {
        if (!slot)
            continue;
        const CLumoraResFile::Entry* found = slot->FindRecord(name);
        // A record whose size cannot be read counts as not found, which lets the second pack stand
        // in for the first.
        const int unpacked = found ? slot->GetRecordSize(found) : -1;
        if (unpacked < 0)
            continue;
        *entry = found;
        *pack = slot;
        size = unpacked;
        return true;
    }
    return false;
}

CLumoraMemoryStream* CLumoraResourceManager::GetResourceAsStream(const char* name) const
{
    char* buffer = nullptr;
    int length = 0;
    if (!LoadResource(this, name, buffer, length))
        return nullptr;
    // An empty resource still gives a stream, over a null buffer of length 0.
    return new CLumoraMemoryStream(buffer, length, true);
}

bool CLumoraResourceManager::loadFromPack(CLumoraResFile* pack, const CLumoraResFile::Entry* entry, int size,
                                          char*& buffer)
{
    // Stored data must be exactly the size it claims.
    if (pack->GetMode() == CLumoraResFile::MODE_STORED && pack->GetRecordPackedSize(entry) - 4 != size)
        return false;
    // An empty record succeeds with the buffer left null, and its data is not read.
    if (size == 0)
        return true;
    // Zero-filled because ReadRecord also returns 0 for skipped records, which write nothing: the
    // caller then gets zeros.
    buffer = new char[static_cast<std::size_t>(size)]();
    if (pack->ReadRecord(entry, buffer, static_cast<unsigned>(size)) == 0)
        return true;
    delete[] buffer;
    buffer = nullptr;
    return false;
}

bool CLumoraResourceManager::loadFromFile(const char* name, char*& buffer, int& length)
{
    CLumoraFileStream file;
    if (!file.Open(name, kLumoraFileRead))
        return false;
    const int size = file.GetLength();
    if (size < 0 || size > CLumoraResFile::MAX_RECORD_SIZE)
        return false;
    if (size > 0) {
        // The size was checked first, so a huge file is refused before memory is taken. The length
        // is set after a full read, so failure leaves it at the caller's 0.
        buffer = new char[static_cast<std::size_t>(size)]();
        if (file.Read(buffer, size) != size) {
            delete[] buffer;
            buffer = nullptr;
            return false;
        }
    }
    length = size;
    return true;
}

bool CLumoraResourceManager::LoadResource(const CLumoraResourceManager* manager, const char* name, char*& buffer,
                                          int& length)
{
    buffer = nullptr;
    length = 0;
    // The limit holds for plain files too: 127 characters pass, 128 do not. Null must stop here,
    // since hashing takes the name's length.
    if (!name || std::strlen(name) >= kMaxPackNameLength)
        return false;
    const CLumoraResFile::Entry* entry = nullptr;
    CLumoraResFile* pack = nullptr;
    int size = 0;
    // Once a pack has given an entry, a failed unpacking is final: neither the other pack nor a
    // plain file is tried.
    if (manager && manager->FindRecord(name, &entry, &pack, size)) {
        if (!loadFromPack(pack, entry, size, buffer)) {
            pack->NoteFault("record " + std::string(name) + " cannot be unpacked");
            return false;
        }
        length = size;
        return true;
    }
    if (loadFromFile(name, buffer, length))
        return true;
    // Listed by a pack that cannot give it whole, and no file stands in.
    for (int slot = 0; manager && slot < SLOT_COUNT; ++slot) {
        CLumoraResFile* lister = manager->m_packs[slot];
        if (lister && lister->ListsRecord(name))
            lister->NoteFault("record " + std::string(name) + " is cut or damaged");
    }
    return false;
}

} // namespace lumora
