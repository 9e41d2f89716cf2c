#pragma once

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "common/input/FreshTap.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IXMLReader.h"
#include "nodes/ILevelBackgroundOwner.h"
#include "states/Camera.h"
#include "states/GameState.h"

#include <string>
#include <vector>

class AnimObject2D;
class BackGroundEffectManager;
class BCLevelSceneNode;
class BonusManager;
struct stBonus;
class CForegroundAnimManager;
class Lightning;
class CActor;
class CEffectManager;
class BCBackgroundSceneNode;
class CSpaceMindRook;
class CTrigger;
class Graphics;
class IPhonePad;
class UInterface;
class tqBossHintDialog;
class tqDialogBox;

// Set once the actors were drawn in the current frame; the level clears it
// right before its background draws.
extern bool g_Renderlayer_once;
// The tutorial picture closed in this frame: the next drawing is skipped.
extern bool sJustQuitFromTutor;

// The game state in which one level is played. It loads its files in
// thirteen steps, one per frame, behind the loading screen, fades in, shows
// the level's tutorial picture and then plays. The actors reach it as their
// IActorLevel.
class GSLevel : public GameState, public ILevelBackgroundOwner, public IActorLevel
{
public:
    // From the end of loading until the tutorial is over; -1 while playing.
    static constexpr int LOADING_OVER = -2;
    static constexpr int LOAD_PHASE_OVER = 2;
    // The step that waits for the loading screen, and the last step.
    static constexpr int LOADING_STEP_WAIT_SCREEN = 11;
    static constexpr int LOADING_STEP_COUNT = 13;
    static constexpr unsigned FADE_IN_TIME = 1500;
    // The flying cow's flight, played once each time.
    static constexpr int COW_ANIMATION = 4;
    // The far background's kind that has lightning in its sky.
    static constexpr int BACKGROUND_LIGHTNING = 3;
    // The far background's kind with the thorn forest's drifting lightning.
    static constexpr int BACKGROUND_THORN = 4;

    GSLevel();
    ~GSLevel() override;

    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;
    // The pause menu was popped: the boss hint's text may be in another language.
    void Resume() override;

    bool HasLoadingFinished() const { return m_loadingStep < 0; }

    // Performs the step m_loadingStep and moves to the next; false when the
    // step failed.
    bool UpdateLoading();
    void DrawLoading() const;

    bool LoadPhyEnv();
    // The largest XML file of a level read (triggers, pickups, actors): the
    // engine's reader holds each of its characters in four bytes. The
    // largest made is some 4 KB.
    static constexpr vuz::s64 MOST_XML_FILE_BYTES = 4 << 20;
    // A reader of a level's XML file that opens and holds at most that; null,
    // with why, otherwise.
    static vuz::io::IXMLReader* OpenLevelXml(const char* name, std::string* why);
    // The level's trigger file in place of its triggers; false, with the
    // fault recorded and the triggers kept, for a file refused.
    bool LoadTriggers();
    // The level's trigger file read whole into `triggers` (the caller's to
    // delete), its largest id in maxId; false, with the fault recorded, for
    // a file refused. The level does not change.
    bool ReadTriggers(vuz::core::array<CTrigger*>& triggers, int& maxId);
    // The triggers read in place of the level's, which are deleted.
    void ReplaceTriggers(const vuz::core::array<CTrigger*>& triggers, int maxId);
    bool LoadBonusManager();
    bool LoadBackground();
    bool LoadLayers(const char* name);
    // The actor file read whole without making an actor: false, with the
    // fault recorded, for one LoadLayers would refuse by its records, or
    // whose records leave no hero in play.
    bool CheckLayers(const char* name);
    // A level without a hero cannot be played: false, naming the actor file
    // (null: the level table's), when no hero was made a main player.
    bool HasHero(const char* name);
    void ActorTriggerBanded();
    void RePositionCamera();
    // The debug editor's savers. Actors and pickups go to name +
    // "_saved.xml" in the working folder (null: the level file's base name);
    // the triggers to the path in the program's folder (null: over the
    // level's own file). Ids are given to triggers without one first. A file
    // that cannot be written whole is left as it was and logged.
    // A record field of the actor as the saver writes it: the position
    // from where the actor stands now, every other field as stored.
    static short SavedActorField(const CActor& actor, int field);
    void SaveActors(const char* name);
    void SaveTriggers(const char* path);
    void SaveBonusManager(const char* name);
    // The physics map, actors, triggers and pickups under "_saved" names;
    // the level's own files stay as they are.
    void debug_SaveCurrLevel();
    // The id the next trigger without one gets; the last given is kept.
    int NextTriggerId();

