/*
 * Checks both kinds of seesaw: the plank that swings between two tilts and the press plate that
 * sinks and springs back. Landings come from physics contacts, which the tests mostly hand to
 * CheckCollision themselves, while Update decides from the riders' world boxes which half or plate
 * they are on. From this follow the swing or press phase, the sounds and the message to the
 * companion. A seesaw needs its collision box, activation and body before a contact can be made,
 * and make does these in order. Angles are in degrees except for the body's, which is in radians.
 */
#include "ai/framework/mechanisms/CSeesaw.h"

#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/CSeesawStateInit.h"
#include "ai/framework/mechanisms/CSeesawStatePress.h"
#include "ai/framework/mechanisms/CSeesawStateSway.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/mechanisms/HookAndSeesawTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using Strings = std::vector<std::string>;

// The sound bank exists only under ALL_LEVEL, and other names have no sounds. The tuning here
// equals the values SetUp assigns, so it makes no difference whether the first seesaw constructed
// reads it.
const char* const SCRIPT = R"(
local bank = { "SFX/CLOSE2", "SFX/SCOOTER2", "SFX/WORMHOP" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function seesaw_params()
    return { SEESAW_SWAY_SPEED_ANGLE = 360, SEESAW_SWAY_FLITTER_ANGLE = 5, SEESAW_PHYSICS_RECTIFICATION = 50 }
end
)";

const char* const SEESAW_SPRITE = "data/2d/lv_planet/seesaw.bsprite";
const char* const NARROW_SPRITE = "data/2d/test/narrow.bsprite";
const char* const NO_WIDTH_SPRITE = "data/2d/test/no_width.bsprite";
// One degree in radians, as a float, for comparing the tilt with the body's angle.
const float DEG = 0.01745329238474369f;
const int PLANK_X = 1000;
const int PLANK_Y = 500;
// The plank's box is (880, 485)..(1120, 515), its centre (1000, 500).
const rect<int> UPON(990, 445, 1010, 484);
const rect<int> AWAY(300, 445, 320, 484);
// Standing on the left and on the right half of a plank, 60 px from its centre.
const rect<int> LEFT(930, 445, 950, 485);
const rect<int> RIGHT(1050, 445, 1070, 485);
// The press plate's and the spring-back's length: 16 ticks, ms.
const float PRESS_MS = 16.0f * 1000.0f / 21.333334f;

// Animations 0 and 3 show the plank; 1 and 2 run four steps of four ticks.
contentgen::SpriteData plankSprite(int width, int height, const contentgen::SpriteRect& box, bool fit = true)
{
    // Without the fit the frame has its collision box but no measured frame box, which is how a
    // plank of length 0 is made.
    contentgen::SpriteData s;
    s.Images = {{"plank.bmp", 256, 64}};
    s.Modules = {test::spriteModule(0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height))};
    s.Frames = {test::boxFrame(0, box)};
    if (fit)
        contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim still;
    still.AFrames = {{0, 4, 0, 0, 0}};
    contentgen::SpriteAnim press;
    // Four steps of four ticks are 16 ticks, 750 ms at 21.333334 ticks a second. PRESS_MS is
    // computed from the same 16 and has to change with this.
    press.AFrames.assign(4, contentgen::SpriteAFrame{0, 4, 0, 0, 0});
    s.Anims = {still, press, press, still};
    return s;
}

