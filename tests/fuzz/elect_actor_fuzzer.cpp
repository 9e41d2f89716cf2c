// The electric world's spider (with its venoms), roller, wall, laser camera,
// fan and fan button, bee (with its sparks), USB snake (with its snake) and
// music cat (its pools filled and its stage and fan taken from the input)
// built from level records and Lua tuning taken from the input, then played
// for 300 frames of the input's lengths around a hero the input places and
// moves, the camera's beam meeting ground and a roller box the input places,
// the snake touching ground and answering the hero's grab as the input says:
// no crash, no read outside the record, and no position, speed, tilt, angle,
// beam end, wind range or streak alpha that is not a number.

#include "GameFuzz.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/wall/CWall.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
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

const int FRAMES = 300;

// The input read from the front; zeros once it is used up.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    short field() { return static_cast<short>(byte() | (byte() << 8)); }
    // A tuning value, any float of the input's bits but a few tame ones first.
    double number()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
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
    Hero() { m_type = TQ_MESSAGE_TAG_WORM; }
    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        m_bActive = true;
    }
    vuz::core::rect<int> GetActorColBoxInWorld() override
    {
        const int x = static_cast<int>(m_pos.X), y = static_cast<int>(m_pos.Y);
        return vuz::core::rect<int>(x - 10, y - 40, x + 10, y);
    }
};

class Level : public IActorLevel
{
public:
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
    bool IsMainPlayerAlive(int i) const override { return i == 0; }
    // The snake drops into play as the game's level brings it.
    bool ActivateActor(CActor* actor, bool) override
    {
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
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }

    vuz::core::array<CActor*> Actors;
    vuz::core::vector2df Centre;
    CActor* Player = nullptr;
};

[[noreturn]] void broken()
{
    __builtin_trap();
}

void checkNumbers(const CActor& actor)
{
    for (float v : {actor.m_pos.X, actor.m_pos.Y, actor.m_v.X, actor.m_v.Y, actor.m_a.X, actor.m_a.Y})
        if (std::isnan(v))
            broken();
}

// A box shape of the input's place and size, of level ground or owned by an
// actor of that kind, in the world.
class BoxShape : public CActor
{
public:
    BoxShape(b2World& world, Input& in, TQ_MESSAGE_TAG tag, bool ground) : m_world(world)
    {
        m_type = tag;
        SetPosition(static_cast<float>(in.field()), static_cast<float>(in.field()), 0.0f);
        const float w = static_cast<float>(in.byte() + 1);
        const float h = static_cast<float>(in.byte() + 1);
        b2PolygonDef* box = new b2PolygonDef();
        box->vertexCount = 4;
        box->vertices[0].Set(-w, -h);
        box->vertices[1].Set(w, -h);
        box->vertices[2].Set(w, h);
        box->vertices[3].Set(-w, h);
        box->isSensor = true;
        box->filter.categoryBits = ground ? static_cast<std::uint16_t>(PHY_BOX_TYPE_GROUND) : 1;
        m_shapeDef = box;
        CreatePhysics(&world);
        if (ground)
            m_shapeProperties.m_owner = nullptr;
    }
    ~BoxShape() override { DestroyPhysics(&m_world); }

private:
    b2World& m_world;
};

void touch(CActor& actor, b2Shape* shape)
{
    if (!shape)
        return;
    b2ContactPoint point;
    point.shape1 = actor.m_shape;
    point.shape2 = shape;
    point.position = shape->GetBody()->GetPosition();
    point.normal = b2Vec2(0.0f, 1.0f);
    point.separation = -1.0f;
    actor.CheckCollision(shape, &point);
}

