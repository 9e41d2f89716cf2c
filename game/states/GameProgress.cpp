// What the game keeps of a running game for its main players: the
// checkpoints and rebirth points of the level, and the heroes' snapshot that
// a won level hands to the next one.
#include "states/Game.h"

#include "ai/framework/MainPlayerCheckPoint.h"
#include "ai/hero/CWormBase.h"
#include "common/base/GameAssert.h"
#include "common/runtime/Root.h"
#include "states/GSLevel.h"

#include <algorithm>

namespace {

// What a fresh start gives a hero.
const int RESET_LIVES = 10;
// The weapon kinds whose rounds the snapshot keeps.
const int SNAPSHOT_AMMO_KINDS = 4;

// Checkpoints, rebirth points and the snapshot live in record 0.
SAVEDATA& RunningGame()
{
    // A reference, not a copy: whatever is changed through it changes the stored record at once.
    return Game::m_saveData[0];
}

// A main player of the current level as a hero; null for another index or
// between levels.
CWormBase* LevelHero(int player)
{
    GSLevel* level = Game::GetCurLevel();
    // The cast gives null for an actor that is not a CWormBase, so callers need one test for a
    // missing level, a missing player and another kind of actor.
    return level ? dynamic_cast<CWormBase*>(level->GetMainPlayer(player)) : nullptr;
}

// The main players an operation reaches: -1 all of the current level.
int FirstPlayer(int player)
{
    // Together with LastPlayer this spans a loop: a single player gives that number twice, and -1
    // gives 0 to the last one.
    return player == -1 ? 0 : player;
}

int LastPlayer(int player)
{
    if (player != -1)
        return player;
    GSLevel* level = Game::GetCurLevel();
    // Between levels the last player is -1, so a loop over all players starting at 0 does not run.
    return level ? level->GetMainPlayerCount() - 1 : -1;
}

void MoveMainPlayer(int player, float x, float y)
{
    GSLevel* level = Game::GetCurLevel();
    CActor* hero = level ? level->GetMainPlayer(player) : nullptr;
    // Depth is not part of a stored point, so the hero keeps its own.
    if (hero)
        hero->SetPosition(x, y, hero->m_pos.Z);
}

const MAINPLAYER_CHECK_POINT* StoredCheckPoint(int player)
{
    const SAVEDATA& record = RunningGame();
    // An entry found here can still be a blank one with a checkPointID of -1; callers that need a
    // real checkpoint test the id.
    if (!record.m_bCheckPointSaved || player < 0 || static_cast<vuz::u32>(player) >= record.m_checkPoints.size())
        return nullptr;
    return &record.m_checkPoints[static_cast<vuz::u32>(player)];
}

const MAINPLAYER_REBIRTH_POINT* StoredRebirthPoint(int player)
{
    const SAVEDATA& record = RunningGame();
    if (!record.m_bRebirthPointSaved || player < 0 || static_cast<vuz::u32>(player) >= record.m_rebirthPoints.size())
        return nullptr;
    return &record.m_rebirthPoints[static_cast<vuz::u32>(player)];
}

MAINPLAYER_STATUE EmptyStatue(int player)
{
    MAINPLAYER_STATUE statue;
    statue.player = player;
    statue.hp = 0;
    statue.lives = 0;
    statue.snapshotValue = 0;
    // All kinds get an entry at once, because SaveLevelData writes the rounds by index and does
    // not append.
    for (int kind = 0; kind < SNAPSHOT_AMMO_KINDS; ++kind)
        statue.ammo.push_back(0);
    return statue;
}

} // namespace

