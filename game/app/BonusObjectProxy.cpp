/*
 * Reads and writes a pickup's record fields by name, leaving the name lookup and the truncated
 * position to ActorObjectProxy. Without m_bonus, reads give an empty text and writes do nothing.
 */
#include "app/BonusObjectProxy.h"

#include "ai/framework/CActor.h"
#include "app/ActorObjectProxy.h"
#include "common/text/TextForms.h"

// If TYPE_COUNT grew past these twelve names, the extra entries would be null pointers; a smaller
// count would not compile.
const wchar_t* const BonusObjectProxy::TYPE_LIST[TYPE_COUNT] = {
    L"HP_SMALL",   L"HP_FULL",    L"LIFE",          L"BULLET",          L"ION",           L"MISSILE",
    L"STAR",       L"CAMERA_ROOT", L"ELECT_HOOT",   L"WORM CAN BLUE",   L"WORM CAN YELLOW", L"WORM CAN RED",
};

BonusObjectProxy::BonusObjectProxy() : m_bonus(nullptr) {}

vuz::core::array<vuz::core::stringw> BonusObjectProxy::GetStringType() { return Choices(TYPE_LIST, TYPE_COUNT, -1); }

vuz::core::array<vuz::core::stringw> BonusObjectProxy::GetStringProp(vuz::core::stringw name)
{
    const int field = ActorObjectProxy::RecordFieldIndex(name);
    if (!m_bonus || field < 0)
        return OneString(L"");
    // The value as held in the record, so a position field does not follow the pickup's m_pos.
    return OneNumber(m_bonus->m_params[field]);
}

bool BonusObjectProxy::SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32)
{
    const int field = ActorObjectProxy::RecordFieldIndex(name);
    if (m_bonus && field >= 0)
        m_bonus->m_params[field] = static_cast<short>(stringToInt(value.c_str()));
    return true;
}

vuz::core::vector3df BonusObjectProxy::GetPosition() { return ActorObjectProxy::TruncatedPosition(m_bonus); }
