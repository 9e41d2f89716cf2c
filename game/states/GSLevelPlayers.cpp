// The level's main players: the queries every actor asks, the watch the
// frame keeps over the heroes (rebirth points, rebirths, deaths, bungee
// rounds) and the resets after a death or a lost round.
#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWormBase.h"
#include "common/sound/CSoundManager.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LevelFrameTrace.h"
#include "states/UInterface.h"
#include "utility/Math.h"

namespace {
// A living hero's rebirth countdown: a dead partner returns this long after.
const float REBIRTH_DELAY_MS = 500.0f;
// Lives of a hero whose game restarts after every hero was out of lives.
const int RESTART_LIVES = CWormBase::START_LIVES;

// Gives null for an empty slot as well as for an actor that is not a CWormBase, so callers test
// the result before using it.
CWormBase* AsHero(CActor* player)
{
    return dynamic_cast<CWormBase*>(player);
}

// The count stops at 0, and a null hero is accepted.
void TakeLife(CWormBase* hero)
{
    if (hero && hero->m_lives > 0)
        --hero->m_lives;
}
} // namespace

// A null player or one that is not a hero has 0 lives, so IsMainPlayerGameOver counts such a
// player as out as soon as it is inactive.
int GSLevel::GetLives(const CActor* player)
{
    const CWormBase* hero = dynamic_cast<const CWormBase*>(player);
    return hero ? hero->m_lives : 0;
}

bool GSLevel::IsMainPlayer(CActor* actor) const
{
    for (unsigned i = 0; i < m_mainPlayers.size(); ++i)
        if (m_mainPlayers[i] == actor)
            return true;
    return false;
}

// Alive means active and says nothing about lives: a hero playing its last life has m_lives 0 and
// still counts here.
bool GSLevel::IsMainPlayerAlive(int i) const
{
    const CActor* player = GetMainPlayer(i);
    return player && player->m_bActive;
}

int GSLevel::GetMainPlayerAliveCount() const
{
    int alive = 0;
    for (int i = 0; i < GetMainPlayerCount(); ++i)
        alive += IsMainPlayerAlive(i) ? 1 : 0;
    return alive;
}

// n counts living players only, from 0, because seen++ is reached only for a living one. With
// player 0 dead, 1 and 2 alive and n = 1, player 1 raises seen to 1 and player 2 is returned. When
// n is too high the result is player 0, dead or not, and possibly null.
CActor* GSLevel::GetMainPlayerAlive(int n) const
{
    int seen = 0;
    for (int i = 0; i < GetMainPlayerCount(); ++i) {
        if (IsMainPlayerAlive(i) && seen++ == n)
            return GetMainPlayer(i);
    }
    return GetMainPlayer(0);
}

// An empty slot counts as over, so it cannot hold back the end of the level. A dead hero with a
// life left is not over.
bool GSLevel::IsMainPlayerGameOver(int i) const
{
    const CActor* player = GetMainPlayer(i);
    return !player || (!player->m_bActive && GetLives(player) < 1);
}

int GSLevel::GetMainPlayerGameOverCount() const
{
    int over = 0;
    for (int i = 0; i < GetMainPlayerCount(); ++i)
        over += IsMainPlayerGameOver(i) ? 1 : 0;
    return over;
}

// With nobody alive GetMainPlayerAlive falls back to player 0 whatever number is drawn, so the
// result is not proof of a living player.
CActor* GSLevel::GetRandomMainPlayerAlive() const
{
    return GetMainPlayerAlive(Math::Rand(0, GetMainPlayerAliveCount() - 1, 0));
}

// Returns false only when a bungee level has just been ended here; a wipeout elsewhere starts the
// death sequence and still returns true. Rebirth points are saved before any rebirth, so
// PlayerRebirth loads places taken this frame where a hero could give one.
bool GSLevel::CheckMainPlayers(float ms)
{
    LevelFrameTrace::Step("hero-checks");
    const int count = GetMainPlayerCount();
    // The list only grows. A new timer starts at 0, so a player already dead when first seen is
    // due at once, without the delay.
    while (m_rebirthTimers.size() < static_cast<unsigned>(count))
        m_rebirthTimers.push_back(0.0f);
    // Each hero's place is where the next one comes back.
    if (count >= 2) {
        // The slots form a ring: with two heroes, hero 0's place goes to slot 1 and hero 1's to
        // slot 0. When CreateRebirthPointData refuses, nothing is saved over the slot.
        for (int i = 0; i < count; ++i) {
            CWormBase* hero = AsHero(GetMainPlayer(i));
            MAINPLAYER_REBIRTH_POINT point = {};
            if (hero && hero->CreateRebirthPointData(&point, false))
                Game::SaveRebirthPoint(i + 1 < count ? i + 1 : 0, &point);
        }
    }
    const int alive = GetMainPlayerAliveCount();
    // Living players plus dead ones with a life left. It is read only when alive is 0, where it
    // tells whether anyone can still come back.
    int standing = alive;
    for (int i = 0; i < count; ++i)
        if (!IsMainPlayerAlive(i) && GetLives(GetMainPlayer(i)) >= 1)
            ++standing;

    // Bungee rounds use no rebirth timers: the round is marked lost once nobody is alive, and the
    // level ends only if every player is also out of lives.
    if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE) {
        if (alive == 0) {
            m_bRoundLost = true;
            if (GetMainPlayerGameOverCount() == count) {
                EndLevel(Game::GetCurLevelId(), -1, false);
                return false;
            }
        }
        return true;
    }
    if (alive == 0) {
        ResetLevel(standing > 0);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        // Refilled on each frame the player lives, so the countdown starts at death. With 16 ms
        // frames, 500 ms runs out on the 32nd dead frame (500 - 32 * 16 = -12). For a hero out of
        // lives it stays at or below 0, and PlayerRebirth returns early each time.
        float& timer = m_rebirthTimers[static_cast<unsigned>(i)];
        if (IsMainPlayerAlive(i)) {
            timer = REBIRTH_DELAY_MS;
            continue;
        }
        if (timer > 0.0f)
            timer -= ms;
        if (timer <= 0.0f)
            PlayerRebirth(i);
    }
    return true;
}

