// The level as the debug editor works on it: triggers and actors added and
// removed, actors linked to triggers by dragging the triggers' pins, actors
// and their spawn points picked and moved, the triggers' outlines, and parts
// of the level loaded again.
#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/ScreenLines.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/matrix4.h"
#include "core/vuzMath.h"
#include "nodes/BCLevelSceneNode.h"
#include "scene/ISceneManager.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/LevelEditorHooks.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <initializer_list>

namespace {

// The game key that deletes the picked actor; no raw code of the pad gives it.
const int KEY_DELETE_ACTOR = 0x800;
// How near the pointer a spawn point or a dragged pin must be, px per axis.
const float SPAWN_PICK_REACH = 10.0f;
const float PIN_LINK_REACH = 13.0f;

// The level's editor drag kinds.
enum EditDrag { DRAG_HOVER = 0, DRAG_ACTOR = 1, DRAG_PICK_SPAWN = 2, DRAG_SPAWN = 3 };

bool IsWithinReach(float x, float y, const vuz::core::position2d<int>& p, float reach)
{
    return std::fabs(x - static_cast<float>(p.X)) <= reach && std::fabs(y - static_cast<float>(p.Y)) <= reach;
}

// The actor's frame 0 around its feet: centred on x, standing on y.
bool FrameHoldsPoint(const CActor* actor, const vuz::core::position2d<int>& p)
{
    const vuz::core::rect<float> frame = GSLevel::EditorFrame(*actor);
    const float x = static_cast<float>(p.X);
    const float y = static_cast<float>(p.Y);
    return frame.UpperLeftCorner.X <= x && x <= frame.LowerRightCorner.X && frame.UpperLeftCorner.Y <= y &&
           y <= frame.LowerRightCorner.Y;
}

// An index into a list after the entry at `removed` left it.
void ShiftAfterRemoval(int& index, int removed)
{
    if (index == removed)
        index = -1;
    else if (index > removed)
        --index;
}

bool IsIndexOf(int index, unsigned size)
{
    return index >= 0 && static_cast<unsigned>(index) < size;
}

// Both the linked trigger and its id, so that no later pass links it again.
void Unlink(CActor* actor, CTrigger* trigger)
{
    actor->UnBandTriggerID(trigger->m_id);
    const vuz::s32 at = actor->m_bandTriggers.linear_search(trigger);
    if (at >= 0)
        actor->m_bandTriggers.erase(static_cast<vuz::u32>(at));
}

// The editor's outlines (colours as 0xAARRGGBB): translucent squares of this
// half side, in screen pixels, around spawn points; the hovered actor's frame.
const int SPAWN_MARK = 10;
const vuz::video::SColor SPAWN_SQUARE = vuz::video::SColor::fromA8R8G8B8(0x6E0000FF);
const vuz::video::SColor SPAWN_TRIANGLE = vuz::video::SColor::fromA8R8G8B8(0xFF00FF00);
const vuz::video::SColor PICKED_SQUARE = vuz::video::SColor::fromA8R8G8B8(0x6E00FF00);
const vuz::video::SColor PICKED_TRIANGLE = vuz::video::SColor::fromA8R8G8B8(0xFF0000FF);
const vuz::video::SColor WAY_TO_SPAWN = vuz::video::SColor::fromA8R8G8B8(0xFFFFFFFF);
const vuz::video::SColor HOVERED_FRAME = vuz::video::SColor::fromA8R8G8B8(0x6E00FF00);

vuz::core::position2d<int> ScreenPixel(const vuz::core::vector2df& screen)
{
    return vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(screen.X),
                                      vuz::core::truncateSaturated<int>(screen.Y));
}

// The square around a spawn point with the triangle standing in it.
void DrawSpawnMark(vuz::video::IVideoDriver* driver, const vuz::core::position2d<int>& at, vuz::video::SColor square,
                   vuz::video::SColor triangle)
{
    const int m = SPAWN_MARK;
    driver->draw2DRectangle(square, vuz::core::rect<int>(at.X - m, at.Y - m, at.X + m, at.Y + m));
    const vuz::core::position2d<int> apex(at.X, at.Y - m);
    const vuz::core::position2d<int> left(at.X - m, at.Y + m);
    const vuz::core::position2d<int> right(at.X + m, at.Y + m);
    driver->draw2DLine(apex, right, triangle);
    driver->draw2DLine(right, left, triangle);
    driver->draw2DLine(left, apex, triangle);
}