// Seesaws at (1000, 500) with bodies in a world of their own, two heroes,
// a companion, and the sounds played.
class Seesaw : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(SEESAW_SPRITE, plankSprite(240, 30, {-120, -15, 120, 15}));
        writeClassSprite(NARROW_SPRITE, plankSprite(101, 31, {-50, -16, 51, 15}));
        writeClassSprite(NO_WIDTH_SPRITE, plankSprite(240, 30, {-120, -15, 120, 15}, false));
        for (const char* name : {"CLOSE2", "SCOOTER2", "WORMHOP"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      test::wavFile(test::constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        sound.reset(new test::StartedSoundManager(Dir.root(), SCRIPT));
        sound->manager->LoadSound("ALL_LEVEL");
        // The observer holds this fixture, so TearDown takes it away before anything else.
        CSoundManager::SetPlayObserver([this](const char* name) { played.push_back(name); });
        SEESAW_SWAY_SPEED_ANGLE = 360.0f;
        SEESAW_SWAY_FLITTER_ANGLE = 5.0f;
        SEESAW_PHYSICS_RECTIFICATION = 50.0f;
        world.reset(new b2World(b2AABB(), b2Vec2(0.0f, 0.0f), false));
        // The riders need real shapes in the same world, because a landing is recognised by the
        // shape that touches and by the actor it belongs to.
        for (CActor* rider : std::vector<CActor*>{&first, &second, &companion}) {
            rider->m_playing = true;
            rider->InitActorColBox();
            rider->CreatePhysics(world.get());
        }
        level.Add(first);
        level.Add(second);
        level.TheCompanion = &companion;
        // With 10 ms a frame, the 360 degrees a second make 3.6 degrees an update, the step that
        // expectedSwing uses.
        step(10);
    }

    // The sprites go before their seesaws, the seesaws before the world that holds their bodies,
    // and the base fixture last.
    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        for (std::unique_ptr<CSeesaw>& s : seesaws)
            s->m_pSprite.reset();
        seesaws.clear();
        world.reset();
        sound.reset();
        MechanismTest::TearDown();
    }

    // Read from its record, or with another sprite, then started and given
    // its body as the level does.
    CSeesaw* make(int angle, const char* sprite = nullptr)
    {
        // The list owns the seesaw and the pointer stays good when it grows. Earlier seesaws
        // remain in the world until TearDown, but they stand still unless a test updates them.
        seesaws.emplace_back(new CSeesaw());
        CSeesaw* s = seesaws.back().get();
        std::vector<short> fields = record(84, PLANK_X, PLANK_Y);
        fields[CActor::RECORD_SEESAW_ANGLE] = static_cast<short>(angle);
        if (sprite) {
            // Reads the record and loads the sprite separately, because Init would take the
            // class's own sprite.
            s->ReadParams(fields.data());
            EXPECT_TRUE(s->Load(sprite, false));
        } else {
            EXPECT_TRUE(s->Init(fields.data()));
        }
        s->InitActorColBox();
        s->Activate();
        s->CreatePhysics(world.get());
        return s;
    }

    // A contact of the rider's shape with the plank, the normal pointing up
    // (out of the plank towards the rider) or down.
    static void touch(CSeesaw* s, CActor& rider, b2Shape* shape, float normalY, float vy)
    {
        // The contact alone does not decide a landing: the rider's own vertical speed is looked at
        // too, so it is set first. Positive is falling.
        rider.m_v.Y = vy;
        b2ContactPoint point;
        point.shape1 = s->m_shape;
        point.shape2 = shape;
        point.normal = b2Vec2(0.0f, normalY);
        point.position = b2Vec2(static_cast<float>(PLANK_X), static_cast<float>(PLANK_Y - 5));
        point.separation = -1.0f;
        s->CheckCollision(shape, &point);
    }

    // The rider falls onto the plank where its box is.
    static void land(CSeesaw* s, CActor& rider) { touch(s, rider, rider.m_shape, -1.0f, 100.0f); }

    // Angles after each update until the plank rests (at most a second).
    static std::vector<float> swingToRest(CSeesaw* s, int restPhase)
    {
        // Empty when the plank already rests in that phase. A full swing with its bounce takes 16
        // updates, so the limit of 100 is reached only by a plank that never settles.
        std::vector<float> angles;
        for (int i = 0; i < 100 && s->m_swayPhase != restPhase; ++i) {
            s->Update();
            angles.push_back(s->m_curAngle);
        }
        return angles;
    }

    // The angles a swing from `from` to `to` passes at 3.6 degrees a frame:
    // past the end, back by the bounce, past the end again, then at rest.
    static std::vector<float> expectedSwing(float from, float to)
    {
        // From 20 to -20, twelve steps of 3.6 lead to -23.2, past the end. The bounce puts the
        // plank at -15, two more steps lead to -18.6 and -22.2, and the last entry is the rest at
        // -20: 16 angles in all.
        const float sign = to > from ? 1.0f : -1.0f;
        std::vector<float> angles;
        float a = from;
        for (int pass = 0; pass < 2; ++pass) {
            while (sign > 0.0f ? a < to : to < a) {
                a += sign * (360.0f * 0.01f);
                angles.push_back(a);
            }
            if (pass == 0) {
                // Set back from the end angle itself and not from the overshoot, so the bounce
                // starts at the same place whatever the frame length.
                a = to - sign * 5.0f;
                angles.push_back(a);
            }
        }
        angles.push_back(to);
        return angles;
    }

    static void expectAngles(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // The sizes must agree before the entries are compared, as the loop indexes both lists.
        // The tolerance allows for the rounding that repeated float steps add up.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "update " << i;
    }

    std::unique_ptr<test::StartedSoundManager> sound;
    Strings played;
    std::unique_ptr<b2World> world;
    test::CompanionLevel level;
    test::MechanismHero first{0};
    test::MechanismHero second{1};
    test::Companion companion;
    std::vector<std::unique_ptr<CSeesaw>> seesaws;
};

