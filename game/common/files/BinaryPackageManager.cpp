/*
 * Maps names to shared packages; removing an entry drops only the manager's share, so a stream
 * still holding the package keeps its data alive.
 */
#include "common/files/BinaryPackageManager.h"

#include "common/base/GameAssert.h"

BinPackPtr BinaryPackageManager::LoadPackage(const char* name)
{
    const std::string key = name ? name : "";
    if (m_packages.count(key) != 0)
        GAME_ASSERT(!"An package with the same name already exist.");

    BinPackPtr package = std::make_shared<BinaryPackage>(key.c_str());
    // Stored only after a successful load, so a failed one leaves no new entry.
    if (!package->Load())
        return BinPackPtr();
    m_packages[key] = package;
    return package;
}

BinPackPtr BinaryPackageManager::GetPackage(const char* name) const
{
    const auto entry = m_packages.find(name ? name : "");
    return entry != m_packages.end() ? entry->second : BinPackPtr();
}

void BinaryPackageManager::RemovePackage(const char* name) { m_packages.erase(name ? name : ""); }

void BinaryPackageManager::RemovePackage(BinPackPtr package)
{
    for (auto entry = m_packages.begin(); entry != m_packages.end(); ++entry) {
        if (entry->second == package) {
            // Erasing invalidates the iterator, so the loop must end here.
            m_packages.erase(entry);
            return;
        }
    }
}
