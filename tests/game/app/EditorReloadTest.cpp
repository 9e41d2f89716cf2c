// Every editor command that loads part of the level again first lets go of
// the selection and its rows: a row committed or a Del pressed afterwards
// touches nothing that the reload deleted. Run under the address sanitizer,
// a use of a deleted trigger, actor or box fails here.

#include "EditorFixture.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "app/ActorObjectProxy.h"
#include "common/base/SafeDelete.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIFileOpenDialog.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using test::editorGui;
using test::editorMouse;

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

class EditorReload : public test::EditorTest
{
protected:
    void SetUp() override
    {
        test::EditorTest::SetUp();
        // A level that makes the actors it loads.
        delete Level;
        Recording = nullptr;
        Level = new GSLevel();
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
        Editor->OnEvent(editorGui(vuz::gui::EGUI_EVENT_FILE_SELECTED, chosen));
        chosen->drop();
    }

    void tool(vuz::s32 button)
    {
        Editor->OnEvent(editorGui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, Editor->m_toolWindow->getElementFromId(button)));
    }

    // A pick with the right button, where the level shows the world point.
    void pickAt(const vuz::core::vector2df& world)
    {
        const vuz::core::vector2df screen = Level->m_camera.GetPointerPosition(world);
        fingerAt(static_cast<int>(screen.X), static_cast<int>(screen.Y));
        Editor->OnEvent(editorMouse(vuz::EMIE_RMOUSE_LEFT_UP, static_cast<int>(screen.X), static_cast<int>(screen.Y)));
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
                return Editor->OnEvent(editorGui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, control));
            }
        }
        return false;
    }

    // "Del", then a press in the level with the trigger tool.
    void deleteWithTheTriggerTool()
    {
        Editor->m_toolMode = IGMEditor::TOOL_TRIGGER;
        Editor->OnEvent(editorGui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, Editor->m_actionWindow->getElementFromId(0)));
        Editor->OnEvent(editorMouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, 240, 160));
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

} // namespace