// Brings one dead hero back while a partner plays on, at the cost of a life. The guards matter
// because CheckMainPlayers calls this on every frame after the timer runs out. The rebirth point
// is loaded last, after Rebirth and activation.
void GSLevel::PlayerRebirth(int i)
{
    CWormBase* hero = AsHero(GetMainPlayer(i));
    if (!hero || hero->m_bActive || hero->m_lives < 1)
        return;
    TakeLife(hero);
    InActivateActor(hero);
    hero->Rebirth();
    ActivateActor(hero, true);
    Game::LoadRebirthPoint(i);
}

// Only records that a reset is due; the overload without arguments does the work when
// UpdateDeathSequence calls it. m_bDying acts as a latch: repeated calls during the sequence
// neither choose the animation again nor stop the sound again, but they do refresh m_bHasLives.
void GSLevel::ResetLevel(bool hasLives)
{
    if (!m_bDying) {
        m_bDieAnimNeeded = false;
        for (int i = 0; i < GetMainPlayerCount(); ++i) {
            CWormBase* hero = AsHero(GetMainPlayer(i));
            if (hero && hero->IsDieAnimNeeded()) {
                m_bDieAnimNeeded = true;
                break;
            }
        }
        if (m_bDieAnimNeeded)
            CSoundManager::GetSingleton()->StopSound(0, -1);
    }
    m_bDying = true;
    m_bHasLives = hasLives;
}

// Returns true only on the call that resets the level. It returns false while UpdateQelDie is
// unfinished and also after EndLevel, in which case m_bDying stays set.
bool GSLevel::UpdateDeathSequence(float ms)
{
    LevelFrameTrace::Step("death-sequence");
    if (!UInterface::UpdateQelDie(ms))
        return false;
    if (GetMainPlayerGameOverCount() == GetMainPlayerCount()) {
        EndLevel(Game::GetCurLevelId(), -1, false);
        return false;
    }
    ResetLevel();
    m_bDying = false;
    return true;
}

// With keepHeroes the main players miss the Reset loop, and ResetRound then decides for each one
// whether it goes on. Triggers without m_bResettable keep their state.
void GSLevel::ResetActorsTriggersAndPickups(bool keepHeroes)
{
    InactivateAll();
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (!keepHeroes || !IsMainPlayer(m_actors[i]))
            m_actors[i]->Reset();
    for (unsigned i = 0; i < m_triggers.size(); ++i)
        if (m_triggers[i]->m_bResettable)
            m_triggers[i]->Reset();
    if (m_bonusManager)
        m_bonusManager->Reset();
}

// Carries out the reset recorded by ResetLevel(bool). InactivateAll runs inside the shared reset,
// so the heroes must be activated after it.
void GSLevel::ResetLevel()
{
    // The music is started again only if the death animation had stopped it.
    if (m_bDieAnimNeeded) {
        const vuz::core::stringc music = vuz::core::stringc(MUSIC_PREFIX) + Game::m_curLevelBG_Sound;
        CSoundManager::GetSingleton()->PlaySoundAsBG(music.c_str(), -1);
        m_bMusicStarted = true;
        m_bDieAnimNeeded = false;
    }
    ResetActorsTriggersAndPickups(false);
    for (int i = 0; i < GetMainPlayerCount(); ++i) {
        CActor* player = GetMainPlayer(i);
        CWormBase* hero = AsHero(player);
        if (m_bHasLives) {
            // A hero out of lives stays out.
            if (!hero || hero->m_lives < 1)
                continue;
            // The life is paid on return, so a hero with 1 life plays on with 0 and is out at the
            // next death.
            TakeLife(hero);
            ActivateActor(hero, true);
            Game::LoadCheckPoint(hero->m_playerIndex);
        } else {
            // Kept: the game data gives 10 lives, and the restart 9.
            Game::ResetPlayerData(i);
            if (hero)
                hero->m_lives = RESTART_LIVES;
            ActivateActor(player, true);
        }
    }
    // Without lives the game restarts from the level's start.
    if (!m_bHasLives) {
        Game::CleanRebirthPointData();
        Game::CleanCheckPointData(-1);
    }
    m_bHasLives = false;
    RePositionCamera();
}

void GSLevel::EndRound()
{
    ++m_round;
    m_bRoundTitle = true;
    m_roundTitleTime = 0;
}

// A player still in the round starts the next one free, while a removed hero pays a life: with 2
// lives it returns with 1, with none it stays out.
void GSLevel::ResetRound()
{
    ResetActorsTriggersAndPickups(true);
    for (int i = 0; i < GetMainPlayerCount(); ++i) {
        CActor* player = GetMainPlayer(i);
        if (!player)
            continue;
        if (player->m_bRemoved) {
            CWormBase* hero = AsHero(player);
            if (!hero || hero->m_lives < 1)
                continue;
            TakeLife(hero);
        }
        player->Reset();
        ActivateActor(player, true);
    }
}
