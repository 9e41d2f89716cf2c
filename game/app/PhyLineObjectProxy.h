#pragma once

#include "app/ObjectProxy.h"

// The physics editor's selected line as its one property, its type.
class PhyLineObjectProxy : public ObjectProxy
{
public:
    static constexpr int TYPE_COUNT = 6;
    static const wchar_t* const TYPE_LIST[TYPE_COUNT];

    PhyLineObjectProxy();

    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override;
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override;
    // Where the editor grabbed the selection, with Z 0.
    vuz::core::vector3df GetPosition() override;
    void SetPosition(vuz::core::vector3df&) override {}
};
