/*
 * Writes a text trace of a run to standard error, driven by one call of FrameDrawn after each
 * drawn frame. While a frame runs, the observers set in the constructor collect its step names in
 * m_steps and print its sound starts at once; FrameDrawn then takes the steps, advances the frame
 * counter and prints the rest. The state, music and editor traces keep what they saw last and
 * print only on a difference. The hero and world traces print anew for each frame of play. Without
 * the play trace, only the line that marks the start of a level's play is written.
 */
#include "app/LevelRunTrace.h"

#include "ai/framework/BulletShell.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CState.h"
#include "ai/framework/LevelTraces.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "app/IGMEditor.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "states/BonusManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "states/LevelFrameTrace.h"
#include "states/WorldTraces.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"

#include <cstdio>

// The start values stand for a run in which nothing has been seen: no state, no level, no music.
// Music already playing at the first traced frame therefore counts as a start and gets its line.
LevelRunTrace::LevelRunTrace(bool playTrace, bool fromStart)
    : m_frame(0), m_stateId(-1), m_level(nullptr), m_playing(false), m_playTrace(playTrace),
      m_fromStart(fromStart), m_musicPlaying(false)
{
    if (!m_playTrace)
        return;
    AddWorldTraces();
    // Both observers hold this object's address, so it has to stay in place while they are set.
    // That is why the class cannot be copied and why the destructor sets both back to null.
    LevelFrameTrace::SetObserver([this](const char* step) {
        if (!m_steps.empty())
            m_steps += ", ";
        // Steps gather in call order until the next FrameDrawn: "a" and then "b" become "a, b".
        m_steps += step;
    });
    // Sounds start before FrameDrawn has counted the frame they belong to, so the number printed
    // is m_frame + 1. Their lines come out ahead of the frame's own lines.
    CSoundManager::SetPlayObserver(
        [this](const char* name) { std::fprintf(stderr, "sound: frame %d %s\n", m_frame + 1, name); });
}

LevelRunTrace::~LevelRunTrace()
{
    if (!m_playTrace)
        return;
    AddWorldTraces();
    LevelFrameTrace::SetObserver(nullptr);
    CSoundManager::SetPlayObserver(nullptr);
}

// The order matters here: state and music are compared first, on frames without a level too, and
// print m_frame + 1 because the counter has not advanced yet. Everything after the increment
// prints m_frame itself, so both kinds of line carry the same number for a counted frame.
void LevelRunTrace::FrameDrawn()
{
    if (m_playTrace) {
        TraceStateChange();
        TraceMusic();
    }
    GSLevel* level = Game::GetCurLevel();
    if (level != m_level)
        m_playing = false;
    m_level = level;
    std::string steps;
    // Emptied on every path, also when the function returns early below. Otherwise the steps of
    // loading frames would pile up and appear in the first line of play.
    steps.swap(m_steps);
    if (!level) {
        // A run not counted from the start holds its counter still here, so its first frame with a
        // level is frame 1.
        if (m_fromStart)
            ++m_frame;
        return;
    }
    ++m_frame;
    // A loading step of -1 is taken as loading finished. The frame that finds it prints this line
    // once and goes on to the play traces below, so it is also the first traced frame of play. The
    // step is not looked at again until the level pointer changes.
    if (!m_playing && level->m_loadingStep == -1) {
        std::fprintf(stderr, "level: frame %d playing, limit %u, level %d\n", m_frame, g_fps_limit,
                     Game::GetCurLevelId());
        m_playing = true;
    } else if (!m_playing) {
        // A player's run waits on the loading tip for as long as it likes:
        // its frames are traced only for a run that reads them.
        if (!m_playTrace)
            return;
        const FadeInOut* fader = Root::GetSingleton()->m_fader;
        // With no fader, both fade values print as -1.
        std::fprintf(stderr, "level: frame %d interval %d limit %u next-step %d fade %d/%d\n", m_frame,
                     gRealTimeInterval, g_fps_limit, level->m_loadingStep, fader ? fader->m_mode : -1,
                     fader ? fader->m_duration : -1);
        return;
    }
    // A frame in which no step was reported skips only this line; the hero, editor and world
    // traces still run.
    if (m_playTrace && !steps.empty())
        std::fprintf(stderr, "level: frame %d steps: %s; camera %.1f %.1f view %d %d\n", m_frame, steps.c_str(),
                     level->m_camera.m_x, level->m_camera.m_y, level->GetCameraWidth(), level->GetCameraHeight());
    if (m_playTrace) {
        TraceHero(level);
        TraceEditor();
        LevelTraces::TraceAll(*level, m_frame);
    }
}

