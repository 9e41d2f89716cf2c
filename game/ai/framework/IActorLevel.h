#pragma once

#include "ai/framework/LevelType.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

class CActor;
class CEffectManager;
class CLinePhysics;
class CSpaceHUDObject;
class CSpaceObjectManager;
class CTrigger;
class IDynamicPickups;
class ISpaceRacer;
class ISubmarine;
struct MAINPLAYER_CHECK_POINT;

// Which distance GetNearestMainPlayer measures: along x, along y or both.
enum NEAR_ORIENTATION
{
    NEAR_ORIENTATION_X = 1,
    NEAR_ORIENTATION_Y = 2,
    NEAR_ORIENTATION_XY = 3,
};

// What the actors ask of the level they play in and of the game around it.
// The level state implements it and is registered while it runs; the actors
// lie below the game states and never see them directly.
class IActorLevel
{
public:
    virtual ~IActorLevel() {}

    // The world point at the centre of the picture, in pixels (y down).
    virtual vuz::core::vector2df GetCameraCentre() const = 0;
    // The visible world size in whole pixels; zooming changes it.
    virtual int GetCameraWidth() const = 0;
    virtual int GetCameraHeight() const = 0;
    // The visible world rectangle (left, top, right, bottom); by default
    // the camera's size around its centre.
    virtual vuz::core::rectf GetCameraRect() const;
    // Where a world point shows on the 480 x 320 logic screen, and the world
    // point a screen point shows: the camera's rectangle laid on the screen.
    vuz::core::vector2df GetScreenPoint(const vuz::core::vector2df& world) const;
    vuz::core::vector2df GetWorldPoint(const vuz::core::vector2df& screen) const;
    // The world point under the pointer, in whole pixels, for the debug
    // editor.
    virtual vuz::core::position2d<int> GetEditorPointer() const;

    // The saved difficulty: 0 easy, 1 normal, 2 hard, 3 original.
    virtual int GetDifficulty() const = 0;
    // The level's own hit-point factor for that difficulty; 0 when it has none.
    virtual float GetLevelDifficultyFactor() const = 0;

    // A hero's kill: the score for its player, and one more kill of a class.
    virtual void AddScore(int score, int player) = 0;
    virtual void CountKill(int player, int classId, int count) = 0;

    // The level's lines, which its physics map fills; null for a level
    // without them, whose map's lines are then passed over.
    virtual CLinePhysics* GetLinePhysics() { return nullptr; }

