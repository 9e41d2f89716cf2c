/*
 * Shows the pictures after a won level and then picks the next game state. Enter works out from
 * Game::m_nextLevelId whether the game is finished, makes the sprites and chooses the first
 * sub-state. Update runs the timer of the current sub-state, and SwitchSubState moves on until
 * Leave changes the game state. That change exits this summary at once, so code that may have
 * switched to SUMMARY_LEAVE must return without using the sprites again.
 */
#include "states/GSSummary.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/MenuSprites.h"

#include <cstdio>

namespace {

const float COMPLETE_SCREEN_TIME = 4000.0f; // ms
const int GROOVY_SCREEN_TIME = 5000;        // ms
const int JAR_WAIT_TIME = 3000;             // ms

// Shared by every summary: each groovy screen starts it afresh.
int wait_time = JAR_WAIT_TIME;

const char* const GROOVY_SPRITE = "data/2d/groovy.bsprite";
const char* const COMPLETE_SPRITE = "data/2d/complete.bsprite";
const int JAR_LANDED_ANIM = 7;
const int CONTINUE_TEXT_ANIM = 8;
const int JAR_FALLING_ANIM = 9;
const float JAR_FALL_SPEED = 0.3f; // px per ms
const int JAR_FLOOR_ABOVE_BOTTOM = 100;

const char* const GROOVY_SOUND = "SFX/GROOVY1";
const char* const COMPLETE_SOUND = "SFX/DOGGIE";
// The level whose end finishes the game, and the ending played then.
const wchar_t* const LAST_MAIN_LEVEL = L"thorn_02";
const wchar_t* const ENDING_LEVEL = L"end";

const vuz::u32 BACKGROUND_COLOR = 0xFFE0E0E0;
const vuz::u32 JAR_TEXT_COLOR = 0xFF0000FF;
const vuz::u32 RESULT_COLOR = 0xFFFFFFFF;
const int RESULT_LINE_HEIGHT = 50;
const int RESULT_MAX_ENEMY_KINDS = 16;

// The caller owns the result, which stands at the middle of the screen.
AnimObject2D* CreateAnim(const char* file, int anim, int loops, bool playing)
{
    AnimObject2D* object = new AnimObject2D();
    // A picture that cannot be had draws nothing; the summary goes on.
    object->TryLoad(file, true);
    object->SetAnimation(anim, loops, true);
    object->m_pos = vuz::core::vector3df(SCREEN_WIDTH * 0.5f, SCREEN_HEIGHT * 0.5f, 0.0f);
    object->m_playing = playing;
    return object;
}

void StopAndPlay(const char* sound)
{
    CSoundManager* sounds = CSoundManager::GetSingleton();
    sounds->StopSound(0, -1);
    sounds->PlaySound(sound, 0, true);
}

bool IsInLevelTable(int index) { return index >= 0 && index < Game::m_totalLevelNumber; }

// The game ends with the level after the last main level, or past the
// table's end. A table without that level has no such end: its index -1
// must not make level 0 the end of the game.
bool IsGameFinishedBefore(int next)
{
    // With that level at index 20 in a table of 25, a next level of 21 or 25 finishes the game. 26
    // does not, but it lies outside the table, so Enter skips the groovy picture and Leave goes to
    // the main menu.
    const int last = Game::GetLevelIdxByName(LAST_MAIN_LEVEL);
    return (last >= 0 && next == last + 1) || next == Game::m_totalLevelNumber;
}

Font* MenuFont()
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // A font that is not loaded counts as none, so callers need only the null test.
    return font && font->IsLoaded() ? font : nullptr;
}

} // namespace

GSSummary::GSSummary()
    : GameState(GSManager::GS_SUMMARY), m_GroovyAnim(nullptr), m_completeAnim(nullptr), m_ContinueText(nullptr),
      m_wormjar(nullptr), m_bGameFinished(false), m_subState(SUMMARY_GROOVY), m_drawnSubState(SUMMARY_GROOVY),
      m_completeTimer(COMPLETE_SCREEN_TIME)
{
}

GSSummary::~GSSummary() { DeleteSprites(); }

void GSSummary::DeleteSprites()
{
    SAFE_DELETE(m_GroovyAnim);
    SAFE_DELETE(m_completeAnim);
    SAFE_DELETE(m_ContinueText);
    SAFE_DELETE(m_wormjar);
    for (unsigned i = 0; i < m_sprites.size(); ++i)
        delete m_sprites[i];
    // Runs from Exit and again from the destructor; emptying the array keeps the second run from
    // deleting the same sprites twice.
    m_sprites.clear();
}