    // The actors go in the slot after layer group 4, or after the last group
    // of a background with fewer; every call then draws the text layer's
    // queued quads, so that they lie under the following groups.
    void RenderLayer(int layer, bool last) const override;
    vuz::core::vector2df GetCameraCentre() const override;

    int GetCameraWidth() const override { return m_camera.GetCameraWidth(); }
    int GetCameraHeight() const override { return m_camera.GetCameraHeight(); }
    int GetDifficulty() const override;
    float GetLevelDifficultyFactor() const override;
    void AddScore(int score, int player) override;
    void CountKill(int player, int classId, int count) override;

    // The sprite id of an actor class (a CLASS_ID), -1 for none.
    static int GetSpriteID(int classId);

    // The current level's name as the table gives it; empty outside it.
    static vuz::core::stringc CurrentLevelName();
    // The far background's horizontal shift across the level area; 0 for
    // an area without width.
    static float ParallaxOffset(float cameraX, float left, float right, float spriteWidth, float worldScale);
    // The swinging background's shift; swingTime runs on by ms.
    static float SwingOffset(float& swingTime, float ms);
    // One of the side-by-side views of a split screen: its clip in the
    // landscape pixels of the render target (turned a quarter when
    // `turned`), and how far right of the screen's centre its view's centre
    // lies, in design pixels.
    struct SplitView
    {
        vuz::core::rect<vuz::s32> clip;
        float centreX;
    };
    static SplitView GetSplitView(int view, int views, const vuz::core::dimension2d<vuz::s32>& target, bool turned);
    // How far a race's background scrolls in a frame of ms at the rocket's
    // speed (negative while it flies): texture widths, the picture moving
    // against the flight.
    static float RaceScrollStep(float speed, float ms);
    // The thorn background's step for a frame of ms; its node drifts by a
    // fixed amount instead, so this only keeps the field in step.
    static float ThornScrollStep(float ms);
    // The thorn background's picture (animation 0 to 3) for each of its
    // nodes, from a generator of its own seeded by the level: the scenery
    // takes no number from the fights' random sequence.
    static std::vector<int> ThornPictures(int levelId, unsigned nodes);

    // The level area, left, top, right and bottom: left and top from the
    // background's extents, right and bottom the level table's fringes.
    void GetLevelArea(float& left, float& top, float& right, float& bottom) const override;
    // The background's layer groups; 0 without a background.
    int GetForgroundLayerNum() const;
    bool GetForgroundLayerViewStatus(int layer) const;
    void SetForgroundLayerViewStatus(int layer, bool shown);
    float GetWormJumpSpeedModifier() const override;
    int GetHurtBoxDamagePercent() const override;
    vuz::core::stringc GetLevelName() const override { return CurrentLevelName(); }

    // Plays the foreground decoration again: every kind with its entry's
    // count, or (not all) one object of each kind whose entry starts empty.
    void PlayForeground(bool all) override;
    bool HasCreditsEnded() const override;
    bool AreCreditsShown() const override;
    void StartCredits() override;

    // The calls a level makes of its background effects, by its name.
    struct BackGroundEffectCalls
    {
        bool update;
        bool drawInBackground;
        bool drawAfterBackground;
        bool water;
    };
    static BackGroundEffectCalls GetBackGroundEffectCalls(const vuz::core::stringc& levelName);