void checkElect(CActor& actor)
{
    if (const CLaserCamera* camera = dynamic_cast<const CLaserCamera*>(&actor)) {
        for (float v : {camera->m_fCurAngle, camera->m_fScanSpeed, camera->m_laserEnd.X, camera->m_laserEnd.Y,
                        camera->m_pLaser->GetRenderFX()->GetScaleY()})
            if (std::isnan(v))
                broken();
    }
    if (const CElectBee* bee = dynamic_cast<const CElectBee*>(&actor)) {
        for (const CAttachActor* spark : bee->m_pSparks)
            if (spark)
                checkNumbers(*spark);
    }
    if (const CUsbSnake* perch = dynamic_cast<const CUsbSnake*>(&actor)) {
        if (perch->m_pSnake)
            checkNumbers(*perch->m_pSnake);
    }
    if (const CMusicCat* cat = dynamic_cast<const CMusicCat*>(&actor)) {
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
    contentgen::SpriteData s;
    s.Images = {{"e.bmp", 2, 2}};
    contentgen::SpriteModule module;
    module.Image = 0;
    module.SizeX = 40;
    module.SizeY = static_cast<std::int16_t>(bottom - top);
    s.Modules = {module};
    for (int f = 0; f < frames; ++f) {
        contentgen::SpriteFrame frame;
        frame.FModules = {{0, -20, static_cast<std::int16_t>(top), 0}};
        frame.Rects = {{-20, top, 20, bottom}};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, static_cast<std::size_t>(f));
    }
    contentgen::SpriteAnim anim;
    for (int f = 0; f < frames; ++f)
        anim.AFrames.push_back({static_cast<std::uint16_t>(f), 1, 0, 0, 0});
    s.Anims.assign(static_cast<std::size_t>(anims), anim);
    std::string error;
    const std::vector<std::uint8_t> bytes = contentgen::writeSprite(s, &error);
    if (bytes.empty())
        fuzz::setUpFailed("cannot write the sprite", error);
    fuzz::writeFile(folder + name + ".bsprite", bytes.data(), bytes.size());
}

// Registered again before each input: an actor's end may give up the entry.
void registerSprites(const std::string& folder)
{
    for (const char* name : {"elect_spider", "elect_spider_mucus", "transistor", "elect_wall", "elect_cam", "laser",
                             "elect_fan", "effect_elect_fan", "fan_button", "elect_bee", "usbsnake", "keyboard_cat",
                             "musiccat_notes"}) {
        const std::string registered = std::string("data/2d/lv_elect/") + name + ".bsprite";
        const std::string path = folder + name + ".bsprite";
        if (!ASpriteManager::GetSingleton()->GetASprite(registered.c_str())
            && !ASpriteManager::GetSingleton()->CreateASprite(registered.c_str(), path.c_str(), false))
            fuzz::setUpFailed("cannot load", path);
    }
}

std::vector<short> record(Input& in, int classId)
{
    std::vector<short> fields(CActor::RECORD_FIELD_COUNT);
    for (short& f : fields)
        f = in.field();
    fields[CActor::RECORD_CLASS_ID] = static_cast<short>(classId);
    return fields;
}

