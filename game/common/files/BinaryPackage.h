#pragma once

// A whole file kept in memory under its name.

#include <cstdint>
#include <memory>
#include <string>

class BinaryPackage
{
public:
    explicit BinaryPackage(const char* name);
    virtual ~BinaryPackage() { Release(); }

    // Reads the file named like the package; a missing file stops the program.
    virtual bool Load();
    virtual void Release();

    const std::string& GetName() const { return m_name; }
    std::int32_t GetSize() const { return m_size; }
    std::int32_t GetAllocatedLength() const { return m_allocatedLength; }
    char* GetData() const { return m_data; }

    BinaryPackage(const BinaryPackage&) = delete;
    BinaryPackage& operator=(const BinaryPackage&) = delete;

private:
    std::string m_name;
    std::int32_t m_size;
    std::int32_t m_allocatedLength;
    char* m_data;
};

// Shared between the manager and the streams reading the package.
typedef std::shared_ptr<BinaryPackage> BinPackPtr;
