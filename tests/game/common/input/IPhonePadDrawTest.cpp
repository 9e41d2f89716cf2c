// The on-screen pad painting the sprite the build generates: each button
// lands where touching it presses it, and the stick's lit direction points
// where the finger pushes. Quads are read back from the recording driver;
// one test reads the pixels of the real GL driver.

#include "common/input/IPhonePad.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/CSoundManager.h"

#include "game/common/draw2d/SpritePaintFixtures.h"
#include "game/common/input/InputTestSupport.h"
#include "game/common/input/PadSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using test::PaintedQuad;

namespace {

// Touch pixel (x, y) lies at design (100 + 2.25 x, 2.25 y).
const float DESIGN_PER_TOUCH = 2.25f;
const float TOUCH_X_AT_DESIGN_0 = -100.0f / DESIGN_PER_TOUCH;
const float STICK_X = 83.0f, STICK_Y = 235.0f;

float touchX(float designX) { return designX / DESIGN_PER_TOUCH + TOUCH_X_AT_DESIGN_0; }
float touchY(float designY) { return designY / DESIGN_PER_TOUCH; }

class PadPainting : public test::SpritePaintTest
{
protected:
    void SetUp() override
    {
        test::SpritePaintTest::SetUp();
        touchpad_mode = 0;
        test::createStandardInputDevices();
        Sprite.Register();
        Pad.reset(new IPhonePad());
    }

    void TearDown() override
    {
        Pad.reset();
        Sprite.Release();
        touchpad_mode = 0;
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        test::SpritePaintTest::TearDown();
    }

    ASprite& sprite() { return *Sprite.Sprite; }

    // Frame of the application: the input snapshot, then the level's pad.
    void touchOnly(float x, float y)
    {
        TouchPad* touchPad = Root::GetSingleton()->GetTouchPad();
        touchPad->reset();
        touchPad->touchBegan(x, y, 0.0, 1, 0.0f, 0.0f, 0);
        InputManager::GetSingleton()->Update();
        Pad->Update();
    }

    void liftAll()
    {
        Root::GetSingleton()->GetTouchPad()->reset();
        InputManager::GetSingleton()->Update();
        Pad->Update();
    }

    // The module a quad shows, told by its texture rectangle; -1 for none.
    int moduleOf(const PaintedQuad& quad)
    {
        float u0 = quad.v[0].TCoords.X, v0 = quad.v[0].TCoords.Y, u1 = u0, v1 = v0;
        for (const auto& v : quad.v) {
            u0 = std::min(u0, v.TCoords.X), u1 = std::max(u1, v.TCoords.X);
            v0 = std::min(v0, v.TCoords.Y), v1 = std::max(v1, v.TCoords.Y);
        }
        for (int m = 0; m < sprite().GetNumberOfModules(); ++m) {
            const ASprite::Module module = sprite().GetModule(m);
            if (module.uMin == u0 && module.vMin == v0 && module.uMax == u1 && module.vMax == v1)
                return m;
        }
        return -1;
    }

    int moduleNamed(const wchar_t* name)
    {
        for (int m = 0; m < sprite().GetNumberOfModules(); ++m)
            if (std::wcscmp(sprite().GetModuleDesc(m), name) == 0)
                return m;
        ADD_FAILURE() << "no module of that name";
        return -1;
    }

    // The modules of the named frames in painting order, child frames opened.
    std::vector<int> modulesOfFrames(std::initializer_list<const wchar_t*> names)
    {
        std::vector<int> modules;
        for (const wchar_t* name : names) {
            const int frame = sprite().GetFrameIdx(name);
            EXPECT_GE(frame, 0);
            if (frame >= 0)
                addModules(frame, modules);
        }
        return modules;
    }

    void addModules(int frame, std::vector<int>& modules)
    {
        const ASprite::Frame f = sprite().GetFrame(frame);
        for (int i = 0; i < f.numFModules; ++i) {
            const ASprite::FModule item = sprite().GetFModule(f.startFModule + i);
            if (item.flags & ASprite::FLAG_CHILD_FRAME)
                addModules(item.index, modules);
            else
                modules.push_back(item.index);
        }
    }

    std::vector<PaintedQuad> drawPad()
    {
        return quadsOf([&] { Pad->Draw(); });
    }

    std::vector<int> modulesOf(const std::vector<PaintedQuad>& quads)
    {
        std::vector<int> modules;
        for (const PaintedQuad& quad : quads)
            modules.push_back(moduleOf(quad));
        return modules;
    }

