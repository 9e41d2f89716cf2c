/*
 * Checks which shader constants the 2D material callbacks send, and when they send nothing.
 * RecordingServices stands in for the renderer services: a callback's onSetConstants writes into
 * its Constants list, and the tests read back names, values and stage. TransformDriver supplies
 * matrices and a screen size for the callback that asks for a driver. Constants accumulates across
 * calls, so a test that wants just the latest values clears it first.
 */
#include "common/draw2d/MaterialCallbacks.h"

#include "video/CNullDriver.h"
#include "video/IMaterialRendererServices.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;

namespace {

// A null driver that keeps the transforms it is given.
class TransformDriver : public video::CNullDriver
{
public:
    // The size is deliberately not square: 320 wide and 480 high lets the TexSize check tell the
    // two dimensions apart.
    TransformDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
    // Stores the matrix and does nothing else, so a callback reads back exactly what the test put
    // in.
    void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& m) override { Transforms[state] = m; }
    const core::matrix4& getTransform(video::E_TRANSFORMATION_STATE state) const override
    {
        return Transforms[state];
    }

    core::matrix4 Transforms[video::ETS_COUNT];
};

struct Constant
{
    bool vertex;
    std::string name;
    std::vector<f32> values;
};

// Records the named constants a callback sets.
class RecordingServices : public video::IMaterialRendererServices
{
public:
    void setBasicRenderStates(const video::SMaterial&, const video::SMaterial&, bool) override {}
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override
    {
        // The floats are copied, because the pointer need not stay valid once the callback
        // returns.
        Constants.push_back({true, name, std::vector<f32>(floats, floats + count)});
        return true;
    }
    // The overloads without a name record nothing, so constants sent through them would not show
    // up in Constants.
    void setVertexShaderConstant(const f32*, s32, s32) override {}
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override
    {
        Constants.push_back({false, name, std::vector<f32>(floats, floats + count)});
        return true;
    }
    void setPixelShaderConstant(const f32*, s32, s32) override {}
    video::IVideoDriver* getVideoDriver() override
    {
        // Counted even when Driver is null, which lets a test tell "asked and got nothing" from
        // "never asked".
        ++DriverRequests;
        return Driver;
    }

    // Returns the first match, so an older value hides a newer one of the same name until
    // Constants is cleared. An unknown name gives an empty vector, which fails a comparison with
    // expected values.
    std::vector<f32> valuesOf(const std::string& name) const
    {
        for (const Constant& c : Constants) {
            if (c.name == name)
                return c.values;
        }
        return {};
    }

    video::IVideoDriver* Driver = nullptr;
    int DriverRequests = 0;
    std::vector<Constant> Constants;
};

video::SMaterial materialWithParams(f32 param1, f32 param2)
{
    video::SMaterial m;
    m.setParam1(param1);
    m.setParam2(param2);
    return m;
}

} // namespace

TEST(MaterialCallbacks, TheSimpleCallbackOnlyAsksForTheDriver)
{
    RecordingServices services;
    SimpleConstantSetCallBack* callback = new SimpleConstantSetCallBack();
    callback->onSetConstants(&services, 16);
    EXPECT_EQ(services.DriverRequests, 1);
    EXPECT_TRUE(services.Constants.empty());
    // The callback is reference counted: new leaves one reference, and drop() releases it and
    // deletes the object.
    callback->drop();
}

TEST(MaterialCallbacks, UnderwaterPhaseStepsByTheFirstParameterAndWraps)
{
    RecordingServices services;
    UnderwaterConstantSetCallBack* callback = new UnderwaterConstantSetCallBack();
    callback->onSetConstants(&services, 0);
    EXPECT_TRUE(services.Constants.empty()) << "no material, no constants";

    const video::SMaterial m = materialWithParams(4.0f, 0.7f);
    callback->SetCurrentMaterial(&m);
    // With a first parameter of 4 the phase moves by 0.25 per call. The first call already sends
    // the advanced 0.25, not 0, and 1.0 is itself sent before the next call returns to 0. These
    // quarters are exact in binary, so comparing without tolerance works.
    for (f32 expected : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f}) {
        services.Constants.clear();
        callback->onSetConstants(&services, 0);
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(services.Constants.size(), 2u);
        EXPECT_EQ(services.Constants[0].name, "fTime0_1");
        EXPECT_FALSE(services.Constants[0].vertex);
        EXPECT_EQ(services.Constants[0].values, std::vector<f32>{expected});
        EXPECT_EQ(services.Constants[1].name, "wave");
        EXPECT_EQ(services.Constants[1].values, std::vector<f32>{0.7f});
    }

    // A first parameter of 0 or below holds the phase.
    const video::SMaterial still = materialWithParams(0.0f, 0.1f);
    callback->SetCurrentMaterial(&still);
    callback->onSetConstants(&services, 0);
    callback->onSetConstants(&services, 0);
    EXPECT_EQ(services.valuesOf("fTime0_1"), std::vector<f32>{0.0f});
    callback->drop();
}

