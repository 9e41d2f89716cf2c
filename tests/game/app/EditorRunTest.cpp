// A maintainer's two runs of the real game with --editor, driven only by
// SDL's own key and mouse events. The first opens the editor in the first
// level with F2, picks the hero with the right button, drags it, types a
// kill score into its row, adds a position trigger through the New window
// and saves the triggers and the actors. The second finds the trigger where
// it was saved and loads the saved actors back through the file dialog: the
// hero stands where it was dropped, with the score typed. The runs play on a
// copy of the game (saves go beside it, under the build tree) and leave a
// picture of every editor window over the level in the tests' output folder.
// Two more runs click the hero with the pickup tool and drag him with the
// actor tool, and save him each time. The rows' trace shows what the
// Properties window reads at each change.

#include "OutputsApartRun.h"
#include "PictureChecks.h"
#include "ScriptedRunSupport.h"
#include "game/states/LevelTable.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace test;

// The screen points the runs use: the tool window's buttons, the action
// window's "Add", the menu bar's titles and entries, the file dialog's
// fourth entry and its OK button, the New window's list and OK.
const char* const TRIGGER_TOOL = "30 68";
const char* const BOX_TOOL = "30 48";
const char* const ACTOR_TOOL = "30 108";
const char* const BONUS_TOOL = "30 128";
const char* const ADD_ACTION = "30 219";
const char* const FILE_MENU = "20 5";
const char* const SAVE_TRIGGERS = "40 60";
const char* const SAVE_ACTORS = "40 80";
const char* const LEVEL_FILE_MENU = "120 5";
const char* const LOAD_ACTORS = "140 40";
const char* const SAVED_ACTORS_ENTRY = "120 128";
const char* const DIALOG_OK = "370 75";
const char* const NEW_LIST = "340 48";
const char* const POSITION_ENTRY = "330 73";
const char* const NEW_OK = "310 166";

// At the level's start the camera stands at (540, 648), showing 1080 x 720
// world pixels on the 480 x 320 screen: the hero at (300, 584) stands about
// (133, 132) on the screen.
const float START_CAMERA_X = 540.0f;
const float START_CAMERA_Y = 648.0f;
const float WORLD_PER_SCREEN = 2.25f;

// The world pixel the level takes a screen point for while the camera
// stands where it starts.
int worldX(int screenX)
{
    return static_cast<int>((static_cast<float>(screenX) - 240.0f) * WORLD_PER_SCREEN + START_CAMERA_X);
}

int worldY(int screenY)
{
    return static_cast<int>((static_cast<float>(screenY) - 160.0f) * WORLD_PER_SCREEN + START_CAMERA_Y);
}

std::string screenOf(float worldX, float worldY)
{
    const int x = static_cast<int>(std::lround((worldX - START_CAMERA_X) / WORLD_PER_SCREEN + 240.0f));
    const int y = static_cast<int>(std::lround((worldY - START_CAMERA_Y) / WORLD_PER_SCREEN + 160.0f));
    return std::to_string(x) + " " + std::to_string(y);
}

// A click of a mouse button (0 left, 1 right) at a screen point, the pointer
// moved there first.
void click(RunScript& script, unsigned t, const std::string& point, int button = 0)
{
    script.at(t, "mouse 6 " + point);
    script.at(t + 30, "mouse " + std::to_string(button) + " " + point);
    script.at(t + 60, "mouse " + std::to_string(button + 3) + " " + point);
}

void key(RunScript& script, unsigned t, const char* code)
{
    script.at(t, std::string("key ") + code + " down");
    script.at(t + 10, std::string("key ") + code + " up");
}

// Taps the tutorial picture away, then shows the editor with F2.
void openEditor(RunScript& script)
{
    click(script, 1300, "240 160");
    key(script, 2500, "0x71");
}

// The text of a file the editor wrote: the wide characters' low bytes.
std::string savedText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        text += bytes[i];
    return text;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The editor's last rows line of the run.
std::string lastRows(const std::string& errors)
{
    const size_t at = errors.rfind("editor: frame ");
    if (at == std::string::npos)
        return std::string();
    return errors.substr(at, errors.find('\n', at) - at);
}

