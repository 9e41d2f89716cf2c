// The music cat's last stage drawn by the GL driver of a headless device
// over a generated electric level: a ring wave spreading from the cat,
// notes falling from the top and a running fan blowing its streaks. The
// picture is kept under the tests' output folder and checked at a few
// pixels.

#include "game/states/GameDataFixture.h"

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/CMusicCatCrazyState.h"
#include "ai/elect/musiccat/CMusicFullWaveState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/CWormBase.h"
#include "ai/framework/Physics.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/UniqueTimer.h"
#include "states/GSLevel.h"

#include "game/common/draw2d/WindowPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The electric level the picture is drawn over.
const wchar_t* const PICTURE_LEVEL = L"elect_02";
const char* const NOTES_SHEET = "data/2d/lv_elect/musiccat_notes.bsprite";
const unsigned FRAME_MS = 20;

// A player out of sight: the level brings notes into play for its players.
class Bystander : public CWormBase
{
public:
    Bystander()
    {
        m_type = TQ_MESSAGE_TAG_WORM;
        m_maxHP = 100;
        m_hp = 100;
        m_lives = 3;
    }
    void Update() override {}
};

class MusicCatOnScreen : public test::OneLevelFixture
{
protected:
    void SetUp() override
    {
        OneLevelFixture::SetUp();
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        SavedG = WORM_G;
        WORM_G = 1500;
        // Pieces come into play at a difficulty the game knows.
        SavedDifficulty = Game::m_saveData[0].m_difficulty;
        Game::m_saveData[0].m_difficulty = 0;
        useLevel(PICTURE_LEVEL);
        Level = new GSLevel();
        Level->Enter();
        Level->m_loadingStep = -1;
        // Pieces come into play in the level's physics, here without a map.
        Physics::GetSingleton();
        // The level owns its actors.
        CActor* player = new Bystander();
        player->SetPosition(-5000.0f, -5000.0f, 0.0f);
        Level->m_actors.push_back(player);
        Level->m_mainPlayers.push_back(player);
        Level->m_rebirthTimers.push_back(0.0f);
    }

    void TearDown() override
    {
        Cat.reset();
        Fan.reset();
        SAFE_DELETE(Level);
        WORM_G = SavedG;
        Game::m_saveData[0].m_difficulty = SavedDifficulty;
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        OneLevelFixture::TearDown();
    }

    void frame()
    {
        Timer->SetIntervalTime(FRAME_MS);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + FRAME_MS);
        Cat->Update();
        Fan->Update();
        const vuz::core::vector2df c = Level->GetCameraCentre();
        Cat->CheckInActivate(c.X, c.Y);
    }

    // The design point showing a world point.
    vuz::core::vector2df design(float x, float y) const
    {
        const vuz::core::vector2df c = Level->GetCameraCentre();
        return vuz::core::vector2df(x - c.X + 640.0f, y - c.Y + 360.0f);
    }
    test::Pixel worldPixel(float x, float y) const
    {
        const vuz::core::vector2df d = design(x, y);
        return test::designPixel(d.X, d.Y);
    }

    std::unique_ptr<UniqueTimer> Timer;
    GSLevel* Level = nullptr;
    std::unique_ptr<CMusicCat> Cat;
    std::unique_ptr<CElectFan> Fan;
    int SavedG = 0;
    int SavedDifficulty = 0;
};

