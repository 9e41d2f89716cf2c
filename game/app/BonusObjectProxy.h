#pragma once

#include "ai/framework/BonusType.h"
#include "app/ObjectProxy.h"

class CActor;

// A pickup's level record as properties; the editor's list of pickup names.
class BonusObjectProxy : public ObjectProxy
{
public:
    static constexpr int TYPE_COUNT = EBONUS_TYPE_COUNT;
    static const wchar_t* const TYPE_LIST[TYPE_COUNT];

    BonusObjectProxy();

    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override;
    // Stores the field; the pickup is not rebuilt.
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override;
    vuz::core::vector3df GetPosition() override;
    void SetPosition(vuz::core::vector3df&) override {}

    // The pickup names, in CLASS_ID order.
    static vuz::core::array<vuz::core::stringw> GetStringType();

    CActor* m_bonus;
};
