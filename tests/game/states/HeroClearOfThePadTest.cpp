// Every level of the generated table, started and restarted at each of its
// restart points (checkpoint triggers and checkpoint posts), and the
// junkyard where its view stops scrolling, as the player sees them once the
// hero has landed and the view has come to rest: the hero's box on the
// screen stands clear of the on-screen pad's controls (the stick, the cluster
// of action buttons and pause, where the pad's layout puts them).

#include "states/GSLevel.h"

#include "ai/framework/mechanisms/CCheckPoint.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/hero/CWormBase.h"
#include "common/input/IPhonePad.h"
#include "common/input/PadLayout.h"
#include "common/runtime/GameGlobals.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace hero_clear_of_the_pad {

// Long enough for a hero put down in the air to land and for the view to
// catch up with him.
const int SETTLING_FRAMES = 200;
const int LIVES = 9;

struct Control
{
    const char* name;
    float x, y, radius;
};

// The pad's controls in the landscape screen's pixels, where its layout puts
// them; none while the level shows no pad or the pad shows nothing.
std::vector<Control> ControlsOf(const GSLevel& level)
{
    if (!level.m_pad || level.m_pad->GetButtonMode() == BUTTON_MODE_INACTIVE || !level.IsPadShown())
        return {};
    return {{"the stick", PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y, PadLayout::STICK_RADIUS},
            {"the action buttons", PadLayout::ACTION_CENTRE_X, PadLayout::ACTION_CENTRE_Y, PadLayout::ACTION_RADIUS},
            {"pause", PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y, PadLayout::PAUSE_RADIUS}};
}

bool Overlaps(const vuz::core::rectf& box, const Control& c)
{
    const float nearestX = std::clamp(c.x, box.UpperLeftCorner.X, box.LowerRightCorner.X);
    const float nearestY = std::clamp(c.y, box.UpperLeftCorner.Y, box.LowerRightCorner.Y);
    const float dx = c.x - nearestX;
    const float dy = c.y - nearestY;
    return dx * dx + dy * dy < c.radius * c.radius;
}

class HeroClearOfThePad : public test::GeneratedLevels
{
protected:
    // The first main player's collision box through the camera, in the
    // landscape screen's pixels.
    vuz::core::rectf heroOnScreen() const
    {
        const vuz::core::rect<int> world = Level->m_mainPlayers[0]->GetActorColBoxInWorld();
        const vuz::core::rectf view = Level->m_camera.GetCameraRect();
        const float sx = static_cast<float>(LOGIC_SCREEN_WIDTH) / view.getWidth();
        const float sy = static_cast<float>(LOGIC_SCREEN_HEIGHT) / view.getHeight();
        return vuz::core::rectf((world.UpperLeftCorner.X - view.UpperLeftCorner.X) * sx,
                                (world.UpperLeftCorner.Y - view.UpperLeftCorner.Y) * sy,
                                (world.LowerRightCorner.X - view.UpperLeftCorner.X) * sx,
                                (world.LowerRightCorner.Y - view.UpperLeftCorner.Y) * sy);
    }

    // After the frames that settle the hero and the view, the controls the
    // hero's box overlaps, named with where he stands.
    std::string coveredAfterSettling(const std::string& where)
    {
        frames(SETTLING_FRAMES);
        const CActor* hero = Level->m_mainPlayers[0];
        if (!hero->m_visible)
            return "";
        const vuz::core::rectf box = heroOnScreen();
        std::string covered;
        for (const Control& c : ControlsOf(*Level))
            if (Overlaps(box, c))
                covered += std::string(covered.empty() ? "" : ", ") + c.name;
        if (covered.empty())
            return "";
        std::ostringstream text;
        text << where << ": the hero at (" << hero->m_pos.X << ", " << hero->m_pos.Y << "), on the screen ("
             << box.UpperLeftCorner.X << ", " << box.UpperLeftCorner.Y << ") to (" << box.LowerRightCorner.X << ", "
             << box.LowerRightCorner.Y << "), under " << covered;
        return text.str();
    }