TEST_F(MusicCatOnScreen, TheCrazyCatSpreadsARingDropsNotesAndRunsItsFan)
{
    ASSERT_FALSE(IsResourceError());
    const vuz::core::vector2df c = Level->GetCameraCentre();
    const float catX = c.X - 100.0f, groundY = c.Y + 220.0f;

    std::vector<short> fanFields(CActor::RECORD_FIELD_COUNT, 0);
    fanFields[CActor::RECORD_CLASS_ID] = CElectFan::CLASS_ID;
    fanFields[CActor::RECORD_POSX] = static_cast<short>(c.X + 350.0f);
    fanFields[CActor::RECORD_POSY] = static_cast<short>(groundY);
    fanFields[CElectFan::RECORD_SPEED] = 600;
    fanFields[CElectFan::RECORD_RANGE] = 500;
    fanFields[CElectFan::RECORD_RUN] = 1;
    Fan.reset(new CElectFan());
    ASSERT_TRUE(Fan->Init(fanFields.data()));
    // Records hold unsigned places; the camera may sit left of x 0.
    Fan->m_spawnPos = vuz::core::vector2df(c.X + 350.0f, groundY);
    Fan->InitActorColBox();
    Fan->Activate();

    // Made as its creator makes it: the last stage, pools of notes and waves.
    Cat.reset(new CMusicCat());
    std::vector<short> catFields(CActor::RECORD_FIELD_COUNT, 0);
    catFields[CActor::RECORD_CLASS_ID] = CMusicCat::CLASS_ID;
    catFields[CActor::RECORD_POSX] = static_cast<short>(catX);
    catFields[CActor::RECORD_POSY] = static_cast<short>(groundY);
    catFields[CMusicCat::RECORD_LEVEL] = 2;
    Cat->ReadParams(catFields.data());
    Cat->m_spawnPos = vuz::core::vector2df(catX, groundY);
    ASSERT_TRUE(Cat->LoadRes());
    Cat->m_phase = catFields[CMusicCat::RECORD_LEVEL];
    Cat->m_fanId = -1;
    for (int i = 0; i < 16; ++i) {
        CAttachActor* piece = CAttachActorManager::GetSingleton()->CreateAttachActor();
        piece->m_owner = Cat.get();
        ASSERT_TRUE(piece->TryLoad(NOTES_SHEET, true));
        (i < 12 ? Cat->m_notes : Cat->m_waves).push_back(piece);
    }
    Cat->InitActorColBox();
    Cat->Activate();
    Cat->m_fan = Fan.get();
    // Worn down to its last state.
    Cat->m_hp = Cat->m_maxHP / 10;
    for (int i = 0; i < 3; ++i)
        frame();
    ASSERT_EQ(Cat->GetCurrentState(), CMusicCatCrazyState::GetSingletonPtr());

    // The series' first shot sends the ring; let it spread, then more notes.
    CAttachActor* ring = nullptr;
    for (int i = 0; i < 100 && !ring; ++i) {
        frame();
        for (unsigned w = 0; w < Cat->m_waves.size(); ++w)
            if (Cat->m_waves[w]->m_bActive &&
                Cat->m_waves[w]->GetCurrentState() == CMusicFullWaveState::GetSingletonPtr())
                ring = Cat->m_waves[w];
    }
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(Cat->ShootNote(CMusicCat::NOTE_RING_WAVE, 5));
    for (int i = 0; i < 8; ++i)
        frame();
    ASSERT_TRUE(ring->m_bActive);
    if (!Fan->m_bRunning)
        Fan->RunFan();
    for (int i = 0; i < 10; ++i)
        Fan->Update();

    clearScreen();
    Level->Draw();
    Fan->Draw();
    Cat->Draw();
    test::keepWindowPicture("elect_musiccat_crazy.png");

    // The ring's rim left and right of its centre, a light blue.
    const vuz::core::rect<int> box = ring->GetActorColBoxInWorld();
    const float radius = static_cast<float>(box.getWidth()) * ring->GetRenderFX()->GetScaleX() / 2.0f;
    const float ringX = static_cast<float>(box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2.0f;
    const float ringY = static_cast<float>(box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2.0f;
    // The rim is drawn a little inside the ring's box: sampled there on
    // each side that is on screen, a light blue over the dark.
    int rim = 0, sides = 0;
    for (float side : {-1.0f, 1.0f}) {
        const float x = ringX + side * radius * 0.97f;
        const float designX = design(x, ringY).X;
        if (designX < 110.0f || designX > 1170.0f)
            continue;
        ++sides;
        bool blue = false;
        for (float dx = -8.0f; dx <= 8.0f && !blue; dx += 2.0f) {
            const test::Pixel p = worldPixel(x + dx, ringY);
            blue = p.b > 120 && p.b > p.r + 40;
        }
        rim += blue ? 1 : 0;
    }
    ASSERT_GE(sides, 1);
    EXPECT_EQ(rim, sides) << "radius " << radius;
    // Every falling note dark on its spot.
    int notes = 0, dark = 0;
    for (unsigned n = 0; n < Cat->m_notes.size(); ++n) {
        const CAttachActor* note = Cat->m_notes[n];
        if (note->m_bActive && note->m_pos.Y < c.Y) {
            ++notes;
            bool found = false;
            for (float dy = -12.0f; dy <= 12.0f && !found; dy += 2.0f)
                for (float dx = -12.0f; dx <= 12.0f && !found; dx += 2.0f) {
                    const test::Pixel p = worldPixel(note->m_pos.X + dx, note->m_pos.Y + dy);
                    found = p.r < 40 && p.g < 40 && p.b < 50;
                }
            dark += found ? 1 : 0;
        }
    }
    EXPECT_GE(notes, 5);
    // The running fan's streaks light the air above it.
    int streaks = 0;
    for (float y = groundY - 450.0f; y < groundY - 100.0f; y += 3.0f)
        for (float x = Fan->m_pos.X - 60.0f; x <= Fan->m_pos.X + 60.0f; x += 3.0f)
            streaks += test::isBlack(worldPixel(x, y)) ? 0 : 1;
    EXPECT_GT(streaks, 20);
    EXPECT_EQ(dark, notes);
}

} // namespace