bool IsDragButtonDown()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    return mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON);
}

} // namespace

void GSLevel::AddTrigger(CTrigger* trigger)
{
    if (!trigger)
        return;
    trigger->m_id = NextTriggerId();
    m_triggers.push_back(trigger);
}

void GSLevel::RemoveTrigger(CTrigger* trigger)
{
    const vuz::s32 at = m_triggers.linear_search(trigger);
    if (!trigger || at < 0)
        return;
    m_triggers.erase(static_cast<vuz::u32>(at));
    for (unsigned i = 0; i < m_actors.size(); ++i)
        Unlink(m_actors[i], trigger);
    ShiftAfterRemoval(m_pinTrigger, at);
    if (m_pinTrigger < 0)
        m_pinDrag = 0;
}

void GSLevel::ReleaseActor(int index)
{
    if (!IsIndexOf(index, m_actors.size()))
        return;
    CActor* actor = m_actors[static_cast<vuz::u32>(index)];
    InActivateActor(actor);
    ForgetActor(actor);
    m_actors.erase(static_cast<vuz::u32>(index));
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->m_boundActor == actor)
            m_actors[i]->m_boundActor = nullptr;
    for (int* kept : {&m_editActor, &m_editPin, &m_pinActor, &m_spaceObjectManagerIndex})
        ShiftAfterRemoval(*kept, index);
    delete actor;
}

void GSLevel::AddItemToBonusManager(stBonus record)
{
    if (m_bonusManager)
        m_bonusManager->Add(record);
}

CTrigger* GSLevel::PickTheTrigger()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return nullptr;
    const vuz::core::vector2df at =
        m_camera.GetWorldPositionOfPointer(vuz::core::position2d<int>(mouse->m_cursorX, mouse->m_cursorY));
    const vuz::core::vector3df point(at.X, at.Y, 0.0f);
    for (unsigned i = 0; i < m_triggers.size(); ++i)
        if (m_triggers[i]->IsColWithTrigger(point))
            return m_triggers[i];
    return nullptr;
}

vuz::core::position2d<int> GSLevel::GetEditorPointer() const
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    const int x = mouse ? mouse->m_cursorX : 0;
    const int y = mouse ? mouse->m_cursorY : 0;
    return EditorPixel(vuz::core::position2d<int>(x, y));
}

vuz::core::position2d<int> GSLevel::EditorPixel(const vuz::core::position2d<int>& screenPoint) const
{
    const vuz::core::vector2df at = m_camera.GetWorldPositionOfPointer(screenPoint);
    return vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(at.X), vuz::core::truncateSaturated<int>(at.Y));
}

int GSLevel::EditorActorAt(const vuz::core::position2d<int>& worldPixel) const
{
    int found = -1;
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (FrameHoldsPoint(m_actors[i], worldPixel))
            found = static_cast<int>(i);
    return found;
}

bool GSLevel::EditorPressGrabsActor(const vuz::core::position2d<int>& screenPoint) const
{
    const bool grabs = LevelEditorHooks::PointerMovesActors && LevelEditorHooks::PointerMovesActors(this);
    return m_bEditMode && m_editDrag == DRAG_HOVER && grabs && EditorActorAt(EditorPixel(screenPoint)) >= 0;
}

void GSLevel::Debug_TrigerActorBand()
{
    if (!m_bEditMode)
        return;
    const vuz::core::position2d<int> pointer = GetEditorPointer();
    const bool down = IsDragButtonDown();
    if (m_pinDrag == 1 && IsIndexOf(m_pinTrigger, m_triggers.size())) {
        CTrigger* trigger = m_triggers[static_cast<vuz::u32>(m_pinTrigger)];
        trigger->debug_SetLinkerPinPos(pointer.X, pointer.Y);
        m_pinActor = -1;
        for (unsigned i = 0; i < m_actors.size(); ++i)
            if (IsWithinReach(m_actors[i]->m_pos.X, m_actors[i]->m_pos.Y, pointer, PIN_LINK_REACH))
                m_pinActor = static_cast<int>(i);
        if (down)
            return;
        for (unsigned i = 0; i < m_actors.size(); ++i)
            Unlink(m_actors[i], trigger);
        if (m_pinActor >= 0)
            m_actors[static_cast<vuz::u32>(m_pinActor)]->BandTriggerID(trigger->m_id);
        else
            trigger->debug_ResetLinkerPinPos();
        m_pinDrag = 0;
        return;
    }
    m_pinDrag = 0;
    m_pinTrigger = -1;
    m_pinActor = -1;
    LinkBandedTriggers(false);
    for (unsigned i = 0; i < m_triggers.size(); ++i) {
        CTrigger* trigger = m_triggers[i];
        trigger->m_bSelected = trigger->m_pinRect.isPointInside(pointer);
        if (trigger->m_bSelected && down) {
            m_pinDrag = 1;
            m_pinTrigger = static_cast<int>(i);
            break;
        }
    }
}

