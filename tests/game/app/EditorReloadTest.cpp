// Every editor command that loads part of the level again first lets go of
// the selection and its rows: a row committed or a Del pressed afterwards
// touches nothing that the reload deleted. Run under the address sanitizer,
// a use of a deleted trigger, actor or box fails here.
// A file such a load cannot take, missing, damaged or of another kind, is
// refused with one line naming it, and the level keeps what it had.
// Between reloads the rows follow the selection: after a drag, an edit
// through either tab or an actor rebuilt from its record they show what the
// object holds, and an object deleted or released leaves with its rows.

#include "EditorFixture.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "app/ActorObjectProxy.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIFileOpenDialog.h"
#include "nodes/BCLevelSceneNode.h"
#include "states/Game.h"

#include "RecordingLogger.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {


const char* const LEVEL_FOLDER = "data/level/scrapvale/";

// A file dialog whose choice the test makes.
class ChosenFile : public vuz::gui::IGUIFileOpenDialog
{
public:
    ChosenFile(vuz::s32 id, const std::string& path)
        : IGUIFileOpenDialog(nullptr, nullptr, id, vuz::core::rect<vuz::s32>(0, 0, 1, 1)), Path(path.begin(), path.end())
    {
    }
    const wchar_t* getFileName() const override { return Path.c_str(); }
    std::wstring Path;
};

// A level that makes the actors it loads, but those of one class as if their
// sprite were missing, when told.
class SpriteLosingLevel : public GSLevel
{
public:
    bool LoadActor(short* record) override
    {
        if (record[CActor::RECORD_CLASS_ID] != LostClass)
            return GSLevel::LoadActor(record);
        LoadFault::Record(LostSprite, "missing");
        return false;
    }
    int LostClass = -1;
    const char* LostSprite = "";
};

class EditorReload : public test::EditorTest
{
protected:
    void SetUp() override
    {
        test::EditorTest::SetUp();
        delete Level;
        Recording = nullptr;
        Losing = new SpriteLosingLevel();
        Level = Losing;
        Game::RegisterCurrentLevel(Level);
        Level->m_loadingStep = -1;
        // The actors' sprites find a picture of every sheet the game has.
        for (const auto& entry : std::filesystem::recursive_directory_iterator("data"))
            if (entry.path().extension() == ".png")
                Driver->registerTexture(entry.path().generic_string(), {2048, 2048});
        const std::string folder = LEVEL_FOLDER;
        Game::m_curLevelTriggersFile = (folder + "triggers.xml").c_str();
        Game::m_curLevelLayerFile = (folder + "actors.bin").c_str();
        Game::m_curLevelPhyFile = (folder + "physics.bin").c_str();
        ASSERT_TRUE(Physics::GetSingleton()->Create(Game::m_curLevelPhyFile.c_str()));
        ASSERT_TRUE(Level->LoadTriggers());
        ASSERT_TRUE(Level->LoadLayers(nullptr));
        Level->ActorTriggerBanded();
        Editor->Init(Device, Level);
        Editor->SetShown(true);
    }

    void TearDown() override
    {
        delete Editor;
        Editor = nullptr;
        SAFE_DELETE(Level);
        Game::RegisterCurrentLevel(nullptr);
        SAFE_DELETE(Physics::Instance());
        for (vuz::core::stringc* name : {&Game::m_curLevelLayerFile, &Game::m_curLevelTriggersFile,
                                         &Game::m_curLevelPhyFile})
            *name = "";
        test::EditorTest::TearDown();
    }