    // The tutorial picture of a level, by its name and type; empty for none.
    static const char* GetTutorialPicture(const char* levelName, int levelType);
    // The pad's button mode (BUTTON_MODE) a level of that type starts in.
    static int PadModeOfLevelType(int levelType);

    // The actor file: null means the level's. False when a record is bad or
    // its actor cannot be loaded; a packed file that cannot be read stops
    // the program.
    // Builds, initialises and files one actor; a record of a class that is
    // not played is skipped (true).
    bool LoadActor(short* record) override;
    // Activation flags of a record (EX_FLAGS): bits 0..3 the smallest
    // player count, bits 4..7 the difficulties (none set: all).
    static bool CheckFlagCanLoadActor(unsigned short) { return true; }
    static bool CheckFlagPlayerCount(unsigned short flags, int players);
    static bool CheckFlagDifficult(unsigned short flags, int difficulty);
    // With useMaximum the game's player count, otherwise the main players
    // still in the game.
    bool CheckFlagCanActivateActor(unsigned short flags, bool useMaximum);
    // Brings an actor into play: its box, its activation and its body. False
    // when its flags do not fit or its body has no world to join; a null or
    // active actor is left alone (false).
    bool ActivateActor(CActor* actor, bool useMaximum) override;
    void InActivateActor(CActor* actor) override;
    // The activation passes by the camera's position; each empties
    // m_activeActors.
    void CheckAndActivateActors();
    void CheckAndInActivateActors();
    void InactivateAll();
    // Rebuilt on each call: the active actors in list order.
    vuz::core::array<CActor*>& GetActiveActorList() override;
    vuz::core::array<CActor*>& GetActorList() override { return m_actors; }
    vuz::core::array<CTrigger*>& GetTriggerList() override { return m_triggers; }
    bool CheckCanUpdateTrigger(const CTrigger* trigger);
    CLinePhysics* GetLinePhysics() override { return &m_linePhysics; }

    // What the heroes ask of the level and of the game.
    LEVEL_TYPE GetLevelType() const override;
    int GetMainPlayerCount() const override { return static_cast<int>(m_mainPlayers.size()); }
    // Null for an index without a main player; every caller skips null.
    CActor* GetMainPlayer(int i) const override;
    vuz::core::array<CActor*>& GetMainPlayers() { return m_mainPlayers; }
    bool IsMainPlayer(CActor* actor) const;
    // Alive: a valid index and active. Game over: an invalid index, or
    // inactive with fewer than 1 life.
    bool IsMainPlayerAlive(int i) const override;
    int GetMainPlayerAliveCount() const override;
    // The n-th alive main player in list order; the first main player when
    // fewer are alive; null without main players.
    CActor* GetMainPlayerAlive(int n) const override;
    bool IsMainPlayerGameOver(int i) const override;
    int GetMainPlayerGameOverCount() const override;
    CActor* GetRandomMainPlayerAlive() const;
    // A hero's lives; 0 for a main player that is no hero.
    static int GetLives(const CActor* player);
    // The small health a health particle brings: a small health pickup there.
    void GiveSmallHealth(CActor* player, int x, int y) override;
    // The heroes' tuned gravity.
    float GetHeroGravity() const override;
    IDynamicPickups* GetDynamicPickups() override;
    bool IsCameraZooming() const override { return m_camera.m_bZoomState; }
    bool IsCameraFree() const override { return m_camera.GetCameraMode() == Camera::MODE_FREE; }
    bool IsInCamera(CActor* actor) const override { return m_camera.IsInCamera(actor); }
    void SetCameraMode(int mode) override
    {
        if (mode >= Camera::MODE_FIXED && mode <= Camera::MODE_BUNGEE)
            m_camera.SetCameraMode(static_cast<Camera::MODE>(mode));
    }
    void SetCameraFollowActor(CActor* actor) override { m_camera.m_followActor = actor; }
    CEffectManager* GetEffectManager() override { return m_effects; }
    void SetPadButtonMode(int mode) override;
    void SetCameraTargetOffset(float x, float y) override;
    void SetCameraSightOffsetX(float x) override { m_camera.m_sightOffsetX = x; }
    void ResetCameraOffsets() override;
    void StartSubmarineTicker(ISubmarine* submarine) override;
    void EndSubmarineTicker(ISubmarine* submarine) override;
    const vuz::core::array<vuz::core::stringc>* GetQelTexturesNames() const override;
    bool GetStartPosition(vuz::core::position2df& out) const override;
    unsigned GetRebirthPointTime(int player) const override;
    vuz::core::vector2df GetRebirthPoint(int player) const override;
    void Count1UP(int n, int player) override;