void GSLevel::DebugDraw()
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!driver)
        return;
    vuz::core::matrix4 view;
    const float focal = graphics ? graphics->GetFocalLength(Root::GetSingleton()->m_sceneManager) : 0.0f;
    // The 3D view has y up.
    view.setTranslation(vuz::core::vector3df(-m_camera.m_x, m_camera.m_y, focal));
    driver->setTransform(vuz::video::ETS_WORLD, view);
    for (unsigned i = 0; i < m_triggers.size(); ++i)
        m_triggers[i]->Draw(m_bEditMode);
}

void GSLevel::DrawEditorOutlines() const
{
    const ScreenLines screen(Root::GetSingleton()->m_driver);
    vuz::video::IVideoDriver* driver = screen.Driver();
    if (!driver)
        return;
    const CActor* selected = LevelEditorHooks::SelectedActor ? LevelEditorHooks::SelectedActor() : nullptr;
    // The squares and the frame let the level show through.
    driver->set2DUseVertexAlpha(true);
    for (unsigned i = 0; i < m_actors.size(); ++i) {
        CActor* actor = m_actors[i];
        const vuz::core::position2d<int> spawn = ScreenPixel(GetScreenPoint(actor->m_spawnPos));
        const vuz::core::position2d<int> at =
            ScreenPixel(GetScreenPoint(vuz::core::vector2df(actor->m_pos.X, actor->m_pos.Y)));
        DrawSpawnMark(driver, spawn, SPAWN_SQUARE, SPAWN_TRIANGLE);
        driver->draw2DLine(at, spawn, WAY_TO_SPAWN);
        if (static_cast<int>(i) == m_editActor) {
            const vuz::core::rect<float> frame = EditorFrame(*actor);
            const vuz::core::position2d<int> upperLeft = ScreenPixel(
                GetScreenPoint(vuz::core::vector2df(frame.UpperLeftCorner.X, frame.UpperLeftCorner.Y)));
            const vuz::core::position2d<int> lowerRight = ScreenPixel(
                GetScreenPoint(vuz::core::vector2df(frame.LowerRightCorner.X, frame.LowerRightCorner.Y)));
            driver->draw2DRectangle(HOVERED_FRAME, vuz::core::rect<int>(upperLeft, lowerRight));
        }
        if (static_cast<int>(i) == m_editPin || actor == selected)
            DrawSpawnMark(driver, spawn, PICKED_SQUARE, PICKED_TRIANGLE);
    }
    driver->set2DUseVertexAlpha(false);
}

int GSLevel::LoadLevelBackground_editor(const char* path)
{
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    if (!scene) {
        LoadFault::Record(path, "no scene to load it into");
        return 0;
    }
    // Read into a node of its own, beside the one shown, which stays when
    // the file is refused.
    BCLevelSceneNode* node = new BCLevelSceneNode(scene->getRootSceneNode(), scene, -1, this, vuz::core::vector3df(),
                                                  vuz::core::quaternion(), vuz::core::vector3df(1, 1, 1));
    if (!node->LoadLevelData(path)) {
        node->remove();
        node->drop();
        return 0;
    }
    if (m_levelNode) {
        m_levelNode->remove();
        m_levelNode->drop();
    }
    m_levelNode = node;
    return 1;
}

void GSLevel::debug_LoadLevel(int levelIndex)
{
    // The level's name and files are read by this index.
    if (levelIndex < 0 || levelIndex >= Game::m_totalLevelNumber)
        return;
    Game::m_curLevelId = levelIndex;
    Game::InitLevelInfo();
    // The files are taken as the level's own loading takes them: the first
    // that cannot be had ends the game naming it, as --level does.
    const unsigned faultMark = LoadFault::Mark();
    bool loaded = true;
    if (Physics* physics = Physics::Instance()) {
        physics->DeleteMyWorld();
        loaded = physics->CreateGround(Game::m_curLevelPhyFile.c_str());
    }
    // Before the triggers go: the actors hold links to them.
    ReleaseAllActors();
    // The loader deletes the old triggers before it reads the file.
    loaded = loaded && LoadTriggers() && LoadLayers(nullptr) && HasHero(nullptr);
    if (!loaded) {
        SetResourceError(LoadFault::Since(faultMark, "level " + std::string(CurrentLevelName().c_str()) +
                                                         ": could not be loaded"));
        return;
    }
    ActorTriggerBanded();
}