    void chooseFile(vuz::s32 dialog, const std::string& path)
    {
        ChosenFile* chosen = new ChosenFile(dialog, path);
        Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_FILE_SELECTED, chosen));
        chosen->drop();
    }

    void tool(vuz::s32 button)
    {
        Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, Editor->m_toolWindow->getElementFromId(button)));
    }

    // A pick with the right button, where the level shows the world point.
    void pickAt(const vuz::core::vector2df& world)
    {
        const vuz::core::vector2df screen = Level->m_camera.GetPointerPosition(world);
        fingerAt(static_cast<int>(screen.X), static_cast<int>(screen.Y));
        Editor->OnEvent(test::mouse(vuz::EMIE_RMOUSE_LEFT_UP, static_cast<int>(screen.X), static_cast<int>(screen.Y)));
    }

    void selectTrigger()
    {
        tool(1);
        ASSERT_GT(Level->m_triggers.size(), 0u);
        const CTrigger* trigger = Level->m_triggers[0];
        pickAt(vuz::core::vector2df(static_cast<float>(trigger->GetCenterX()), static_cast<float>(trigger->GetCenterY())));
    }

    void selectActor()
    {
        tool(3);
        ASSERT_GT(Level->m_actors.size(), 1u);
        Level->m_editActor = 1;
        pickAt(vuz::core::vector2df(Level->m_actors[1]->m_pos.X, Level->m_actors[1]->m_pos.Y));
    }

    void selectBox()
    {
        tool(2);
        Physics::Instance()->m_selectedBox = 0;
        pickAt(vuz::core::vector2df(0.0f, 0.0f));
    }

    // The first row with a text field: typed into and entered.
    bool commitARow()
    {
        for (vuz::u32 i = 0; i < Editor->m_properties.size(); ++i) {
            vuz::gui::IGUIElement* control = Editor->m_properties[i].m_control;
            if (control && control->getType() == vuz::gui::EGUI_ELEMENT_EDIT_BOX) {
                control->setText(L"3");
                return Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, control));
            }
        }
        return false;
    }

    // The control of the row of that name; null for none.
    vuz::gui::IGUIElement* rowControl(const wchar_t* name) const
    {
        for (vuz::u32 i = 0; i < Editor->m_properties.size(); ++i)
            if (Editor->m_properties[i].m_name == name)
                return Editor->m_properties[i].m_control;
        return nullptr;
    }

    std::wstring rowText(const wchar_t* name) const
    {
        const vuz::gui::IGUIElement* control = rowControl(name);
        return control ? control->getText() : L"(no row)";
    }

    // Typed into the row and entered.
    bool enter(const wchar_t* name, const std::wstring& text)
    {
        vuz::gui::IGUIElement* control = rowControl(name);
        if (!control)
            return false;
        control->setText(text.c_str());
        return Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, control));
    }

    static std::wstring whole(float value) { return std::to_wstring(static_cast<int>(value)); }

    SpriteLosingLevel* Losing = nullptr;

    // "Del", then a press in the level with the trigger tool.
    void deleteWithTheTriggerTool()
    {
        Editor->m_toolMode = IGMEditor::TOOL_TRIGGER;
        Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, Editor->m_actionWindow->getElementFromId(0)));
        Editor->OnEvent(test::mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, 240, 160));
        Editor->m_actionMode = IGMEditor::ACTION_NONE;
    }
};

TEST_F(EditorReload, EveryReloadDropsTheSelectionAndItsRowsFirst)
{
    const std::string folder = LEVEL_FOLDER;
    const struct
    {
        const char* reload;
        std::function<void()> run;
    } reloads[] = {
        {"Load Level 1", [&] { menuCommand(Editor->m_menuBar->getSubMenu(3), 0); }},
        {"Load Level Actors", [&] { chooseFile(3, folder + "actors.bin"); }},
        {"Load Triggers", [&] { menuCommand(Editor->m_menuBar->getSubMenu(0), 2); }},
        {"Load Level PhyBox", [&] { chooseFile(1, folder + "physics.bin"); }},
    };
    const struct
    {
        const char* kind;
        std::function<void()> select;
    } selections[] = {
        {"a trigger", [&] { selectTrigger(); }},
        {"an actor", [&] { selectActor(); }},
        {"a box", [&] { selectBox(); }},
    };
    for (const auto& reload : reloads) {
        for (const auto& selection : selections) {
            SCOPED_TRACE(std::string(reload.reload) + " with " + selection.kind + " selected");
            selection.select();
            ASSERT_NE(Editor->m_currentObject, nullptr);
            ASSERT_GT(Editor->m_properties.size(), 0u);

            const vuz::u32 triggers = Level->m_triggers.size();
            reload.run();
            EXPECT_EQ(Editor->m_currentObject, nullptr);
            EXPECT_EQ(Editor->m_properties.size(), 0u);
            EXPECT_FALSE(commitARow());
            deleteWithTheTriggerTool();
            EXPECT_EQ(Level->m_triggers.size(), triggers) << "nothing selected, nothing deleted";
        }
    }
}