// Builds the text of all rows anew each frame and compares it with the last text printed. A hidden
// or absent editor gives an empty text, so hiding it prints one line without rows, and showing it
// again prints the rows even if none was edited.
void LevelRunTrace::TraceEditor()
{
    const IGMEditor* editor = GetIGMEditor();
    std::string rows;
    for (vuz::u32 i = 0; editor && editor->IsShown() && i < editor->m_properties.size(); ++i) {
        const CProperty& row = editor->m_properties[i];
        std::string text;
        // The kind of control decides what is read: a check box gives 1 or 0, a combo box its
        // selected entry or nothing when none is selected, and other controls their text. A row
        // without a control keeps an empty value.
        if (const auto* box = dynamic_cast<const vuz::gui::IGUICheckBox*>(row.m_control))
            text = box->isChecked() ? "1" : "0";
        else if (const auto* choice = dynamic_cast<const vuz::gui::IGUIComboBox*>(row.m_control))
            text = choice->getSelected() >= 0
                       ? vuz::core::stringc(choice->getItem(static_cast<vuz::u32>(choice->getSelected()))).c_str()
                       : "";
        else if (row.m_control)
            text = vuz::core::stringc(row.m_control->getText()).c_str();
        // Two rows come out as, for example, "Easy=1; Param=5".
        rows += (rows.empty() ? "" : "; ") + std::string(vuz::core::stringc(row.m_name).c_str()) + "=" + text;
    }
    if (rows == m_editorRows)
        return;
    m_editorRows = rows;
    std::fprintf(stderr, "editor: frame %d rows %s\n", m_frame, rows.c_str());
}

void LevelRunTrace::TraceStateChange()
{
    GSManager* manager = GSManager::Instance();
    const GameState* state = manager ? manager->GetCurrentState() : nullptr;
    // No manager and no current state both count as -1, so losing the state on top is traced as a
    // change to -1.
    const int id = state ? static_cast<int>(state->GetStateId()) : -1;
    if (id == m_stateId)
        return;
    // The first state seen is where the run starts, not a change.
    if (m_stateId != -1 || m_frame > 0)
        std::fprintf(stderr, "state: frame %d now %d time %u level %d next %d\n", m_frame + 1, id, FrameCurrentTime(),
                     Game::GetCurLevelId(), Game::m_nextLevelId);
    m_stateId = id;
}

void LevelRunTrace::TraceMusic()
{
    // A missing sound manager counts as silence, so if it goes away while music plays, an "off"
    // line is printed.
    CSoundManager* sound = CSoundManager::Instance();
    const bool playing = sound && sound->IsBGMPlaying();
    if (playing == m_musicPlaying)
        return;
    std::fprintf(stderr, "music: frame %d %s time %u\n", m_frame + 1, playing ? "on" : "off", FrameCurrentTime());
    m_musicPlaying = playing;
}

namespace {

int ShellsInFlight(const CWorm* hero)
{
    int flying = 0;
    // Empty entries and hidden shells are left out of the count; a hero without a shell set has 0.
    if (hero->m_bulletShells)
        for (const CAttachActor* shell : hero->m_bulletShells->m_shells)
            flying += shell && shell->m_visible ? 1 : 0;
    return flying;
}

// The level's pickups still to be taken, of the pickup file or thrown.
int AvailablePickups(const GSLevel* level, bool thrown)
{
    const BonusManager* pickups = level->m_bonusManager;
    if (!pickups)
        return 0;
    int available = 0;
    // The count and the getter below must follow the same flag, since each index is valid only for
    // the list it was counted from.
    const unsigned count = thrown ? pickups->GetDynamicBonusCount() : pickups->GetBonusCount();
    for (unsigned i = 0; i < count; ++i)
        available += (thrown ? pickups->GetDynamicBonus(i) : pickups->GetBonus(i)).available ? 1 : 0;
    return available;
}

} // namespace

void LevelRunTrace::TraceHero(const GSLevel* level) const
{
    // No line is printed when there is no main player or when the player is not a CWorm.
    CWorm* hero = dynamic_cast<CWorm*>(level->GetMainPlayer(0));
    if (!hero)
        return;
    const CState* state = hero->GetCurrentState();
    // The gun's rounds, its muzzle flash shown, and the whip's flash playing.
    const CEffect* whip = hero->m_effects ? hero->m_effects->GetEffect(CEffect::TQ_EFFECT_WHIP) : nullptr;
    // The game clock that run scripts time their actions by.
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    // The vehicle he rides or whoever holds him: its class, animation and place.
    const CActor* bound = hero->m_boundActor;
    std::fprintf(stderr,
                 "hero: frame %d state %d anim %d at %.1f %.1f v %.1f %.1f ground %d stand %d hp %d blink %.3f "
                 "rounds %d fire %d whip %d lives %d visible %d time %u shells %d pickups %d thrown %d "
                 "bound %d anim %d at %.1f %.1f\n",
                 m_frame, state ? state->m_stateId : -1, hero->m_curAnim, hero->m_pos.X, hero->m_pos.Y, hero->m_v.X,
                 hero->m_v.Y, hero->m_groundFlags, hero->m_bCanStand ? 1 : 0, hero->GetHP(),
                 static_cast<double>(hero->m_invincibleTime), hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT],
                 hero->m_shootFire && hero->m_shootFire->m_visible ? 1 : 0, whip && whip->m_bActive ? 1 : 0,
                 hero->m_lives, hero->m_visible ? 1 : 0, timer ? timer->GetCurrentTime() : 0u, ShellsInFlight(hero),
                 AvailablePickups(level, false), AvailablePickups(level, true), bound ? bound->m_classId : -1,
                 bound ? bound->m_curAnim : -1, bound ? bound->m_pos.X : 0.0f, bound ? bound->m_pos.Y : 0.0f);
}