void GSSummary::Enter()
{
    const int next = Game::m_nextLevelId;
    m_bGameFinished = IsGameFinishedBefore(next);

    m_ContinueText = CreateAnim(JAR_SPRITE_FILE, CONTINUE_TEXT_ANIM, Loops::FOREVER, false);
    m_wormjar = CreateAnim(JAR_SPRITE_FILE, JAR_FALLING_ANIM, Loops::FOREVER, true);

    SUMMARY_SUB_STATE first = SUMMARY_LEAVE;
    const int languageAnim = Game::AdjustAnimByLanguage(0);
    // The table test comes first, so IsLevelSelectable is not asked about an index outside the
    // table. When neither condition holds, `first` stays SUMMARY_LEAVE and the summary ends inside
    // Enter.
    if (m_bGameFinished || (IsInLevelTable(next) && Game::IsLevelSelectable(next))) {
        m_GroovyAnim = CreateAnim(GROOVY_SPRITE, languageAnim, Loops::ONCE, true);
        first = SUMMARY_GROOVY;
    }
    // Made here but not updated until SUMMARY_COMPLETE, so it does not play out unseen behind the
    // groovy picture.
    if (m_bGameFinished)
        m_completeAnim = CreateAnim(COMPLETE_SPRITE, languageAnim, Loops::ONCE, true);

    // The bank has to be loaded before the switch below, which may play the groovy sound at once.
    CSoundManager::GetSingleton()->LoadSound(SOUND_BANK);
    // Leaving may delete this summary: the last thing Enter does.
    SwitchSubState(first);
}

void GSSummary::SwitchSubState(SUMMARY_SUB_STATE state)
{
    switch (state) {
    case SUMMARY_GROOVY:
        StopAndPlay(GROOVY_SOUND);
        wait_time = GROOVY_SCREEN_TIME;
        break;
    case SUMMARY_COMPLETE:
        StopAndPlay(COMPLETE_SOUND);
        break;
    case SUMMARY_LEAVE:
        // The manager calls Exit within this call, so the sprites are gone when it returns. That
        // is why this case returns instead of falling to the assignments below.
        Leave();
        return;
    case SUMMARY_JAR_FALLING:
    case SUMMARY_JAR_LANDED:
        break;
    }
    // SUMMARY_LEAVE is never stored, since its case has already returned. Both fields change
    // together, so the next Draw shows the new sub-state.
    m_subState = state;
    m_drawnSubState = state;
}

void GSSummary::Leave()
{
    GSManager* manager = GSManager::GetSingleton();
    // The ending is played as an ordinary level through GS_LEVEL. If the table lacks it, the
    // lookup gives -1, which the range test below turns into the main menu.
    if (m_bGameFinished)
        Game::m_nextLevelId = Game::GetLevelIdxByName(ENDING_LEVEL);
    // Without the ending, or with a next level the table does not hold,
    // there is no level to play: back to the main menu.
    if (!IsInLevelTable(Game::m_nextLevelId))
        manager->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    else
        manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
}

void GSSummary::Update()
{
    const float ms = static_cast<float>(FrameIntervalTime());
    m_drawnSubState = m_subState;
    switch (m_subState) {
    case SUMMARY_GROOVY:
        UpdateGroovy(ms);
        break;
    case SUMMARY_COMPLETE:
        UpdateComplete(ms);
        break;
    case SUMMARY_JAR_FALLING:
        UpdateJar(ms);
        break;
    case SUMMARY_JAR_LANDED:
        SwitchSubState(SUMMARY_GROOVY);
        break;
    case SUMMARY_LEAVE:
        break;
    }
}

// A tap replays the picture and its sound; the wait goes on.
void GSSummary::UpdateGroovy(float ms)
{
    // The cast drops any fraction: 5000 less 16.5 is 4983.5 and is kept as 4983, so the wait can
    // end slightly early but not late through rounding.
    wait_time = static_cast<int>(static_cast<float>(wait_time) - ms);
    // Zero itself does not end the wait. With 20 ms frames the 250th update brings 5000 to 0, and
    // the 251st moves on.
    if (wait_time < 0) {
        wait_time = 0;
        if (m_bGameFinished) {
            SwitchSubState(SUMMARY_COMPLETE);
            // Members may still be written after this switch because SUMMARY_COMPLETE does not
            // leave the summary; the other branch has no such freedom.
            m_completeTimer = COMPLETE_SCREEN_TIME;
        } else {
            SwitchSubState(SUMMARY_LEAVE);
        }
        return;
    }
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (mouse && mouse->WasButtonReleased(0)) {
        CSoundManager::GetSingleton()->PlaySound(GROOVY_SOUND, 0, true);
        if (m_GroovyAnim)
            m_GroovyAnim->SetAnimation(Game::AdjustAnimByLanguage(0), Loops::ONCE, true);
    }
    if (m_GroovyAnim)
        m_GroovyAnim->Update(ms);
}

void GSSummary::UpdateComplete(float ms)
{
    m_completeTimer -= ms;
    // The timer decides the end, whether or not the animation has played out. The return matters:
    // leaving has deleted m_completeAnim, which the update below would use.
    if (!m_completeAnim || m_completeTimer < 0.0f) {
        SwitchSubState(SUMMARY_LEAVE);
        return;
    }
    m_completeAnim->Update(ms);
}

