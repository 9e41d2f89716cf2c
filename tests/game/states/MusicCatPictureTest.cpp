// The music cat's last stage put into a generated electric level beside the
// hero with a fan of its own, played by the level until a ring wave spreads
// from the cat, notes fall from the top and the fan blows its streaks, then
// drawn by the GL driver of a headless device. The picture is kept under the
// tests' output folder and checked at its pixels.

#include "states/GSLevel.h"

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/CMusicCatCrazyState.h"
#include "ai/elect/musiccat/CMusicFullWaveState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using test::Pixel;
using Points = std::vector<vuz::core::vector2df>;

const char* const NOTES_SHEET = "data/2d/lv_elect/musiccat_notes.bsprite";
// The cat and its fan on the hero's ground, px from the hero.
const float CAT_DX = 250.0f;
const float FAN_DX = 500.0f;

// The ring's light blue; the board has none.
bool isRingBlue(const Pixel& p)
{
    return p.b > 120 && p.b > p.r + 40;
}

bool differs(const Pixel& a, const Pixel& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
}

int differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += differs(a[i], b[i]) ? 1 : 0;
    return count;
}

// World points every step px in a rectangle.
Points grid(float left, float top, float right, float bottom, float step)
{
    Points points;
    for (float y = top; y <= bottom; y += step)
        for (float x = left; x <= right; x += step)
            points.emplace_back(x, y);
    return points;
}

class MusicCatPicture : public test::GeneratedLevels
{
protected:
    // The window pixel of a world point, as the level's camera shows it.
    Pixel worldPixel(float x, float y) const
    {
        const vuz::core::rect<float> view = Level->m_camera.GetCameraRect();
        const float scale = 1080.0f / view.getWidth();
        return test::designPixel(100.0f + (x - view.UpperLeftCorner.X) * scale,
                                 (y - view.UpperLeftCorner.Y) * scale);
    }

    std::vector<Pixel> pixelsAt(const Points& points) const
    {
        std::vector<Pixel> pixels;
        for (const vuz::core::vector2df& p : points)
            pixels.push_back(worldPixel(p.X, p.Y));
        return pixels;
    }

    bool inView(float x, float y, float margin) const
    {
        const vuz::core::rect<float> view = Level->m_camera.GetCameraRect();
        return x > view.UpperLeftCorner.X + margin && x < view.LowerRightCorner.X - margin &&
               y > view.UpperLeftCorner.Y + margin && y < view.LowerRightCorner.Y - margin;
    }

    void drawLevel()
    {
        clearScreen();
        Level->Draw();
    }

    // A record id no actor of the level has.
    short freeRecordId() const
    {
        int id = 0;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            id = std::max(id, Level->m_actors[i]->m_id);
        return static_cast<short>(id + 1);
    }
};

