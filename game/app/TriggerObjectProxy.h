#pragma once

#include "app/ObjectProxy.h"

class CTrigger;
class CTriggerBoss;
class CTriggerCameraLock;
class CTriggerTransfer;

// A trigger as properties: its activation flags, its size, its id, its kind
// and the values of that kind.
class TriggerObjectProxy : public ObjectProxy
{
public:
    static constexpr int TYPE_COUNT = 13;
    static const wchar_t* const TYPE_LIST[TYPE_COUNT];
    static const wchar_t* const LOCK_TYPE_LIST[2];
    static const wchar_t* const LOCK_DIRECTION_LIST[4];
    static constexpr int BOSS_TEXT_COUNT = 6;
    static const wchar_t* const BOSS_TEXT_LIST[BOSS_TEXT_COUNT];
    // The longest "Level <name>" entry of the transfer's level list.
    static constexpr int LEVEL_ENTRY_LENGTH = 31;

    TriggerObjectProxy();

    // Binds the trigger and adds the attributes of its kind.
    void SetTrigger(CTrigger* trigger);

    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override;
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override;
    // The world point under the mouse, not the trigger's place.
    vuz::core::vector3df GetPosition() override;
    // Centres the trigger's rectangle on the point, keeping its size.
    void SetPosition(vuz::core::vector3df& position) override;
    bool GetBoolProp(vuz::core::stringw name) override;
    // The trigger's rectangle.
    bool GetBounds(vuz::core::rect<vuz::f32>& bounds) override;

    // The names of the trigger kinds.
    static vuz::core::array<vuz::core::stringw> GetStringType();
    // The position of the trigger file's Type code in TYPE_LIST; -1 for none.
    static int TypeIndex(int fileType);

    CTrigger* m_trigger;

private:
    void AddKindAttributes();
    // The kind's own properties; false for a name the kind does not have.
    bool GetKindProp(const vuz::core::stringw& name, vuz::core::array<vuz::core::stringw>& text);
    void SetKindProp(const vuz::core::stringw& name, const vuz::core::stringw& value, vuz::s32 index);
    bool GetCameraLockProp(CTriggerCameraLock* lock, const vuz::core::stringw& name,
                           vuz::core::array<vuz::core::stringw>& text);
    void SetCameraLockProp(CTriggerCameraLock* lock, const vuz::core::stringw& name, vuz::s32 index);
    bool GetTransferProp(CTriggerTransfer* transfer, const vuz::core::stringw& name,
                         vuz::core::array<vuz::core::stringw>& text);
    void SetTransferProp(CTriggerTransfer* transfer, const vuz::core::stringw& name, const vuz::core::stringw& value,
                         vuz::s32 index);
    bool GetBossProp(CTriggerBoss* boss, const vuz::core::stringw& name, vuz::core::array<vuz::core::stringw>& text);
    void SetBossProp(CTriggerBoss* boss, const vuz::core::stringw& name, const vuz::core::stringw& value,
                     vuz::s32 index);
    // The transfer's choices: "Level <name>" of every level of the table.
    static vuz::core::array<vuz::core::stringw> LevelChoices(int current);
    // The rectangle's size becomes `size`; its upper-left corner stays.
    void SetRectSize(const wchar_t* size);
};
