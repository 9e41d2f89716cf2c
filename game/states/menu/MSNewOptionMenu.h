#pragma once

#include "states/menu/CMenuState.h"

// An options page that no page opens: rows to the sound page and to the
// languages; only the first acts.
class MSNewOptionMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    // Item ids.
    enum
    {
        ITEM_SOUND = 0,
        ITEM_LANGUAGES = 1,
        ITEM_COUNT = 2,
    };
    static constexpr int TITLE_TEXT = 68;

    MSNewOptionMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSNewOptionMenu() override;
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override {}
    void Draw(const CMenuStateMachine* machine) const override;
};
