#pragma once

#include "states/menu/CMenuState.h"

class BackButton;

// The difficulty page of a new game: four difficulties, each stored in the
// save data before the first level starts.
class MSDifficultySelectMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    static constexpr int ITEM_MAX = 4;
    static constexpr int TITLE_TEXT = 43;
    // Row i shows menu text FIRST_ITEM_TEXT + i and stores difficulty i.
    static constexpr int FIRST_ITEM_TEXT = 44;

    MSDifficultySelectMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDifficultySelectMenu() override;
    // Saves difficulty id, then starts a new game.
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;

    // Owned.
    BackButton* m_pBackButton;
};