    // The level restarted as after a lost life, with the restart point of
    // that id at (x, y) saved for every player.
    void restartAt(int id, float x, float y)
    {
        MAINPLAYER_CHECK_POINT point = {};
        point.checkPointID = id;
        point.x = x;
        point.y = y;
        for (int p = 0; p < Level->GetMainPlayerCount(); ++p)
            Game::SaveCheckPoint(p, &point);
        if (CWormBase* hero = dynamic_cast<CWormBase*>(Level->m_mainPlayers[0]))
            hero->m_lives = LIVES;
        Level->m_bHasLives = true;
        Level->ResetLevel();
    }
};

TEST_F(HeroClearOfThePad, AtEveryLevelStartAndRestartPointTheHeroStandsClearOfThePadsControls)
{
    std::vector<std::string> covered;
    int checked = 0;
    for (int index = 0; index < Game::m_totalLevelNumber; ++index) {
        const std::string level = vuz::core::stringc(Game::m_pAllLevelNames[index]).c_str();
        SCOPED_TRACE(level);
        SAFE_DELETE(Level);
        Game::CleanCheckPointData(-1);
        ASSERT_TRUE(playPastTheTutorial(index));
        if (Level->m_mainPlayers.size() == 0)
            continue;
        std::vector<std::string> found = {coveredAfterSettling(level + " at its start")};
        ++checked;

        // The restart points, in the order the level holds them.
        struct Point
        {
            int id;
            float x, y;
        };
        std::vector<Point> points;
        for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
            if (const auto* trigger = dynamic_cast<const CTriggerCheckPoint*>(Level->m_triggers[i]))
                points.push_back({trigger->m_id, static_cast<float>(trigger->GetCenterX()),
                                  static_cast<float>(trigger->GetCenterY())});
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            if (const auto* post = dynamic_cast<const CCheckPoint*>(Level->m_actors[i]))
                if (post->m_id >= 0)
                    points.push_back({post->m_id, post->m_spawnPos.X, post->m_spawnPos.Y});
        for (const Point& p : points) {
            restartAt(p.id, p.x, p.y);
            std::ostringstream where;
            where << level << " restarted at (" << p.x << ", " << p.y << ")";
            found.push_back(coveredAfterSettling(where.str()));
            ++checked;
        }
        for (const std::string& f : found)
            if (!f.empty())
                covered.push_back(f);
    }
    EXPECT_GT(checked, Game::m_totalLevelNumber);
    std::string all;
    for (const std::string& c : covered)
        all += "\n  " + c;
    EXPECT_TRUE(covered.empty()) << covered.size() << " of " << checked << " places:" << all;
}

// Where the junkyard's view stops scrolling with the hero: past the kennel
// where the dog bites, at the edge each camera locker holds (the hanging
// refrigerator's and the garbage truck's), by the truck on the bosses' floor
// and in the junk pile's arena, where a blocker holds the view's bottom up.
TEST_F(HeroClearOfThePad, WhereTheJunkyardsViewStopsTheHeroStandsClearOfThePadsControls)
{
    const int JUNKYARD = 1;
    ASSERT_TRUE(playPastTheTutorial(JUNKYARD));
    struct Place
    {
        std::string name;
        float x, y;
    };
    std::vector<Place> places = {{"past the kennel", 4250.0f, 500.0f},
                                 {"by the truck", 14640.0f, 1700.0f},
                                 {"in the pile's arena", 17640.0f, 1700.0f}};
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i) {
        const auto* lock = dynamic_cast<const CTriggerCameraLock*>(Level->m_triggers[i]);
        if (lock && lock->GetLockType() == LOCK_CAMERA_LOCKER)
            places.push_back({"at the edge locker " + std::to_string(lock->m_id) + " holds",
                              static_cast<float>(lock->GetCenterX()), static_cast<float>(lock->GetCenterY())});
    }
    ASSERT_EQ(places.size(), 5u) << "the refrigerator's and the truck's lockers";
    std::string covered;
    int id = 1000;
    for (const Place& place : places) {
        restartAt(id++, place.x, place.y);
        const std::string found = coveredAfterSettling("the junkyard " + place.name);
        if (!found.empty())
            covered += "\n  " + found;
    }
    EXPECT_TRUE(covered.empty()) << covered;
}

} // namespace hero_clear_of_the_pad