    // The painted quad of that module; fails when there is not exactly one.
    const PaintedQuad* quadOf(const std::vector<PaintedQuad>& quads, int module)
    {
        const PaintedQuad* found = nullptr;
        for (const PaintedQuad& quad : quads)
            if (moduleOf(quad) == module) {
                EXPECT_EQ(found, nullptr) << "module " << module << " painted twice";
                found = &quad;
            }
        EXPECT_NE(found, nullptr) << "module " << module << " not painted";
        return found;
    }

    test::PadSprite Sprite;
    std::unique_ptr<IPhonePad> Pad;
};

} // namespace

TEST_F(PadPainting, TheIdlePadPaintsTheGeneratedFramesOfItsStickAndButtons)
{
    const auto quads = drawPad();
    EXPECT_EQ(modulesOf(quads), modulesOfFrames({L"stick", L"pause", L"shoot", L"jump", L"whip"}));
    // The stick's base is centred on the stick's touch area.
    const std::vector<int> stick = modulesOfFrames({L"stick"});
    ASSERT_FALSE(stick.empty());
    const PaintedQuad* base = quadOf(quads, stick.front());
    ASSERT_NE(base, nullptr);
    EXPECT_NEAR(touchX(base->centreX()), STICK_X, 1.0f);
    EXPECT_NEAR(touchY(base->centreY()), STICK_Y, 1.0f);

    // In mode 3 the pad paints nothing; in mode 4 no stick and the lone jump button.
    Pad->SetButtonMode(BUTTON_MODE_INACTIVE);
    EXPECT_TRUE(drawPad().empty());
    Pad->SetButtonMode(BUTTON_MODE_BIG_RAT);
    EXPECT_EQ(modulesOf(drawPad()), modulesOfFrames({L"pause", L"bite"}));
}

TEST_F(PadPainting, EachButtonIsPaintedWhereTouchingItPressesIt)
{
    const struct
    {
        const wchar_t* released;
        const wchar_t* held;
        PadFlag flag;
    } buttons[] = {{L"shoot", L"shoot_held", PAD_SHOOT},
                   {L"jump", L"jump_held", PAD_JUMP},
                   {L"whip", L"whip_held", PAD_WHIP},
                   {L"pause", L"pause_held", PAD_PAUSE}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(testing::Message() << "button " << static_cast<int>(button.flag));
        liftAll();
        const auto idle = drawPad();
        const PaintedQuad* released = quadOf(idle, moduleNamed(button.released));
        ASSERT_NE(released, nullptr);
        const float x = touchX(released->centreX()), y = touchY(released->centreY());

        touchOnly(x, y);
        EXPECT_TRUE(Pad->IsHeld(button.flag)) << "touched at (" << x << ", " << y << ")";
        const auto quads = drawPad();
        const PaintedQuad* held = quadOf(quads, moduleNamed(button.held));
        ASSERT_NE(held, nullptr);
        EXPECT_NEAR(held->centreX(), released->centreX(), 0.01f) << "the held button in the released one's place";
        EXPECT_NEAR(held->centreY(), released->centreY(), 0.01f);
    }
}

TEST_F(PadPainting, TheStickLightsTheDirectionTheFingerPushesIt)
{
    const int wedge = moduleNamed(L"wedge_straight");
    const int knob = moduleNamed(L"knob");
    // A diagonal also holds both straight directions, and the frame of the
    // first held one in the order up, up-right, right, down-right, down...
    // is shown: a diagonal push lights a straight wedge.
    const struct
    {
        float pushX, pushY;
        const wchar_t* frame;
        float dx, dy;
    } pushes[] = {{0, -1, L"stick_up", 0, -1},  {1, -1, L"stick_up", 0, -1},    {1, 0, L"stick_right", 1, 0},
                  {1, 1, L"stick_right", 1, 0}, {0, 1, L"stick_down", 0, 1},    {-1, 1, L"stick_down", 0, 1},
                  {-1, 0, L"stick_left", -1, 0}, {-1, -1, L"stick_up", 0, -1}};
    for (const auto& p : pushes) {
        SCOPED_TRACE(testing::Message() << "pushed (" << p.pushX << ", " << p.pushY << ")");
        const float length = std::hypot(p.pushX, p.pushY);
        touchOnly(STICK_X + 50 * p.pushX / length, STICK_Y + 50 * p.pushY / length);
        const auto quads = drawPad();
        EXPECT_EQ(modulesOf(quads), modulesOfFrames({p.frame, L"pause", L"shoot", L"jump", L"whip"}));

        // The wedge, turned and mirrored from its upward drawing, and the
        // knob lie that way from the stick's centre.
        for (int module : {wedge, knob}) {
            const PaintedQuad* quad = quadOf(quads, module);
            ASSERT_NE(quad, nullptr);
            const float ox = touchX(quad->centreX()) - STICK_X, oy = touchY(quad->centreY()) - STICK_Y;
            EXPECT_GT(ox * p.dx + oy * p.dy, 15.0f) << "module " << module;
            EXPECT_LT(std::fabs(ox * p.dy - oy * p.dx), 3.0f) << "module " << module;
        }
    }
}

