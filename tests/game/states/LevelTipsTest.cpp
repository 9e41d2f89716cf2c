// Each level's tip, the tutorial picture it opens on (GSLevel's choice by
// name and type), read against what the level holds in the generated level
// table and its actor file: the hero's kind, the rides, the companion and the
// suit decide what the level asks of the player. Its tip names that, names
// nothing that no level showing it holds, and names no control of the pad
// that does nothing there. A level without a fitting picture has none.

#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "common/input/IPhonePad.h"
#include "common/input/Keyboard.h"
#include "common/input/PadLayout.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "states/ActorFactory.h"
#include "states/GSLevel.h"

#include "GeneratedFiles.h"
#include "ProjectLevelRoad.h"
#include "TutorialRecipes.h"
#include "game/common/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a level can ask of the player, by what it holds; a level asks the
// first it holds. The pad's mode while it does: the ride's own, else the one
// the level's type starts in (-1).
struct Topic
{
    const char* what;
    int classId;
    std::vector<const char*> words; // a tip names it with any of them
    int padMode;
};

const std::vector<Topic>& topics()
{
    static const std::vector<Topic> table = {
        {"the rocket, steered by tilting the phone", ActorFactory::CLASS_FLY_WORM, {"TILT"}, -1},
        {"the bungee rope's duel", ActorFactory::CLASS_BUNGEE_WORM, {"DASH", "DASHES"}, -1},
        {"riding the submarine", ActorFactory::CLASS_SUBMARINE, {"SUBMARINE"}, CSubmarine::PAD_MODE_RIDE},
        {"riding the big rat", ActorFactory::CLASS_BIG_MOUSE, {"RAT"}, CBigMouse::PAD_MODE_RIDE},
        {"leading the companion", ActorFactory::CLASS_WOFFEL, {"COMPANION"}, -1},
        {"keeping the suit", ActorFactory::CLASS_ARMOR, {"SUIT"}, -1},
        {"the hero on foot and his whip", ActorFactory::CLASS_WORM, {"WHIP"}, -1},
    };
    return table;
}

// The pad's controls a tip may name, with the game key a finger on them
// gives and where the pad has them.
struct Control
{
    const char* word;
    int gameKey;
    PadLayout::Place place;
};

const std::vector<Control>& controls()
{
    static const std::vector<Control> table = {
        {"STICK", GAME_KEY_RIGHT, {PadLayout::STICK_CENTRE_X + PadLayout::STICK_RADIUS / 2, PadLayout::STICK_CENTRE_Y}},
        {"MOVE", GAME_KEY_RIGHT, {PadLayout::STICK_CENTRE_X + PadLayout::STICK_RADIUS / 2, PadLayout::STICK_CENTRE_Y}},
        {"JUMP", GAME_KEY_JUMP, PadLayout::ActionButtonPlace(PadLayout::JUMP_SECTOR_MIDDLE_DEGREES)},
        {"SHOOT", GAME_KEY_SHOOT, PadLayout::ActionButtonPlace(PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES)},
        {"WHIP", GAME_KEY_WHIP, PadLayout::ActionButtonPlace(PadLayout::WHIP_SECTOR_MIDDLE_DEGREES)},
    };
    return table;
}

bool holds(const contentgen::LevelContents& contents, int classId) { return contents.ClassIds.count(classId) > 0; }

// What the level asks, or null when it holds none of the topics.
const Topic* asked(const contentgen::LevelContents& contents)
{
    for (const Topic& topic : topics())
        if (holds(contents, topic.classId))
            return &topic;
    return nullptr;
}

bool names(const test::TutorialPicture& tip, const Topic& topic)
{
    for (const char* word : topic.words)
        if (tip.shows(word))
            return true;
    return false;
}

