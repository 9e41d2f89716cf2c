#pragma once

// Actors in tests: a level that stands in for the level state (its camera,
// difficulty and the scores it was given) and small actor classes.

#include "ai/framework/CActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "game/GameFileSystemFixture.h"

#include <vector>

namespace test {

// Registered as the running level for as long as it lives.
class FakeLevel : public IActorLevel
{
public:
    struct Call
    {
        int player;
        int value;
        int classId;
    };

    FakeLevel() { IActorLevel::SetCurrent(this); }
    ~FakeLevel() override { IActorLevel::SetCurrent(nullptr); }
    FakeLevel(const FakeLevel&) = delete;
    FakeLevel& operator=(const FakeLevel&) = delete;

    vuz::core::vector2df GetCameraCentre() const override { return Centre; }
    int GetCameraWidth() const override { return Width; }
    int GetCameraHeight() const override { return Height; }
    int GetDifficulty() const override { return Difficulty; }
    float GetLevelDifficultyFactor() const override { return Factor; }
    void AddScore(int score, int player) override { Scores.push_back({player, score, 0}); }
    void CountKill(int player, int classId, int count) override { Kills.push_back({player, count, classId}); }
    CLinePhysics* GetLinePhysics() override { return &Lines; }

    vuz::core::vector2df Centre{0.0f, 0.0f};
    int Width = 1080;
    int Height = 720;
    int Difficulty = 0;
    float Factor = 0.0f;
    std::vector<Call> Scores;
    std::vector<Call> Kills;
    CLinePhysics Lines;
};

// An actor of a given kind, with a class's CastPointer.
class TaggedActor : public CActor
{
public:
    explicit TaggedActor(TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_DOG) { m_type = tag; }

    static TaggedActor* CastPointer(CStateMachine* machine)
    {
        return CActor::CastPointer<TaggedActor>(machine, TQ_MESSAGE_TAG_DOG, __FILE__, __LINE__, __PRETTY_FUNCTION__);
    }
};

// A hero playing for a main player.
class HeroActor : public CActor, public IMainPlayer
{
public:
    explicit HeroActor(int player, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_WORM) : m_player(player) { m_type = tag; }
    int GetPlayerIndex() const override { return m_player; }

private:
    int m_player;
};

// A device in Root, and the application timer that actors read their frame
// time from; tests set each frame's interval.
class ActorFrameTest : public GameFileSystemFixture
{
protected:
    void SetUp() override
    {
        GameFileSystemFixture::SetUp();
        Timer = new UniqueTimer();
        Root::GetSingleton()->m_timer = Timer;
    }

    void TearDown() override
    {
        Root::GetSingleton()->m_timer = nullptr;
        SAFE_DELETE(Timer);
        GameFileSystemFixture::TearDown();
    }

    void setFrame(unsigned ms) { Timer->SetIntervalTime(ms); }

    UniqueTimer* Timer = nullptr;
};

} // namespace test