// The saved hero's POSX and POSY.
std::pair<int, int> savedHero(const std::string& actors)
{
    std::smatch hero;
    if (!std::regex_search(actors, hero,
                           std::regex("<CLASS_ID data=\"1\" />\\s*<ID data=\"0\" />\\s*<POSX data=\"(\\d+)\" "
                                      "/>\\s*<POSY data=\"(\\d+)\" />")))
        return {-1, -1};
    return {std::stoi(hero[1]), std::stoi(hero[2])};
}

class EditorRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
        std::filesystem::create_directories(Dir.path("stage"));
        std::filesystem::copy(gameDir / "data", Dir.path("stage/data"), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(GAME_EXECUTABLE, Dir.path("stage/game"));
    }

    GameRun run(const std::string& name, RunScript& script)
    {
        const std::string path = writeFile(Dir.path(name), script.text());
        return runGame({"--level", "newScrapvale", "--editor", "--script", path}, Dir.path("stage"), "dummy",
                       Dir.path("stage/game").c_str());
    }

    static std::string picture(const char* name)
    {
        const std::string path = TempDir::outputDir() + "/" + name;
        std::filesystem::remove(path);
        return path;
    }

    TempDir Dir;
};

TEST_F(EditorRun, AMaintainerEditsTheFirstLevelWithKeysAndMouseAndFindsTheEditsAfterSaving)
{
    // The first run.
    RunScript first;
    openEditor(first);
    key(first, 2560, "0x72"); // F3: the level stands still while edited
    click(first, 2600, ACTOR_TOOL);
    // The hero stands at (300, 584): picked by its body.
    click(first, 2700, "133 95", 1);
    first.at(2800, "screenshot " + picture("editor_actor_properties.png"));
    // The Properties window opens beside the hero; the hero is dragged up
    // and to the right.
    first.at(2950, "mouse 6 133 115");
    first.at(2980, "mouse 0 133 115");
    first.at(3010, "mouse 6 150 85");
    first.at(3040, "mouse 6 175 55");
    first.at(3070, "mouse 3 175 55");
    // "Kill Me U Got Score:" takes 250 in place of its 0.
    click(first, 3130, "330 196");
    key(first, 3220, "0x23");
    key(first, 3240, "0x08");
    key(first, 3260, "0x32");
    key(first, 3280, "0x35");
    key(first, 3300, "0x30");
    key(first, 3320, "0x0D");
    first.at(3400, "screenshot " + picture("editor_typed_row.png"));
    // A position trigger through the New window.
    click(first, 3430, TRIGGER_TOOL);
    click(first, 3520, ADD_ACTION);
    click(first, 3610, "170 290");
    click(first, 3700, NEW_LIST);
    first.at(3800, "screenshot " + picture("editor_new_window.png"));
    click(first, 3830, POSITION_ENTRY);
    click(first, 3930, NEW_OK);
    click(first, 4030, FILE_MENU);
    first.at(4130, "screenshot " + picture("editor_file_menu.png"));
    click(first, 4160, SAVE_TRIGGERS);
    click(first, 4260, FILE_MENU);
    click(first, 4360, SAVE_ACTORS);
    first.at(4500, "screenshot " + picture("editor_saved.png"));
    first.at(4600, "quit");
    const GameRun one = run("first.run", first);
    ASSERT_EQ(one.status, 0) << one.errors;
    EXPECT_NE(one.errors.find("Kill Me U Got Score:=250;"), std::string::npos) << "typed into the row";

    // Dropped, the hero stands where it was left, and is saved there.
    const std::vector<HeroFrame> heroes = heroTrace(one.errors);
    ASSERT_GE(heroes.size(), 20u);
    const HeroFrame dropped = heroes.back();
    EXPECT_NE(dropped.x, 300.0f);
    EXPECT_NE(dropped.y, 584.0f);
    for (size_t i = heroes.size() - 15; i < heroes.size(); ++i)
        EXPECT_TRUE(heroes[i].x == dropped.x && heroes[i].y == dropped.y) << "frame " << heroes[i].frame;
    const std::string actors = savedText(Dir.path("stage/actors_saved.xml"));
    std::smatch hero;
    ASSERT_TRUE(std::regex_search(actors, hero,
                                  std::regex("<CLASS_ID data=\"1\" />\\s*<ID data=\"0\" />\\s*<POSX data=\"(\\d+)\" "
                                             "/>\\s*<POSY data=\"(\\d+)\" />[\\s\\S]*?<KILLSCORE data=\"(\\d+)\" />")));
    // Saved in whole pixels: the hero keeps the fraction he stood at when
    // grabbed, which the trace rounds.
    const int savedX = std::stoi(hero[1]);
    const int savedY = std::stoi(hero[2]);
    EXPECT_NEAR(savedX, dropped.x, 1.0f);
    EXPECT_NEAR(savedY, dropped.y, 1.0f);
    EXPECT_EQ(hero[3], "250");
    // His rows, once the score is typed, show where he was dropped and the
    // score on both tabs.
    const size_t typed = one.errors.rfind("Kill Me U Got Score:=250;");
    ASSERT_NE(typed, std::string::npos);
    const std::string typedRows = one.errors.substr(typed, one.errors.find('\n', typed) - typed);
    for (const std::string& row : {"POSX=" + std::to_string(savedX) + ";", "POSY=" + std::to_string(savedY) + ";",
                                   std::string("KILLSCORE=250;")})
        EXPECT_NE(typedRows.find(row), std::string::npos) << row << " in " << typedRows;

    // The level's own trigger file now holds the new trigger, still in
    // UTF-8 with its comment first.
    const std::string triggers = fileText(Dir.path("stage/data/level/scrapvale/triggers.xml"));
    EXPECT_EQ(triggers.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<!-- The junkyard's triggers:", 0), 0u)
        << triggers.substr(0, 120);
    // Every line ends in CR LF, the long comment's too.
    std::smatch bareLineEnd;
    EXPECT_FALSE(std::regex_search(triggers, bareLineEnd, std::regex("[^\r]\n|\r[^\n]")))
        << "at byte " << bareLineEnd.position(0);
    std::smatch added;
    const std::regex positionTrigger("<Trigger Type=\"4194304\">\\s*<Box data=\"(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\" "
                                     "id=\"(\\d+)\" />");
    for (std::sregex_iterator it(triggers.begin(), triggers.end(), positionTrigger), end; it != end; ++it)
        added = *it;
    ASSERT_FALSE(added.empty()) << triggers;
    const int left = std::stoi(added[1]), top = std::stoi(added[2]);
    EXPECT_EQ(std::stoi(added[3]) - left, 20);
    EXPECT_EQ(std::stoi(added[4]) - top, 20);
    EXPECT_NE(left, 360) << "not the level's own position trigger";
    const std::string id = added[5];

    // The second run: the trigger where it was saved, then the actors.
    RunScript second;
    openEditor(second);
    click(second, 2600, TRIGGER_TOOL);
    click(second, 2700, screenOf(static_cast<float>(left + 10), static_cast<float>(top + 10)), 1);
    second.at(2800, "screenshot " + picture("editor_trigger_properties.png"));
    click(second, 2830, LEVEL_FILE_MENU);
    click(second, 2960, LOAD_ACTORS);
    second.at(3100, "screenshot " + picture("editor_file_dialog.png"));
    click(second, 3130, SAVED_ACTORS_ENTRY);
    click(second, 3230, DIALOG_OK);
    click(second, 3330, ACTOR_TOOL);
    const std::string reloadedHero = screenOf(static_cast<float>(savedX), static_cast<float>(savedY - 30));
    second.at(3430, "mouse 6 " + reloadedHero);
    second.at(3500, "mouse 1 " + reloadedHero);
    second.at(3530, "mouse 4 " + reloadedHero);
    second.at(3600, "screenshot " + picture("editor_actor_reloaded.png"));
    // The ground boxes and lines in the box tool, the floor picked: its
    // middle (y 650) as the view shows it, following the reloaded hero where
    // he stands, 150 px behind him and 64 px below him.
    click(second, 3630, BOX_TOOL);
    const int floorScreenY = static_cast<int>(std::lround((650.0f - (static_cast<float>(savedY) + 64.0f)) /
                                                          WORLD_PER_SCREEN + 160.0f));
    click(second, 3730, "240 " + std::to_string(floorScreenY), 1);
    second.at(3830, "screenshot " + picture("editor_box_properties.png"));
    second.at(3900, "quit");
    const GameRun two = run("second.run", second);
    ASSERT_EQ(two.status, 0) << two.errors;

    const std::string foundTrigger = "$Type=Position; Rect=20,20; ID=" + id + ";";
    EXPECT_NE(two.errors.find(foundTrigger), std::string::npos) << foundTrigger;
    const std::vector<HeroFrame> reloaded = heroTrace(two.errors);
    ASSERT_FALSE(reloaded.empty());
    EXPECT_EQ(reloaded.back().x, static_cast<float>(savedX));
    EXPECT_EQ(reloaded.back().y, static_cast<float>(savedY));
    const std::string rows = two.errors.substr(two.errors.rfind("Kill Me U Got Score:="));
    EXPECT_EQ(rows.rfind("Kill Me U Got Score:=250;", 0), 0u) << "the reloaded hero's row";
    EXPECT_NE(lastRows(two.errors).find("$Type=Ground"), std::string::npos) << lastRows(two.errors);
}

// With the level suspended, a click of another tool on the hero's frame
// leaves him where he stands; the actor tool drags him from the point he
// was grabbed by, his feet as far from the pointer as at the press.
TEST_F(EditorRun, OnlyTheActorToolMovesTheHeroAndKeepsWhereItWasGrabbed)
{
    // Bonus, Add, a click on his chest held as a hand holds it, a few
    // frames: the New window offers the pickups.
    RunScript bonus;
    openEditor(bonus);
    key(bonus, 2560, "0x72");
    click(bonus, 2600, BONUS_TOOL);
    click(bonus, 2700, ADD_ACTION);
    bonus.at(2800, "mouse 6 133 95");
    bonus.at(2830, "mouse 0 133 95");
    bonus.at(2960, "mouse 3 133 95");
    click(bonus, 3000, FILE_MENU);
    click(bonus, 3100, SAVE_ACTORS);
    bonus.at(3200, "quit");
    const GameRun clicked = run("bonus.run", bonus);
    ASSERT_EQ(clicked.status, 0) << clicked.errors;
    const std::vector<HeroFrame> stood = heroTrace(clicked.errors);
    ASSERT_FALSE(stood.empty());
    const auto moved = std::find_if(stood.begin(), stood.end(),
                                    [](const HeroFrame& h) { return h.x != 300.0f || h.y != 584.0f; });
    EXPECT_TRUE(moved == stood.end()) << "frame " << moved->frame << " at " << moved->x << " " << moved->y;
    // Saved as the level saves an untouched hero: truncated from where he
    // stands, within a pixel of (300, 584).
    const std::pair<int, int> kept = savedHero(savedText(Dir.path("stage/actors_saved.xml")));
    EXPECT_NEAR(kept.first, 300, 1);
    EXPECT_NEAR(kept.second, 584, 1);

    // Actor, a drag from his shoulder 60 px right and 30 px up the screen,
    // each step a few frames apart.
    RunScript actor;
    openEditor(actor);
    key(actor, 2560, "0x72");
    click(actor, 2600, ACTOR_TOOL);
    actor.at(2700, "mouse 6 138 105");
    actor.at(2740, "mouse 0 138 105");
    actor.at(2800, "mouse 6 170 90");
    actor.at(2860, "mouse 6 198 75");
    actor.at(2930, "mouse 3 198 75");
    click(actor, 3000, FILE_MENU);
    click(actor, 3100, SAVE_ACTORS);
    actor.at(3200, "quit");
    const GameRun dragged = run("actor.run", actor);
    ASSERT_EQ(dragged.status, 0) << dragged.errors;
    const std::pair<int, int> saved = savedHero(savedText(Dir.path("stage/actors_saved.xml")));
    // Moved as far as the pointer; he keeps the fraction of a pixel he stood
    // off the whole one.
    EXPECT_NEAR(saved.first, kept.first + worldX(198) - worldX(138), 1);
    EXPECT_NEAR(saved.second, kept.second + worldY(150) - worldY(180), 1);
    const std::vector<HeroFrame> heroes = heroTrace(dragged.errors);
    ASSERT_FALSE(heroes.empty());
    EXPECT_NEAR(heroes.back().x, static_cast<float>(saved.first), 1.0f);
    EXPECT_NEAR(heroes.back().y, static_cast<float>(saved.second), 1.0f);
}

// The places (POSX, POSY) of the actors the editor placed: the id it gives them.
std::vector<std::pair<int, int>> placedActors(const std::string& actors)
{
    std::vector<std::pair<int, int>> placed;
    const std::regex record("<ID data=\"9999\" />\\s*<POSX data=\"(\\d+)\" />\\s*<POSY data=\"(\\d+)\" />");
    for (std::sregex_iterator it(actors.begin(), actors.end(), record), end; it != end; ++it)
        placed.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return placed;
}

// A press on the hero dragged out and back to where it started, each step
// a few frames apart: he follows, and stands where he stood.
void dragOutAndBack(RunScript& script, unsigned t)
{
    script.at(t, "mouse 6 138 105");
    script.at(t + 40, "mouse 0 138 105");
    script.at(t + 100, "mouse 6 198 75");
    script.at(t + 160, "mouse 6 138 105");
    script.at(t + 230, "mouse 3 138 105");
}

// With Actor and Add chosen, a press on the hero drags him and nothing
// else: no New window opens, a choice made in an open one stays, and with
// ADD MANY none is placed where he was grabbed; a click on the ground
// places one. The level stands still, so the hero dragged back leaves the
// camera where it started.
TEST_F(EditorRun, WithActorAndAddADragMovesTheHeroAndAClickOnTheGroundAdds)
{
    const char* const GROUND = "240 110";
    const char* const OTHER_GROUND = "200 60";
    const char* const NEW_ENTRY = "330 73";
    const char* const ADD_MANY = "350 200";
    RunScript script;
    openEditor(script);
    key(script, 2560, "0x72");
    click(script, 2600, ACTOR_TOOL);
    click(script, 2700, ADD_ACTION);
    // Mid-drag: the hero under the pointer, no New window.
    script.at(2800, "mouse 6 138 105");
    script.at(2840, "mouse 0 138 105");
    script.at(2900, "mouse 6 198 75");
    script.at(2960, "screenshot " + picture("editor_add_dragging.png"));
    script.at(3000, "mouse 6 138 105");
    script.at(3070, "mouse 3 138 105");
    // The ground: the New window; an actor chosen in it, the hero dragged,
    // then OK.
    click(script, 3100, GROUND);
    click(script, 3200, NEW_LIST);
    click(script, 3300, NEW_ENTRY);
    dragOutAndBack(script, 3400);
    script.at(3700, "screenshot " + picture("editor_add_choice_kept.png"));
    click(script, 3730, NEW_OK);
    // Add again, ADD MANY: the hero dragged, then one more on the ground.
    click(script, 3830, ADD_ACTION);
    click(script, 3930, GROUND);
    click(script, 4030, NEW_LIST);
    click(script, 4130, NEW_ENTRY);
    click(script, 4230, ADD_MANY);
    dragOutAndBack(script, 4330);
    click(script, 4630, OTHER_GROUND);
    script.at(4730, "screenshot " + picture("editor_add_many.png"));
    click(script, 4760, FILE_MENU);
    click(script, 4860, SAVE_ACTORS);
    script.at(4960, "quit");
    const GameRun added = run("add.run", script);
    ASSERT_EQ(added.status, 0) << added.errors;

    const std::vector<HeroFrame> heroes = heroTrace(added.errors);
    ASSERT_FALSE(heroes.empty());
    EXPECT_TRUE(std::any_of(heroes.begin(), heroes.end(),
                            [](const HeroFrame& h) { return std::fabs(h.x - 300.0f - (worldX(198) - worldX(138))) < 2; }))
        << "the drag moved him";
    EXPECT_NEAR(heroes.back().x, 300.0f, 1.0f);
    EXPECT_NEAR(heroes.back().y, 584.0f, 1.0f);

    // The New window's dark title bar, across its top: none while dragging.
    const test::Picture dragging = test::load("editor_add_dragging.png");
    const test::Picture kept = test::load("editor_add_choice_kept.png");
    ASSERT_TRUE(dragging && kept);
    const auto newTitle = [](vuz::video::IImage* picture) {
        return test::countIn(picture, 290, 24, 180, 8, [](test::PicturePixel p) {
            return p.r > 90 && p.g < 40 && p.b < 40;
        });
    };
    EXPECT_EQ(newTitle(dragging.get()), 0);
    EXPECT_GT(newTitle(kept.get()), 100) << "the measure sees the window when it is shown";

    // One placed by OK, one by ADD MANY's click, each where the ground was
    // clicked; none where the hero was grabbed.
    std::vector<std::pair<int, int>> placed = placedActors(savedText(Dir.path("stage/actors_saved.xml")));
    ASSERT_EQ(placed.size(), 2u);
    std::sort(placed.begin(), placed.end());
    EXPECT_NEAR(placed[0].first, worldX(200), 1);
    EXPECT_NEAR(placed[0].second, worldY(60), 1);
    EXPECT_NEAR(placed[1].first, worldX(240), 1);
    EXPECT_NEAR(placed[1].second, worldY(110), 1);
}

// The hero picked: its Properties window opens right of it, clear of it,
// and its custom rows, more than the screen's height holds, scroll by the
// bar at the tab's right.
TEST_F(EditorRun, TheHerosPropertiesOpenBesideItAndTheirRowsScroll)
{
    RunScript script;
    openEditor(script);
    key(script, 2560, "0x72"); // F3: the hero stands still where it is picked
    click(script, 2600, ACTOR_TOOL);
    click(script, 2700, "133 95", 1);
    script.at(2800, "screenshot " + picture("editor_hero_beside.png"));
    click(script, 2850, "275 47");
    script.at(3000, "screenshot " + picture("editor_hero_custom_rows.png"));
    unsigned t = 3050;
    for (int i = 0; i < 6; ++i, t += 150)
        click(script, t, "381 312");
    script.at(t + 100, "screenshot " + picture("editor_hero_rows_scrolled.png"));
    script.at(t + 200, "quit");
    const GameRun run = this->run("hero.run", script);
    ASSERT_EQ(run.status, 0) << run.errors;

    const test::Picture beside = test::load("editor_hero_beside.png");
    const test::Picture custom = test::load("editor_hero_custom_rows.png");
    const test::Picture scrolled = test::load("editor_hero_rows_scrolled.png");
    ASSERT_TRUE(beside && custom && scrolled);
    // Right of the tool windows, the window's dark title bar starts right
    // of the hero's frame, which reaches 21 pixels right of its position at 133.
    int titleLeft = -1;
    for (int x = 70; x < 480 && titleLeft < 0; ++x) {
        const test::PicturePixel p = test::at(beside.get(), x, 26);
        if (p.r > 90 && p.g < 40 && p.b < 40)
            titleLeft = x;
    }
    EXPECT_GE(titleLeft, 133 + 21 + 16);
    // Scrolled, the rows under the tabs are others.
    EXPECT_NE(test::brightnessIn(custom.get(), titleLeft + 5, 60, 190, 200),
              test::brightnessIn(scrolled.get(), titleLeft + 5, 60, 190, 200));
}

// The captions' rows in a drop-down's picture: runs of rows holding black
// ink in the caption column, from under the bar to the pane's end.
std::vector<int> captionBands(vuz::video::IImage* picture, int left)
{
    // The pane and its separators are grey, the level under it is not.
    auto isPane = [](test::PicturePixel p) {
        return std::abs(p.r - p.g) < 6 && std::abs(p.g - p.b) < 6 && p.r >= 100;
    };
    std::vector<int> bands;
    int run = 0;
    for (int y = 13; y < 320 && isPane(test::at(picture, left + 98, y)); ++y) {
        const bool ink = test::countIn(picture, left + 20, y, 76, 1, [](test::PicturePixel p) {
                             return std::max({p.r, p.g, p.b}) < 60;
                         }) > 0;
        if (ink) {
            ++run;
        } else if (run > 0) {
            bands.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        bands.push_back(run);
    return bands;
}

// Each drop-down of the menu bar opened in turn over the first level, a
// picture of each: every caption on rows of its own, clear of the next, and
// the level menu one caption per level of the table.
TEST_F(EditorRun, EveryMenuOpensWithItsCaptionsApart)
{
    int levels = 0;
    {
        const test::GeneratedLevelTable table;
        levels = Game::m_totalLevelNumber;
    }
    ASSERT_GT(levels, 0);
    const struct
    {
        const char* picture;
        int titleX;
        // The drop-down's left edge: the title's column.
        int left;
        // Its captions; 0: as many as the level has layers, at least one.
        int captions;
    } menus[] = {
        {"editor_menu_file.png", 20, 0, 5},         {"editor_menu_view.png", 66, 44, 2},
        {"editor_menu_level_file.png", 128, 88, 4}, {"editor_menu_level.png", 193, 168, levels},
        {"editor_menu_save_level.png", 258, 218, 1}, {"editor_menu_layer_view.png", 338, 298, 0},
    };
    RunScript script;
    openEditor(script);
    unsigned t = 2600;
    for (const auto& menu : menus) {
        click(script, t, std::to_string(menu.titleX) + " 5");
        script.at(t + 100, "screenshot " + picture(menu.picture));
        // A press on the bar's empty end closes it again.
        click(script, t + 130, "470 5");
        t += 250;
    }
    script.at(t, "quit");
    const GameRun run = this->run("menus.run", script);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.picture);
        const test::Picture picture = test::load(menu.picture);
        ASSERT_TRUE(picture);
        const std::vector<int> bands = captionBands(picture.get(), menu.left);
        if (menu.captions > 0)
            EXPECT_EQ(static_cast<int>(bands.size()), menu.captions);
        else
            EXPECT_GE(bands.size(), 1u);
        // No band taller than the font's 7 rows: no caption runs into the next.
        for (int band : bands)
            EXPECT_LE(band, 7);
    }
}

// The lines a maintainer reads on standard error from the editor itself:
// the rows' trace ("editor: frame ...") left out.
std::vector<std::string> editorLines(const std::string& errors)
{
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("editor: ", 0) == 0 && line.rfind("editor: frame ", 0) != 0)
            lines.push_back(line);
    return lines;
}

