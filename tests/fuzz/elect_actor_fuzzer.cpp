// The electric world's spider (with its venoms), roller, wall, laser camera,
// fan, fan button, bee (with its sparks), USB snake (with its snake),
// honeycomb (with its bees), lightning, two bomb capacitors, goldfish tank, a
// disk tower stack, locust swarm and granny built from level records and Lua
// tuning taken from the input (the swarm brought into play by hand, the
// granny answered as a caught hero answers when the input says so), the
// computer mouse armed as the input says (its camera or shots), the music cat
// (its pools filled and its stage and fan taken from the input), a disk
// platform of the input's mode and speeds, and a mother spider with a baby
// (with its drops) of a record on a route the input places, then played for
// 300 frames of the input's lengths around a hero the input places and
// moves, the camera's beam meeting ground and a roller box the input places,
// the snake, the mouse's shots, the cat's notes and the baby's drops touching
// ground and the snake answering the hero's grab as the input says, the
// capacitors blasting the level's active actors: no crash, no read outside
// the record, and no position, speed, tilt, angle, beam end, wind range,
// streak alpha, note alpha, state time, jump time or stack spacing that is
// not a number.

#include "GameFuzz.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/capacitor/CElectLightening.h"
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/disktower/CDvdTowerManager.h"
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/granny/CGranny.h"
#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/mother/CBabySpider.h"
#include "ai/elect/mother/CMotherSpider.h"
#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/tank/CGoldFishTank.h"
#include "ai/elect/wall/CWall.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "contentgen/SpriteWriter.h"
#include "lua/LuaTinker.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A frame reads at least six bytes in its head alone (length, place, hit), so short inputs run dry
// early. The remaining frames still play, with time standing still, the hero at 0,0 and no hit.
const int FRAMES = 300;

// The input read from the front; zeros once it is used up.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // Past the end it gives 0 instead of failing, so code below may ask for as much as it likes
    // and an input of any length plays a whole run.
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Any 16-bit value can come out, from -32768 to 32767, so places, record fields and counts
    // made from it may be negative.
    short field() { return static_cast<short>(byte() | (byte() << 8)); }
    // A tuning value, any float of the input's bits but a few tame ones first.
    double number()
    {
        // The four bytes are put together lowest first by shifting, so the same input gives the
        // same number whatever the byte order of the machine.
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float value;
        // Copying the bits keeps to the aliasing rules, which a pointer cast from the integer to
        // the float would break.
        std::memcpy(&value, &bits, sizeof value);
        // An infinity or NaN would be printed into the Lua script as a bare word such as inf,
        // which Lua reads as a variable. The bits taken as a whole number and reduced to
        // -4999..4999 replace it: the bits of plus infinity, 0x7F800000, are 2139095040 and give
        // 40.
        return std::isfinite(value) ? value : static_cast<double>(static_cast<std::int32_t>(bits) % 5000);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A hero standing where the input puts him, with a box on his feet.
class Hero : public CActor
{
public:
    // The same tag is put on the messages sent in the hero's name to the granny and the snake
    // below.
    Hero() { m_type = TQ_MESSAGE_TAG_WORM; }
    // Called once a frame, so the hero jumps from point to point rather than walking, and is
    // active again at the start of each frame whatever happened to him in the last one.
    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        m_bActive = true;
    }
    // The position is the middle of his feet and y grows downwards, so the box reaches 40 up and
    // 10 to each side. At (100.7, 200) the x is cut to 100 and the box is 90,160 to 110,200.
    vuz::core::rect<int> GetActorColBoxInWorld() override
    {
        const int x = static_cast<int>(m_pos.X), y = static_cast<int>(m_pos.Y);
        return vuz::core::rect<int>(x - 10, y - 40, x + 10, y);
    }
};

// The smallest level the actors can be played in: one living hero, a camera centred where the
// frame loop puts it, and score and kill calls that do nothing. It owns neither the hero nor the
// actors in its lists.
class Level : public IActorLevel
{
public:
    // The level makes itself the current one for as long as it lives, so it has to be built before
    // the actors and destroyed after them.
    Level() { IActorLevel::SetCurrent(this); }
    ~Level() override { IActorLevel::SetCurrent(nullptr); }
    vuz::core::vector2df GetCameraCentre() const override { return Centre; }
    int GetCameraWidth() const override { return 1080; }
    int GetCameraHeight() const override { return 720; }
    int GetDifficulty() const override { return 0; }
    float GetLevelDifficultyFactor() const override { return 1.0f; }
    void AddScore(int, int) override {}
    void CountKill(int, int, int) override {}
    int GetMainPlayerCount() const override { return 1; }
    CActor* GetMainPlayer(int i) const override { return i == 0 ? Player : nullptr; }
    int GetMainPlayerAliveCount() const override { return 1; }
    CActor* GetMainPlayerAlive(int i) const override { return i == 0 ? Player : nullptr; }
    bool IsMainPlayerGameOver(int i) const override { return i != 0; }
    vuz::core::array<CActor*>& GetActorList() override { return All; }
    // The list is rebuilt on each call in the same member array, so a reference from an earlier
    // call shows the new contents. Read it before asking again.
    vuz::core::array<CActor*>& GetActiveActorList() override
    {
        Active.clear();
        for (vuz::u32 i = 0; i < All.size(); ++i)
            if (All[i]->m_bActive)
                Active.push_back(All[i]);
        return Active;
    }
    bool IsMainPlayerAlive(int i) const override { return i == 0; }
    // The snake drops into play as the game's level brings it.
    bool ActivateActor(CActor* actor, bool) override
    {
        // A null or already active actor is refused with false. Otherwise the collision box is set
        // up before Activate, the same order the frame loop uses.
        if (!actor || actor->m_bActive)
            return false;
        actor->InitActorColBox();
        actor->Activate();
        return true;
    }
    void InActivateActor(CActor* actor) override
    {
        if (actor && actor->m_bActive)
            actor->InActivate();
    }