void Game::SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT* data)
{
    GAME_ASSERT_TEXT_AT(player >= 0, "mainPlayerID >= 0", __LINE__);
    GAME_ASSERT_TEXT_AT(data != nullptr, "data != __null", __LINE__);
    GAME_ASSERT_TEXT_AT(data->checkPointID >= 0, "data->checkPointID >= 0", __LINE__);

    // With company, the checkpoint is also where the player comes back
    // beside the others; it is stored again even for a checkpoint known.
    GSLevel* level = GetCurLevel();
    // A hero playing alone gets no rebirth point from a checkpoint.
    if (level && level->GetMainPlayerCount() > 1 && player < level->GetMainPlayerCount()) {
        const MAINPLAYER_REBIRTH_POINT point = {FrameCurrentTime(), data->x, data->y};
        SaveRebirthPoint(player, &point);
    }

    vuz::core::array<MAINPLAYER_CHECK_POINT>& entries = RunningGame().m_checkPoints;
    const vuz::u32 index = static_cast<vuz::u32>(player);
    if (index < entries.size()) {
        // Touching the same checkpoint again leaves the stored entry alone, position included.
        if (entries[index].checkPointID == data->checkPointID)
            return;
        entries[index] = *data;
    } else {
        // The index in the array is the player's number, so players before this one get blanks. If
        // player 1 is the first to save, entry 0 gets the id -1 and entry 1 the data.
        const MAINPLAYER_CHECK_POINT empty = {-1, 0.0f, 0.0f, false};
        while (entries.size() < index)
            entries.push_back(empty);
        entries.push_back(*data);
    }
    RunningGame().m_bCheckPointSaved = true;
}

bool Game::IsCheckPointActivated(int id, int player)
{
    const SAVEDATA& record = RunningGame();
    // A negative id is refused up front, since it would otherwise match the blank entries.
    if (id < 0 || !record.m_bCheckPointSaved)
        return false;
    if (player == -1) {
        for (vuz::u32 i = 0; i < record.m_checkPoints.size(); ++i)
            if (record.m_checkPoints[i].checkPointID == id)
                return true;
        return false;
    }
    const MAINPLAYER_CHECK_POINT* entry = StoredCheckPoint(player);
    return entry && entry->checkPointID == id;
}

void Game::CleanCheckPointData(int player)
{
    SAVEDATA& record = RunningGame();
    // For all players the array and the saved flag go. For one player only the id is blanked,
    // because removing the entry would shift the players behind it.
    if (player == -1) {
        record.m_checkPoints.clear();
        record.m_bCheckPointSaved = false;
        return;
    }
    if (player >= 0 && static_cast<vuz::u32>(player) < record.m_checkPoints.size())
        record.m_checkPoints[static_cast<vuz::u32>(player)].checkPointID = -1;
}

void Game::LoadCheckPoint(int player)
{
    if (!RunningGame().m_bCheckPointSaved)
        return;
    // Players without a real checkpoint stay where they are.
    for (int i = FirstPlayer(player); i <= LastPlayer(player); ++i) {
        const MAINPLAYER_CHECK_POINT* entry = StoredCheckPoint(i);
        if (entry && entry->checkPointID >= 0)
            MoveMainPlayer(i, entry->x, entry->y);
    }
}

void Game::SaveRebirthPoint(int player, const MAINPLAYER_REBIRTH_POINT* data)
{
    GAME_ASSERT_TEXT_AT(player >= 0, "mainPlayerID >= 0", __LINE__);
    GAME_ASSERT_TEXT_AT(data != nullptr, "data != __null", __LINE__);
    vuz::core::array<MAINPLAYER_REBIRTH_POINT>& points = RunningGame().m_rebirthPoints;
    // Unlike checkpoints, gaps are filled with this very point: if player 1 saves first, player 0
    // gets the same one until saving its own.
    while (points.size() <= static_cast<vuz::u32>(player))
        points.push_back(*data);
    points[static_cast<vuz::u32>(player)] = *data;
    RunningGame().m_bRebirthPointSaved = true;
}

unsigned Game::GetRebirthPointTime(int player)
{
    const MAINPLAYER_REBIRTH_POINT* point = StoredRebirthPoint(player);
    // 0 means that no point is stored for the player.
    return point ? point->time : 0;
}

vuz::core::vector2df Game::GetRebirthPoint(int player)
{
    const MAINPLAYER_REBIRTH_POINT* point = StoredRebirthPoint(player);
    // Without a stored point the answer is 0, 0, which looks like any other position.
    return point ? vuz::core::vector2df(point->x, point->y) : vuz::core::vector2df(0.0f, 0.0f);
}