std::string setUp()
{
    const std::string folder = fuzz::startGame("elect_actor_fuzzer");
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
    writeSprite(folder, "keyboard_cat", 2, 15, -200, 0);
    writeSprite(folder, "musiccat_notes", 2, 14, -20, 20);
    Root::GetSingleton()->m_timer = new UniqueTimer();
    L = luaL_newstate();
    luaL_openlibs(L);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = setUp();
    registerSprites(folder);
    Input in(data, size);
    std::string script = "function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end\n";
    script += "function actor_maxhp() return { SPIDER = " + std::to_string(in.number()) +
              ", VENOM = " + std::to_string(in.number()) + ", ELECT_BEE = " + std::to_string(in.number()) +
              ", USB_SNAKE_MAX_HP = " + std::to_string(in.number()) +
              ", MUSIC_CAT = " + std::to_string(in.number()) + " } end\n";
    script += "function spider_params() return { SPIDER_HURT_TIME = " + std::to_string(in.number()) +
              ", SPIDER_FALL_G = " + std::to_string(in.number()) + ", SPIDER_VENOM_NUM = " +
              std::to_string(in.number()) + " } end\n";
    script += "function elect_elements_params() return { VENOM_G = " + std::to_string(in.number()) + " } end\n";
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
    script += "function musiccat_params() return { ";
    for (const char* key : {"SHOOT_NOTE_INTERVAL_TIME", "SHOOT_RAY_WAVE_INTERVAL_TIME", "SHOOT_RAY_WAVE_TIMES",
                            "FALL_POS_NUM", "NORMAL_SHOOT_NUM", "NORMAL_SHOOT_V_RATE", "QUICK_SHOOT_NUM",
                            "QUICK_SHOOT_V_RATE", "FAN_WAIT_TIME", "FAN_WORK_TIME", "QUICK_STATE_HP",
                            "CRAZY_STATE_HP", "TRIGGER_WAVE_HP"})
        script += std::string(key) + " = " + std::to_string(in.number()) + ", ";
    script += "} end\n";
    lua_tinker::dostring(L, script.c_str());

    Level level;
    Hero hero;
    level.Player = &hero;
    g_bForceRefreshLua = true;
    std::vector<std::unique_ptr<CActor>> actors;
    actors.emplace_back(new CSpider());
    actors.emplace_back(new CRoller());
    actors.emplace_back(new CWall());
    actors.emplace_back(new CLaserCamera());
    actors.emplace_back(new CElectFan());
    actors.emplace_back(new CElectSwitch());
    actors.emplace_back(new CElectBee());
    actors.emplace_back(new CUsbSnake());
    const int classes[] = {CSpider::CLASS_ID,      CRoller::CLASS_ID,      CWall::CLASS_ID,
                           CLaserCamera::CLASS_ID, CElectFan::CLASS_ID,    CElectSwitch::CLASS_ID,
                           CElectBee::CLASS_ID,    CUsbSnake::CLASS_ID};
    for (size_t i = 0; i < actors.size(); ++i) {
        const std::vector<short> fields = record(in, classes[i]);
        if (!actors[i]->Init(fields.data()) || !actors[i]->LoadRes())
            actors[i].reset();
    }
    // The cat as its creator makes it: no record of its own is read.
    {
        std::unique_ptr<CMusicCat> cat(new CMusicCat());
        const std::vector<short> fields = record(in, CMusicCat::CLASS_ID);
        cat->ReadParams(fields.data());
        cat->m_phase = fields[CMusicCat::RECORD_LEVEL];
        cat->m_fanId = actors[4] && (in.byte() & 1) ? actors[4]->m_id : in.field();
        const int notes = in.byte() % 12, waves = in.byte() % 6;
        for (int i = 0; i < notes + waves; ++i) {
            CAttachActor* piece = CAttachActorManager::GetSingleton()->CreateAttachActor();
            piece->m_owner = cat.get();
            piece->TryLoad("data/2d/lv_elect/musiccat_notes.bsprite", true);
            (i < notes ? cat->m_notes : cat->m_waves).push_back(piece);
        }
        if (cat->LoadRes())
            actors.emplace_back(std::move(cat));
    }
    for (const std::unique_ptr<CActor>& actor : actors)
        if (actor)
            level.Actors.push_back(actor.get());
    g_bForceRefreshLua = false;
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    BoxShape ground(world, in, TQ_MESSAGE_TAG_DOG, true);
    BoxShape roller(world, in, TQ_MESSAGE_TAG_ROLLER, false);
    BoxShape wall(world, in, TQ_MESSAGE_TAG_WALL, false);
    wall.m_maxHP = 100;
    wall.SetHP(in.byte() & 1 ? 100 : 0);

    UniqueTimer* timer = Root::GetSingleton()->m_timer;
    for (int frame = 0; frame < FRAMES; ++frame) {
        timer->SetIntervalTime(in.byte() % 61);
        timer->SetCurrentTime(timer->GetCurrentTime() + timer->GetIntervalTime());
        hero.CleanAttackerInfo();
        hero.place(static_cast<float>(in.field()), static_cast<float>(in.field()));
        level.Centre = vuz::core::vector2df(hero.m_pos.X, hero.m_pos.Y);
        const std::uint8_t hit = in.byte();
        for (std::unique_ptr<CActor>& actor : actors) {
            if (!actor)
                continue;
            if (actor->CheckActivate(level.Centre.X, level.Centre.Y) && !actor->m_bActive) {
                actor->InitActorColBox();
                actor->Activate();
            }
            if (hit & 1)
                actor->AddAttacker(&hero, hit, 0);
            actor->Update();
            if (actor->CheckInActivate(level.Centre.X, level.Centre.Y) && actor->m_bActive)
                actor->InActivate();
            if (actor->GetType() == TQ_MESSAGE_TAG_LASER_CAMERA) {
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
                    perch->m_pSnake->ReceiveMsg(reply);
                }
            }
            if (CMusicCat* cat = dynamic_cast<CMusicCat*>(actor.get())) {
                for (unsigned n = 0; n < cat->m_notes.size(); ++n)
                    if ((hit & 4) && cat->m_notes[n]->m_bActive)
                        touch(*cat->m_notes[n], ground.m_shape);
                if ((hit & 0x30) == 0x30 && cat->m_bActive)
                    cat->ShootNote(static_cast<CMusicCat::MUSIC_NOTE_TYPE>(hit >> 6), in.byte());
            }
            if (hit & 2)
                actor->ActivateByTrigger();
            checkNumbers(*actor);
            checkElect(*actor);
            if (const CSpider* spider = dynamic_cast<const CSpider*>(actor.get())) {
                if (std::isnan(spider->m_fAngle))
                    broken();
                for (unsigned v = 0; v < spider->m_venoms.size(); ++v)
                    checkNumbers(*spider->m_venoms[v]);
            }
        }
    }
    return 0;
}