    vuz::core::vector2df Centre;
    CActor* Player = nullptr;
    // Borrowed pointers, filled once when the actors have all been built. The mother spider, her
    // baby and the box shapes are not in it, so actors that walk the list do not meet them.
    vuz::core::array<CActor*> All;
    vuz::core::array<CActor*> Active;
};

[[noreturn]] void broken()
{
    // The trap kills the process on the spot, which the fuzzer reports as a crash and keeps the
    // input for.
    __builtin_trap();
}

void checkNumbers(const CActor& actor)
{
    // Only NaN fails here. Tuning may be any finite float, so sums may overflow to infinity and
    // that is let through.
    for (float v : {actor.m_pos.X, actor.m_pos.Y, actor.m_v.X, actor.m_v.Y, actor.m_a.X, actor.m_a.Y})
        if (std::isnan(v))
            broken();
}

// A box shape of the input's place and size, of level ground or owned by an
// actor of that kind, in the world.
class BoxShape : public CActor
{
public:
    // The box is placed and sized from the input as it is built, so the order in which the shapes
    // are declared decides which bytes each one gets.
    BoxShape(b2World& world, Input& in, TQ_MESSAGE_TAG tag, bool ground) : m_world(world)
    {
        m_type = tag;
        SetPosition(static_cast<float>(in.field()), static_cast<float>(in.field()), 0.0f);
        // These are half sizes. The added 1 keeps a zero byte from making a flat polygon, which
        // Box2D does not accept; a byte of 0..255 gives a box 2 to 512 wide.
        const float w = static_cast<float>(in.byte() + 1);
        const float h = static_cast<float>(in.byte() + 1);
        b2PolygonDef* box = new b2PolygonDef();
        box->vertexCount = 4;
        // Box2D wants the corners of a convex polygon in counter-clockwise order, so keep this
        // sequence when changing the shape.
        box->vertices[0].Set(-w, -h);
        box->vertices[1].Set(w, -h);
        box->vertices[2].Set(w, h);
        box->vertices[3].Set(-w, h);
        // A sensor pushes nothing away. The box is only there to be handed to an actor by touch.
        box->isSensor = true;
        box->filter.categoryBits = ground ? static_cast<std::uint16_t>(PHY_BOX_TYPE_GROUND) : 1;
        m_shapeDef = box;
        CreatePhysics(&world);
        // Level ground belongs to no actor, so its owner is cleared once the shape exists; the
        // other kinds keep theirs.
        if (ground)
            m_shapeProperties.m_owner = nullptr;
    }
    // The shape is taken out of the world here, so the world must outlive it. Below, the world is
    // declared before the boxes for that reason.
    ~BoxShape() override { DestroyPhysics(&m_world); }

private:
    b2World& m_world;
};

// Hands an actor a made-up contact directly, without the physics world finding one. The two need
// not overlap at all, so an actor meets contacts at places its own movement would not lead to.
void touch(CActor& actor, b2Shape* shape)
{
    if (!shape)
        return;
    b2ContactPoint point;
    point.shape1 = actor.m_shape;
    point.shape2 = shape;
    // The contact point is the place of the other shape's body, which the input chose, and not a
    // point worked out from both shapes.
    point.position = shape->GetBody()->GetPosition();
    point.normal = b2Vec2(0.0f, 1.0f);
    // In Box2D a negative separation means the shapes overlap, here by one unit.
    point.separation = -1.0f;
    actor.CheckCollision(shape, &point);
}