// An actor or a trigger that leaves the level while picked takes the
// selection with it: its rows commit nothing.
TEST_F(EditorReload, ASelectionWhoseObjectLeftTheLevelIsDropped)
{
    selectActor();
    ASSERT_NE(dynamic_cast<ActorObjectProxy*>(Editor->m_currentObject), nullptr);
    Level->ReleaseActor(1);
    EXPECT_FALSE(commitARow());
    EXPECT_EQ(Editor->m_currentObject, nullptr);
    EXPECT_EQ(Editor->m_properties.size(), 0u);

    selectTrigger();
    ASSERT_NE(Editor->m_currentObject, nullptr);
    CTrigger* picked = Level->m_triggers[0];
    Level->RemoveTrigger(picked);
    delete picked;
    const vuz::u32 triggers = Level->m_triggers.size();
    deleteWithTheTriggerTool();
    EXPECT_EQ(Level->m_triggers.size(), triggers);
    EXPECT_EQ(Editor->m_currentObject, nullptr);
}

// A picked actor dragged, then edited through the rows of both tabs: each
// row shows what the actor holds after each step, and a row entered as
// shown leaves the actor where it is.
TEST_F(EditorReload, TheActorsRowsFollowADragAndEditsThroughEitherTab)
{
    selectActor();
    CActor* actor = Level->m_actors[1];
    ASSERT_NE(rowControl(L"POSX"), nullptr);
    ASSERT_NE(rowControl(L"KILLSCORE"), nullptr);

    // Dragged as the level drags it, the next frame's rows read its place.
    actor->SetPosition(actor->m_pos.X + 64.5f, actor->m_pos.Y - 40.0f, 0.0f);
    Editor->Render();
    EXPECT_EQ(rowText(L"POSX"), whole(actor->m_pos.X));
    EXPECT_EQ(rowText(L"POSY"), whole(actor->m_pos.Y));
    const vuz::core::vector3df dropped = actor->m_pos;
    ASSERT_TRUE(enter(L"POSX", rowText(L"POSX")));
    EXPECT_EQ(actor->m_pos.X, std::trunc(dropped.X)) << "not put back where it was loaded";
    EXPECT_EQ(actor->m_pos.Y, std::trunc(dropped.Y));

    // The class's kill score on "standard" is the actor's KILLSCORE on
    // "custom", and the other way round; out of range, held at the end.
    ASSERT_TRUE(enter(L"Kill Me U Got Score:", L"250"));
    EXPECT_EQ(rowText(L"KILLSCORE"), L"250");
    ASSERT_TRUE(enter(L"KILLSCORE", L"70000"));
    EXPECT_EQ(rowText(L"KILLSCORE"), L"32767");
    EXPECT_EQ(rowText(L"Kill Me U Got Score:"), L"32767");
    ASSERT_TRUE(enter(L"POSY", L"-20"));
    EXPECT_EQ(rowText(L"POSY"), L"0");
    EXPECT_EQ(actor->m_pos.Y, 0.0f);
    ASSERT_TRUE(enter(L"Player Count", L"3"));
    EXPECT_EQ(rowText(L"Player Count"), L"3");

    // A row being typed into keeps its text while the actor moves on.
    Gui->setFocus(rowControl(L"POSX"));
    rowControl(L"POSX")->setText(L"12");
    actor->SetPosition(500.0f, 300.0f, 0.0f);
    Editor->Render();
    EXPECT_EQ(rowText(L"POSX"), L"12");
    EXPECT_EQ(rowText(L"POSY"), L"300");
    Gui->removeFocus(rowControl(L"POSX"));
    Editor->Render();
    EXPECT_EQ(rowText(L"POSX"), L"500") << "not entered: the actor's place again";
}

