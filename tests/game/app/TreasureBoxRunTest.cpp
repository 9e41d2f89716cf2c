// The real game with the first level's treasure box: the chest stands where
// its trigger is, and a lash into it throws a pickup out at its foot and
// leaves it standing as it was. Pictures stay in the tests' output folder to
// be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include "ai/framework/triggers/CTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

// The treasure boxes of a level's trigger file as the game reads it.
std::vector<WorldBlock> treasureBoxes(const char* level)
{
    const std::filesystem::path file = std::filesystem::path(GAME_EXECUTABLE).parent_path() / "data/level" / level /
                                       "triggers.xml";
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string xml = text.str();
    const std::regex trigger(R"re(<Trigger Type="(\d+)">([\s\S]*?)</Trigger>)re");
    const std::regex box(R"re(<Box data="(-?\d+),(-?\d+),(-?\d+),(-?\d+)")re");
    std::vector<WorldBlock> boxes;
    for (std::sregex_iterator t(xml.begin(), xml.end(), trigger), end; t != end; ++t) {
        std::smatch b;
        const std::string body = (*t)[2];
        if (std::stoi((*t)[1]) == CTrigger::TRIGGER_TYPE_TREASURE_BOX && std::regex_search(body, b, box))
            boxes.push_back({std::stof(b[1]), std::stof(b[2]), std::stof(b[3]), std::stof(b[4])});
    }
    return boxes;
}

// The chest's wood: brown, red above green above blue.
bool isWood(const vuz::video::SColor& c)
{
    return c.getRed() > 90 && c.getRed() < 230 && c.getGreen() + 25 < c.getRed() && c.getBlue() + 25 < c.getGreen();
}

// The tutorial tapped away, a walk up to the box and the view settled (it
// comes to rest vertically before he walks, so it catches up with him from a
// slow start), then one lash into it.
const unsigned BEFORE_AT = 4400;
const unsigned AFTER_AT = 5500;

std::string treasureBoxScript()
{
    RunScript script;
    script.at(0, "pad");
    script.press(1300, 1400, pad::TAP);
    script.press(1600, 2000, pad::RIGHT);
    script.at(BEFORE_AT, "screenshot treasure_box.png");
    script.press(BEFORE_AT + 100, BEFORE_AT + 200, pad::WHIP);
    script.at(AFTER_AT, "screenshot treasure_box_lashed.png");
    script.at(AFTER_AT + 100, "quit");
    return script.text();
}

TEST(ScriptedRun, TheTreasureBoxStandsOverItsTriggerAndALashThrowsAPickupOutOfIt)
{
    const std::vector<WorldBlock> boxes = treasureBoxes("scrapvale");
    ASSERT_EQ(boxes.size(), 1u) << "the first level's treasure box";
    const WorldBlock box = boxes[0];
    const GameRun run = runLevelZeroTakingPictures("treasure_box.run", treasureBoxScript(),
                                                   {"treasure_box.png", "treasure_box_lashed.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    const auto viewAt = [&](unsigned time) -> const PlayFrame* {
        const HeroFrame* f = frameAt(frames, time);
        if (!f)
            return nullptr;
        const auto v =
            std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
        return v == views.end() ? nullptr : &*v;
    };
    const HeroFrame* before = frameAt(frames, BEFORE_AT);
    const HeroFrame* after = frameAt(frames, AFTER_AT);
    ASSERT_TRUE(before && after && viewAt(BEFORE_AT) && viewAt(AFTER_AT)) << run.errors;
    const PlayFrame& view = *viewAt(BEFORE_AT);
    EXPECT_EQ(before->thrown, 0);
    EXPECT_EQ(after->thrown, 1) << "one pickup for the lash";
    // He lashes from the left, clear of the box, and the view stays put.
    EXPECT_LT(after->x + HERO_HALF_WIDTH, box.left);
    ASSERT_EQ(viewAt(AFTER_AT)->cameraX, view.cameraX);
    ASSERT_EQ(viewAt(AFTER_AT)->cameraY, view.cameraY);

    // Before the lash the chest fills the trigger: its wood and its dark
    // outlines and bands (the evening sky behind it has neither).
    Picture closed = load("treasure_box.png");
    Picture lashed = load("treasure_box_lashed.png");
    ASSERT_TRUE(closed && lashed);
    const float scale = 480.0f / static_cast<float>(view.viewWidth);
    const float area = (box.right - box.left) * scale * (box.bottom - box.top) * scale;
    EXPECT_GT(pixelsOver(closed.get(), view, box.left, box.top, box.right, box.bottom, isWood), area / 3)
        << "the chest's wood";
    EXPECT_GT(darkPixelsOver(closed.get(), view, box.left, box.top, box.right, box.bottom), area / 10)
        << "the chest's outlines and bands";

    // After it the chest is as it was above the thrown pickup, which lies in
    // front of its foot.
    const float middle = (box.top + box.bottom) / 2.0f;
    EXPECT_EQ(differingPixelsOver(closed.get(), lashed.get(), view, {box.left, box.top, box.right, middle}), 0)
        << "the chest unchanged";
    EXPECT_GT(differingPixelsOver(closed.get(), lashed.get(), view, {box.left, middle, box.right, box.bottom}), 30)
        << "the pickup at its foot";
}

} // namespace