// The neighbours -4 and -6 show that the value is matched exactly and is no threshold. The press
// plate's body lies at -3 degrees although its current angle stays -5.
TEST_F(Seesaw, OnlyTheLevelAngleMinusFiveMakesAPressPlate)
{
    const struct
    {
        int angle;
        bool press;
        float bodyDegrees;
        int anim;
    } cases[] = {
        {-5, true, -3.0f, 3},
        {-4, false, -4.0f, 0},
        {-6, false, -6.0f, 0},
        {20, false, 20.0f, 0},
    };
    for (const auto& c : cases) {
        CSeesaw* s = make(c.angle);
        EXPECT_EQ(s->IsPressPlate(), c.press) << c.angle;
        EXPECT_EQ(s->GetCurrentState(), CSeesawStateInit::GetSingletonPtr());
        EXPECT_EQ(s->m_curAnim, c.anim) << c.angle;
        EXPECT_FLOAT_EQ(s->m_angle, c.bodyDegrees * DEG) << c.angle;
        EXPECT_EQ(s->m_curAngle, static_cast<float>(c.angle));
        // Only a sway plank is drawn turned, about the centre of its box.
        const RenderFX* fx = s->GetRenderFX();
        EXPECT_EQ(fx->IsRotated(), !c.press) << c.angle;
        if (!c.press) {
            // A turn about z is stored as a quaternion, hence the half angle: for 20 degrees, Z is
            // sin 10 = 0.174 and W is cos 10 = 0.985.
            EXPECT_FLOAT_EQ(fx->m_rotation.Z, std::sin(c.bodyDegrees * DEG / 2.0f));
            EXPECT_FLOAT_EQ(fx->m_rotation.W, std::cos(c.bodyDegrees * DEG / 2.0f));
            EXPECT_EQ(fx->m_pivotX, 1000.0f);
            EXPECT_EQ(fx->m_pivotY, 500.0f);
            EXPECT_EQ(s->m_length, 240.0f);
        }
    }
}