    // One frame of play, after loading and the tutorial.
    void UpdatePlay();
    // Moves the far background by the camera (once per frame).
    void UpdateBackGround();
    // The far background, in a world pass at the origin.
    void DrawBackGround() const;
    // The pause menu, the shown hint and a trophy screen cover the HUD.
    bool IsHudCovered() const;
    // The on-screen pad is drawn unless the HUD is covered or in the level
    // "end"; whoever draws a pad over the level follows this.
    bool IsPadShown() const;
    void SetTextEffect(int id) override;
    bool HasTextEffectEnded() const override;
    void UpdateTextEffect(float ms);
    void DrawTextEffect() const;

    // The boss hint: the boss is the first actor of the class and record.
    void StartHintDialog(int bossClassId, int recordId) override;
    void EndHintDialog();
    bool IsHintDialogReady() const;
    // Deletes every actor of the level, with every reference to them.
    void ReleaseAllActors();

    // The editor's kill score for every actor of a class: the record keeps
    // it held to 16 bits, the actor the whole score.
    void debug_SetClassKillScore(int classId, int score);

    // Bungee rounds: a won round shows the next round's title; a lost one
    // starts the round again.
    int GetRound() const override { return m_round; }
    void EndRound() override;
    void RequestRoundReset() override { m_bRoundLost = true; }
    void ResetRound();
    // Starts the death sequence; hasLives: a dead hero still has a life.
    void ResetLevel(bool hasLives) override;
    // The restart after the death sequence.
    void ResetLevel();
    // Brings a dead hero with a life left back at its rebirth point.
    void PlayerRebirth(int i);

    // Values outside the camera's shake modes are ignored.
    void ShakeCamera(int mode) override
    {
        if (mode >= Camera::SHAKE_NONE && mode <= Camera::SHAKE_LONG)
            m_camera.ShakeMe(static_cast<Camera::SHAKE_MODE>(mode));
    }
    // EndLevel's next level when there is none (the main menu follows), and
    // its exit animation type for none.
    static constexpr int NO_NEXT_LEVEL = -1;
    static constexpr int NO_EXIT_ANIMATION = -1;
    // Ends the level: the end-of-level achievements first (each holds the
    // end until its trophy screen closes), then the heroes' exit animation
    // (type -1: none) and the next state. save: the progress is stored.
    void EndLevel(int nextLevel, int animType, bool save) override;
    // The next level lies in another main level, or outside the table.
    bool IsMainLevelEnd() const;
    // The trophy screen, in place of the frame while one is up.
    void UpdateTrophyShow();
    void DrawTrophyGot() const;
    // The bungee round's title, while it shows.
    void DrawRoundTitle() const;
    // 16 indices into the font colour table, drawn once per run.
    static const vuz::u32* GetTrophyColorIndices();
    static constexpr vuz::u32 TROPHY_COLOR_COUNT = 16;

