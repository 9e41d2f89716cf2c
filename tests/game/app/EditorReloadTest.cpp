// Every editor command that loads part of the level again first lets go of
// the selection and its rows: a row committed or a Del pressed afterwards
// touches nothing that the reload deleted. Run under the address sanitizer,
// a use of a deleted trigger, actor or box fails here.
// Between reloads the rows follow the selection: after a drag, an edit
// through either tab or an actor rebuilt from its record they show what the
// object holds, and an object deleted or released leaves with its rows.

#include "EditorFixture.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "app/ActorObjectProxy.h"
#include "common/base/SafeDelete.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIFileOpenDialog.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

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

} // namespace
