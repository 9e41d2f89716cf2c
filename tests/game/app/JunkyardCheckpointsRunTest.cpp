// The real game in the junkyard where the tries by keys ended: the hero,
// started past the belt, walks on right without catching the wheel and falls
// into its pit. He starts again, a life less, at
// the centre of the checkpoint he walked through on the way, as the level's
// generated trigger file places it, less than 3000 px before where he fell.
// Pictures stay in the tests' output folder: checkpoint_<case>_back.png, the
// hero standing where he starts again.

#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

const float MOST_SENT_BACK = 3000.0f;
// The junkyard's bottom fringe: below it a hero has fallen out of the level.
const float JUNKYARD_BOTTOM = 2240.0f;

struct CheckpointBox
{
    int left, top, right, bottom;
    float centreX() const { return (left + right) / 2.0f; }
    float centreY() const { return (top + bottom) / 2.0f; }
};

// The checkpoint triggers of the staged level's trigger file.
std::vector<CheckpointBox> checkpointsOf(TempDir& dir)
{
    std::ifstream file(dir.path("data/level/scrapvale/triggers.xml"));
    std::ostringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    const std::regex checkpoint("<Trigger Type=\"524288\">\\s*<Box data=\"(\\d+),(\\d+),(\\d+),(\\d+)\"");
    std::vector<CheckpointBox> boxes;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), checkpoint); it != std::sregex_iterator(); ++it)
        boxes.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return boxes;
}

struct Fall
{
    const char* name;
    int startX;
    // The pit he walks into, and when the stick is let go, once he is over it.
    float pitLeft, pitRight;
    unsigned letGoAt;
};

TEST(ScriptedRun, AHeroFallingAtTheJunkyardsWheelsStartsAgainAtTheCheckpointHePassed)
{
    const Fall falls[] = {{"past_belt", 9600, 10500.0f, 10800.0f, 4200}};
    for (const Fall& fall : falls) {
        SCOPED_TRACE(fall.name);
        TempDir dir;
        stageGameWithTuning(dir, {});
        startHeroAt(dir, "scrapvale", fall.startX, 580);
        const std::vector<CheckpointBox> checkpoints = checkpointsOf(dir);
        ASSERT_FALSE(checkpoints.empty());

        const std::string picture = std::string("checkpoint_") + fall.name + "_back.png";
        RunScript s;
        s.at(0, "pad");
        s.press(1300, 1400, pad::TAP);
        s.press(1500, fall.letGoAt, pad::RIGHT);
        s.at(6500, "screenshot " + picture);
        s.at(6700, "quit");
        const GameRun run =
            runJunkyardStretch(dir, std::string("checkpoint_") + fall.name + ".run", s.text(), {picture});
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<HeroFrame> frames = heroTrace(run.errors);
        ASSERT_GE(frames.size(), 50u) << run.errors.substr(0, 2000);

        const auto fallen = std::find_if(frames.begin(), frames.end(),
                                         [](const HeroFrame& f) { return f.y > JUNKYARD_BOTTOM; });
        ASSERT_NE(fallen, frames.end()) << "never fell out of the level";
        // Where he fell: his last step on the ground.
        const auto lastStep = std::find_if(std::make_reverse_iterator(fallen), frames.rend(),
                                           [](const HeroFrame& f) { return f.ground != 0; });
        ASSERT_NE(lastStep, frames.rend());
        const float fellAt = lastStep->x;
        EXPECT_GT(fellAt, fall.pitLeft - 50.0f) << "into the pit";
        EXPECT_LT(fellAt, fall.pitRight) << "into the pit";
        const auto back = std::find_if(fallen, frames.end(), [](const HeroFrame& f) { return f.y < JUNKYARD_BOTTOM; });
        ASSERT_NE(back, frames.end()) << "never came back";
        EXPECT_EQ(back->lives, frames.front().lives - 1);

        // The checkpoint walked through: the last one whose box his path
        // crossed before the fall.
        const CheckpointBox* passed = nullptr;
        for (const CheckpointBox& box : checkpoints)
            if (box.left > fall.startX && box.right < fellAt && (!passed || box.left > passed->left))
                passed = &box;
        ASSERT_NE(passed, nullptr) << "no checkpoint between x " << fall.startX << " and the pit";
        EXPECT_FLOAT_EQ(back->x, passed->centreX());
        EXPECT_LT(std::abs(back->y - passed->centreY()), 4.0f);
        EXPECT_LT(fellAt - back->x, MOST_SENT_BACK);

        // He lands there and stands, on the floor before the pit.
        const HeroFrame* shot = frameAt(frames, 6500);
        ASSERT_NE(shot, nullptr);
        EXPECT_LT(std::abs(shot->x - passed->centreX()), 1.0f);
        EXPECT_EQ(shot->vy, 0.0f) << "on the floor";
        EXPECT_LT(shot->y, JUNKYARD_BOTTOM);
    }
}

} // namespace