TEST_F(Seesaw, ThePlankAndTheNeedleAreCutFromTheFrameBoxWithTruncatedHalves)
{
    // Box (-50, -16)..(51, 15): 101 x 31 gives halves 50 and 15; its world
    // centre (1000, 499.5) is kept whole.
    CSeesaw* s = make(20, NARROW_SPRITE);
    // The box runs from -16 to 15, so its middle is half a pixel above the anchor: 499.5, cut to
    // 499.
    EXPECT_EQ(s->GetPhysicsPos(), vuz::core::vector2df(1000.0f, 499.0f));
    ASSERT_NE(s->m_shape, nullptr);
    ASSERT_NE(s->m_needleShape, nullptr);
    const struct
    {
        b2Shape* shape;
        std::uint16_t category;
        const ShapeProperties* properties;
        // The corners are relative to the body. The plank narrows from 100 px at its top edge to
        // 80 at the bottom, and the needle's box ends at y -5, just where the plank begins.
        test::Corners vertices;
    } shapes[] = {
        {s->m_shape, PHY_BOX_TYPE_GROUND, &s->m_shapeProperties, {{-50, -5}, {50, -5}, {40, 75}, {-40, 75}}},
        {s->m_needleShape, 1, &s->m_needleProperties, {{-50, -135}, {50, -135}, {50, -5}, {-50, -5}}},
    };
    for (const auto& c : shapes) {
        // Both are sensors: they report contacts, but the physics step does not push the riders
        // off them.
        EXPECT_TRUE(c.shape->IsSensor());
        EXPECT_EQ(c.shape->GetFilterData().categoryBits, c.category);
        EXPECT_EQ(c.shape->GetFilterData().maskBits, 0xFFFF);
        EXPECT_FLOAT_EQ(c.shape->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(c.shape->GetDensity(), 1.0f);
        EXPECT_EQ(c.shape->GetUserData(), static_cast<const void*>(c.properties));
        EXPECT_EQ(c.properties->m_owner, s);
        EXPECT_EQ(c.properties->m_direction, 0);
        EXPECT_EQ(c.properties->m_damage, 0);
        EXPECT_EQ(test::cornersOf(c.shape), test::sorted(c.vertices)) << "category " << c.category;
    }
    s->DestroyPhysics(world.get());
    EXPECT_EQ(s->m_needleShape, nullptr);
    EXPECT_EQ(s->m_body, nullptr);
}

TEST_F(Seesaw, AHeroFallingOntoThePlankInTheWorldsStepLandsOnIt)
{
    CSeesaw* s = make(20);
    // The hero's circle (radius 20, 12 px above it) dips into the plank's top.
    first.SetPosition(1000.0f, 500.0f, 0.0f);
    // The circle's centre is at y 488, so it reaches down to 508, while the plank's top at its
    // centre is near 495. The overlap gives the step a contact, and the positive speed makes it a
    // fall.
    first.m_v.Y = 200.0f;
    for (CActor* actor : std::vector<CActor*>{s, &first}) {
        const vuz::core::vector2df at = actor->GetPhysicsPos();
        // Setting an actor's position does not move its body here, so each body is put in place by
        // hand before the step.
        actor->m_body->SetXForm(b2Vec2(at.X, at.Y), actor->m_angle);
    }
    ContactListener listener;
    world->SetContactListener(&listener);
    // The flag is raised only around the step, so contacts are taken up only while the world runs.
    g_vaildCallBack = true;
    world->Step(0.01f, 10, 10);
    g_vaildCallBack = false;
    // The listener is local to this test and the world outlives it, so it has to be detached.
    world->SetContactListener(nullptr);
    EXPECT_TRUE(s->m_bHeroOn);
    EXPECT_EQ(s->m_boundActor, &first);
}

TEST_F(Seesaw, OnlyAFallingHerosBodyFromAboveLands)
{
    CSeesaw* s = make(20);
    ShapeProperties footProperties;
    // The probe belongs to the same hero and hangs on the same body. Its refusal shows that the
    // owner is not enough: the shape must be the hero's body shape.
    footProperties.m_owner = &first;
    b2PolygonDef footDef;
    footDef.isSensor = true;
    footDef.vertexCount = 4;
    footDef.vertices[0].Set(-5.0f, 0.0f);
    footDef.vertices[1].Set(5.0f, 0.0f);
    footDef.vertices[2].Set(5.0f, 4.0f);
    footDef.vertices[3].Set(-5.0f, 4.0f);
    footDef.userData = &footProperties;
    b2Shape* foot = first.m_body->CreateShape(&footDef);
    ASSERT_NE(foot, nullptr);

    const struct
    {
        const char* what;
        b2Shape* shape;
        bool viaNeedle;
        float normalY;
        float vy;
        bool lands;
    } cases[] = {
        {"falling from above", first.m_shape, false, -1.0f, 100.0f, true},
        {"standing still", first.m_shape, false, -1.0f, 0.0f, false},
        {"rising", first.m_shape, false, -1.0f, -100.0f, false},
        {"from below", first.m_shape, false, 1.0f, 100.0f, false},
        {"the foot probe", foot, false, -1.0f, 100.0f, false},
        {"on the needle", first.m_shape, true, -1.0f, 100.0f, false},
    };
    for (const auto& c : cases) {
        // A landed hero keeps the plank, so each case has to start from an empty one, or the first
        // success would show in those after it.
        s->m_bHeroOn = false;
        s->m_boundActor = nullptr;
        first.m_v.Y = c.vy;
        b2ContactPoint point;
        point.shape1 = c.viaNeedle ? s->m_needleShape : s->m_shape;
        point.shape2 = c.shape;
        point.normal = b2Vec2(0.0f, c.normalY);
        point.position = b2Vec2(995.0f, 495.0f);
        s->CheckCollision(c.shape, &point);
        EXPECT_EQ(s->m_bHeroOn, c.lands) << c.what;
        EXPECT_EQ(s->m_boundActor, c.lands ? &first : nullptr) << c.what;
        if (c.lands) {
            EXPECT_EQ(s->m_heroContact[0], 995.0f);
            EXPECT_EQ(s->m_heroContact[1], 495.0f);
        }
    }
}

TEST_F(Seesaw, TheFirstHeroKeepsThePlankUntilItIsOff)
{
    CSeesaw* s = make(20);
    first.Box = LEFT;
    second.Box = RIGHT;
    land(s, first);
    land(s, second);
    // The second hero landed just as well but does not replace the first, and it is the bound hero
    // whose place steers the plank.
    EXPECT_EQ(s->m_boundActor, &first);
    // The plank rests at +20 and the first hero stands on its raised half.
    s->Update();
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_TO_NEGATIVE);

    // Jumping off frees it for the second.
    first.m_v.Y = -300.0f;
    // The upward speed is enough to end the hold, though the hero's box is still over the plank.
    s->Update();
    EXPECT_FALSE(s->m_bHeroOn);
    land(s, second);
    EXPECT_EQ(s->m_boundActor, &second);
}