    int GetCurLevelId() const override;
    void SetStartPosition(float x, float y) override;
    void PlaceCameraAt(float x, float y) override;
    void SetCameraLockMode(int bits, const vuz::core::rectf& box) override;
    void SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT& data) override;
    bool IsCheckPointActivated(int id, int player) const override;
    CActor* GetCompanion() const override { return m_woffel; }
    void SetAchievementQelDead(int player) override;
    void GrantAchievement(int player, int id) override;
    void SaveGameAchievement(int player, int id, int nextLevel, int animType, bool save, bool delayed) override;
    void StartFlyingCow() override { m_bFlyingCow = true; }
    int GetLevelIdxByName(const wchar_t* name) const override;
    // The space race: the manager remembered by the loader, the race HUD of
    // a display, the rival and the view being drawn.
    CSpaceObjectManager* GetSpaceObjectManager() const override;
    CSpaceHUDObject* GetSpaceHUDObject(int index) const override;
    ISpaceRacer* GetSpaceRival() const override;
    int GetCurrentViewIndex() const override { return m_currentViewIndex; }
    // Kept as a flag: nothing shakes the race's fixed camera.
    void ShakeScreen(bool on) override { m_bShakeScreen = on; }
    void SetPreLevelId(int id) override;
    int GetPreLevelId() const override;
    const wchar_t* GetLevelNameByIndex(int index) const override;

    // Files an actor into m_actors by its depth (the order rule of levels).
    void FileActor(CActor* actor);

    // The debug editor's work on the level. A trigger added gets the next id
    // and belongs to the level; a removed one is unlinked from every actor
    // and left to the caller.
    void AddTrigger(CTrigger* trigger);
    void RemoveTrigger(CTrigger* trigger);
    // Deletes the actor at the index after every reference the level holds
    // to it; nothing for an index outside the list.
    void ReleaseActor(int index);
    void AddItemToBonusManager(stBonus record);
    // The first trigger holding the pointer's world point; null for none.
    CTrigger* PickTheTrigger();
    // Linking actors to triggers by dragging the triggers' pins.
    void Debug_TrigerActorBand();
    // The triggers' outlines in the world pass.
    void DebugDraw();
    // While the editor has the level: each actor's spawn point and the way
    // to where it stands, the hovered actor's frame, and the picked ones
    // marked, on the screen where the camera shows them.
    void DrawEditorOutlines() const;
    // The background file in place of the level's: 0, with the fault
    // recorded (LoadFault) and the level's background kept, for a file
    // refused.
    int LoadLevelBackground_editor(const char* path);
    // The level of the index reloaded: ground, triggers and actors.
    void debug_LoadLevel(int levelIndex);
    // The actor file's actors in place of the level's: 0, with the fault
    // recorded and the actors kept, for a file CheckLayers refuses; 1 once
    // they were replaced (an actor that then does not load ends the game).
    int debug_LoadLayers(const char* path);
    // The world area the editor picks, frames and places windows beside an
    // actor by: its first frame standing on its position.
    static vuz::core::rect<float> EditorFrame(const CActor& actor);
    // The editor's picking of actors and their spawn pins, in place of the
    // actors' and triggers' updates.
    void UpdateEditorPicking();
    // A left press at the screen point will drag the actor under it: the
    // level stands still, the editor lets the pointer move actors, and an
    // actor's frame holds the point.
    bool EditorPressGrabsActor(const vuz::core::position2d<int>& screenPoint) const;
    // An actor, a spawn point, a trigger's pin or a physics box or point is
    // being dragged in the editor.
    bool IsEditorDragging() const;
    // The pointer in world pixels: the logic screen laid on the camera.
    vuz::core::position2d<int> GetEditorPointer() const override;
    // A point of the logic screen in world pixels, as the pointer's.
    vuz::core::position2d<int> EditorPixel(const vuz::core::position2d<int>& screenPoint) const;
    // The last actor of the list whose editor frame holds the world pixel; -1 for none.
    int EditorActorAt(const vuz::core::position2d<int>& worldPixel) const;
    // The first trigger of the list with the id; null for none.
    CTrigger* FindTrigger(int id) const;
    // Each actor's banded ids linked to their triggers, the pins put at the
    // actors' spawn points (atSpawn) or where they stand; ids without a
    // trigger are dropped.
    void LinkBandedTriggers(bool atSpawn);
    // Every reference to the actor outside the actor list is dropped.
    void ForgetActor(CActor* actor);

    // Update and draw order.
    vuz::core::array<CActor*> m_actors;
    vuz::core::array<CActor*> m_mainPlayers;
    vuz::core::array<float> m_rebirthTimers;
    int m_maxPosZ;
    int m_spaceObjectManagerIndex;
    CSpaceMindRook* m_spaceRival;
    // Set while each view is drawn.
    mutable int m_currentViewIndex;
    bool m_bShakeScreen;

    int m_loadingStep;
    bool m_bTutorialShowing;
    bool m_bTutorialDone;
    // Only a press begun after the tip showed takes it away.
    FreshTap m_tutorialTap;
    vuz::core::stringc m_tutorialPicture;
    int m_loadPhase;
    AnimObject2D* m_textEffect;
    bool m_bMusicStarted;
    AnimObject2D* m_cow;
    Camera m_camera;
    BCLevelSceneNode* m_levelNode;
    vuz::core::array<CTrigger*> m_triggers;
    bool m_bDepthSort;
    BonusManager* m_bonusManager;
    IPhonePad* m_pad;
    vuz::core::array<UInterface*> m_huds;
    CEffectManager* m_effects;
    AnimObject2D* m_trophyIcons;
    AnimObject2D* m_menuSprite;
    int m_maxTriggerId;
    tqBossHintDialog* m_bossHint;
    bool m_bHintShown;
    bool m_bHintOpened;
    // The boss the hint is about, its countdown (ms) and whether it opens by
    // itself once the countdown is low.
    CActor* m_hintBoss;
    float m_hintCountdown;
    bool m_bHintAutoOpen;
    // Only a press begun after the hint showed closes it.
    FreshTap m_hintTap;
    vuz::core::array<CActor*> m_activeActors;
    vuz::core::array<CActor*> m_drawList;
    CLinePhysics m_linePhysics;
    // The editor has the level: actors and triggers stand still.
    bool m_bEditMode;
    // The editor's actor drag kind: 0 hover, 1 drag the hovered actor, 2
    // pick a spawn pin, 3 drag that pin.
    int m_editDrag;
    // The hovered actor and the actor whose spawn pin is picked; -1 none.
    int m_editActor;
    int m_editPin;
    // From the pointer to the dragged actor or spawn point, fixed at the
    // press: the thing moves with the pointer without jumping onto it.
    vuz::core::vector2df m_editGrab;
    // Pin linking: the trigger whose pin is dragged, the actor under that
    // pin (-1 none) and whether a pin is being dragged (1) or not (0).
    int m_pinTrigger;
    int m_pinActor;
    int m_pinDrag;
    // The level has ended and hands over to the next state; the next level
    // is in another main level; the progress is saved at the end; the heroes'
    // exit animation that is under way (-1: none).
    bool m_bLevelEnded;
    bool m_bMainLevelEnd;
    bool m_bSaveOnEnd;
    int m_endAnimType;
    // The level has handed the game to the state after it: its frames do
    // nothing from then on, as what it draws may have been released.
    bool m_bLeft;
    // The death sequence runs; the dead heroes still have lives; a hero's
    // death needs its animation (the music was stopped for it).
    bool m_bDying;
    bool m_bHasLives;
    bool m_bDieAnimNeeded;
    // Bungee: the round (0, 1 or 2), its title showing for a while after it
    // starts, and a round lost by every hero.
    int m_round;
    bool m_bRoundTitle;
    int m_roundTitleTime;
    bool m_bRoundLost;
    // The trophy screen: the achievement shown (-1 none) and its frames.
    int m_shownTrophy;
    int m_trophyFrames;
    // Only a press begun after the trophy showed takes it away.
    FreshTap m_trophyTap;
    // The flying cow crosses the background.
    bool m_bFlyingCow;
    float m_swingTime;
    AnimObject2D* m_farBackground;
    // The level table's animated far background; null without one.
    AnimObject2D* m_farBackgroundAnim;
    // The picture painted once into the scrolling nodes.
    AnimObject2D* m_scrollSprite;
    // The race's scrolling backgrounds (one per view) or the thorn
    // background; empty in every other level.
    vuz::core::array<BCBackgroundSceneNode*> m_scrollNodes;
    // Built with the level for its camera; effects between the far
    // background and the level.
    BackGroundEffectManager* m_backgroundEffects;
    // The decoration of the level table's foreground entries, in their order.
    CForegroundAnimManager* m_foreground;
    // The flashes in the sky of a background of type 3; null otherwise.
    Lightning* m_lightning;
    // The escorted companion, remembered when its actor is loaded; null in
    // levels without one.
    CActor* m_woffel;
    // Made and shown on entry with empty texts, deleted on exit.
    tqDialogBox* m_dialog;