int GSLevel::debug_LoadLayers(const char* path)
{
    if (!CheckLayers(path))
        return 0;
    const unsigned faultMark = LoadFault::Mark();
    ReleaseAllActors();
    // What the file cannot tell, an actor it names whose sprite does not
    // load, leaves the level half loaded: the game ends naming the file, as
    // the Level menu's loads do.
    if (!LoadLayers(path) || !HasHero(path))
        SetResourceError(LoadFault::Of(faultMark, path));
    return 1;
}

vuz::core::rect<float> GSLevel::EditorFrame(const CActor& actor)
{
    const float halfWidth = static_cast<float>(actor.GetFrameWidth(0)) / 2.0f;
    const float height = static_cast<float>(actor.GetFrameHeight(0));
    return vuz::core::rect<float>(actor.m_pos.X - halfWidth, actor.m_pos.Y - height, actor.m_pos.X + halfWidth,
                                  actor.m_pos.Y);
}

bool GSLevel::IsEditorDragging() const
{
    const Physics* physics = Physics::Instance();
    if (physics && physics->m_editMode != Physics::EDIT_NONE)
        return true;
    return m_bEditMode && (m_editDrag == DRAG_ACTOR || m_editDrag == DRAG_SPAWN || m_pinDrag == 1);
}

void GSLevel::UpdateEditorPicking()
{
    const vuz::core::position2d<int> pointer = GetEditorPointer();
    const vuz::core::vector2df at(static_cast<float>(pointer.X), static_cast<float>(pointer.Y));
    const bool down = IsDragButtonDown();
    // A press with another tool places or picks that tool's object: the
    // actor under it stays where it is.
    const bool grabs = LevelEditorHooks::PointerMovesActors && LevelEditorHooks::PointerMovesActors(this);
    switch (m_editDrag) {
    case DRAG_HOVER:
        m_editActor = EditorActorAt(pointer);
        m_editPin = -1;
        if (down && grabs) {
            m_editDrag = DRAG_ACTOR;
            if (IsIndexOf(m_editActor, m_actors.size())) {
                const CActor* actor = m_actors[static_cast<vuz::u32>(m_editActor)];
                m_editGrab = vuz::core::vector2df(actor->m_pos.X, actor->m_pos.Y) - at;
            }
        }
        break;
    case DRAG_ACTOR:
        if (down && IsIndexOf(m_editActor, m_actors.size())) {
            m_actors[static_cast<vuz::u32>(m_editActor)]->SetPosition(at.X + m_editGrab.X, at.Y + m_editGrab.Y, 0.0f);
        } else if (!down) {
            m_editDrag = DRAG_HOVER;
            m_editActor = -1;
        }
        break;
    case DRAG_PICK_SPAWN: {
        m_editActor = -1;
        m_editPin = -1;
        for (unsigned i = 0; i < m_actors.size(); ++i)
            if (IsWithinReach(m_actors[i]->m_spawnPos.X, m_actors[i]->m_spawnPos.Y, pointer, SPAWN_PICK_REACH))
                m_editPin = static_cast<int>(i);
        const Keyboard* keys = Root::GetSingleton()->GetKeyBoard();
        if (down && grabs) {
            m_editDrag = DRAG_SPAWN;
            if (IsIndexOf(m_editPin, m_actors.size()))
                m_editGrab = m_actors[static_cast<vuz::u32>(m_editPin)]->m_spawnPos - at;
        } else if (!down && keys && keys->WasKeyPressed(KEY_DELETE_ACTOR)) {
            ReleaseActor(m_editPin);
        }
        break;
    }
    case DRAG_SPAWN:
        if (down && IsIndexOf(m_editPin, m_actors.size())) {
            m_actors[static_cast<vuz::u32>(m_editPin)]->m_spawnPos = at + m_editGrab;
        } else if (!down) {
            m_editDrag = DRAG_PICK_SPAWN;
            m_editPin = -1;
        }
        break;
    default:
        break;
    }
}