// Checks the values that belong to one kind of actor, after checkNumbers has seen the common ones.
// Values tested with isnan may still be infinite; those tested with isfinite may not. An actor of
// a kind not named here passes without a check.
void checkElect(CActor& actor)
{
    // The laser is read without a null test, so a camera may come here only after its LoadRes
    // succeeded; the building code drops those that fail.
    if (const CLaserCamera* camera = dynamic_cast<const CLaserCamera*>(&actor)) {
        for (float v : {camera->m_fCurAngle, camera->m_fScanSpeed, camera->m_laserEnd.X, camera->m_laserEnd.Y,
                        camera->m_pLaser->GetRenderFX()->GetScaleY()})
            if (std::isnan(v))
                broken();
    }
    if (const CDvdTower* tower = dynamic_cast<const CDvdTower*>(&actor)) {
        if (!std::isfinite(tower->m_fJumpTime))
            broken();
        // The disk is a separate actor that the tower may be without, and nothing else in the
        // frame loop looks at its numbers.
        if (tower->m_pDisk)
            checkNumbers(*tower->m_pDisk);
    }
    if (const CDvdTowerManager* manager = dynamic_cast<const CDvdTowerManager*>(&actor))
        if (!std::isfinite(manager->m_fTowerSpacing) || !std::isfinite(manager->m_fJumpOffsetX))
            broken();
    if (const CElectBee* bee = dynamic_cast<const CElectBee*>(&actor)) {
        // Spark slots may be empty, so each is tested before it is read.
        for (const CAttachActor* spark : bee->m_pSparks)
            if (spark)
                checkNumbers(*spark);
    }
    if (const CUsbSnake* perch = dynamic_cast<const CUsbSnake*>(&actor)) {
        if (perch->m_pSnake)
            checkNumbers(*perch->m_pSnake);
    }
    if (const CComputerMouse* mouse = dynamic_cast<const CComputerMouse*>(&actor)) {
        if (mouse->m_weapon)
            checkNumbers(*mouse->m_weapon);
        for (unsigned i = 0; i < mouse->m_weapons.size(); ++i)
            checkNumbers(*mouse->m_weapons[i]);
    }
    if (const CMusicCat* cat = dynamic_cast<const CMusicCat*>(&actor)) {
        // Notes and waves are kept in two pools of the same piece type, so one loop checks both.
        // Pieces that are not in play are checked too.
        for (const vuz::core::array<CAttachActor*>* pool : {&cat->m_notes, &cat->m_waves})
            for (unsigned i = 0; i < pool->size(); ++i) {
                const CAttachActor* piece = (*pool)[i];
                checkNumbers(*piece);
                if (!std::isfinite(piece->m_renderFX.m_alpha) || cat->m_noteCount < 0)
                    broken();
            }
        if (std::isnan(cat->m_stateTime) || std::isnan(cat->m_fanTimer))
            broken();
    }
    if (const CElectFan* fan = dynamic_cast<const CElectFan*>(&actor)) {
        if (std::isnan(fan->m_fRange))
            broken();
        for (int i = 0; i < CElectFan::STREAK_COUNT; ++i)
            if (!std::isfinite(fan->GetStreakAlpha(i)))
                broken();
    }
}

// A sheet with frames of a box about the origin and animations of every
// frame in turn, without its picture (the null driver makes no textures).
void writeSprite(const std::string& folder, const char* name, int frames, int anims, int top, int bottom)
{
    // One module, 40 wide and as high as the box, serves all the frames. For the spider's -2 to 42
    // its height is 44.
    contentgen::SpriteData s;
    s.Images = {{"e.bmp", 2, 2}};
    contentgen::SpriteModule module;
    module.Image = 0;
    module.SizeX = 40;
    module.SizeY = static_cast<std::int16_t>(bottom - top);
    s.Modules = {module};
    for (int f = 0; f < frames; ++f) {
        contentgen::SpriteFrame frame;
        // The module starts at x -20, so its 40 columns lie evenly about the origin, and the
        // frame's rectangle covers the same area.
        frame.FModules = {{0, -20, static_cast<std::int16_t>(top), 0}};
        frame.Rects = {{-20, top, 20, bottom}};
        s.Frames.push_back(frame);
        // The call names the frame by its index in the sheet, so the frame has to be added first.
        contentgen::fitFrameBox(s, static_cast<std::size_t>(f));
    }
    contentgen::SpriteAnim anim;
    for (int f = 0; f < frames; ++f)
        anim.AFrames.push_back({static_cast<std::uint16_t>(f), 1, 0, 0, 0});
    // All animations are copies of the same one. The count matters only so that an animation
    // number an actor asks for exists in the sheet.
    s.Anims.assign(static_cast<std::size_t>(anims), anim);
    std::string error;
    const std::vector<std::uint8_t> bytes = contentgen::writeSprite(s, &error);
    if (bytes.empty())
        fuzz::setUpFailed("cannot write the sprite", error);
    // Folder and name are joined with nothing between them, so the folder text must already end in
    // a separator.
    fuzz::writeFile(folder + name + ".bsprite", bytes.data(), bytes.size());
}

// Registered again before each input: an actor's end may give up the entry.
void registerSprites(const std::string& folder)
{
    // Each name here needs a sheet written by setUp; one without a file stops the run as a failed
    // set-up.
    for (const char* name : {"lv_elect/elect_spider", "lv_elect/elect_spider_mucus", "lv_elect/transistor",
                             "lv_elect/elect_wall", "lv_elect/elect_cam", "lv_elect/laser", "lv_elect/elect_fan",
                             "lv_elect/effect_elect_fan", "lv_elect/fan_button", "lv_elect/elect_bee",
                             "lv_elect/usbsnake", "lv_elect/effect_elect_lightening", "lv_elect/elect_capacitance",
                             "lv_elect/dvdrom", "lv_elect/elect_disk", "lv_underwater/fish",
                             "lv_elect/elect_boss01", "lv_elect/granny", "lv_elect/elect_honeycomb",
                             "lv_elect/elect_ms", "lv_elect/computer_mouse", "lv_elect/keyboard_cat",
                             "lv_elect/musiccat_notes"}) {
        // The sheet is registered under the path the game asks for but loaded from the fuzzer's
        // folder. For lv_underwater/fish the key is data/2d/lv_underwater/fish.bsprite and the
        // file is fish.bsprite. The world's folder is dropped, so two worlds cannot have sheets of
        // the same last name here.
        const std::string registered = std::string("data/2d/") + name + ".bsprite";
        const std::string file = std::string(name).substr(std::string(name).find('/') + 1);
        const std::string path = folder + file + ".bsprite";
        if (!ASpriteManager::GetSingleton()->GetASprite(registered.c_str())
            && !ASpriteManager::GetSingleton()->CreateASprite(registered.c_str(), path.c_str(), false))
            fuzz::setUpFailed("cannot load", path);
    }
}