// The two facts are kept apart: which companion touched the plank is stored even while it rises,
// but being on it takes a downward speed.
TEST_F(Seesaw, ACompanionIsNotedAtItsFirstTouchAndLandsOnlyWhenFalling)
{
    CSeesaw* s = make(20);
    touch(s, companion, companion.m_shape, -1.0f, -50.0f);
    EXPECT_EQ(s->m_companion, &companion);
    EXPECT_FALSE(s->m_bCompanionOn);
    touch(s, companion, companion.m_shape, -1.0f, 50.0f);
    EXPECT_TRUE(s->m_bCompanionOn);
    EXPECT_FALSE(s->m_bHeroOn) << "no hero";
}

TEST_F(Seesaw, ASwingRunsAtTheTuningSpeedBouncesBackOnceAndRestsAtTheOtherTilt)
{
    CSeesaw* s = make(20);
    first.Box = LEFT;
    land(s, first);
    s->Update();
    ASSERT_EQ(s->GetCurrentState(), CSeesawStateSway::GetSingletonPtr());
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_TO_NEGATIVE);
    // The update that starts the swing leaves the angle alone, so the expected list begins with
    // the first step after it.
    EXPECT_EQ(s->m_curAngle, 20.0f);
    EXPECT_EQ(played, Strings{"SFX/CLOSE2"});

    expectAngles(swingToRest(s, CSeesaw::SWAY_REST_NEGATIVE), expectedSwing(20.0f, -20.0f));
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_REST_NEGATIVE);
    EXPECT_EQ(s->m_curAngle, -20.0f);
    EXPECT_FLOAT_EQ(s->m_angle, -20.0f * DEG);
    EXPECT_EQ(s->m_swaySpeed, 0.0f);
    EXPECT_TRUE(s->m_bFlitter) << "armed for the next swing";
    // Still one sound: it belongs to the start of a swing, and neither the bounce nor the rest
    // adds another.
    EXPECT_EQ(played, Strings{"SFX/CLOSE2"});

    // At rest the hero on the lowered half changes nothing; on the raised
    // half it swings the plank back.
    s->Update();
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_REST_NEGATIVE);
    // With y pointing down, a negative tilt lowers the left half and raises the right, so the hero
    // has to change sides to set the plank going again.
    first.Box = RIGHT;
    s->Update();
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_TO_POSITIVE);
    EXPECT_EQ(played, (Strings{"SFX/CLOSE2", "SFX/CLOSE2"}));
    expectAngles(swingToRest(s, CSeesaw::SWAY_REST_POSITIVE), expectedSwing(-20.0f, 20.0f));
}