// A picked trigger's rows show what it took: an edit it refuses shows its
// own value again, a list its own kind, and flags changed elsewhere show.
TEST_F(EditorReload, TheTriggersRowsShowWhatItTook)
{
    selectTrigger();
    CTrigger* trigger = Level->m_triggers[0];
    ASSERT_TRUE(enter(L"ID", L"999"));
    EXPECT_EQ(rowText(L"ID"), std::to_wstring(trigger->m_id));
    ASSERT_TRUE(enter(L"Player Count", L"21"));
    EXPECT_EQ(rowText(L"Player Count"), std::to_wstring(trigger->GetTriggerSysFlag() & 0x0F));

    auto* type = static_cast<vuz::gui::IGUIComboBox*>(rowControl(L"$Type"));
    ASSERT_NE(type, nullptr);
    const vuz::s32 kind = type->getSelected();
    const vuz::u32 kinds = type->getItemCount();
    type->setSelected(kind == 0 ? 1 : 0);
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_COMBO_BOX_CHANGED, type)));
    EXPECT_EQ(type->getSelected(), kind) << "a trigger's kind is fixed";
    EXPECT_EQ(type->getItemCount(), kinds) << "the list is not filled twice";

    auto* easy = static_cast<vuz::gui::IGUICheckBox*>(rowControl(L"Easy"));
    ASSERT_NE(easy, nullptr);
    trigger->SetTriggerSysFlag(trigger->GetTriggerSysFlag() ^ 0x10);
    const bool on = (trigger->GetTriggerSysFlag() & 0x10) != 0;
    Editor->Render();
    EXPECT_EQ(easy->isChecked(), on);
    easy->setChecked(!on);
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_CHECK_BOX_CHANGED, easy)));
    Editor->Render();
    EXPECT_EQ(easy->isChecked(), !on) << "ticked, kept";
    EXPECT_EQ((trigger->GetTriggerSysFlag() & 0x10) != 0, !on);
}

// Deleted with "Del", a trigger takes its rows along; an actor the level
// releases takes them at the next frame.
TEST_F(EditorReload, ADeletedOrReleasedObjectTakesItsRowsAlong)
{
    selectTrigger();
    ASSERT_GT(Editor->m_properties.size(), 0u);
    const vuz::u32 triggers = Level->m_triggers.size();
    deleteWithTheTriggerTool();
    EXPECT_EQ(Level->m_triggers.size(), triggers - 1);
    EXPECT_EQ(Editor->m_currentObject, nullptr);
    EXPECT_EQ(Editor->m_properties.size(), 0u);
    EXPECT_EQ(Editor->m_propertiesWindow->getRelativePosition().getHeight(), IGMEditor::EMPTY_PROPERTIES_HEIGHT);

    selectActor();
    ASSERT_GT(Editor->m_properties.size(), 0u);
    Level->ReleaseActor(1);
    Editor->Render();
    EXPECT_EQ(Editor->m_currentObject, nullptr);
    EXPECT_EQ(Editor->m_properties.size(), 0u);
}

