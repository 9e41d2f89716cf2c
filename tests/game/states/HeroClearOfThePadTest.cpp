// Every level of the generated table, started and restarted at each of its
// restart points (checkpoint triggers and checkpoint posts), and the
// junkyard where its view stops scrolling and in its bosses' arenas, walked
// from each place as a player turning back would: left, right past the place
// and, after a stop, left back to it. On every frame of the walk, and at a
// start or restart point from the first frame as the view settles on him, the
// hero's box on the screen stands clear of the on-screen pad's controls (the
// stick, the cluster of action buttons and pause, where the pad's layout puts
// them), and no walk costs him a life.

#include "states/GSLevel.h"

#include "ai/framework/LevelType.h"
#include "ai/framework/mechanisms/CCheckPoint.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/hero/CWormBase.h"
#include "common/input/IPhonePad.h"
#include "common/input/PadLayout.h"
#include "common/runtime/GameGlobals.h"
#include "states/Game.h"

#include "game/common/input/GameKeys.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace hero_clear_of_the_pad {

// Long enough for a hero put down in the air to land and for the view to
// catch up with him.
const int SETTLING_FRAMES = 100;
// A leg of the walk: 570 px, a second and a half at the hero's running
// speed.
const float LEG_PX = 570.0f;
const int LEG_FRAMES = 75;
// Long enough to stop and for the view to come to rest ahead of him.
const int REST_FRAMES = 50;
const int LIVES = 9;

// The lab core starts in the egg cock's hall, whose missile spirals 310 to
// 595 px above the floor the hero shares with the cock, where it must be
// seen coming: a view low enough to keep a hero turning back on that floor
// above the pad's stick (his feet at most 360 px below its top) would show no
// more than the spiral's lowest edge. Its walks are held to no lost life
// alone.
const char* const ARENA_OVER_THE_START = "@lab_03";

// Which frames of a walk are checked against the pad: all of them, from the
// first as the view settles on a hero at a start or restart point; those of
// the walk alone, where a hero was put down in the middle of a level; none.
enum class PadChecked { FromTheFirstFrame, FromTheFirstStep, No };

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

// One leg of a walk: the game key held (none: standing), until the hero is
// this far right of where the walk began (left of it for Left), or for
// these many frames at most, which a wall or a pit's lip may hold him for.
struct Leg
{
    int key;
    const char* name;
    float until;
    int frames;
};

class HeroClearOfThePad : public test::GeneratedLevels
{
protected:
    CWormBase* hero() const { return dynamic_cast<CWormBase*>(Level->m_mainPlayers[0]); }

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

    // The controls the hero's box overlaps on this frame, with where he
    // stands; empty when none or when he is not shown.
    std::string covered() const
    {
        const CActor* h = Level->m_mainPlayers[0];
        if (!h->m_visible)
            return "";
        const vuz::core::rectf box = heroOnScreen();
        std::string under;
        for (const Control& c : ControlsOf(*Level))
            if (Overlaps(box, c))
                under += std::string(under.empty() ? "" : ", ") + c.name;
        if (under.empty())
            return "";
        std::ostringstream text;
        text << "the hero at (" << h->m_pos.X << ", " << h->m_pos.Y << "), on the screen (" << box.UpperLeftCorner.X
             << ", " << box.UpperLeftCorner.Y << ") to (" << box.LowerRightCorner.X << ", " << box.LowerRightCorner.Y
             << "), under " << under;
        return text.str();
    }

    bool lostALife(int lives) const { return Level->m_bDying || hero()->m_lives < lives; }

    // A boss's hint that holds the level is tapped away, as a player would.
    void tapAwayAHint()
    {
        if (Level->m_bHintShown) {
            Level->m_bHintShown = false;
            Level->m_bHintAutoOpen = false;
        }
    }