TEST(MaterialCallbacks, ShakeSendsTheFirstParameterAsItsPhase)
{
    RecordingServices services;
    ShakeConstantSetCallBack* callback = new ShakeConstantSetCallBack();
    callback->onSetConstants(&services, 0);
    EXPECT_TRUE(services.Constants.empty());
    // 0.375 is exact in binary and is expected back unchanged, with no stepping or wrapping as in
    // the underwater callback.
    const video::SMaterial m = materialWithParams(0.375f, 0.0f);
    callback->SetCurrentMaterial(&m);
    callback->onSetConstants(&services, 0);
    EXPECT_EQ(services.valuesOf("fTime0_1"), std::vector<f32>{0.375f});
    callback->drop();
}

TEST(MaterialCallbacks, TheBasicShaderGetsTransformsScreenAndMosaicForItsUserDataOnly)
{
    TransformDriver* driver = new TransformDriver();
    core::matrix4 projection, view, world;
    // Scale sits on the diagonal and translation in elements 12 to 14. The three matrices differ
    // so that a wrong multiplication order shows: scaling before the translations would leave 1
    // and 3 in elements 12 and 13 instead of 2 and 6.
    projection.setScale(core::vector3df(2, 2, 2));
    view.setTranslation(core::vector3df(1, 0, 0));
    world.setTranslation(core::vector3df(0, 3, 0));
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, view);
    driver->setTransform(video::ETS_WORLD, world);
    RecordingServices services;
    services.Driver = driver;
    ShaderBasicConstantSetCallBack* callback = new ShaderBasicConstantSetCallBack();

    // Any user data but 16 should be turned away before the driver is requested; 15 is the nearest
    // value below.
    callback->onSetConstants(&services, 15);
    EXPECT_TRUE(services.Constants.empty());
    EXPECT_EQ(services.DriverRequests, 0);

    callback->onSetConstants(&services, 16);
    ASSERT_EQ(services.Constants.size(), 5u);
    const char* names[5] = {"mat", "tex0mat", "TexSize", "mosaicSize", "bcircle"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(services.Constants[i].name, names[i]);
        // The two matrices go to the vertex shader, the remaining three constants to the pixel
        // shader.
        EXPECT_EQ(services.Constants[i].vertex, i < 2) << names[i];
    }
    // World first, then view, then projection: (0, 3, 0) + (1, 0, 0), doubled.
    const std::vector<f32> mat = services.valuesOf("mat");
    ASSERT_EQ(mat.size(), 16u);
    EXPECT_FLOAT_EQ(mat[0], 2.0f);
    EXPECT_FLOAT_EQ(mat[12], 2.0f);
    EXPECT_FLOAT_EQ(mat[13], 6.0f);
    EXPECT_EQ(services.valuesOf("tex0mat"),
              (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // Height comes first: the 320 by 480 driver gives {480, 320}.
    EXPECT_EQ(services.valuesOf("TexSize"), (std::vector<f32>{480.0f, 320.0f}));
    // No material has been set yet, so 8 is the fallback; below, a first parameter of 5 replaces
    // it in both components.
    EXPECT_EQ(services.valuesOf("mosaicSize"), (std::vector<f32>{8.0f, 8.0f}));
    EXPECT_EQ(services.valuesOf("bcircle"), std::vector<f32>{0.0f});

    const video::SMaterial m = materialWithParams(5.0f, 0.0f);
    callback->SetCurrentMaterial(&m);
    // Without this, valuesOf would still find the 8 from the previous call.
    services.Constants.clear();
    callback->onSetConstants(&services, 16);
    EXPECT_EQ(services.valuesOf("mosaicSize"), (std::vector<f32>{5.0f, 5.0f}));

    callback->drop();
    driver->drop();
}

TEST(MaterialCallbacks, MissingServicesOrDriverSetNothing)
{
    const video::SMaterial m = materialWithParams(1.0f, 1.0f);
    UnderwaterConstantSetCallBack underwater;
    ShakeConstantSetCallBack shake;
    ShaderBasicConstantSetCallBack basic;
    // The casts give the braced list a single element type, and the calls then go through the base
    // class as a renderer would make them.
    for (SimpleConstantSetCallBack* callback :
         {static_cast<SimpleConstantSetCallBack*>(&underwater), static_cast<SimpleConstantSetCallBack*>(&shake),
          static_cast<SimpleConstantSetCallBack*>(&basic)}) {
        // A material is set first, so that the null services are the one thing left to stop the
        // callback.
        callback->SetCurrentMaterial(&m);
        callback->onSetConstants(nullptr, 16);
    }
    RecordingServices noDriver;
    basic.onSetConstants(&noDriver, 16);
    // One request proves that user data 16 was accepted and that the null driver is what ended the
    // call.
    EXPECT_EQ(noDriver.DriverRequests, 1);
    EXPECT_TRUE(noDriver.Constants.empty());
}