// What of the level a load replaces: the background node, the ground body
// with its boxes' values, lines and map name, the actors and the triggers.
struct LevelParts
{
    const BCLevelSceneNode* background;
    int layers;
    const b2Body* ground;
    int boxes;
    std::vector<short> boxValues;
    int lines;
    std::string mapName;
    std::vector<const CActor*> actors;
    std::vector<const CTrigger*> triggers;
    int maxTriggerId;

    bool operator==(const LevelParts& o) const
    {
        return background == o.background && layers == o.layers && ground == o.ground && boxes == o.boxes &&
               boxValues == o.boxValues && lines == o.lines && mapName == o.mapName && actors == o.actors &&
               triggers == o.triggers && maxTriggerId == o.maxTriggerId;
    }
};

LevelParts partsOf(GSLevel& level)
{
    const Physics* physics = Physics::Instance();
    const vuz::core::array<std::int16_t>& values = physics->GetProperties();
    LevelParts parts{level.m_levelNode, level.GetForgroundLayerNum(), physics->GetGroundBody(),
                     physics->GetGroundBoxCount(), std::vector<short>(values.const_pointer(),
                                                                      values.const_pointer() + values.size()),
                     level.GetLinePhysics()->GetLineInfoPoolSize(), physics->GetMapName().c_str(), {}, {},
                     level.m_maxTriggerId};
    for (vuz::u32 i = 0; i < level.m_actors.size(); ++i)
        parts.actors.push_back(level.m_actors[i]);
    for (vuz::u32 i = 0; i < level.m_triggers.size(); ++i)
        parts.triggers.push_back(level.m_triggers[i]);
    return parts;
}