    // As the hero lands and the view comes to rest, and then on every frame
    // as he stands and, on foot, as he walks left for a leg, right for two,
    // back past where he stood and as far beyond, stops and walks left for
    // one, back to it: the first frame of each leg on which his box meets a
    // control, named with `where`, and a life lost, landing too. Each turn
    // from rest leaves the view behind him for a moment. The walk ends with a
    // life or the level.
    std::vector<std::string> walkBothWays(const std::string& where, PadChecked pad)
    {
        const Leg landing = {0, "landing", 0.0f, SETTLING_FRAMES};
        const Leg legs[] = {{0, "standing", 0.0f, 1},
                            {GAME_KEY_LEFT, "walking left", -LEG_PX, LEG_FRAMES},
                            {GAME_KEY_RIGHT, "walking right", LEG_PX, 2 * LEG_FRAMES},
                            {0, "stopping", 0.0f, REST_FRAMES},
                            {GAME_KEY_LEFT, "walking left again", 0.0f, LEG_FRAMES}};
        const bool onFoot = Game::m_curLevelType == LEVEL_TYPE_NORMAL;
        const int lives = hero()->m_lives;
        const float from = hero()->m_pos.X;
        std::vector<std::string> found;
        const auto lost = [&](const Leg& leg) {
            std::ostringstream text;
            text << where << ", " << leg.name << ": a life lost at (" << hero()->m_pos.X << ", " << hero()->m_pos.Y
                 << ")";
            found.push_back(text.str());
        };
        bool seenLanding = pad != PadChecked::FromTheFirstFrame;
        for (int i = 0; i < landing.frames; ++i) {
            undrawnFrame();
            if (lostALife(lives)) {
                lost(landing);
                return found;
            }
            const std::string under = seenLanding ? "" : covered();
            if (!under.empty()) {
                found.push_back(where + ", " + landing.name + ": " + under);
                seenLanding = true;
            }
        }
        for (const Leg& leg : legs) {
            if (leg.key != 0 && !onFoot)
                break;
            const unsigned char key = leg.key != 0 ? test::rawKeyOf(leg.key) : 0;
            if (key != 0)
                Keys->PressKey(key);
            bool seen = false;
            const auto arrived = [&] {
                return (leg.key == GAME_KEY_LEFT && hero()->m_pos.X <= from + leg.until) ||
                       (leg.key == GAME_KEY_RIGHT && hero()->m_pos.X >= from + leg.until);
            };
            for (int i = 0; i < leg.frames && !arrived() && !Level->m_bLevelEnded && !lostALife(lives); ++i) {
                tapAwayAHint();
                undrawnFrame();
                const std::string under = seen || pad == PadChecked::No ? "" : covered();
                if (!under.empty()) {
                    found.push_back(where + ", " + leg.name + ": " + under);
                    seen = true;
                }
            }
            if (key != 0)
                Keys->ReleaseKey(key);
            if (lostALife(lives)) {
                lost(leg);
                break;
            }
        }
        return found;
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
        if (CWormBase* h = hero())
            h->m_lives = LIVES;
        Level->m_bHasLives = true;
        Level->ResetLevel();
    }

    static std::string listed(const std::vector<std::string>& found)
    {
        std::string all;
        for (const std::string& f : found)
            all += "\n  " + f;
        return all;
    }
};

TEST_F(HeroClearOfThePad, FromEveryLevelStartAndRestartPointTheHeroWalksBothWaysClearOfThePadAndKeepsHisLives)
{
    std::vector<std::string> found;
    int checked = 0;
    for (int index = 0; index < Game::m_totalLevelNumber; ++index) {
        const std::string level = vuz::core::stringc(Game::m_pAllLevelNames[index]).c_str();
        SCOPED_TRACE(level);
        SAFE_DELETE(Level);
        Game::CleanCheckPointData(-1);
        ASSERT_TRUE(playPastTheTutorial(index));
        if (Level->m_mainPlayers.size() == 0 || !hero())
            continue;

        // The restart points, in the order the level holds them, read before
        // a walk wakes anything.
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

        const PadChecked pad = level == ARENA_OVER_THE_START ? PadChecked::No : PadChecked::FromTheFirstFrame;
        const std::vector<std::string> start = walkBothWays(level + " from its start", pad);
        found.insert(found.end(), start.begin(), start.end());
        ++checked;
        for (const Point& p : points) {
            restartAt(p.id, p.x, p.y);
            std::ostringstream where;
            where << level << " from its restart point at (" << p.x << ", " << p.y << ")";
            const std::vector<std::string> walk = walkBothWays(where.str(), pad);
            found.insert(found.end(), walk.begin(), walk.end());
            ++checked;
        }
    }
    EXPECT_GT(checked, Game::m_totalLevelNumber);
    EXPECT_TRUE(found.empty()) << found.size() << " findings over " << checked << " walks:" << listed(found);
}

// Where the junkyard's view stops scrolling with the hero: past the kennel
// where the dog bites, at the edge each camera locker holds (the hanging
// refrigerator's and the garbage truck's), by the truck on the bosses' floor
// and in the junk pile's arena, where he turns back from the box he knocks
// onto the spring; the walks wake the bosses there.
TEST_F(HeroClearOfThePad, WhereTheJunkyardsViewStopsTheHeroWalksBothWaysClearOfThePadAndKeepsHisLives)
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
                                 {"in the pile's arena", 17450.0f, 1700.0f}};
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i) {
        const auto* lock = dynamic_cast<const CTriggerCameraLock*>(Level->m_triggers[i]);
        if (lock && lock->GetLockType() == LOCK_CAMERA_LOCKER)
            places.push_back({"at the edge locker " + std::to_string(lock->m_id) + " holds",
                              static_cast<float>(lock->GetCenterX()), static_cast<float>(lock->GetCenterY())});
    }
    ASSERT_EQ(places.size(), 5u) << "the refrigerator's and the truck's lockers";
    std::vector<std::string> found;
    int id = 1000;
    for (const Place& place : places) {
        restartAt(id++, place.x, place.y);
        const std::vector<std::string> walk = walkBothWays("the junkyard " + place.name, PadChecked::FromTheFirstStep);
        found.insert(found.end(), walk.begin(), walk.end());
    }
    EXPECT_TRUE(found.empty()) << listed(found);
}

} // namespace hero_clear_of_the_pad
