#pragma once

// Actors in tests: a level that stands in for the level state (its camera,
// difficulty and the scores it was given) and small actor classes.

#include "ai/framework/CActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/TQMessagePack.h"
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

// An actor on the line physics: a collision box from 10 px left to 10 px
// right and 20 px above to 5 px below its position, a key point offset from
// its position, and the messages it received.
class LineActor : public TaggedActor
{
public:
    LineActor(float x, float y, vuz::core::vector2df keyOffset = vuz::core::vector2df(0.0f, 0.0f))
        : m_keyOffset(keyOffset)
    {
        SetPosition(x, y, 0.0f);
    }

    vuz::core::rect<int> GetActorColBoxInWorld() override
    {
        const vuz::core::vector2df p = GetWorldPos();
        return vuz::core::rect<int>(static_cast<int>(p.X) - 10, static_cast<int>(p.Y) - 20, static_cast<int>(p.X) + 10,
                                    static_cast<int>(p.Y) + 5);
    }
    vuz::core::position2df GetKeyPoint(LINE_TYPE) override
    {
        const vuz::core::vector2df p = GetWorldPos() + m_keyOffset;
        return vuz::core::position2df(p.X, p.Y);
    }
    vuz::core::position2df ConvertKeyPoint2ActorPoint(LINE_TYPE, vuz::core::position2df point) override
    {
        return vuz::core::position2df(point.X - m_keyOffset.X, point.Y - m_keyOffset.Y);
    }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }

    std::vector<TQ_MESSAGE_PACK> Messages;

private:
    vuz::core::vector2df m_keyOffset;
};

// A hero playing for a main player.
class HeroActor : public CActor, public IMainPlayer
{
public:
    explicit HeroActor(int player, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_WORM) : m_player(player) { m_type = tag; }
    int GetPlayerIndex() const override { return m_player; }
    int GetStatPlayer() const override { return m_player; }
    void SetOutOfPlay(bool out) override { OutOfPlay = out; }
    bool IsOutOfPlay() const override { return OutOfPlay; }

    bool OutOfPlay = false;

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