std::string bytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The four loads a maintainer starts with a level open; each case of the
// table puts a file the load cannot take where it reads. Each is refused
// with one line on standard error, also in the engine's log, naming the file
// and why, and the level keeps its background, ground, actors and triggers,
// and the pick with its rows.
TEST_F(EditorReload, AFileALoadCannotTakeIsRefusedNamingItAndTheLevelKept)
{
    Root::GetSingleton()->m_sceneManager = Manager;
    const std::string folder = LEVEL_FOLDER;
    ASSERT_EQ(Level->LoadLevelBackground_editor((folder + "background.bin").c_str()), 1);
    ASSERT_GT(Level->GetForgroundLayerNum(), 0);

    enum Load { FOREGROUND, PHYBOX, ACTORS, TRIGGERS };
    // The file's bytes made from the level's own of that kind; a null one
    // leaves the file missing, and `folder` puts a folder in its place.
    using Bytes = std::function<std::string(const std::string&)>;
    const Bytes empty = [](const std::string&) { return std::string(); };
    const Bytes cut = [](const std::string& own) { return own.substr(0, own.size() / 2); };
    const Bytes zeroed = [](const std::string& own) { return std::string(own.size(), '\0'); };
    const auto fileOf = [&](const char* name) { return [name, folder](const std::string&) { return bytesOf(folder + name); }; };
    const Bytes noActors = [](const std::string&) { return std::string("<?xml version=\"1.0\"?>\n<Actors>\n</Actors>\n"); };
    const struct
    {
        const char* name;
        Load load;
        const char* own;    // the level's file of the load's kind
        const char* chosen; // the name of the file the load is given
        Bytes bytes;
        bool folder;
        const char* why; // what the line says of the file; empty: any reason
    } cases[] = {
        {"foreground missing", FOREGROUND, "background.bin", "background.bin", nullptr, false, "missing"},
        {"foreground empty", FOREGROUND, "background.bin", "background.bin", empty, false, "empty or unreadable"},
        {"foreground cut", FOREGROUND, "background.bin", "background.bin", cut, false, ""},
        {"foreground zeroed", FOREGROUND, "background.bin", "background.bin", zeroed, false, ""},
        {"foreground a folder", FOREGROUND, "background.bin", "background.bin", nullptr, true, "a folder"},
        {"foreground a physics map", FOREGROUND, "background.bin", "background.bin", fileOf("physics.bin"), false, ""},
        {"foreground an actor file", FOREGROUND, "background.bin", "background.bin", fileOf("actors.bin"), false, ""},
        {"foreground a trigger file", FOREGROUND, "background.bin", "background.bin", fileOf("triggers.xml"), false, ""},
        {"phybox missing", PHYBOX, "physics.bin", "physics.bin", nullptr, false, "missing"},
        {"phybox empty", PHYBOX, "physics.bin", "physics.bin", empty, false, "empty or unreadable"},
        {"phybox cut", PHYBOX, "physics.bin", "physics.bin", cut, false, ""},
        {"phybox zeroed", PHYBOX, "physics.bin", "physics.bin", zeroed, false, ""},
        {"phybox a folder", PHYBOX, "physics.bin", "physics.bin", nullptr, true, "a folder"},
        {"phybox a background", PHYBOX, "physics.bin", "physics.bin", fileOf("background.bin"), false, ""},
        {"phybox an actor file", PHYBOX, "physics.bin", "physics.bin", fileOf("actors.bin"), false, ""},
        {"phybox a trigger file", PHYBOX, "physics.bin", "physics.bin", fileOf("triggers.xml"), false, ""},
        {"actors missing", ACTORS, "actors.bin", "actors.bin", nullptr, false, "missing"},
        {"actors empty", ACTORS, "actors.bin", "actors.bin", empty, false, "empty or unreadable"},
        {"actors cut", ACTORS, "actors.bin", "actors.bin", cut, false, ""},
        {"actors zeroed", ACTORS, "actors.bin", "actors.bin", zeroed, false, "record 0 at byte 0: no fields"},
        {"actors a folder", ACTORS, "actors.bin", "actors.bin", nullptr, true, "a folder"},
        {"actors without a hero", ACTORS, "actors.bin", "actors_saved.xml", noActors, false,
         "no hero: no record of CLASS_ID 1, 29 or 48 that plays"},
        {"actors a physics map", ACTORS, "actors.bin", "actors.bin", fileOf("physics.bin"), false, ""},
        {"actors a background", ACTORS, "actors.bin", "actors.bin", fileOf("background.bin"), false, ""},
        {"actors a trigger file", ACTORS, "actors.bin", "actors_saved.xml", fileOf("triggers.xml"), false, ""},
        {"actors a pickup file", ACTORS, "actors.bin", "actors_saved.xml", fileOf("bonus.xml"), false, ""},
        {"triggers missing", TRIGGERS, "triggers.xml", "triggers.xml", nullptr, false, "missing"},
        {"triggers empty", TRIGGERS, "triggers.xml", "triggers.xml", empty, false, "Trigger file refused (empty: no element in it)"},
        {"triggers cut", TRIGGERS, "triggers.xml", "triggers.xml", cut, false,
         "Trigger file refused (cut short: an element is left open or closed out of order)"},
        {"triggers a folder", TRIGGERS, "triggers.xml", "triggers.xml", nullptr, true, "a folder"},
        {"triggers a pickup file", TRIGGERS, "triggers.xml", "triggers.xml", fileOf("bonus.xml"), false,
         "Trigger file refused (not a trigger file: no <Triggers> root and no <Trigger> element)"},
        {"triggers an actor file", TRIGGERS, "triggers.xml", "triggers.xml", fileOf("actors.bin"), false, ""},
    };
    const vuz::core::stringc ownTriggers = Game::m_curLevelTriggersFile;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const std::string path = dir.path(std::to_string(n++) + "/" + c.chosen);
        if (c.folder)
            std::filesystem::create_directories(path);
        else if (c.bytes)
            dir.write(std::to_string(n - 1) + "/" + c.chosen, c.bytes(bytesOf(folder + c.own)));
        selectTrigger();
        ASSERT_NE(Editor->m_currentObject, nullptr);
        const vuz::u32 rows = Editor->m_properties.size();
        const LevelParts before = partsOf(*Level);

        test::AttachedLogger log;
        testing::internal::CaptureStderr();
        switch (c.load) {
        case FOREGROUND:
            chooseFile(0, path);
            break;
        case PHYBOX:
            chooseFile(1, path);
            break;
        case ACTORS:
            chooseFile(3, path);
            break;
        case TRIGGERS:
            Game::m_curLevelTriggersFile = path.c_str();
            menuCommand(Editor->m_menuBar->getSubMenu(0), 2);
            Game::m_curLevelTriggersFile = ownTriggers;
            break;
        }
        const std::string errors = testing::internal::GetCapturedStderr();

        const std::string head = "editor: " + path + ": ";
        const std::string tail = "; not loaded, the level is kept\n";
        ASSERT_EQ(errors.rfind(head, 0), 0u) << errors;
        ASSERT_GT(errors.size(), head.size() + tail.size()) << errors;
        EXPECT_EQ(errors.substr(errors.size() - tail.size()), tail) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        if (*c.why) {
            EXPECT_EQ(errors, head + c.why + tail);
        }
        bool logged = false;
        for (const auto& line : log.lines())
            logged = logged || line.text + "\n" == errors;
        EXPECT_TRUE(logged) << "the engine's log has the line too";
        EXPECT_FALSE(IsResourceError()) << "the game plays on";

        EXPECT_TRUE(partsOf(*Level) == before) << "the level changed";
        EXPECT_NE(Editor->m_currentObject, nullptr) << "the pick stays";
        EXPECT_EQ(Editor->m_properties.size(), rows);
    }

    // The level's own files are still taken, each replacing its part: the
    // marks made on the parts now go with them.
    Level->SetForgroundLayerViewStatus(0, false);
    Physics::Instance()->m_properties[0] = 12345;
    Level->m_actors[0]->m_spawnPos.X += 1000.0f;
    const float spawnX = Level->m_actors[0]->m_spawnPos.X;
    Level->m_triggers[0]->m_id = 31999;
    const LevelParts before = partsOf(*Level);
    chooseFile(0, folder + "background.bin");
    chooseFile(1, folder + "physics.bin");
    chooseFile(3, folder + "actors.bin");
    menuCommand(Editor->m_menuBar->getSubMenu(0), 2);
    const LevelParts after = partsOf(*Level);
    EXPECT_TRUE(Level->GetForgroundLayerViewStatus(0));
    EXPECT_NE(after.boxValues[0], 12345);
    EXPECT_EQ(after.boxes, before.boxes);
    EXPECT_EQ(after.actors.size(), before.actors.size());
    EXPECT_NE(Level->m_actors[0]->m_spawnPos.X, spawnX);
    EXPECT_EQ(after.triggers.size(), before.triggers.size());
    EXPECT_NE(Level->m_triggers[0]->m_id, 31999);
    Root::GetSingleton()->m_sceneManager = nullptr;
}

// What the check cannot tell, an actor of the file whose sprite does not
// load, comes after the level's actors went: the game ends naming the
// sprite, as the Level menu's loads do, rather than playing half a level.
TEST_F(EditorReload, AnActorOfTheCheckedFileThatDoesNotLoadEndsTheGameNamingItsFile)
{
    // The junkyard's dogs.
    Losing->LostClass = 13;
    Losing->LostSprite = "data/2d/lv_scrapvale/dog.bsprite";
    testing::internal::CaptureStderr();
    chooseFile(3, std::string(LEVEL_FOLDER) + "actors.bin");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "data/2d/lv_scrapvale/dog.bsprite: missing");
    EXPECT_EQ(errors.rfind("data/level/scrapvale/actors.bin: actor not loaded: record ", 0), 0u) << errors;
    EXPECT_EQ(errors.find("editor: "), std::string::npos) << "not refused: the game ends";
    ClearResourceError();
}

} // namespace