    // What the heroes ask. The defaults answer for a level without them.
    // The level table's type: 4 a falling level, 5 the ending.
    virtual LEVEL_TYPE GetLevelType() const { return LEVEL_TYPE_NONE; }
    virtual int GetMainPlayerCount() const { return 0; }
    // i from 0 to the count - 1.
    virtual CActor* GetMainPlayer(int) const { return nullptr; }
    // Left, top, right and bottom edges of the level in world pixels.
    virtual void GetLevelArea(float& left, float& top, float& right, float& bottom) const;
    // The camera is zooming, or free (not following the heroes).
    virtual bool IsCameraZooming() const { return false; }
    virtual bool IsCameraFree() const { return false; }
    virtual bool IsInCamera(CActor*) const { return false; }
    // Switches the level's camera to a mode of its own (4: the bungee view).
    virtual void SetCameraMode(int) {}
    // The actor the camera follows in its mode 3.
    virtual void SetCameraFollowActor(CActor*) {}
    // The level's actors in list order, and the active ones among them
    // (rebuilt on each call); empty lists for a level without actors.
    virtual vuz::core::array<CActor*>& GetActorList();
    virtual vuz::core::array<CActor*>& GetActiveActorList();
    // The triggers of the level's trigger file in list order; empty without.
    virtual vuz::core::array<CTrigger*>& GetTriggerList();
    // The level's own effects (dust, hits, bounces); null without them.
    virtual CEffectManager* GetEffectManager() { return nullptr; }
    // Which buttons the on-screen pad shows (its BUTTON_MODE).
    virtual void SetPadButtonMode(int) {}
    // The image names the hero's sprite takes its textures from.
    virtual const vuz::core::array<vuz::core::stringc>* GetQelTexturesNames() const { return nullptr; }
    // The stored start position of the level, when there is one.
    virtual bool GetStartPosition(vuz::core::position2df&) const { return false; }
    // A player's last rebirth point and when it was taken (0: none).
    virtual unsigned GetRebirthPointTime(int) const { return 0; }
    virtual vuz::core::vector2df GetRebirthPoint(int) const { return vuz::core::vector2df(); }
    // One more 1-up collected by the player, for its achievement.
    virtual void Count1UP(int, int) {}
    // The level's name in the level table; empty outside a level.
    virtual vuz::core::stringc GetLevelName() const { return vuz::core::stringc(); }
    // The level's share of a Hurt box's damage, percent.
    virtual int GetHurtBoxDamagePercent() const { return 100; }
    // A health particle reached a main player there: the player takes a
    // small health pickup at that point.
    virtual void GiveSmallHealth(CActor*, int, int) {}
    // Added to the hero's steering speed in a jump, px/s.
    virtual float GetWormJumpSpeedModifier() const { return 0.0f; }
    // The heroes' gravity, px/s^2, for things that fall as they do.
    virtual float GetHeroGravity() const { return 0.0f; }
    // The pickups made during play; null for a level without pickups.
    virtual IDynamicPickups* GetDynamicPickups() { return nullptr; }
    // Builds an actor from a level record (128 fields) and adds it to the
    // level as its actor file would; false when it cannot be loaded. A
    // record of a class that is not played adds nothing and is true.
    virtual bool LoadActor(short*) { return false; }