void Game::LoadRebirthPoint(int player)
{
    if (!RunningGame().m_bRebirthPointSaved)
        return;
    for (int i = FirstPlayer(player); i <= LastPlayer(player); ++i) {
        if (const MAINPLAYER_REBIRTH_POINT* point = StoredRebirthPoint(i))
            MoveMainPlayer(i, point->x, point->y);
    }
}

void Game::CleanRebirthPointData()
{
    RunningGame().m_rebirthPoints.clear();
    RunningGame().m_bRebirthPointSaved = false;
}

void Game::ResetPlayerData(int player)
{
    // Works on the hero of the current level, so between levels it does nothing.
    if (CWormBase* hero = LevelHero(player)) {
        hero->m_lives = RESET_LIVES;
        hero->m_snapshotValue = 0;
    }
}

void Game::SaveLevelData(bool mainLevelChanges)
{
    GSLevel* level = GetCurLevel();
    if (!level)
        return;
    vuz::core::array<MAINPLAYER_STATUE>& snapshot = RunningGame().m_snapshot;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        // The array grows before the hero is looked up, so an entry's index stays the player's
        // number even if a hero is missing. The size before each push is the number of the new
        // entry.
        while (snapshot.size() <= static_cast<vuz::u32>(i))
            snapshot.push_back(EmptyStatue(static_cast<int>(snapshot.size())));
        CWormBase* hero = LevelHero(i);
        // A player without a hero keeps the entry stored before, or the empty one just added.
        if (!hero)
            continue;
        MAINPLAYER_STATUE& entry = snapshot[static_cast<vuz::u32>(i)];
        entry.player = i;
        entry.hp = hero->GetHP();
        entry.lives = hero->m_lives;
        // This value is carried between levels of one main level and starts again from 0 in
        // another.
        entry.snapshotValue = mainLevelChanges ? 0 : hero->m_snapshotValue;
        for (int kind = 0; kind < SNAPSHOT_AMMO_KINDS; ++kind)
            entry.ammo[static_cast<vuz::u32>(kind)] = hero->m_weaponInfo.GetActualRemaing(kind);
    }
    RunningGame().m_bSnapshotSaved = true;
}

void Game::LoadLevelData(bool restoreValue)
{
    GSLevel* level = GetCurLevel();
    const SAVEDATA& record = RunningGame();
    if (!level || !record.m_bSnapshotSaved)
        return;
    const int stored = static_cast<int>(record.m_snapshot.size());
    // Bounded by both counts: a player who joined after the snapshot keeps what the level gave,
    // and surplus entries are ignored.
    for (int i = 0; i < level->GetMainPlayerCount() && i < stored; ++i) {
        CWormBase* hero = LevelHero(i);
        if (!hero)
            continue;
        const MAINPLAYER_STATUE& entry = record.m_snapshot[static_cast<vuz::u32>(i)];
        // A negative stored count comes back as 0.
        hero->m_lives = std::max(0, entry.lives);
        // If the value is not restored, the hero keeps its present one.
        if (restoreValue)
            hero->m_snapshotValue = entry.snapshotValue;
        // An entry with fewer kinds leaves the remaining ones of the hero untouched.
        for (int kind = 0; kind < SNAPSHOT_AMMO_KINDS && static_cast<vuz::u32>(kind) < entry.ammo.size(); ++kind)
            hero->m_weaponInfo.m_ammo[kind] = std::max(0, entry.ammo[static_cast<vuz::u32>(kind)]);
        // A hero that left with nothing comes back out of the game.
        if (entry.lives <= 0 && entry.hp <= 0) {
            // Stored health is not given back to other heroes; it only decides this case. A hero
            // stored with 0 lives but 40 health stays in play.
            hero->m_hp = 0;
            level->InActivateActor(hero);
        }
    }
}

void Game::CleanLevelData()
{
    // The entries and the flag go together, so LoadLevelData does nothing until the next
    // SaveLevelData.
    RunningGame().m_snapshot.clear();
    RunningGame().m_bSnapshotSaved = false;
}

