#pragma once

#include "ai/framework/IActorLevel.h"
#include "nodes/ILevelBackgroundOwner.h"
#include "states/Camera.h"
#include "states/GameState.h"
#include "core/vuzArray.h"

class CActor;

class IPhonePad;

// Set once the actors were drawn in the current frame; the level clears it
// right before its background draws.
extern bool g_Renderlayer_once;

// The game state in which one level is played. The actors reach it as
// their IActorLevel.
class GSLevel : public GameState, public ILevelBackgroundOwner, public IActorLevel
{
public:
    // Loading steps count up; a negative step means loading is over.
    static const int LOADING_OVER = -1;

    GSLevel();
    ~GSLevel() override;

    void Enter() override;
    void Exit() override;
    void Update() override {}
    void Draw() const override {}

    bool HasLoadingFinished() const { return m_loadingStep < 0; }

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

    // The actor file: null means the level's. False when a record is bad or
    // its actor cannot be loaded; a packed file that cannot be read stops
    // the program.
    bool LoadLayers(const char* name);
    // Builds, initialises and files one actor; a record of a class that is
    // not played is skipped (true).
    bool LoadActor(short* record);
    // Activation flags of a record (EX_FLAGS): bits 0..3 the smallest
    // player count, bits 4..7 the difficulties (none set: all).
    static bool CheckFlagCanLoadActor(unsigned short) { return true; }
    static bool CheckFlagPlayerCount(unsigned short flags, int players);
    static bool CheckFlagDifficult(unsigned short flags, int difficulty);
    // With useMaximum the game's player count, otherwise the main players
    // still in the game.
    bool CheckFlagCanActivateActor(unsigned short flags, bool useMaximum);
    void ActivateActor(CActor* actor, bool force);
    // Deletes every actor of the level.
    void ReleaseActors();

    // Files an actor into m_actors by its depth (the order rule of levels).
    void FileActor(CActor* actor);

    // Update and draw order.
    vuz::core::array<CActor*> m_actors;
    vuz::core::array<CActor*> m_mainPlayers;
    vuz::core::array<float> m_rebirthTimers;
    int m_maxPosZ;
    int m_spaceObjectManagerIndex;

    int m_loadingStep;
    bool m_bTutorialShowing;
    IPhonePad* m_pad;
    Camera m_camera;
};
