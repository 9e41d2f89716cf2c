#pragma once

// Triggers in tests: a level that records what the triggers asked of it,
// real heroes whose mailboxes the triggers post into, and actors with a
// fixed box that keep the messages they get.

#include "ai/framework/CActor.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWorm.h"

#include "game/ai/hero/HeroSoundTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// The heroes' level with what the triggers ask of it. Main players are alive
// while active and not marked dead, and in the game unless marked game over.
class TriggerLevel : public HeroStateLevel
{
public:
    struct End
    {
        int levelId;
        int animation;
        bool save;
    };
    struct Lock
    {
        int mode;
        vuz::core::rectf rect;
    };
    struct SavedPoint
    {
        int player;
        MAINPLAYER_CHECK_POINT point;
    };
    struct Hint
    {
        int classId;
        int recordId;
    };

    TriggerLevel() { WithEffects = false; }

    bool IsMainPlayerAlive(int i) const override
    {
        const CActor* hero = GetMainPlayer(i);
        return hero && hero->m_bActive && !marked(Dead, i);
    }
    bool IsMainPlayerGameOver(int i) const override { return !GetMainPlayer(i) || marked(GameOver, i); }
    int GetMainPlayerGameOverCount() const override
    {
        int count = 0;
        for (int i = 0; i < GetMainPlayerCount(); ++i)
            count += IsMainPlayerGameOver(i) ? 1 : 0;
        return count;
    }
    bool ActivateActor(CActor* actor, bool useMaximum) override
    {
        Activated.push_back(actor);
        ActivatedWithMaximum.push_back(useMaximum);
        return true;
    }
    void SetTextEffect(int id) override { Captions.push_back(id); }
    bool HasTextEffectEnded() const override { return CaptionEnded; }
    void StartHintDialog(int classId, int recordId) override { Hints.push_back({classId, recordId}); }
    void EndLevel(int levelId, int animation, bool save) override { Ends.push_back({levelId, animation, save}); }
    int GetCurLevelId() const override { return CurLevelId; }
    void SetCameraLockMode(int mode, const vuz::core::rectf& rect) override { Locks.push_back({mode, rect}); }
    void SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT& point) override
    {
        CheckPoints.push_back({player, point});
    }
    void StartFlyingCow() override { ++FlyingCows; }
    int GetLevelIdxByName(const wchar_t* name) const override
    {
        for (size_t i = 0; i < LevelNames.size(); ++i)
            if (name && LevelNames[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    const wchar_t* GetLevelNameByIndex(int i) const override
    {
        return i >= 0 && i < static_cast<int>(LevelNames.size()) ? LevelNames[static_cast<size_t>(i)].c_str() : nullptr;
    }
    float GetHeroGravity() const override { return HeroGravity; }
    IDynamicPickups* GetDynamicPickups() override { return Pickups; }
    // Keeps the record; builds nothing.
    bool LoadActor(short* record) override
    {
        LoadedRecords.emplace_back(record, record + CActor::RECORD_FIELD_COUNT);
        return true;
    }

    // By player index; missing entries are false.
    std::vector<bool> Dead;
    std::vector<bool> GameOver;
    bool CaptionEnded = true;
    int CurLevelId = 4;
    std::vector<std::wstring> LevelNames = {L"menu", L"newScrapvale", L"junkyard"};

    std::vector<CActor*> Activated;
    std::vector<bool> ActivatedWithMaximum;
    std::vector<int> Captions;
    std::vector<Hint> Hints;
    std::vector<End> Ends;
    std::vector<Lock> Locks;
    std::vector<SavedPoint> CheckPoints;
    int FlyingCows = 0;
    float HeroGravity = 0.0f;
    IDynamicPickups* Pickups = nullptr;
    std::vector<std::vector<short>> LoadedRecords;

private:
    static bool marked(const std::vector<bool>& flags, int i)
    {
        return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<size_t>(i)];
    }
};

// An actor of a kind with a fixed world box that keeps its messages and
// counts how often a trigger brought it in.
class MailedBox : public BoxTarget
{
public:
    MailedBox(TQ_MESSAGE_TAG tag, const vuz::core::rect<int>& box) : BoxTarget(tag, box) {}

    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }
    void ActivateByTrigger() override { ++TriggeredCount; }

    std::vector<TQ_MESSAGE_PACK> Messages;
    int TriggeredCount = 0;
};

