/*
 * Shows the ground box selected in the physics editor as text and flag properties, and writes
 * edits back to it. The proxy keeps no pointer to the box: each read asks Physics for a fresh
 * property record and each edit goes to the Physics setters, so the values follow the current
 * selection. Only the attributes filled by SetPhyBox are a snapshot. The type travels as a
 * position in TYPE_LIST and a direction as a bit numbered by its place in DIRECTION_LIST.
 */
#include "app/PhyBoxObjectProxy.h"

#include "ai/framework/Physics.h"
#include "common/text/TextForms.h"

#include <algorithm>
#include <climits>

// The position of a name is the type number read from and written to the box, so entries must not
// be reordered.
const wchar_t* const PhyBoxObjectProxy::TYPE_LIST[TYPE_COUNT] = {
    L"Ground", L"Tyre", L"Slide", L"Solid", L"Slide Down", L"Hurt", L"Cover", L"Transfer", L"Slide down fast", L"Roller",
};
// The position is the bit number: "Down_Left" is entry 3 and so stands for bit value 8.
const char* const PhyBoxObjectProxy::DIRECTION_LIST[DIRECTION_COUNT] = {
    "Right", "Down_Right", "Down", "Down_Left", "Left", "Up_Left", "Up", "Up_Right",
};

PhyBoxObjectProxy::PhyBoxObjectProxy() { m_type = PROXY_PHY_BOX; }

vuz::core::vector3df PhyBoxObjectProxy::GrabPoint()
{
    const Physics* physics = Physics::GetSingleton();
    return vuz::core::vector3df(physics->GetGrabX(), physics->GetGrabY(), 0.0f);
}

void PhyBoxObjectProxy::SetPhyBox()
{
    // The call reports whether a box is selected; when it is not, no attributes are added.
    short record[Physics::PROPERTY_RECORD_SIZE] = {};
    if (!Physics::GetSingleton()->GetGroundBoxProperty(record))
        return;
    for (int bit = 0; bit < DIRECTION_COUNT; ++bit)
        m_attributes.addBool(DIRECTION_LIST[bit], (record[Physics::PROPERTY_DIRECTIONS] & (1 << bit)) != 0, false);
    m_attributes.addInt("Param", record[Physics::PROPERTY_DAMAGE], false);
}

vuz::core::array<vuz::core::stringw> PhyBoxObjectProxy::GetStringProp(vuz::core::stringw name)
{
    short record[Physics::PROPERTY_RECORD_SIZE] = {};
    const bool selected = Physics::GetSingleton()->GetGroundBoxProperty(record);
    // The two unnamed types (moving, stop) mark no entry.
    if (name == L"$Type")
        return Choices(TYPE_LIST, TYPE_COUNT, selected ? record[Physics::PROPERTY_TYPE] : -1);
    if (name == L"Param" && selected)
        return OneNumber(record[Physics::PROPERTY_DAMAGE]);
    return OneString(L"");
}

bool PhyBoxObjectProxy::SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32)
{
    Physics* physics = Physics::GetSingleton();
    if (name == L"$Type") {
        // A name not in the list gives -1 and leaves the box's type as it was.
        const int type = ChoiceIndex(TYPE_LIST, TYPE_COUNT, value);
        if (type >= 0)
            physics->SetSelectedGroundBoxProperty(static_cast<short>(type));
        return true;
    }
    // For example, 70000 is held at 65535 and stored as -1, 40000 is stored as -25536, and -40000
    // is held at -32768. GetStringProp reads the value back as signed, so 40000 then shows as
    // -25536.
    if (name == L"Param") {
        // Kept: the damage is a 16-bit value of the map.
        // The map keeps it in 16 bits, read either way: a typed number beyond
        // them is held at the nearest end, never cut to its low half.
        physics->SetSelectedGroundBoxDamage(
            static_cast<short>(static_cast<unsigned short>(std::clamp(stringToInt(value.c_str()), SHRT_MIN, USHRT_MAX))));
        return true;
    }
    for (int bit = 0; bit < DIRECTION_COUNT; ++bit) {
        if (name == vuz::core::stringw(DIRECTION_LIST[bit])) {
            // The setter gets the bit's value, not its number: "Down" is passed as 4. Any number
            // other than 0 turns the direction on.
            physics->SetSelectedGroundBoxDirection(stringToInt(value.c_str()) != 0, static_cast<short>(1 << bit));
            break;
        }
    }
    return true;
}

vuz::core::vector3df PhyBoxObjectProxy::GetPosition() { return GrabPoint(); }

bool PhyBoxObjectProxy::GetBoolProp(vuz::core::stringw name)
{
    short record[Physics::PROPERTY_RECORD_SIZE] = {};
    // Reads the box itself rather than the attributes the base class would use, so an edit made
    // after SetPhyBox is seen.
    if (!Physics::GetSingleton()->GetGroundBoxProperty(record))
        return false;
    for (int bit = 0; bit < DIRECTION_COUNT; ++bit)
        if (name == vuz::core::stringw(DIRECTION_LIST[bit]))
            return (record[Physics::PROPERTY_DIRECTIONS] & (1 << bit)) != 0;
    return false;
}