TEST_F(PadPainting, TheFloatingStickPaintsItsKnobMovedByTheDisplacement)
{
    touchpad_mode = 1;
    const auto idle = drawPad();
    EXPECT_EQ(modulesOf(idle), modulesOfFrames({L"ring", L"knob_idle", L"pause", L"shoot", L"jump", L"whip"}));

    // The floating stick is centred where the finger lands, then follows it.
    TouchPad* touchPad = Root::GetSingleton()->GetTouchPad();
    touchPad->touchBegan(STICK_X, STICK_Y, 0.0, 1, 0.0f, 0.0f, 0);
    touchPad->touchMoved(STICK_X + 30, STICK_Y + 20, 0.0, 1, 0.0f, 0.0f, 0);
    InputManager::GetSingleton()->Update();
    Pad->Update();
    ASSERT_TRUE(Pad->IsHeld(PAD_STICK_TOUCHED));
    const auto quads = drawPad();
    const PaintedQuad* ring = quadOf(quads, moduleNamed(L"float_ring"));
    const PaintedQuad* knob = quadOf(quads, moduleNamed(L"knob_touched"));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(knob, nullptr);
    // The displacement is added to the paint position as it is, in design pixels.
    EXPECT_EQ(Pad->GetStickDisplacementX(), 30);
    EXPECT_NEAR(knob->centreX() - ring->centreX(), 30.0f, 0.01f);
    EXPECT_NEAR(knob->centreY() - ring->centreY(), 20.0f, 0.01f);
}

namespace {

// The pad loading its own sprite and texture from the game's folder and
// drawing on the real GL ES driver.
class PadDrawing : public test::GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        test::GraphicsDrawingTest::SetUp();
        if (!Gfx)
            return;
        ASSERT_TRUE(Here.change(test::gameFolder()));
        touchpad_mode = 0;
        test::createStandardInputDevices();
        Pad.reset(new IPhonePad());
    }

    void TearDown() override
    {
        Pad.reset();
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        test::GraphicsDrawingTest::TearDown();
    }

    // The window pixel under a touch point.
    static test::Pixel touchPixel(float x, float y)
    {
        return test::designPixel(100 + DESIGN_PER_TOUCH * x, DESIGN_PER_TOUCH * y);
    }

    void drawFrame()
    {
        clearScreen();
        Gfx->StartUIRender();
        Pad->Draw();
        Gfx->EndUIRender();
    }

    test::CurrentDirectory Here;
    std::unique_ptr<IPhonePad> Pad;
};

bool isGreenish(const test::Pixel& p) { return p.g > p.r + 30 && p.g > p.b + 30; }

} // namespace

TEST_F(PadDrawing, TheJumpButtonShowsAndLightsUpUnderTheFinger)
{
    ASSERT_NE(Pad->IsInitialised(), false);
    // Left of the jump button's face, on its green disc.
    const float x = 444 - 18, y = 286;
    drawFrame();
    const test::Pixel released = touchPixel(x, y);
    EXPECT_TRUE(isGreenish(released)) << int(released.r) << " " << int(released.g) << " " << int(released.b);
    EXPECT_TRUE(test::isBlack(touchPixel(240, 100))) << "nothing in the middle of the screen";

    Root::GetSingleton()->GetTouchPad()->touchBegan(444, 286, 0.0, 1, 0.0f, 0.0f, 0);
    InputManager::GetSingleton()->Update();
    Pad->Update();
    ASSERT_TRUE(Pad->IsHeld(PAD_JUMP));
    drawFrame();
    const test::Pixel held = touchPixel(x, y);
    EXPECT_TRUE(isGreenish(held)) << int(held.r) << " " << int(held.g) << " " << int(held.b);
    EXPECT_FALSE(held.r == released.r && held.g == released.g && held.b == released.b) << "the held button differs";
}