TEST_F(Seesaw, TurningBackInMidSwingArmsTheBounceAgain)
{
    CSeesaw* s = make(20);
    first.Box = LEFT;
    land(s, first);
    s->Update();
    // Past -20 and bounced: the bounce of this swing is spent.
    for (int i = 0; i < 100 && s->m_bFlitter; ++i)
        s->Update();
    ASSERT_FALSE(s->m_bFlitter);
    // The bounce from -20 by 5 degrees, set in the very update that clears the flag.
    ASSERT_EQ(s->m_curAngle, -15.0f);

    first.Box = RIGHT;
    s->Update();
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_TO_POSITIVE);
    EXPECT_TRUE(s->m_bFlitter);
    EXPECT_EQ(played, (Strings{"SFX/CLOSE2", "SFX/CLOSE2"}));
    // The turn itself does not move the plank. From -15, ten steps reach 21, then come the bounce
    // to 15, 18.6, 22.2 and the rest at 20.
    expectAngles(swingToRest(s, CSeesaw::SWAY_REST_POSITIVE), expectedSwing(-15.0f, 20.0f));
}

// Neither half means no new direction: the swing under way runs on to its end and does not turn
// round at each frame.
TEST_F(Seesaw, AHeroAtTheVeryCentreDoesNotSpinThePlank)
{
    CSeesaw* s = make(20);
    first.Box = LEFT;
    land(s, first);
    s->Update();
    first.Box = RIGHT;
    s->Update();
    ASSERT_EQ(s->m_swayPhase, CSeesaw::SWAY_TO_POSITIVE);
    // Centre x 1000: the hero is on neither half.
    first.Box = rect<int>(990, 445, 1010, 485);
    const std::vector<float> angles = swingToRest(s, CSeesaw::SWAY_REST_POSITIVE);
    ASSERT_FALSE(angles.empty());
    EXPECT_EQ(s->m_swayPhase, CSeesaw::SWAY_REST_POSITIVE);
    EXPECT_EQ(angles.back(), 20.0f);
}

TEST_F(Seesaw, AHeroLandingOnTheRaisedHalfFlingsACompanionOnTheOtherHalf)
{
    const struct
    {
        rect<int> box;
        bool flung;
    } cases[] = {
        {RIGHT, true},
        {LEFT, false},
    };
    for (const auto& c : cases) {
        companion.Messages.clear();
        CSeesaw* s = make(20);
        companion.Box = c.box;
        // The companion lands first, so it is already on the plank when the hero's landing starts
        // the swing.
        land(s, companion);
        first.Box = LEFT;
        land(s, first);
        for (int i = 0; i < 5; ++i)
            s->Update();
        if (!c.flung) {
            EXPECT_TRUE(companion.Messages.empty());
            continue;
        }
        // Five updates but one message: it goes out when the swing starts and is not repeated
        // while the plank moves.
        ASSERT_EQ(companion.Messages.size(), 1u);
        const TQ_MESSAGE_PACK& pack = companion.Messages[0];
        EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_SEESAW);
        EXPECT_EQ(pack.sub, -1);
        EXPECT_EQ(pack.param1, 0);
        EXPECT_EQ(pack.param2, 0);
        EXPECT_EQ(pack.sender, static_cast<void*>(s));
        // Read when it was sent: the plank still at +20.
        EXPECT_FLOAT_EQ(s->m_woffelAngle, 110.0f);
        // The 60 px sideways become 63.85 along the tilted plank, and half its length is 120,
        // which gives 0.532: 0 is the centre and 1 the end.
        EXPECT_NEAR(s->m_woffelPos, 2.0f * (60.0f / std::cos(20.0f * DEG)) / 240.0f, 1e-5f);
    }
}

// The place is a share of the plank's length, so a length of 0 would be a division by zero. The
// companion is still told to jump, with the place 0.
TEST_F(Seesaw, APlankWithoutWidthTellsTheCompanionAPlaceOfZero)
{
    CSeesaw* s = make(20, NO_WIDTH_SPRITE);
    ASSERT_EQ(s->m_length, 0.0f);
    companion.Box = RIGHT;
    land(s, companion);
    first.Box = LEFT;
    land(s, first);
    s->Update();
    ASSERT_EQ(companion.Messages.size(), 1u);
    EXPECT_EQ(s->m_woffelPos, 0.0f);
    EXPECT_TRUE(std::isfinite(s->m_woffelAngle));
}