void GSSummary::UpdateJar(float ms)
{
    wait_time = static_cast<int>(static_cast<float>(wait_time) - ms);
    if (wait_time <= 0) {
        SwitchSubState(SUMMARY_JAR_LANDED);
        wait_time = JAR_WAIT_TIME;
        return;
    }
    if (!m_wormjar)
        return;
    const float floor = static_cast<float>(SCREEN_HEIGHT - JAR_FLOOR_ABOVE_BOTTOM);
    if (m_wormjar->m_pos.Y < floor) {
        m_wormjar->m_pos.Y += ms * JAR_FALL_SPEED;
        if (m_wormjar->m_pos.Y >= floor) {
            // Held at the floor, because a step can overshoot it: a 20 ms frame moves the jar 6
            // px, so from 2 px above the floor it would end 4 px below.
            m_wormjar->m_pos.Y = floor;
            m_wormjar->SetAnimation(JAR_LANDED_ANIM, Loops::FOREVER, true);
        }
    }
    m_wormjar->Update(ms);
}

void GSSummary::Exit()
{
    DeleteSprites();
    // This runs while Leave is still under way, so whatever Leave needs from the level table has
    // to be read before the change of state.
    Game::ReleaseAllResource();
}

void GSSummary::Draw() const
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics)
        return;
    const vuz::core::rect<int> screen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    graphics->StartUIRender();
    switch (m_drawnSubState) {
    case SUMMARY_GROOVY:
        if (m_GroovyAnim) {
            // The background goes first, as the sprite is drawn over it; without a sprite neither
            // is drawn.
            graphics->Fill2DRect(screen, BACKGROUND_COLOR, 0.0f, false);
            m_GroovyAnim->Draw();
        }
        break;
    case SUMMARY_COMPLETE:
        if (m_completeAnim) {
            graphics->Fill2DRect(screen, BACKGROUND_COLOR, 0.0f, false);
            m_completeAnim->Draw();
        }
        break;
    case SUMMARY_JAR_FALLING:
        if (m_ContinueText)
            m_ContinueText->Draw();
        if (m_wormjar)
            m_wormjar->Draw();
        for (unsigned i = 0; i < m_sprites.size(); ++i)
            m_sprites[i]->Draw();
        if (Font* font = MenuFont()) {
            const vuz::u32 color = font->GetFontColor();
            font->SetFontColor(JAR_TEXT_COLOR);
            font->DrawText(m_text.c_str(), SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4, Font::ALIGN_LEFT, -1, nullptr,
                           Font::NO_COLOR_INDICES);
            font->SetFontColor(color);
        }
        break;
    case SUMMARY_JAR_LANDED:
    case SUMMARY_LEAVE:
        break;
    }
    graphics->EndUIRender();
}

void GSSummary::DrawResult() const
{
    Font* font = MenuFont();
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!font || !graphics)
        return;
    const int player = 0;
    // A record time of 125000 gives 125 seconds, written below as 02:05.
    const int timeSeconds = Game::m_mainLevelTimeForRecord / 1000;
    int kinds[RESULT_MAX_ENEMY_KINDS] = {};
    int counts[RESULT_MAX_ENEMY_KINDS] = {};
    int kindCount = 0;
    // The arrays hold 16 kinds. With more than that the call is skipped and no enemy line is
    // written, which keeps it from writing past their ends.
    if (Game::GetKillEnemyStatsCount_Achievement(player) <= RESULT_MAX_ENEMY_KINDS)
        kindCount = Game::GetKillEnemyStats_Achievement(player, kinds, counts);

    wchar_t line[128];
    int y = SCREEN_HEIGHT / 8;
    const int x = SCREEN_WIDTH / 8;
    const vuz::u32 color = font->GetFontColor();
    font->SetFontColor(RESULT_COLOR);
    graphics->StartUIRender();
    // Both numbers are passed for every line; a format with one placeholder ignores the second.
    // Each call moves y down by one line height.
    auto write = [&](const wchar_t* format, int a, int b) {
        Font::Vswprintf(line, sizeof line / sizeof line[0], format, a, b);
        font->DrawText(line, x, y, Font::ALIGN_LEFT, -1, nullptr, Font::NO_COLOR_INDICES);
        y += RESULT_LINE_HEIGHT;
    };
    write(L"P1 SCORES: %d", Game::GetCurScores_Achievement(player), 0);
    write(L"TIME: %02d:%02d", timeSeconds / 60, timeSeconds % 60);
    write(L"P1 EVALUATED SCORES: %d", Game::GetEvaluatedCurScores_Achievement(player), 0);
    for (int i = 0; i < kindCount; ++i)
        write(L"P1 ENEMY SCORES:   X %d    %d", counts[i], kinds[i]);
    write(L"P1 1up: %d", Game::playersAchievement[player].m_oneUps, 0);
    graphics->EndUIRender();
    font->SetFontColor(color);
}