    // What the triggers ask. A main player is alive when its index is valid
    // and it is active; game over when its index is invalid, or when it is
    // inactive with fewer than 1 life.
    virtual bool IsMainPlayerAlive(int) const { return false; }
    // The alive main player with the smallest squared distance to the actor
    // along the orientation's axes, the first in index order on a tie; main
    // player 0 when none is alive.
    CActor* GetNearestMainPlayer(CActor* actor, NEAR_ORIENTATION orientation) const;
    // How many main players are alive, and the n-th of them in list order.
    virtual int GetMainPlayerAliveCount() const { return 0; }
    virtual CActor* GetMainPlayerAlive(int) const { return nullptr; }
    virtual bool IsMainPlayerGameOver(int) const { return true; }
    virtual int GetMainPlayerGameOverCount() const { return 0; }
    // Brings an actor into play; false when its flags do not fit or it is
    // null or active already. With useMaximum the game's player count is
    // tested, otherwise the main players still in the game.
    virtual bool ActivateActor(CActor*, bool) { return false; }
    // Takes an actor out of play: its deactivation and its body. A null or
    // inactive actor is left alone.
    virtual void InActivateActor(CActor*) {}
    // The level's big caption, one animation per language after id.
    virtual void SetTextEffect(int) {}
    virtual bool HasTextEffectEnded() const { return true; }
    // Opens the boss hint for the boss of that class and record id.
    virtual void StartHintDialog(int, int) {}
    // Shakes the level's camera: 1 a short shake, 2 a long one.
    virtual void ShakeCamera(int) {}
    static constexpr int SHORT_SHAKE = 1;
    // Ends the level towards the next level index, with the heroes' end
    // animation type (-1: none) and whether the progress is saved.
    virtual void EndLevel(int, int, bool) {}
    // The level's index in the level table; -1 outside a level.
    virtual int GetCurLevelId() const { return -1; }
    // Where the main player of the next level starts (a transfer between
    // levels); the next level's hero then arrives there.
    virtual void SetStartPosition(float, float) {}
    // The camera at once where following a hero at (x, y) takes it: the view
    // jumps with a hero moved within the level.
    virtual void PlaceCameraAt(float, float) {}
    // Fences the camera: bits of the edges (1 right, 2 left, 4 top, 8
    // bottom) and where they stand; 0 clears every lock.
    virtual void SetCameraLockMode(int, const vuz::core::rectf&) {}
    // Stores where a main player comes back after losing a life.
    virtual void SaveCheckPoint(int, const MAINPLAYER_CHECK_POINT&) {}
    // The checkpoint of that id is a player's saved one (player -1: any
    // player's).
    virtual bool IsCheckPointActivated(int, int) const { return false; }
    // The escorted companion of the level; null in levels without one.
    virtual CActor* GetCompanion() const { return nullptr; }
    // A hero's death goes into its player's statistics, for the run and for
    // the current level.
    virtual void SetAchievementQelDead(int) {}
    // The player earns the achievement when it has not yet (announced with
    // the others just got), the level goes on, and the saved game is written.
    virtual void GrantAchievement(int, int) {}
    // The game's record of an achievement that ends the level: a new one
    // shows its trophy and the level ends towards nextLevel (with the
    // heroes' end animation type) once the trophy closes; one held already
    // ends the level at once. Arguments: player, id, next level, animation
    // type, whether the progress is saved, whether the trophy waits for the
    // level's end.
    virtual void SaveGameAchievement(int, int, int, int, bool, bool) {}
    // Bungee rounds: the level's round counter (0 in the first round); a won
    // round raises it; the round reset is carried out at the start of the
    // level's next update.
    virtual int GetRound() const { return 0; }
    virtual void EndRound() {}
    virtual void RequestRoundReset() {}
    // The camera's offsets that a ridden vehicle steers: where it aims
    // relative to what it follows, and its look-ahead; the reset puts all
    // three back to the camera's own.
    virtual void SetCameraTargetOffset(float, float) {}
    virtual void SetCameraSightOffsetX(float) {}
    virtual void ResetCameraOffsets() {}
    // The first HUD counts a submarine's time down from Start to End.
    virtual void StartSubmarineTicker(ISubmarine*) {}
    virtual void EndSubmarineTicker(ISubmarine*) {}
    // Starts the death sequence, after which the level restarts; hasLives: a
    // dead hero still has a life. Calls during the sequence change nothing.
    virtual void ResetLevel(bool) {}
    // Starts the flying cow across the background, once.
    virtual void StartFlyingCow() {}
    // Restarts the foreground decoration: every kind (all), or only the kinds
    // whose entry starts empty, which then show their animation 1.
    virtual void PlayForeground(bool) {}
    // The ending's credits over the level: whether the HUD's credits page has
    // scrolled to its end (false while there is no page), and starting them.
    virtual bool HasCreditsEnded() const { return false; }
    // Whether the HUD shows the credits page now.
    virtual bool AreCreditsShown() const { return false; }
    virtual void StartCredits() {}
    // The level table: the index of a level name (-1 when no level has it)
    // and the name of an index (null outside the table).
    virtual int GetLevelIdxByName(const wchar_t*) const { return -1; }
    virtual const wchar_t* GetLevelNameByIndex(int) const { return nullptr; }

    // The space race: the level's object manager, the race HUD of a
    // player's display, and the rival; null where the level has none.
    virtual CSpaceObjectManager* GetSpaceObjectManager() const { return nullptr; }
    virtual CSpaceHUDObject* GetSpaceHUDObject(int) const { return nullptr; }
    virtual ISpaceRacer* GetSpaceRival() const { return nullptr; }
    // The main player whose view the level is drawing (two views side by
    // side in a two-player race).
    virtual int GetCurrentViewIndex() const { return 0; }
    // The level's screen-shake flag.
    virtual void ShakeScreen(bool) {}
    // Remembers the level played before the next one (the lost race that
    // the boss level continues after).
    virtual void SetPreLevelId(int) {}
    // That level's index; -1 when none was set.
    virtual int GetPreLevelId() const { return -1; }

    // The running level, or null between levels.
    static IActorLevel* Current() { return s_current; }
    // The running level's line physics; null without a level.
    static CLinePhysics* CurrentLinePhysics() { return s_current ? s_current->GetLinePhysics() : nullptr; }
    static void SetCurrent(IActorLevel* level) { s_current = level; }

private:
    static IActorLevel* s_current;
};