TEST_F(Seesaw, ThePressPlateSinksUnderAHeroAndSpringsBackFromWhereTheLastOneLeft)
{
    CSeesaw* s = make(-5);
    step(50);
    first.Box = UPON;
    second.Box = UPON;
    s->Update();
    ASSERT_EQ(s->GetCurrentState(), CSeesawStatePress::GetSingletonPtr());
    EXPECT_EQ(s->m_curAnim, 1);
    EXPECT_TRUE(s->m_onPlate[0]);
    EXPECT_TRUE(s->m_onPlate[1]);
    EXPECT_EQ(played, Strings{"SFX/SCOOTER2"});
    for (int i = 0; i < 5; ++i)
        s->Update();
    // Six updates of 50 ms, the one that began the press included. That is short of the 750 ms, so
    // the hero leaves in the middle of the press.
    ASSERT_FLOAT_EQ(s->m_animTime, 300.0f);
    ASSERT_FALSE(s->HasEnded());

    // One hero still on keeps it down.
    first.Box = AWAY;
    s->Update();
    s->Update();
    EXPECT_EQ(s->m_curAnim, 1);
    EXPECT_FALSE(s->m_onPlate[0]);
    EXPECT_TRUE(s->m_onPlate[1]);
    const float pressed = s->m_animTime;
    second.Box = AWAY;
    s->Update();
    EXPECT_EQ(s->m_curAnim, 2);
    // The spring-back begins where the press stood, seen from the other end. With 400 ms pressed,
    // 350 ms of the way back are already behind it, and this update adds its 50: 400.
    EXPECT_FLOAT_EQ(s->m_animTime, PRESS_MS - pressed + 50.0f) << "mirrors the press";
    EXPECT_EQ(played, (Strings{"SFX/SCOOTER2", "SFX/WORMHOP"}));

    // Stepping back on turns it round the same way.
    const float sprung = s->m_animTime;
    second.Box = UPON;
    s->Update();
    EXPECT_EQ(s->m_curAnim, 1);
    EXPECT_TRUE(s->m_onPlate[1]);
    EXPECT_FLOAT_EQ(s->m_animTime, PRESS_MS - sprung + 50.0f);
    EXPECT_EQ(played, (Strings{"SFX/SCOOTER2", "SFX/WORMHOP", "SFX/SCOOTER2"}));

    // Left alone it springs all the way up, then rests again.
    second.Box = AWAY;
    // Forty updates are two seconds, and the way up takes at most 750 ms.
    for (int i = 0; i < 40 && s->GetCurrentState() != CSeesawStateInit::GetSingletonPtr(); ++i)
        s->Update();
    EXPECT_EQ(s->GetCurrentState(), CSeesawStateInit::GetSingletonPtr());
    EXPECT_EQ(s->m_curAnim, 3);
    EXPECT_FALSE(s->m_onPlate[0] || s->m_onPlate[1]);
    // And sinks again under the next hero.
    first.Box = UPON;
    s->Update();
    EXPECT_EQ(s->GetCurrentState(), CSeesawStatePress::GetSingletonPtr());
}

TEST_F(Seesaw, AFullyPressedPlateSpringsBackAllTheWay)
{
    CSeesaw* s = make(-5);
    step(50);
    first.Box = UPON;
    // Twenty updates are 1000 ms, past the 750 of the press, so the animation stands at its end
    // with the hero still on.
    for (int i = 0; i < 20; ++i)
        s->Update();
    ASSERT_EQ(s->m_curAnim, 1);
    ASSERT_TRUE(s->HasEnded());
    first.Box = AWAY;
    s->Update();
    EXPECT_EQ(s->m_curAnim, 2);
    EXPECT_FALSE(s->HasEnded());
    // After a full press nothing is skipped: the spring-back starts at 0 and has only this
    // update's 50 ms.
    EXPECT_FLOAT_EQ(s->m_animTime, 50.0f);
}