// The tips read by the real pad: in a mode, a finger on each place in turn.
class LevelTips : public test::InputFixture
{
protected:
    void SetUp() override
    {
        test::createStandardInputDevices();
        pad.reset(new IPhonePad());
    }
    void TearDown() override
    {
        pad.reset();
        // The pad's pictures are not beside this test: their load's error
        // is no concern of the tests after it.
        ClearResourceError();
        test::InputFixture::TearDown();
    }

    // Whether a finger at the control's place gives the game its key.
    bool gives(int mode, const Control& control)
    {
        pad->SetButtonMode(static_cast<BUTTON_MODE>(mode));
        TouchPad* touchPad = Root::GetSingleton()->GetTouchPad();
        touchPad->touchBegan(control.place.x, control.place.y, 0.0, 1, 0.0f, 0.0f, 0);
        frames(2);
        const bool down = Root::GetSingleton()->GetKeyBoard()->IsKeyDown(control.gameKey);
        touchPad->touchEnded(control.place.x, control.place.y, 0.0, 1, 0.0f, 0.0f, 0);
        frames(2);
        return down;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            InputManager::GetSingleton()->Update();
            pad->Update();
        }
    }

    std::unique_ptr<IPhonePad> pad;
};

struct TippedLevel
{
    const contentgen::TableLevel* level;
    const contentgen::LevelContents* contents;
    const Topic* asks;
    int padMode;
};

std::string wordsOf(const test::TutorialPicture& tip)
{
    std::string all;
    for (const std::string& text : tip.texts())
        all += (all.empty() ? "\"" : " / \"") + text + "\"";
    return all;
}

TEST_F(LevelTips, EachLevelsTipNamesWhatTheLevelAsksAndNothingItLacks)
{
    const contentgen::LevelRoad& road = test::projectRoad();
    ASSERT_FALSE(road.Levels.empty());
    // The levels by the picture they open on.
    std::map<std::string, std::vector<TippedLevel>> byTip;
    std::ostringstream table;
    for (std::size_t i = 0; i < road.Levels.size(); ++i) {
        const contentgen::TableLevel& level = road.Levels[i];
        const std::string tip = GSLevel::GetTutorialPicture(level.Name.c_str(), level.Type);
        const Topic* topic = asked(road.Contents[i]);
        table << level.Name << " -> " << (tip.empty() ? "no tip" : tip) << '\n';
        if (tip.empty())
            continue;
        ASSERT_NE(topic, nullptr) << level.Name << " holds nothing a tip could tell";
        const int mode = topic->padMode >= 0 ? topic->padMode : GSLevel::PadModeOfLevelType(level.Type);
        byTip[tip].push_back({&level, &road.Contents[i], topic, mode});
    }
    ASSERT_FALSE(byTip.empty()) << table.str();
    SCOPED_TRACE("levels and their tips:\n" + table.str());

    for (const auto& [path, levels] : byTip) {
        const test::TutorialPicture* tip = test::tutorialPictureOf(path);
        ASSERT_NE(tip, nullptr) << path << " has no recipe";
        SCOPED_TRACE(path + ": " + wordsOf(*tip));
        EXPECT_NE(test::projectData().find(path.substr(std::string("data/").size())), test::projectData().end())
            << path << " is not generated";
        for (const TippedLevel& shown : levels) {
            SCOPED_TRACE(shown.level->Name);
            EXPECT_TRUE(names(*tip, *shown.asks)) << "the tip does not tell of " << shown.asks->what;
            for (const Control& control : controls())
                if (tip->shows(control.word)) {
                    EXPECT_TRUE(gives(shown.padMode, control))
                        << "the tip names " << control.word << ", which does nothing in the pad's mode "
                        << shown.padMode << " there";
                }
        }
        for (const Topic& topic : topics()) {
            if (!names(*tip, topic))
                continue;
            bool held = false;
            for (const TippedLevel& shown : levels)
                held = held || holds(*shown.contents, topic.classId);
            EXPECT_TRUE(held) << "the tip tells of " << topic.what << ", which no level showing it holds";
        }
    }
}

} // namespace
