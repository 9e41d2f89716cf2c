#pragma once

// "trophy.sav": the trophies earned on this device, exactly 1024 bytes,
// little-endian: 0 header (15 characters, no terminator), 15 account (the
// bound service user number, -1 when unbound), 19 one flag byte for each of
// 1005 trophies.

#include <string>

namespace lumora {

class LumoraTrophyFile
{
public:
    static const char NAME[];
    static constexpr int SIZE = 1024;
    static constexpr int HEADER_SIZE = 15;
    static constexpr int ACCOUNT_OFFSET = 15;
    static constexpr int FLAGS_OFFSET = 19;
    static constexpr int FLAG_COUNT = 1005;
    static constexpr int UNBOUND = -1;

    // A zeroed image.
    LumoraTrophyFile();

    // Reads as much of the file as there is, at most SIZE bytes, over a
    // zeroed image; false when it cannot be opened.
    bool Load();
    // As Load, from bytes in memory.
    void Assign(const unsigned char* bytes, int size);
    // Writes the whole image, replacing the file only when all was written.
    bool Save() const;
    // Whether the file stands but is not one this client writes: it cannot
    // be opened ("permission denied", "a folder", ...), is not SIZE bytes
    // long or has no header; `why` then says which.
    static bool IsDamaged(std::string& why);

    // The bytes the image was filled from.
    int LoadedSize() const { return m_loadedSize; }
    bool HasHeader() const;
    // The header and a whole account were read.
    bool HoldsAccount() const { return HasHeader() && m_loadedSize >= FLAGS_OFFSET; }
    int Account() const;
    // Zeros, the header and the account.
    void Reset(int account);
    // Keeps the flags.
    void Bind(int account);
    void ClearFlags();
    // False for an index outside the flags.
    bool SetFlag(int index);
    const unsigned char* Flags() const { return m_image + FLAGS_OFFSET; }
    const unsigned char* Image() const { return m_image; }

private:
    unsigned char m_image[SIZE];
    int m_loadedSize;
};

} // namespace lumora
