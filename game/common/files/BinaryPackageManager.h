#pragma once

// The package cache: whole files in memory under their names. A package lives
// until the manager and every stream reading it have let it go.

#include "common/base/Singleton.h"
#include "common/files/BinaryPackage.h"

#include <map>
#include <string>

class BinaryPackageManager : public Singleton<BinaryPackageManager>
{
public:
    virtual ~BinaryPackageManager() { RemoveAllPackages(); }

    // Loading a name twice stops the program.
    BinPackPtr LoadPackage(const char* name);
    // Empty when the name is not loaded.
    BinPackPtr GetPackage(const char* name) const;
    void RemovePackage(const char* name);
    // The first entry in name order that holds the package.
    void RemovePackage(BinPackPtr package);
    void RemoveAllPackages() { m_packages.clear(); }

private:
    std::map<std::string, BinPackPtr> m_packages;
};