std::vector<short> record(Input& in, int classId)
{
    // The vector holds exactly one record, so the sanitizer catches an Init that reads past the
    // last field.
    std::vector<short> fields(CActor::RECORD_FIELD_COUNT);
    for (short& f : fields)
        f = in.field();
    // Written after the fill, so the class is right while every other field stays the input's. The
    // bytes read for it are still used up.
    fields[CActor::RECORD_CLASS_ID] = static_cast<short>(classId);
    return fields;
}

// Runs once for the whole process and returns the folder of the written sheets. The timer and the
// Lua state made here are shared by all inputs.
std::string setUp()
{
    const std::string folder = fuzz::startGame("elect_actor_fuzzer");
    // The numbers are frames, animations, and the box's top and bottom. A box that ends at 0, like
    // the fan's, stands on the actor's position; one that starts at 0, like the transistor's,
    // hangs from it.
    writeSprite(folder, "elect_spider", 16, 6, -2, 42);
    writeSprite(folder, "elect_spider_mucus", 5, 2, -8, 8);
    writeSprite(folder, "transistor", 1, 1, 0, 400);
    writeSprite(folder, "elect_wall", 1, 1, -120, 120);
    writeSprite(folder, "elect_cam", 2, 4, -30, 10);
    writeSprite(folder, "laser", 2, 3, 0, 100);
    writeSprite(folder, "elect_fan", 2, 6, -40, 0);
    writeSprite(folder, "effect_elect_fan", 2, 2, -20, 20);
    writeSprite(folder, "fan_button", 2, 4, -48, 0);
    writeSprite(folder, "elect_bee", 2, 8, -20, 20);
    writeSprite(folder, "usbsnake", 2, 3, -20, 8);
    writeSprite(folder, "effect_elect_lightening", 2, 4, -240, 0);
    writeSprite(folder, "elect_capacitance", 3, 2, -80, 0);
    writeSprite(folder, "dvdrom", 2, 3, -96, 0);
    writeSprite(folder, "elect_disk", 1, 1, -20, 20);
    writeSprite(folder, "fish", 3, 2, -160, 0);
    writeSprite(folder, "elect_boss01", 2, 10, -14, 14);
    writeSprite(folder, "granny", 2, 21, -130, 0);
    writeSprite(folder, "elect_honeycomb", 2, 1, -70, 70);
    // One item a frame: fewer than the mother's eyes need.
    writeSprite(folder, "elect_ms", 28, 17, -60, 60);
    writeSprite(folder, "computer_mouse", 2, 6, -24, 24);
    writeSprite(folder, "keyboard_cat", 2, 15, -200, 0);
    writeSprite(folder, "musiccat_notes", 2, 14, -20, 20);
    // The clock is not set back between inputs, so an actor may start at any current time.
    Root::GetSingleton()->m_timer = new UniqueTimer();
    L = luaL_newstate();
    luaL_openlibs(L);
    return folder;
}

} // namespace

// Writes a Lua function that returns a table of whole numbers. With the key A and a field of 5, a
// function f becomes "function f() return { A = 5, } end"; Lua allows the last comma. Keys take
// their values in list order, so adding one shifts the meaning of all later bytes.
std::string table(Input& in, const char* function, const std::vector<const char*>& keys)
{
    std::string script = std::string("function ") + function + "() return { ";
    for (const char* key : keys)
        script += std::string(key) + " = " + std::to_string(in.field()) + ", ";
    return script + "} end\n";
}

// The same of any float values.
std::string numbers(Input& in, const char* function, const std::vector<const char*>& keys)
{
    // The numbers are printed with six decimals, so a very small one such as 1e-9 reaches Lua as
    // 0.000000, while a very large one is written out in full.
    std::string script = std::string("function ") + function + "() return { ";
    for (const char* key : keys)
        script += std::string(key) + " = " + std::to_string(in.number()) + ", ";
    return script + "} end\n";
}

