/*
 * Shows the type of the line selected in the physics editor as a list of choices and writes a
 * chosen type back. It asks Physics on each call and keeps nothing itself.
 */
#include "app/PhyLineObjectProxy.h"

#include "ai/framework/Physics.h"
#include "app/PhyBoxObjectProxy.h"

// Positions are the type numbers exchanged with Physics, so the order must stay.
const wchar_t* const PhyLineObjectProxy::TYPE_LIST[TYPE_COUNT] = {
    L"Wall", L"Path", L"Slope", L"Slope_auto", L"Slope_manu", L"Pure",
};

PhyLineObjectProxy::PhyLineObjectProxy() { m_type = PROXY_PHY_LINE; }

vuz::core::array<vuz::core::stringw> PhyLineObjectProxy::GetStringProp(vuz::core::stringw name)
{
    if (name != L"$Type")
        return OneString(L"");
    short record[Physics::PROPERTY_RECORD_SIZE] = {};
    const bool selected = Physics::GetSingleton()->GetLineProperty(record);
    // Without a selection the index is -1 and no entry gets the "*".
    return Choices(TYPE_LIST, TYPE_COUNT, selected ? record[Physics::PROPERTY_TYPE] : -1);
}

bool PhyLineObjectProxy::SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32)
{
    if (name == L"$Type") {
        // Unknown names give -1 and change nothing.
        const int type = ChoiceIndex(TYPE_LIST, TYPE_COUNT, value);
        if (type >= 0)
            Physics::GetSingleton()->SetSelectedLineProperty(static_cast<short>(type));
    }
    return true;
}

vuz::core::vector3df PhyLineObjectProxy::GetPosition() { return PhyBoxObjectProxy::GrabPoint(); }
