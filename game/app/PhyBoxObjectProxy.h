#pragma once

#include "app/ObjectProxy.h"

// The physics editor's selected ground box as properties: its type, its
// eight directions and its damage.
class PhyBoxObjectProxy : public ObjectProxy
{
public:
    static constexpr int TYPE_COUNT = 10;
    static const wchar_t* const TYPE_LIST[TYPE_COUNT];
    static constexpr int DIRECTION_COUNT = 8;
    // Bit i of the box's direction word, from "Right" round to "Up_Right".
    static const char* const DIRECTION_LIST[DIRECTION_COUNT];

    PhyBoxObjectProxy();

    // Adds the selected box's directions and damage as attributes; none
    // without a selection.
    void SetPhyBox();

    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override;
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override;
    // Where the editor grabbed the selection, with Z 0.
    vuz::core::vector3df GetPosition() override;
    void SetPosition(vuz::core::vector3df&) override {}
    // A direction of the selected box; false for another name or without a
    // selection.
    bool GetBoolProp(vuz::core::stringw name) override;

    // The physics editor's grab point, with Z 0.
    static vuz::core::vector3df GrabPoint();
};