// One input is used strictly from front to back: tuning script, level records, set-up by hand,
// then the frames. A change in how much one step reads changes what all later steps get, and so
// what saved inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = setUp();
    registerSprites(folder);
    Input in(data, size);
    // The only tuning in the script that is fixed; all the tables after it take their values from
    // the input.
    std::string script = "function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end\n";
    script += "function actor_maxhp() return { SPIDER = " + std::to_string(in.number()) +
              ", VENOM = " + std::to_string(in.number()) + ", ELECT_BEE = " + std::to_string(in.number()) +
              ", USB_SNAKE_MAX_HP = " + std::to_string(in.number()) + ", DVD_TOWER = " + std::to_string(in.number()) +
              ", ELECT_HONEYCOMB = " + std::to_string(in.number()) + ", BABYSPIDER = " +
              std::to_string(in.number()) + ", MUSIC_CAT = " + std::to_string(in.number()) +
              ", LOCUST_MANAGER = " + std::to_string(in.field()) + ", BUMP_LOCUST = " +
              std::to_string(in.field()) + ", GRANNY = " + std::to_string(in.field()) + " } end\n";
    script += "function spider_params() return { SPIDER_HURT_TIME = " + std::to_string(in.number()) +
              ", SPIDER_FALL_G = " + std::to_string(in.number()) + ", SPIDER_VENOM_NUM = " +
              std::to_string(in.number()) + " } end\n";
    script += "function elect_elements_params() return { VENOM_G = " + std::to_string(in.number());
    for (const char* key : {"DISK_FLY_V_X", "JUMP_VELOCITY_PARAM", "JUMP_HEIGHT", "JUMP_INTERVAL_TIME",
                            "SHOOT_TIMES_BEFORE_JUMP", "JUMP_WAIT_STATE_TIME", "SHOOT_WAIT_STATE_TIME",
                            "DVDTOWER_ACTIVE_RANGE_X", "DVDTOWER_ACTIVE_RANGE_Y"})
        script += std::string(", ") + key + " = " + std::to_string(in.number());
    script += " } end\n";
    script += "function roller_params() return { ROLLER_FALL_SPEED = " + std::to_string(in.number()) +
              ", ROLLER_PHYSICS_TOP = " + std::to_string(in.number()) + ", ROLLER_PHYSICS_HEIGHT = " +
              std::to_string(in.number()) + " } end\n";
    script += "function electbee_params() return { ";
    for (const char* key : {"TARGET_OFFSET_X", "TARGET_OFFSET_Y", "CHASE_SPEED", "CHASE_ACC", "FLYUP_SPEED_X",
                            "FLYUP_SPEED_Y", "FLYUP_DISTANCE", "READY_DISTANCE", "RANGE_X", "RANGE_Y", "WAIT_TIME",
                            "HURT_TIME", "ATTACK_SPEED", "ATTACK_ACC", "READY_SPEED", "READY_ACC"})
        script += std::string("ELECTBEE_") + key + " = " + std::to_string(in.number()) + ", ";
    script += "} end\n";
    script += "function usbsnake_params() return { time_from_awake_to_fall = " + std::to_string(in.number()) +
              " } end\n";
    script += table(in, "locust_params",
                    {"LOCUST_NUM", "LOCUST_SPLINE_OFFSET_X", "LOCUST_SPLINE_OFFSET_Y", "LOCUST_SPEED_MIN",
                     "LOCUST_SPEED_MAX", "LOCUST_BUMP_SPEED_MIN", "LOCUST_BUMP_SPEED_MAX", "LOCUST_BUMP_TIME_MIN",
                     "LOCUST_BUMP_TIME_MAX", "LOCUST_FLOAT_Y_MIN", "LOCUST_FLOAT_Y_MAX", "LOCUST_SPLINE_LEFT",
                     "LOCUST_SPLINE_RIGHT", "LOCUST_SPLINE_WIDTH", "LOCUST_SPLINE_TOP", "LOCUST_SPLINE_BOTTOM",
                     "LOCUST_SPLINE_HEIGHT", "LOCUST_SPLINE_RADIUS", "LOCUST_DISTANCE", "LOCUST_HURT_TIME",
                     "LOCUST_HITS_TO_DROP"});
    script += table(in, "granny_params",
                    {"GRANNY_MOVE_SPEED", "GRANNY_MOVE_RANGE", "GRANNY_GRAVITY_Y", "GRANNY_MOVE_TURNBACK_OFFSET",
                     "GRANNY_DEFENCE_TIME", "GRANNY_ATTACKABLE_RANGE", "GRANNY_RUN_ATTACK_SPEED",
                     "GRANNY_RUN_HARD_MODE_START_HP", "GRANNY_SILK_DELAY_TIME", "GRANNY_BUNDLE_TO_NEEDLE_TIME",
                     "GRANNY_BUNDLE_ESCAPE_KEY_NUM", "GRANNY_NEEDLE_X_SPEED", "GRANNY_NEEDLE_Y_FALL_ACC",
                     "GRANNY_NEEDLE_X_FALL_ACC", "GRANNY_RUN_SPEED_AFTER_HURT", "GRANNY_SILK_DELAY_TIME_DISAPEAR",
                     "GRANNY_HURT_1_TIME", "GRANNY_SILK_NUMBER", "GRANNY_SILK_HURT_DELAY_TIME",
                     "GRANNY_NEEDLE_DELAY_TIME", "GRANNY_RUN_ATTACK_SPEED_HARD_MODE"});
    script += numbers(in, "computer_mouse_params",
                      {"JUMP_HEIGHT", "LAND_WAIT_TIME", "DEFAULT_WARNING_RANGE", "DEFAULT_ATTACKING_RANGE"});
    script += numbers(in, "musiccat_params",
                      {"SHOOT_NOTE_INTERVAL_TIME", "SHOOT_RAY_WAVE_INTERVAL_TIME", "SHOOT_RAY_WAVE_TIMES",
                       "FALL_POS_NUM", "NORMAL_SHOOT_NUM", "NORMAL_SHOOT_V_RATE", "QUICK_SHOOT_NUM",
                       "QUICK_SHOOT_V_RATE", "FAN_WAIT_TIME", "FAN_WORK_TIME", "QUICK_STATE_HP", "CRAZY_STATE_HP",
                       "TRIGGER_WAVE_HP"});
    // Lua compiles the whole text before it runs any of it. A single syntax error would therefore
    // define none of the functions and leave those of the previous input in place.
    lua_tinker::dostring(L, script.c_str());

    // Level and hero come before the actors so that they are destroyed after them, as locals go in
    // reverse order.
    Level level;
    Hero hero;
    level.Player = &hero;
    // Up only while actors are built, here and once more for the baby, because the script has just
    // given the tuning functions new values.
    g_bForceRefreshLua = true;
    // Places in this list matter: it runs in step with classes below, the cat looks for the fan at
    // index 4, and the mouse must be the last one built here.
    std::vector<std::unique_ptr<CActor>> actors;
    actors.emplace_back(new CSpider());
    actors.emplace_back(new CRoller());
    actors.emplace_back(new CWall());
    actors.emplace_back(new CLaserCamera());
    actors.emplace_back(new CElectFan());
    actors.emplace_back(new CElectSwitch());
    actors.emplace_back(new CElectBee());
    actors.emplace_back(new CUsbSnake());
    actors.emplace_back(new CElectLightening());
    actors.emplace_back(new CBombCapacitor());
    actors.emplace_back(new CBombCapacitor());
    actors.emplace_back(new CGoldFishTank());
    // The manager stands before its three towers because they can take its id only once its record
    // has been read.
    actors.emplace_back(new CDvdTowerManager());
    actors.emplace_back(new CDvdTower());
    actors.emplace_back(new CDvdTower());
    actors.emplace_back(new CDvdTower());
    actors.emplace_back(new CLocustManager());
    actors.emplace_back(new CGranny());
    actors.emplace_back(new CElectHoneycomb());
    actors.emplace_back(new CComputerMouse());
    const int classes[] = {CSpider::CLASS_ID,          CRoller::CLASS_ID,          CWall::CLASS_ID,
                           CLaserCamera::CLASS_ID,     CElectFan::CLASS_ID,        CElectSwitch::CLASS_ID,
                           CElectBee::CLASS_ID,        CUsbSnake::CLASS_ID,        CElectLightening::CLASS_ID,
                           CBombCapacitor::CLASS_ID,   CBombCapacitor::CLASS_ID,   CGoldFishTank::CLASS_ID,
                           CDvdTowerManager::CLASS_ID, CDvdTower::CLASS_ID,        CDvdTower::CLASS_ID,
                           CDvdTower::CLASS_ID,        CLocustManager::CLASS_ID,   CGranny::CLASS_ID,
                           CElectHoneycomb::CLASS_ID,  0};
    // The count is fixed before the loop because children are added at the back. They have been
    // set up by their parent and must not get a record of their own.
    const size_t built = actors.size();
    // A tower whose attach id is odd gets the manager's id in its place, and an even one keeps
    // what the input gave. With manager 12, a 7 becomes 12 and an 8 stays 8.
    short managerId = 0;
    for (size_t i = 0; i < built; ++i) {
        std::vector<short> fields = record(in, classes[i]);
        // The towers name the manager before them unless the input says not.
        if (classes[i] == CDvdTowerManager::CLASS_ID)
            managerId = fields[CActor::RECORD_ID];
        else if (classes[i] == CDvdTower::CLASS_ID && (fields[CActor::RECORD_ATTACH_ACTOR_ID] & 1))
            fields[CActor::RECORD_ATTACH_ACTOR_ID] = managerId;
        // A refused actor leaves a null in its slot rather than being erased, so the fixed indexes
        // stay right. Later loops skip the nulls.
        if (!actors[i]->Init(fields.data()) || !actors[i]->LoadRes()) {
            actors[i].reset();
            continue;
        }
        // The honeycomb's bees are played and owned as the level would.
        for (CActor* child : actors[i]->m_childActors)
            actors.emplace_back(child);
    }
    // If the mouse was refused above, the cast of null gives null and this whole step is left out,
    // with none of its bytes read.
    if (CComputerMouse* mouse = dynamic_cast<CComputerMouse*>(actors[built - 1].get())) {
        // Any mode: 0 sweeps a camera, others fire shots; an unknown one
        // holds shots and would fire a camera.
        const int mode = in.byte() % 3;
        std::unique_ptr<CLaserCamera> camera(new CLaserCamera());
        const std::vector<short> fields = record(in, CLaserCamera::CLASS_ID);
        // A camera that fails to load becomes null, so SetUp must cope with a missing one in any
        // mode.
        if (!camera->Init(fields.data()) || !camera->LoadRes())
            camera.reset();
        const int shots = in.byte() % 4;
        const int fireTime = in.field(), attackTime = in.field();
        const float warning = static_cast<float>(in.number()), attacking = static_cast<float>(in.number());
        // The camera now belongs to the call. A mouse that refuses its set-up is dropped like an
        // actor whose record failed.
        if (!mouse->SetUp(mode, std::move(camera), shots, fireTime, attackTime, warning, attacking))
            actors[built - 1].reset();
    }
    // The cat as its creator makes it: no record of its own is read.
    {
        std::unique_ptr<CMusicCat> cat(new CMusicCat());
        const std::vector<short> fields = record(in, CMusicCat::CLASS_ID);
        cat->ReadParams(fields.data());
        cat->m_phase = fields[CMusicCat::RECORD_LEVEL];
        // Half the time the cat gets the id of the real fan, otherwise an id that may match
        // nothing. The deciding byte is read only if the fan was built.
        cat->m_fanId = actors[4] && (in.byte() & 1) ? actors[4]->m_id : in.field();
        const int notes = in.byte() % 12, waves = in.byte() % 6;
        // One run fills both pools, notes first. With 3 notes and 2 waves, pieces 0 to 2 are notes
        // and 3 and 4 are waves; either pool may stay empty.
        for (int i = 0; i < notes + waves; ++i) {
            CAttachActor* piece = CAttachActorManager::GetSingleton()->CreateAttachActor();
            piece->m_owner = cat.get();
            piece->TryLoad("data/2d/lv_elect/musiccat_notes.bsprite", true);
            (i < notes ? cat->m_notes : cat->m_waves).push_back(piece);
        }
        // A cat that cannot load stays in the local pointer and is destroyed at the end of this
        // block.
        if (cat->LoadRes())
            actors.emplace_back(std::move(cat));
    }
    // No record loads the disk platform: the input gives its mode and speeds.
    std::unique_ptr<CSoftwareDiskPlatform> platform(new CSoftwareDiskPlatform());
    if (platform->TryLoad("data/2d/lv_elect/elect_disk.bsprite", false)) {
        platform->SetPosition(static_cast<float>(in.field()), static_cast<float>(in.field()), 0.0f);
        platform->m_spawnPos = vuz::core::vector2df(platform->m_pos.X, platform->m_pos.Y);
        platform->m_nMode = in.byte() % 4;
        platform->m_fSpeed = static_cast<float>(in.number());
        platform->m_fStartSpeed = static_cast<float>(in.number());
        actors.emplace_back(platform.release());
    }
    // Done after the last actor has been added, so the level sees the honeycomb's bees, the cat
    // and the platform as well.
    for (std::unique_ptr<CActor>& actor : actors)
        if (actor)
            level.All.push_back(actor.get());
    g_bForceRefreshLua = false;
    // There is no gravity and the frames never step this world, so the boxes stay where the input
    // put them.
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    BoxShape ground(world, in, TQ_MESSAGE_TAG_DOG, true);
    BoxShape roller(world, in, TQ_MESSAGE_TAG_ROLLER, false);
    BoxShape wall(world, in, TQ_MESSAGE_TAG_WALL, false);
    wall.m_maxHP = 100;
    // The fan's contact is thus with a wall of full or of no hit points.
    wall.SetHP(in.byte() & 1 ? 100 : 0);

    // The mother spider linked by hand to a baby of a 127 record and a route
    // of the input's points; her eyes, fan and other slots stay unset.
    CMotherSpider mother;
    mother.TryLoad("data/2d/lv_elect/elect_ms.bsprite", true);
    std::vector<std::unique_ptr<CTrigger>> route;
    // The route has 0 to 6 points, and their ids count down: three points get 3, 2 and 1.
    for (int i = in.byte() % 7; i > 0; --i) {
        route.emplace_back(new CTriggerPosition());
        route.back()->m_id = i;
        const int x = in.field(), y = in.field();
        // The second corner is the first plus 0 to 255, so the area may be empty but is never
        // turned inside out.
        route.back()->m_rect = vuz::core::rect<int>(x, y, x + in.byte(), y + in.byte());
        // The mother gets a bare pointer; the route list keeps ownership of the trigger.
        mother.BandTrigger(route.back().get());
    }
    std::unique_ptr<CBabySpider> baby(new CBabySpider());
    g_bForceRefreshLua = true;
    const std::vector<short> babyFields = record(in, CBabySpider::CLASS_ID);
    // A baby whose record is refused is not linked to the mother, but the object stays, since the
    // frames below use it without a null test.
    if (baby->Init(babyFields.data())) {
        baby->m_pMother = &mother;
        mother.m_babies[0] = baby.get();
    }
    g_bForceRefreshLua = false;
    mother.m_spawnPos = vuz::core::vector2df(static_cast<float>(in.field()), static_cast<float>(in.field()));
    // Comes last, when route, baby and starting place are all set.
    mother.Activate();

    UniqueTimer* timer = Root::GetSingleton()->m_timer;
    for (int frame = 0; frame < FRAMES; ++frame) {
        // A frame lasts 0 to 60, and 0 is wanted: a step of no time is where a division by the
        // interval would show up. The clock moves on by the same amount, so the two agree.
        timer->SetIntervalTime(in.byte() % 61);
        timer->SetCurrentTime(timer->GetCurrentTime() + timer->GetIntervalTime());
        hero.CleanAttackerInfo();
        hero.place(static_cast<float>(in.field()), static_cast<float>(in.field()));
        level.Centre = vuz::core::vector2df(hero.m_pos.X, hero.m_pos.Y);
        // One byte steers the frame. Bit 1 is an attack, 2 a trigger, 4 ground contacts and the
        // granny's catch, 8 the answer to the snake; 0x30 together make the cat shoot. With 0x35
        // the hero attacks with 53 and kind 1, ground is touched, the granny is answered and the
        // cat shoots note type 0.
        const std::uint8_t hit = in.byte();
        for (std::unique_ptr<CActor>& actor : actors) {
            if (!actor)
                continue;
            // The swarm is brought into play without asking CheckActivate, wherever the hero
            // stands, until it has been removed.
            const bool swarm = actor->GetType() == TQ_MESSAGE_TAG_LOCUST && !actor->m_bRemoved;
            if ((swarm || actor->CheckActivate(level.Centre.X, level.Centre.Y)) && !actor->m_bActive) {
                actor->InitActorColBox();
                actor->Activate();
            }
            if (actor->GetType() == TQ_MESSAGE_TAG_GRANNY && (hit & 4)) {
                // The answer comes whether or not the granny has caught anyone, so she must bear
                // it in any state.
                TQ_MESSAGE_PACK answer;
                answer.tag = TQ_MESSAGE_TAG_WORM;
                answer.sub = CGranny::SUB_CATCH;
                answer.sender = &hero;
                actor->ReceiveMsg(answer);
            }
            // The attack is added before Update so that the actor can deal with it in the same
            // frame.
            if (hit & 1)
                actor->AddAttacker(&hero, hit, (hit >> 2) % 4);
            // Called for inactive actors as well, so an Update must hold up outside of play.
            actor->Update();
            if (actor->CheckInActivate(level.Centre.X, level.Centre.Y) && actor->m_bActive)
                actor->InActivate();
            if (actor->GetType() == TQ_MESSAGE_TAG_LASER_CAMERA) {
                // The beam's contacts do not depend on the hit byte: ground first and then the
                // roller, in every frame.
                touch(*actor, ground.m_shape);
                touch(*actor, roller.m_shape);
            }
            if (actor->GetType() == TQ_MESSAGE_TAG_ELECT_FAN)
                touch(*actor, wall.m_shape);
            if (CUsbSnake* perch = dynamic_cast<CUsbSnake*>(actor.get())) {
                if (perch->m_pSnake && (hit & 4))
                    touch(*perch->m_pSnake, ground.m_shape);
                // The hero's answer to a grab.
                if (perch->m_pSnake && (hit & 8)) {
                    TQ_MESSAGE_PACK reply;
                    reply.tag = TQ_MESSAGE_TAG_WORM;
                    reply.sub = CUsbSnake::SUB_GRAB;
                    reply.sender = static_cast<CActor*>(&hero);
                    // The reply goes to the snake itself and not to the perch that holds it.
                    perch->m_pSnake->ReceiveMsg(reply);
                }
            }
            if (CComputerMouse* mouse = dynamic_cast<CComputerMouse*>(actor.get()))
                for (unsigned i = 0; (hit & 4) && i < mouse->m_weapons.size(); ++i)
                    if (mouse->m_weapons[i]->m_bActive)
                        touch(*mouse->m_weapons[i], ground.m_shape);
            if (CMusicCat* cat = dynamic_cast<CMusicCat*>(actor.get())) {
                for (unsigned n = 0; n < cat->m_notes.size(); ++n)
                    if ((hit & 4) && cat->m_notes[n]->m_bActive)
                        touch(*cat->m_notes[n], ground.m_shape);
                // Both bits are needed, and the extra byte is read only then. The top two bits
                // give a note type from 0 to 3.
                if ((hit & 0x30) == 0x30 && cat->m_bActive)
                    cat->ShootNote(static_cast<CMusicCat::MUSIC_NOTE_TYPE>(hit >> 6), in.byte());
            }
            if (hit & 2)
                actor->ActivateByTrigger();
            // Checked straight after the actor's turn, so a bad number stops the run in the frame
            // it appears and before later actors can spread it.
            checkNumbers(*actor);
            checkElect(*actor);
            if (const CSpider* spider = dynamic_cast<const CSpider*>(actor.get())) {
                if (std::isnan(spider->m_fAngle))
                    broken();
                // The venoms are kept by the spider and are not in the actors list, so they are
                // checked through her.
                for (unsigned v = 0; v < spider->m_venoms.size(); ++v)
                    checkNumbers(*spider->m_venoms[v]);
            }
            if (const CLocustManager* locusts = dynamic_cast<const CLocustManager*>(actor.get())) {
                for (unsigned l = 0; l < locusts->m_locusts.size(); ++l)
                    checkNumbers(*locusts->m_locusts[l]);
                checkNumbers(*locusts->m_pBumpLocust);
            }
            if (const CGranny* granny = dynamic_cast<const CGranny*>(actor.get()))
                for (int p = 0; p < granny->TotalSilk(); ++p)
                    checkNumbers(*granny->Silk(p));
        }
        // Mother and baby stand outside the actors list, so the attack, update and checks are
        // repeated for them by hand. Unlike the listed actors, they are updated only while active.
        if (hit & 1) {
            mother.AddAttacker(&hero, hit, 0);
            baby->AddAttacker(&hero, hit, 0);
        }
        if (mother.m_bActive)
            mother.Update();
        if (baby->m_bActive) {
            baby->Update();
            // The answer is not used: no InActivate follows it here, as it does for the listed
            // actors.
            baby->CheckInActivate(level.Centre.X, level.Centre.Y);
        }
        for (unsigned v = 0; v < baby->m_venoms.size(); ++v) {
            // Only a drop in play can touch the ground, but all of them are checked for bad
            // numbers.
            if (baby->m_venoms[v]->m_bActive && (hit & 4))
                touch(*baby->m_venoms[v], ground.m_shape);
            checkNumbers(*baby->m_venoms[v]);
        }
        checkNumbers(mother);
        checkNumbers(*baby);
        if (std::isnan(baby->m_fAngle) || std::isnan(baby->m_fStateTime))
            broken();
    }
    return 0;
}