private:
    // Frame steps of the level's end and of the heroes; the checks are
    // false when they ended the frame, and the transition always ends it.
    void SendLevelEndMessage();
    void UpdateEndTransition();
    bool CheckMainPlayers(float ms);
    bool UpdateDeathSequence(float ms);
    // The first end-of-level achievement that applies is granted: true.
    bool GrantLevelEndAchievement(int nextLevel, int animType, bool save);
    // Changes to the state after the level; the level is exited by it.
    void LeaveLevel(GSManager::GameStateName next);
    // Every actor but the main players (when keepHeroes), every
    // resettable trigger and the pickups start afresh.
    void ResetActorsTriggersAndPickups(bool keepHeroes);
    // The cow in the background, while it flies.
    void UpdateFlyingCow(float ms);
    // Exit has run since the level was made or entered: a second Exit
    // (the deletion's) does nothing.
    bool m_bExited;

    // The tutorial after loading; true when the play frame may run.
    bool UpdateTutorial();
    // The boss hint's step of the frame; false while it holds the level.
    bool UpdateHintDialog();
    // The pause key; true when it ended the frame.
    bool HandlePauseKey();
    // The free-movement cheat keeps the living heroes at the camera.
    void MoveMainPlayersToCamera();
    void UpdateRoundTitle(float ms);
    // Pickups, pad, HUDs and effects, in this order.
    void UpdateHudsAndEffects(float ms);
    void UpdateActorsAndTriggers();
    void SortDrawList();
    void ClearInput();
    void DeleteTriggers();
    bool LoadEffects();
    void LoadTrophySprites();
    // The foreground entries loaded with their settings and played; false
    // when an entry's kind or sprite does not load.
    bool LoadForeground();
    // The decoration of one layer, in the pass the caller has opened.
    void DrawForeground(int layer) const;
    // A race with two main players shows each player's view in its own
    // half of the screen; every other level one view.
    int GetSplitViewCount() const;
    // The background, the decoration and the actors of one view, its centre
    // shiftX design pixels right of the screen's centre.
    void DrawWorld(Graphics* graphics, float shiftX) const;
    void DrawSplitViews(Graphics* graphics) const;

    // The race's or the thorn background's scrolling nodes and their
    // picture; false when the picture does not load.
    bool LoadScrollNodes();
    void ReleaseScrollNodes();
    // Paints the picture into the nodes the first time they are drawn, in a
    // UI pass of its own (so outside any other pass).
    void PaintScrollNodes() const;
    // Node i at the camera's focal length, drawn in the open world pass.
    void DrawScrollNode(int i) const;
    // The race's nodes follow their rockets' speed.
    void UpdateRaceScroll(float ms);
    void StopScrolling();
};