// An actor file cut down to no actors, picked in Load Level Actors' dialog:
// refused in one line naming it, the level plays on with its hero where he
// stood, and the run ends as any other (status 0, nothing on standard
// output). Before, the level's actors were released and none came back.
TEST_F(EditorRun, AnActorFileWithoutAHeroPickedInTheDialogIsRefusedAndTheLevelPlaysOn)
{
    writeFile(Dir.path("stage/actors_saved.xml"), "<?xml version=\"1.0\"?>\n<Actors>\n</Actors>\n");
    RunScript script;
    openEditor(script);
    click(script, 2600, LEVEL_FILE_MENU);
    click(script, 2730, LOAD_ACTORS);
    script.at(2870, "screenshot " + picture("editor_refused_dialog.png"));
    click(script, 2900, SAVED_ACTORS_ENTRY);
    click(script, 3000, DIALOG_OK);
    script.at(3200, "screenshot " + picture("editor_refused_actors.png"));
    script.at(3300, "quit");
    const std::string path = writeFile(Dir.path("refused.run"), script.text());
    const test::ApartRun run = test::runGameApart(
        Dir.path("stage/game"), {"--level", "newScrapvale", "--editor", "--script", path}, Dir.path("stage"));
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = editorLines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    const std::string why = "/actors_saved.xml: no hero: no record of CLASS_ID 1, 29 or 48 that plays; not loaded, "
                            "the level is kept";
    ASSERT_GT(lines[0].size(), why.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - why.size()), why) << lines[0];
    EXPECT_TRUE(test::gameLines(run.errors).empty()) << run.errors;

    // The hero is traced to the last frame, standing where the level put him.
    const std::vector<HeroFrame> heroes = heroTrace(run.errors);
    ASSERT_GE(heroes.size(), 20u);
    const size_t refused = run.errors.find(lines[0]);
    const size_t lastHero = run.errors.rfind("hero: ");
    EXPECT_GT(lastHero, refused) << "traced after the refusal";
    EXPECT_EQ(heroes.back().x, 300.0f);
    EXPECT_EQ(heroes.back().y, 584.0f);
}

} // namespace