TEST_F(MusicCatPicture, TheCrazyCatSpreadsARingDropsNotesAndRunsItsFan)
{
    ASSERT_TRUE(playPastTheTutorial(test::THE_CIRCUIT_BOARD_II));
    releaseTheStartsView();
    frames(40);
    ASSERT_FALSE(Level->m_mainPlayers.empty());
    const CActor* hero = Level->m_mainPlayers[0];
    const float groundY = hero->m_pos.Y;

    // A running fan the level owns, linked to the cat by its record id.
    std::vector<short> fanFields(CActor::RECORD_FIELD_COUNT, 0);
    fanFields[CActor::RECORD_CLASS_ID] = CElectFan::CLASS_ID;
    fanFields[CActor::RECORD_ID] = freeRecordId();
    fanFields[CActor::RECORD_POSX] = static_cast<short>(hero->m_pos.X + FAN_DX);
    fanFields[CActor::RECORD_POSY] = static_cast<short>(groundY);
    fanFields[CElectFan::RECORD_SPEED] = 600;
    fanFields[CElectFan::RECORD_RANGE] = 500;
    fanFields[CElectFan::RECORD_RUN] = 1;
    CElectFan* fan = new CElectFan();
    Level->m_actors.push_back(fan);
    ASSERT_TRUE(fan->Init(fanFields.data()));
    ASSERT_TRUE(Level->ActivateActor(fan, false));

    // Made as its creator makes it: the last stage, pools of notes and waves.
    CMusicCat* cat = new CMusicCat();
    Level->m_actors.push_back(cat);
    std::vector<short> catFields(CActor::RECORD_FIELD_COUNT, 0);
    catFields[CActor::RECORD_CLASS_ID] = CMusicCat::CLASS_ID;
    catFields[CActor::RECORD_POSX] = static_cast<short>(hero->m_pos.X + CAT_DX);
    catFields[CActor::RECORD_POSY] = static_cast<short>(groundY);
    catFields[CMusicCat::RECORD_LEVEL] = 2;
    cat->ReadParams(catFields.data());
    ASSERT_TRUE(cat->LoadRes());
    cat->m_phase = catFields[CMusicCat::RECORD_LEVEL];
    cat->m_fanId = fanFields[CActor::RECORD_ID];
    for (int i = 0; i < 16; ++i) {
        CAttachActor* piece = CAttachActorManager::GetSingleton()->CreateAttachActor();
        piece->m_owner = cat;
        ASSERT_TRUE(piece->TryLoad(NOTES_SHEET, true));
        (i < 12 ? cat->m_notes : cat->m_waves).push_back(piece);
    }
    ASSERT_TRUE(Level->ActivateActor(cat, false));
    ASSERT_EQ(cat->m_fan, fan);
    // Worn down to its last state.
    cat->m_hp = cat->m_maxHP / 10;
    frames(3);
    ASSERT_EQ(cat->GetCurrentState(), CMusicCatCrazyState::GetSingletonPtr());

    // The series' first shot sends the ring; let it spread, then more notes.
    CAttachActor* ring = nullptr;
    for (int i = 0; i < 100 && !ring; ++i) {
        frame();
        for (unsigned w = 0; w < cat->m_waves.size(); ++w)
            if (cat->m_waves[w]->m_bActive &&
                cat->m_waves[w]->GetCurrentState() == CMusicFullWaveState::GetSingletonPtr())
                ring = cat->m_waves[w];
    }
    ASSERT_NE(ring, nullptr);
    // The cat's switching starts a working spell now, for the streaks to rise.
    if (!fan->m_bRunning)
        fan->RunFan();
    cat->m_fanTimer = 0.0f;
    ASSERT_TRUE(cat->ShootNote(CMusicCat::NOTE_RING_WAVE, 5));
    frames(8);
    ASSERT_TRUE(ring->m_bActive);
    ASSERT_TRUE(fan->m_bRunning);

    drawLevel();
    test::keepWindowPicture("elect_musiccat_crazy.png");

    // The ring's rim on its upper arc, each point on screen searched across
    // the rim: it is drawn a little inside the ring's box.
    const vuz::core::rect<int> box = ring->GetActorColBoxInWorld();
    const float radius = static_cast<float>(box.getWidth()) * ring->GetRenderFX()->GetScaleX() / 2.0f * 0.97f;
    const float ringX = static_cast<float>(box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2.0f;
    const float ringY = static_cast<float>(box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2.0f;
    std::vector<Points> rimPoints;
    for (float degrees = 30.0f; degrees <= 150.0f; degrees += 30.0f) {
        const float cx = std::cos(degrees * 3.14159265f / 180.0f);
        const float cy = -std::sin(degrees * 3.14159265f / 180.0f);
        if (!inView(ringX + cx * radius, ringY + cy * radius, 20.0f))
            continue;
        Points across;
        for (float d = -8.0f; d <= 8.0f; d += 2.0f)
            across.emplace_back(ringX + cx * (radius + d), ringY + cy * (radius + d));
        rimPoints.push_back(across);
    }
    ASSERT_GE(rimPoints.size(), 3u) << "radius " << radius;
    // Every falling note in the upper half of the view, about its place.
    const vuz::core::rect<float> view = Level->m_camera.GetCameraRect();
    const float middle = (view.UpperLeftCorner.Y + view.LowerRightCorner.Y) / 2.0f;
    std::vector<CAttachActor*> falling;
    std::vector<Points> notePoints;
    for (unsigned i = 0; i < cat->m_notes.size(); ++i)
        if (CAttachActor* note = cat->m_notes[i]; note->m_bActive && note->m_pos.Y < middle) {
            falling.push_back(note);
            notePoints.push_back(grid(note->m_pos.X - 16.0f, note->m_pos.Y - 16.0f, note->m_pos.X + 16.0f,
                                      note->m_pos.Y + 24.0f, 4.0f));
        }
    EXPECT_GE(falling.size(), 5u);
    // The air above the running fan, where its streaks rise.
    const Points streakPoints =
        grid(fan->m_pos.X - 60.0f, groundY - 450.0f, fan->m_pos.X + 60.0f, groundY - 100.0f, 3.0f);

    auto blueRims = [&] {
        int blue = 0;
        for (const Points& across : rimPoints) {
            const std::vector<Pixel> pixels = pixelsAt(across);
            blue += std::any_of(pixels.begin(), pixels.end(), isRingBlue) ? 1 : 0;
        }
        return blue;
    };
    const int rimShown = blueRims();
    std::vector<std::vector<Pixel>> notesShown;
    for (const Points& points : notePoints)
        notesShown.push_back(pixelsAt(points));
    const std::vector<Pixel> streaksShown = pixelsAt(streakPoints);

    // The same level drawn again without each of them in turn: only the
    // board and the rest of the level there.
    fan->m_bRunning = false;
    drawLevel();
    const int streakChanges = differing(streaksShown, pixelsAt(streakPoints));
    fan->m_bRunning = true;
    ring->m_bActive = false;
    drawLevel();
    const int rimHidden = blueRims();
    ring->m_bActive = true;
    for (CAttachActor* note : falling)
        note->m_bActive = false;
    drawLevel();
    std::vector<int> noteChanges;
    for (size_t n = 0; n < notePoints.size(); ++n)
        noteChanges.push_back(differing(notesShown[n], pixelsAt(notePoints[n])));
    for (CAttachActor* note : falling)
        note->m_bActive = true;

    EXPECT_EQ(rimShown, static_cast<int>(rimPoints.size())) << "radius " << radius;
    EXPECT_EQ(rimHidden, 0) << "the board shows no ring blue";
    for (size_t n = 0; n < noteChanges.size(); ++n)
        EXPECT_GE(noteChanges[n], 12) << "the note at " << falling[n]->m_pos.X << ", " << falling[n]->m_pos.Y;
    EXPECT_GT(streakChanges, 100) << "the fan's streaks";
}

} // namespace
