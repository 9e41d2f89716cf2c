#pragma once

// A level being played for the editor's proxies to work on, and their
// answers as plain wide strings.

#include "game/states/LevelPlayFixture.h"

#include "core/vuzArray.h"
#include "core/vuzString.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::wstring> texts(const vuz::core::array<vuz::core::stringw>& list)
{
    std::vector<std::wstring> result;
    for (vuz::u32 i = 0; i < list.size(); ++i)
        result.push_back(list[i].c_str());
    return result;
}

// The names of an attribute list in order.
template <class Attributes> std::vector<std::string> attributeNames(Attributes& attributes)
{
    std::vector<std::string> names;
    for (vuz::u32 i = 0; i < attributes.getAttributeCount(); ++i)
        names.push_back(attributes.getAttributeName(static_cast<vuz::s32>(i)));
    return names;
}

class ObjectProxyTest : public LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"first", L"second"});
        playLevel(0);
    }
};

} // namespace test