TEST_F(Seesaw, ThePlateTellsOnlyACompanionStandingOnItToJump)
{
    const struct
    {
        const char* what;
        bool inLevel;
        rect<int> box;
        size_t messages;
    } cases[] = {
        {"on the plate", true, UPON, 1},
        {"elsewhere", true, AWAY, 0},
        {"no companion in the level", false, UPON, 0},
    };
    for (const auto& c : cases) {
        companion.Messages.clear();
        // Taking the companion out of the level while it still touches the plate shows that the
        // message depends on the level having one, not only on the contact.
        level.TheCompanion = c.inLevel ? &companion : nullptr;
        companion.Box = c.box;
        CSeesaw* s = make(-5);
        // One standing on the plate has touched it, with or without the level.
        if (c.box == UPON)
            land(s, companion);
        first.Box = UPON;
        s->Update();
        // The hero's leaving starts the spring-back, and that is the moment the companion is told.
        first.Box = AWAY;
        s->Update();
        ASSERT_EQ(s->m_curAnim, 2) << c.what;
        ASSERT_EQ(companion.Messages.size(), c.messages) << c.what;
        if (c.messages) {
            EXPECT_EQ(companion.Messages[0].tag, TQ_MESSAGE_TAG_SEESAW);
            EXPECT_EQ(companion.Messages[0].sub, -1);
            EXPECT_EQ(companion.Messages[0].sender, static_cast<void*>(s));
            // The plate gives the angle 0, where a swinging plank gives its tilt plus 90.
            EXPECT_EQ(s->m_woffelAngle, 0.0f);
        }
    }
}

TEST_F(Seesaw, TheNeedleHoldsOnlyAPlayerStandingOnAPressPlate)
{
    CSeesaw* plate = make(-5);
    CSeesaw* plank = make(20);
    // Set by hand on both, so that the plank's refusal can come only from its kind and not from an
    // empty place.
    plate->m_onPlate[1] = true;
    plank->m_onPlate[1] = true;
    // A single case is held; each other one changes the player, the shape or the seesaw. Players 2
    // and -1 have no entry among the places and must be refused before one is looked up, and a
    // null shape is no needle.
    const struct
    {
        CSeesaw* seesaw;
        b2Shape* shape;
        int player;
        bool held;
    } cases[] = {
        {plate, plate->m_needleShape, 1, true},
        {plate, plate->m_needleShape, 0, false},
        {plate, plate->m_shape, 1, false},
        {plate, nullptr, 1, false},
        {plate, plate->m_needleShape, 2, false},
        {plate, plate->m_needleShape, -1, false},
        {plank, plank->m_needleShape, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.seesaw->IsNeedleShape(c.shape, c.player), c.held)
            << (c.seesaw == plate ? "plate" : "plank") << ", player " << c.player;
}

TEST_F(Seesaw, TheTuningIsReadOnceAndAgainOnlyWhenForced)
{
    const auto define = [](int speed, int flitter, int depth) {
        // Defining the function again replaces the one from the script in the same Lua state,
        // which SetUp has already opened. Whole numbers keep the text that Lua reads simple.
        lua_tinker::dostring(L, ("function seesaw_params() return { SEESAW_SWAY_SPEED_ANGLE = " +
                                 std::to_string(speed) + ", SEESAW_SWAY_FLITTER_ANGLE = " + std::to_string(flitter) +
                                 ", SEESAW_PHYSICS_RECTIFICATION = " + std::to_string(depth) + " } end")
                                    .c_str());
    };
    const auto expectTuning = [](float speed, float flitter, float depth, const char* what) {
        EXPECT_EQ(SEESAW_SWAY_SPEED_ANGLE, speed) << what;
        EXPECT_EQ(SEESAW_SWAY_FLITTER_ANGLE, flitter) << what;
        EXPECT_EQ(SEESAW_PHYSICS_RECTIFICATION, depth) << what;
    };
    define(90, 2, 12);
    g_bForceRefreshLua = true;
    CSeesaw forced;
    g_bForceRefreshLua = false;
    expectTuning(90.0f, 2.0f, 12.0f, "forced");

    // These values stay unread by the next seesaw, constructed without the flag, and appear only
    // with the forced one after it.
    define(180, 3, 30);
    CSeesaw later;
    expectTuning(90.0f, 2.0f, 12.0f, "read once per run");
    g_bForceRefreshLua = true;
    CSeesaw refreshed;
    g_bForceRefreshLua = false;
    expectTuning(180.0f, 3.0f, 30.0f, "forced again");
}

} // namespace