// The hero's sprite with one more frame: its body and, out to its right,
// the whip's attack box.
inline contentgen::SpriteData whipHeroSprite()
{
    contentgen::SpriteData s = heroSprite();
    contentgen::SpriteFrame lash;
    lash.FModules = {{0, -20, -40, 0}};
    lash.Rects = {{-20, -40, 20, 0}, {20, -30, 120, -20}};
    s.Frames.push_back(lash);
    contentgen::fitFrameBox(s, 1);
    return s;
}

// The hero's body box (40 x 40 standing on its position) and its whip box.
const vuz::core::rect<int> HERO_BODY(-20, -40, 20, 0);
const vuz::core::rect<int> HERO_WHIP(20, -30, 120, -20);
// A trigger area around the first hero, who stands at (500, 500): its body
// is (480, 460, 520, 500).
const vuz::core::rect<int> AROUND_HERO(400, 400, 600, 600);

// The fixture's parts, for both the plain and the sounding fixture: the
// level, more heroes, and reading their mailboxes.
template <class Base>
class TriggerFixture : public Base
{
protected:
    template <class... Args>
    explicit TriggerFixture(Args... args) : Base(args...)
    {
    }

    void SetUp() override
    {
        Base::SetUp();
        World.Players = {this->Hero.get()};
        place(hero(), 500.0f, 500.0f, true);
        World.Centre = vuz::core::vector2df(500.0f, 500.0f);
    }

    void TearDown() override
    {
        for (auto& hero : Heroes) {
            hero->InActivate();
            hero->ChangeState(nullptr);
        }
        Heroes.clear();
        Base::TearDown();
    }

    void beforeHero() override { this->write("hero.bsprite", spriteBytes(whipHeroSprite())); }

    CWorm& hero() { return *this->Hero; }

    // Another active main player at (x, y).
    CWorm& addHero(float x, float y, bool faceRight = true)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new CWorm());
        g_bForceRefreshLua = false;
        CWorm& added = *Heroes.back();
        added.Load("hero.bsprite", false);
        World.Players.push_back(&added);
        added.Activate();
        place(added, x, y, faceRight);
        return added;
    }

    static void place(CWorm& who, float x, float y, bool faceRight = true)
    {
        who.SetPosition(x, y, 0.0f);
        who.SetFace2(faceRight);
    }

    // The whip out, or back in: the frame with an attack box is shown.
    static void showWhip(CWorm& who, bool out = true)
    {
        who.m_curAnim = out ? -1 : 0;
        who.m_frameId = out ? 1 : 0;
    }

    // How many messages of the trigger the mailbox holds; it is emptied.
    static int taken(CWorm& who, CTrigger& trigger)
    {
        int count = 0;
        for (int i = 0; i < who.m_msgPool->GetCount(); ++i) {
            const TQ_MESSAGE_PACK* pack = who.m_msgPool->GetAnyMsg(i);
            if (pack->sender == &trigger) {
                EXPECT_EQ(pack->tag, trigger.m_tag);
                EXPECT_EQ(pack->sub, -1);
                EXPECT_EQ(pack->param1, -1);
                EXPECT_EQ(pack->param2, -1);
                ++count;
            }
        }
        who.m_msgPool->CleanMsgPool();
        return count;
    }

    // An actor of the level's list, kept until the test ends.
    MailedBox& addActor(TQ_MESSAGE_TAG tag, const vuz::core::rect<int>& box, bool active = true)
    {
        Actors.emplace_back(new MailedBox(tag, box));
        MailedBox& actor = *Actors.back();
        actor.m_bActive = active;
        actor.m_visible = true;
        World.Actors.push_back(&actor);
        return actor;
    }

    // Runs the trigger for frames of ms each.
    void run(CTrigger& trigger, int frames = 1, unsigned ms = 20)
    {
        for (int i = 0; i < frames; ++i) {
            this->Timer->SetIntervalTime(ms);
            trigger.Update();
        }
    }

    // Made after the heroes' own level, so it is the running one.
    TriggerLevel World;
    std::vector<std::unique_ptr<CWorm>> Heroes;
    std::vector<std::unique_ptr<MailedBox>> Actors;
};

typedef TriggerFixture<HeroStateTest> TriggerTest;

} // namespace test
