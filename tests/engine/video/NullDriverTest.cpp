/*
 * Exercises the null video driver, built either by createNullDriver or directly as CNullDriver,
 * which starts with no material renderers. The null driver draws nothing, so small subclasses
 * override its virtual calls: one records the lines, images and primitive lists that composite
 * draws break down into and can make hardware-buffer links, others make textures or catch shader
 * texts. Fake renderers, loaders and writers report to flags or logs owned by the test, which
 * shows which object was asked and in what order. Ownership runs through the whole suite: objects
 * are reference counted, so tests drop what they created and compare counts before and after the
 * driver goes. The order of grabs, drops and count checks therefore matters, because a count may
 * be read only while some reference still keeps the object alive.
 */
#include "ImageFileFixtures.h"
#include "QuadMeshBuffer.h"
#include "TempDir.h"
#include "TestScreen.h"
#include "TestTexture.h"

#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IMeshManipulator.h"
#include "scene/meshes/SMesh.h"
#include "video/CImage.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/CTextureManager.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using imagefile::asString;
using imagefile::Held;
using video::CNullDriver;
using video::IVideoDriver;
using video::SColor;

using test::SCREEN;

// --- Helpers -----------------------------------------------------------------

// A renderer that reports its destruction.
class TrackedRenderer : public video::IMaterialRenderer
{
public:
    // The flag belongs to the test and must outlive the renderer, since the destructor writes to
    // it again. Clearing it here means a later true can only come from the destruction of a
    // renderer given this flag.
    explicit TrackedRenderer(bool* destroyed = nullptr) : Destroyed(destroyed)
    {
        if (Destroyed)
            *Destroyed = false;
    }
    ~TrackedRenderer() override
    {
        if (Destroyed)
            *Destroyed = true;
    }
    u32 getVertexAttributeMask() const override { return 0x15; }

private:
    // Borrowed, and may be null, in which case the destruction goes unreported.
    bool* Destroyed;
};

using test::QuadMeshBuffer;

// One recorded drawVertexPrimitiveList call. The recorder fills it by brace initialisation in
// parameter order, so the fields must keep that order: swapping two of the u32 members would still
// compile and would mix up the recorded values.
struct PrimitiveListCall
{
    // Both data pointers are borrowed from the mesh buffer. The tests compare them by address,
    // which shows that the driver passes the buffer's own arrays on without copying them.
    const void* vertices;
    const void* indices;
    u32 vertexStart;
    u32 vertexEnd;
    u32 primitiveCount;
    video::E_VERTEX_TYPE vertexType;
    video::E_PRIMITIVE_TYPE primitiveType;
    video::E_INDEX_TYPE indexType;
    video::IDriverBinding** binding;
};

// One recorded call of the draw2DImage overload that takes a source rectangle. It is also filled
// by position, so its field order has to match the parameter list.
struct ImageCall
{
    const video::ITexture* texture;
    core::position2d<s32> position;
    core::rect<s32> source;
    // The caller's pointer, not a copy of the rectangle: it can be compared with the address
    // passed in, and read only while the caller's rectangle lives.
    const core::rect<s32>* clip;
    SColor color;
    bool alpha;
};

// A null driver that records the primitive draws its composite draws break
// down into, and that can make hardware-buffer links the way a live driver does.
class RecordingDriver : public CNullDriver
{
public:
    explicit RecordingDriver(io::IFileSystem* fs = nullptr) : CNullDriver(fs, SCREEN) {}

    using CNullDriver::draw2DImage;

    // Stands at the end of the path for buffers drawn from client memory: drawMeshBuffer arrives
    // here when it has no hardware link for the buffer.
    void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, video::E_VERTEX_TYPE vType, video::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType, video::IDriverBinding** binding) override
    {
        PrimitiveLists.push_back({vertices, indices, vertexStart, vertexEnd, primitiveCount, vType, pType, iType,
                                  binding});
    }
    void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override
    {
        // End points are stored in the order they were passed, so the tests can check the
        // direction of a line as well as its position.
        Lines3D.push_back({start, end});
        // One colour is shared by the 2D and 3D recorders and the last line drawn wins, so it
        // tells nothing about earlier lines of the same shape.
        LineColor = color;
    }
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override
    {
        Lines2D.push_back({start, end});
        LineColor = color;
    }
    // The shorter image overload and the row overload both end here. Overriding one overload would
    // hide the others by C++ name lookup, which is why the using declaration above brings them
    // back for calls on a RecordingDriver.
    void draw2DImage(const video::ITexture* texture, const core::position2d<s32>& position,
                     const core::rect<s32>& source, const core::rect<s32>* clip, SColor color, bool alpha) override
    {
        Images.push_back({texture, position, source, clip, color, alpha});
    }

    // Called by getBufferLink when a buffer that should have a link has none yet. Returning null
    // makes drawMeshBuffer fall back to the primitive list, as in the plain null driver.
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
    {
        if (!MakeLinks || !mb)
            return nullptr;
        SHWBufferLink* link = new SHWBufferLink(mb);
        // The map entry is what lets the next getBufferLink find this link again. Without it each
        // request would make another link, and neither the ageing in endScene nor the removal
        // calls would reach this one.
        HWBufferLinks.insert(mb, link);
        ++LinksCreated;
        return link;
    }
    void drawHardwareBuffer(SHWBufferLink* link) override
    {
        // endScene adds to this count, so the reset on drawing is what keeps a link in use from
        // reaching the age limit.
        link->LastUsed = 0;
        DrawnLinks.push_back(link);
    }
    // Notes the buffer first and then lets the base class delete the link. The order matters
    // because the link can't be read once the base call has destroyed it.
    void deleteHardwareBuffer(SHWBufferLink* link) override
    {
        if (link)
            DeletedBuffers.push_back(link->MeshBuffer);
        CNullDriver::deleteHardwareBuffer(link);
    }

    u32 linkCount() const { return HWBufferLinks.size(); }
    // Looks in the map without side effects, unlike getBufferLink, which would make a new link and
    // so hide the fact that the old one was deleted.
    SHWBufferLink* linkOf(const scene::IMeshBuffer* mb) const
    {
        HWBufferMap::Node* node = HWBufferLinks.find(mb);
        return node ? node->getValue() : nullptr;
    }

    std::vector<PrimitiveListCall> PrimitiveLists;
    std::vector<std::pair<core::vector3df, core::vector3df>> Lines3D;
    std::vector<std::pair<core::position2d<s32>, core::position2d<s32>>> Lines2D;
    std::vector<ImageCall> Images;
    // Colour of the latest line from either line recorder.
    SColor LineColor;

    // Off by default, so the recorder behaves like the null driver, which can't make links, until
    // a test turns this on.
    bool MakeLinks = false;
    // Counts creations, not live links: deleting a link doesn't lower it.
    int LinksCreated = 0;
    // Borrowed pointers, in drawing order. They may be compared but not followed once a link has
    // been deleted.
    std::vector<SHWBufferLink*> DrawnLinks;
    // Grows over the driver's whole life, in order of deletion, whether the link went by age or by
    // a removal call.
    std::vector<const scene::IMeshBuffer*> DeletedBuffers;
};

// A 2 x 1 24-bit BMP: a blue pixel, then a red one.
imagefile::Bytes twoPixelBmp()
{
    imagefile::BmpFile bmp;
    bmp.width = 2;
    // BMP stores a 24-bit pixel as blue, green, red, so FF 00 00 is blue and 00 00 FF is red. Rows
    // are padded to a multiple of four bytes: two pixels take 6 bytes, hence the two zeros that
    // bring the row to 8.
    bmp.data = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00};
    return imagefile::makeBmp(bmp);
}

// --- Construction and defaults -------------------------------------------------

TEST(NullDriver, ReportsTypeSizeAndDefaults)
{
    // The null first argument means no file system. The caller owns the one reference returned and
    // gives it up with the drop at the end.
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::EDT_NULL);
    EXPECT_EQ(driver->getScreenSize(), SCREEN);
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), SCREEN);
    // The viewport starts as the whole screen. The literal numbers tie this line to SCREEN being
    // 320 x 480, so changing that constant means changing them too.
    EXPECT_EQ(driver->getViewPort(), core::rect<s32>(0, 0, 320, 480));
    EXPECT_TRUE(driver->getOption(video::OPTION_TEXTURE_32_BIT));
    EXPECT_TRUE(driver->getOption(video::OPTION_TEXTURE_MIPMAPS));
    // getOption is true when at least one of the given bits is set, so a single false for the
    // combined bits shows that all three options are off.
    EXPECT_FALSE(driver->getOption(video::OPTION_BATCH_2D | video::OPTION_SOLID_PASS | video::OPTION_TEXTURE_16_BIT));
    EXPECT_EQ(driver->getClearColor().color, 0u);
    EXPECT_EQ(driver->getClearDepth(), 1.0f);
    EXPECT_EQ(driver->getClearStencil(), 0);
    EXPECT_STRNE(driver->getName(), L"");
    EXPECT_EQ(driver->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_EQ(driver->getMaximalPrimitiveCount(), 0xFFFFFFFFu);
    // Stays 0 x 0 until setMaxTextureSize is called, so the value can't be taken as a usable limit
    // on this driver.
    EXPECT_EQ(driver->getMaxTextureSize(), core::dimension2d<s32>(0, 0));
    EXPECT_STREQ(driver->getVendorInfo().c_str(), "Not available on this driver.");
    EXPECT_FALSE(driver->queryFeature(video::EVDF_MULTITEXTURE));
    EXPECT_FALSE(driver->checkDriverReset());
    EXPECT_EQ(driver->getGPUProgrammingServices(), nullptr);
    EXPECT_EQ(driver->createScreenShot(), nullptr);
    EXPECT_EQ(driver->createBinding(), nullptr);
    EXPECT_TRUE(driver->getTransform(video::ETS_PROJECTION).getDefinitelyIdentityMatrix());
    EXPECT_EQ(driver->getExposedVideoData().Display, nullptr);
    ASSERT_NE(driver->getMeshManipulator(), nullptr);
    // The driver owns the manipulator and the getter adds no reference, so callers must not drop
    // what they get.
    EXPECT_EQ(driver->getMeshManipulator()->getReferenceCount(), 1);
    driver->drop();
}

// The driver's library holds the manipulator's code and the meshes it makes:
// this executable links no scene library.
TEST(NullDriver, ItsMeshManipulatorWorksWithoutTheSceneLibrary)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    scene::SMesh mesh;
    test::QuadMeshBuffer* quad = new test::QuadMeshBuffer();
    mesh.addMeshBuffer(quad);
    // The mesh took its own reference in addMeshBuffer, so the test can give up the one from new.
    // Dropping before adding would destroy the buffer too early.
    quad->drop();

    // The copy is a new mesh whose reference belongs to the caller, hence its own drop below. The
    // source mesh lives on the stack and isn't dropped.
    scene::SMesh* copy = driver->getMeshManipulator()->createMeshCopy(&mesh);
    ASSERT_NE(copy, nullptr);
    // The quad is made of two triangles, so a copy that lost its buffer or its indices would not
    // count 2.
    EXPECT_EQ(driver->getMeshManipulator()->getPolyCount(copy), 2u);
    copy->drop();
    driver->drop();
}

// Scene calls report success although nothing is shown, while requests that would need a real
// device, such as a render target or a clip plane, report failure. Setters are accepted without
// effect, which the getters then show.
TEST(NullDriver, DrawsNothingAndKeepsNoOrientation)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    EXPECT_TRUE(driver->beginScene());
    driver->setClearColor(video::SColor(0xFF00FF00));
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    // The colour set two lines above was ignored: the getter still gives the starting value 0.
    EXPECT_EQ(driver->getClearColor().color, 0u);
    EXPECT_TRUE(driver->beginScene2D());
    EXPECT_TRUE(driver->endScene2D());
    EXPECT_TRUE(driver->endScene());
    EXPECT_NE(driver->swapBuffers(0), 0);
    EXPECT_FALSE(driver->setRenderTarget(nullptr));
    EXPECT_FALSE(driver->setClipPlane(0, core::plane3df(), true));
    video::S3DVertexComponentArrays arrays;
    EXPECT_EQ(driver->getProcessBuffer(0, 4, 1, video::EPBT_SCRATCH, arrays, nullptr, true), 8);

    driver->setOrthoOrientation(video::EOO_90);
    driver->setOrientation3D(video::EOO_180);
    // The two setters above were given other angles, so reading EOO_0 back shows that neither was
    // stored.
    EXPECT_EQ(driver->getOrthoOrientation(), video::EOO_0);
    EXPECT_EQ(driver->getOrientation3D(), video::EOO_0);
    driver->drop();
}

// Each step applies to the word the previous one left.
TEST(NullDriver, OptionWordFollowsTheExclusiveTextureDepthGroup)
{
    // One setOption call and the complete option word expected after it. The loop checks the word
    // bit by bit, since the driver offers no call used here that returns it whole.
    struct Step
    {
        u32 option;
        bool value;
        u32 word;
    };
    // The starting word's 0x10 survives the first step because it lies outside the depth group. In
    // the fifth step the word is 0x48: the group bit 0x2 in the request first clears 0x8, leaving
    // 0x40, and then 0x82 is added, which gives 0xC2. Reordering the steps would invalidate the
    // words after them.
    const Step steps[] = {
        {0x1, true, 0x11},   // the depth group is cleared first
        {0x40, true, 0x51},  // outside the group nothing is cleared
        {0x11, false, 0x40}, // every given bit goes
        {0x8, true, 0x48},
        {0x2 | 0x80, true, 0xC2}, // a group bit among others still clears the group
        {0x100, true, 0x1C2},
        {0x80, false, 0x142},
    };
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    // True if either bit is set, so this alone doesn't prove both. The first step adds the rest:
    // 0x10 is still there afterwards although only 0x1 was set.
    EXPECT_TRUE(driver->getOption(0x12));
    for (const Step& step : steps) {
        driver->setOption(step.option, step.value);
        // Walks the nine bits from 0x1 to 0x100 after each step, so a bit changed by mistake shows
        // up even if the step never named it.
        for (u32 bit = 1; bit <= 0x100; bit <<= 1) {
            SCOPED_TRACE(::testing::Message() << "after option 0x" << std::hex << step.option << ", bit 0x" << bit);
            EXPECT_EQ(driver->getOption(bit), (step.word & bit) != 0);
        }
    }
    // Any one of several bits is enough (the word is 0x142 now).
    EXPECT_TRUE(driver->getOption(0x10 | 0x40));
    // The word 0x142 consists of 0x100, 0x40 and 0x2, so it shares no bit with 0x90, whereas the
    // line above matched through 0x40.
    EXPECT_FALSE(driver->getOption(0x10 | 0x80));
    driver->drop();
}

// The count goes from the creator's 1 to 2 while the driver lives and back to 1 after it. The test
// keeps its own reference until last, because reading the count needs a live file system.
TEST(NullDriver, HoldsAReferenceToItsFileSystem)
{
    io::IFileSystem* fs = io::createFileSystem();
    IVideoDriver* driver = video::createNullDriver(fs, SCREEN);
    EXPECT_EQ(fs->getReferenceCount(), 2);
    // The cast relies on createNullDriver really returning a CNullDriver, since getFileSystem is
    // called on that class here.
    EXPECT_EQ(static_cast<CNullDriver*>(driver)->getFileSystem(), fs);
    driver->drop();
    EXPECT_EQ(fs->getReferenceCount(), 1);
    fs->drop();
}

// Fog and the maximal texture size are stored by the base class, while a new ambient light is not.
// The three flags start out opposite to the expected defaults, so a getFog that left its reference
// parameters alone would fail.
TEST(NullDriver, KeepsFogAmbientLightAndMaximalTextureSize)
{
    // Built on the stack and therefore not dropped: the end of the scope destroys it, and a drop
    // that brought the count to zero would delete memory that never came from new.
    CNullDriver driver(nullptr, SCREEN);
    SColor color;
    bool linear = false;
    bool pixel = true;
    bool range = true;
    f32 start = 0.0f;
    f32 end = 0.0f;
    f32 density = 0.0f;
    driver.getFog(color, linear, start, end, density, pixel, range);
    EXPECT_EQ(color.color, 0x00FFFFFFu);
    EXPECT_TRUE(linear);
    EXPECT_EQ(start, 50.0f);
    EXPECT_EQ(end, 100.0f);
    EXPECT_FLOAT_EQ(density, 0.01f);
    EXPECT_FALSE(pixel);
    EXPECT_FALSE(range);

    // Each of the seven values differs from its default, so a setter that forgot one of them would
    // leave the old value to be seen by the next getFog.
    driver.setFog(SColor(0x80102030), false, 1.0f, 2.0f, 0.5f, true, true);
    driver.getFog(color, linear, start, end, density, pixel, range);
    EXPECT_EQ(color.color, 0x80102030u);
    EXPECT_FALSE(linear);
    EXPECT_EQ(start, 1.0f);
    EXPECT_EQ(end, 2.0f);
    EXPECT_EQ(density, 0.5f);
    EXPECT_TRUE(pixel);
    EXPECT_TRUE(range);

    // The base keeps the ambient light the constructor set; only the GL driver stores new ones.
    EXPECT_EQ(driver.getAmbientLight(), video::SColorf(0.0f, 0.0f, 0.0f, 1.0f));
    driver.setAmbientLight(video::SColorf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(driver.getAmbientLight(), video::SColorf(0.0f, 0.0f, 0.0f, 1.0f));

    driver.setMaxTextureSize(core::dimension2d<s32>(1024, 512));
    EXPECT_EQ(driver.getMaxTextureSize(), core::dimension2d<s32>(1024, 512));
}

// Pins the values a light has before a caller touches it. Code that sets only a few fields depends
// on the others keeping these defaults.
TEST(NullDriver, ANewLightIsAShadowCastingPointLightOfRadius100)
{
    const video::SLight light;
    EXPECT_EQ(light.LightType, video::ELT_POINT);
    EXPECT_EQ(light.Radius, 100.0f);
    EXPECT_EQ(light.OuterCone, 45.0f);
    EXPECT_EQ(light.InnerCone, 0.0f);
    EXPECT_EQ(light.Falloff, 2.0f);
    EXPECT_TRUE(light.Transformation.isIdentity());
    EXPECT_TRUE(light.CastShadows);
    // Indexed by the light type itself, so the table works only while ELT_POINT is 0 and the types
    // follow in this order up to ELT_AMBIENT at 3.
    const char* const names[] = {"Point", "Spot", "Directional", "Ambient"};
    for (s32 type = video::ELT_POINT; type <= video::ELT_AMBIENT; ++type)
        EXPECT_STREQ(video::LightTypeNames[type], names[type]);
    // The shared name table has a null entry after its last name, so code can walk it without
    // knowing its length.
    EXPECT_EQ(video::LightTypeNames[4], nullptr);
}

// Lights are stored by value in the order they were added, and an index past the end gives null,
// also when the list is empty. Deleting them all brings the driver back to its first state.
TEST(NullDriver, DynamicLightsAreCopiedCountedAndCleared)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    // A limit of 0 doesn't stop addDynamicLight: the two lights added below are both stored and
    // counted.
    EXPECT_EQ(driver->getMaximalDynamicLightAmount(), 0u);
    EXPECT_EQ(driver->getDynamicLightCount(), 0u);
    EXPECT_EQ(driver->getDynamicLight(0), nullptr);

    video::SLight light;
    light.LightType = video::ELT_SPOT;
    light.Position = core::vector3df(1.0f, 2.0f, 3.0f);
    driver->addDynamicLight(light);
    // The same record is reused for the second light, so the first stored light must still be a
    // spot light afterwards. A driver keeping a pointer would show the directional type in both
    // places.
    light.LightType = video::ELT_DIRECTIONAL;
    light.OuterCone = 10.0f;
    driver->addDynamicLight(light);
    // The driver holds copies: changing the caller's record changes nothing.
    light.Position = core::vector3df(9.0f, 9.0f, 9.0f);

    ASSERT_EQ(driver->getDynamicLightCount(), 2u);
    EXPECT_EQ(driver->getDynamicLight(0)->LightType, video::ELT_SPOT);
    EXPECT_EQ(driver->getDynamicLight(0)->Position, core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(driver->getDynamicLight(1)->LightType, video::ELT_DIRECTIONAL);
    EXPECT_EQ(driver->getDynamicLight(1)->OuterCone, 10.0f);
    EXPECT_EQ(driver->getDynamicLight(2), nullptr);

    driver->deleteAllDynamicLights();
    EXPECT_EQ(driver->getDynamicLightCount(), 0u);
    EXPECT_EQ(driver->getDynamicLight(0), nullptr);
    driver->drop();
}

// A viewport as large as the old screen grows with it, from 320 x 480 to 480 x 320 here. One that
// the caller narrowed keeps its own rectangle, while the screen size changes in both cases.
TEST(NullDriver, ResizeFollowsAFullScreenViewportOnly)
{
    CNullDriver driver(nullptr, SCREEN);
    driver.OnResize(core::dimension2d<s32>(480, 320));
    EXPECT_EQ(driver.getScreenSize(), core::dimension2d<s32>(480, 320));
    EXPECT_EQ(driver.getViewPort(), core::rect<s32>(0, 0, 480, 320));

    // The viewport is compared by size with the old screen: a narrowed one stays.
    class NarrowingDriver : public CNullDriver
    {
    public:
        // A local class is used because it can write the inherited ViewPort member directly, which
        // gives OnResize a narrowed rectangle to look at.
        NarrowingDriver() : CNullDriver(nullptr, SCREEN) {}
        void setViewPort(const core::rect<s32>& area) override { ViewPort = area; }
    } narrowed;
    // This area is 90 x 90 and the old screen 320 x 480. The sizes differ, so the resize has to
    // leave the rectangle alone.
    narrowed.setViewPort(core::rect<s32>(10, 10, 100, 100));
    narrowed.OnResize(core::dimension2d<s32>(480, 320));
    EXPECT_EQ(narrowed.getScreenSize(), core::dimension2d<s32>(480, 320));
    EXPECT_EQ(narrowed.getViewPort(), core::rect<s32>(10, 10, 100, 100));
}

// --- Material renderers -----------------------------------------------------

TEST(NullDriverRenderers, TwentySevenSeparateBuiltInRenderersWithTheirNames)
{
    // The position in this table is the renderer's id, and materials select their renderer by that
    // number, so an entry moved or inserted in the middle changes the meaning of every id after
    // it.
    const char* const names[] = {
        "solid", "solid_2layer", "solid_2layer_decal", "lightmap", "lightmap_add", "lightmap_m2",
        "lightmap_m4", "lightmap_light", "lightmap_light_m2", "lightmap_light_m4", "detail_map", "sphere_map",
        "reflection_2layer", "trans_add", "trans_alphach", "trans_alphach_ref", "trans_vertex_alpha",
        "trans_reflection_2layer", "normalmap_solid", "normalmap_trans_add", "normalmap_trans_vertexalpha",
        "parallaxmap_solid", "parallaxmap_trans_add", "parallaxmap_trans_vertexalpha", "onetexture_blend",
        "trans_texture_vertex_alpha", "2d_alpha"};

    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    // Asserted rather than expected, because the loop below looks up these 27 ids one after the
    // other.
    ASSERT_EQ(driver->getMaterialRendererCount(), 27u);
    for (u32 id = 0; id < 27; ++id) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(driver->getMaterialRendererName(id), names[id]);
        video::IMaterialRenderer* renderer = driver->getMaterialRenderer(id);
        ASSERT_NE(renderer, nullptr);
        // The registry holds the only reference.
        EXPECT_EQ(renderer->getReferenceCount(), 1);
        EXPECT_EQ(renderer->getVertexAttributeMask(), 0u);
        EXPECT_FALSE(renderer->isTransparent());
        EXPECT_EQ(renderer->getRenderCapability(), 0);
        EXPECT_TRUE(renderer->onRender(nullptr, video::EVT_STANDARD));
        // Compares each renderer with those before it. Together with the count of 1 this shows 27
        // separate objects, not one object registered many times.
        for (u32 other = 0; other < id; ++other)
            EXPECT_NE(driver->getMaterialRenderer(other), renderer);
    }
    EXPECT_EQ(driver->getMaterialRenderer(27), nullptr);
    EXPECT_EQ(driver->getMaterialRendererName(27), nullptr);
    // The largest u32, which is what -1 turns into as an unsigned id. It must be refused like the
    // first id past the end.
    EXPECT_EQ(driver->getMaterialRenderer(0xFFFFFFFF), nullptr);
    driver->drop();
}

// A new renderer gets the next free index as its id, 27 and 28 here. The rename table then shows
// which ids accept a new name: those added after the built-in ones, and no id outside the
// registry.
TEST(NullDriverRenderers, RegistrationNamesAndRenames)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);

    // A null renderer gives -1 and takes no slot, even with a name, so the next registration still
    // gets id 27.
    EXPECT_EQ(driver->addMaterialRenderer(nullptr, "ignored"), -1);
    EXPECT_EQ(driver->getMaterialRendererCount(), 27u);

    TrackedRenderer* unnamed = new TrackedRenderer();
    EXPECT_EQ(driver->addMaterialRenderer(unnamed), 27);
    // Ids past the built-in names get an empty string, not null, when no name is given. Null is
    // kept for ids that don't exist.
    EXPECT_STREQ(driver->getMaterialRendererName(27), "");
    TrackedRenderer* font = new TrackedRenderer();
    EXPECT_EQ(driver->addMaterialRenderer(font, "BC Font"), 28);
    EXPECT_STREQ(driver->getMaterialRendererName(28), "BC Font");
    EXPECT_EQ(driver->getMaterialRenderer(28), font);
    EXPECT_EQ(driver->getMaterialRendererCount(), 29u);

    // One rename and the names that three ids must have after it. The rows build on each other:
    // the name given to 27 in the third row is expected in all the later ones.
    struct Rename
    {
        s32 id;
        const char* name;
        const char* expected27;
        const char* expected5;
        const char* expected28;
    };
    const Rename renames[] = {
        {5, "changed", "", "lightmap_m2", "BC Font"},      // built-in names stay
        {26, "changed", "", "lightmap_m2", "BC Font"},
        {27, "BC vertex alpha trans", "BC vertex alpha trans", "lightmap_m2", "BC Font"},
        {29, "past the end", "BC vertex alpha trans", "lightmap_m2", "BC Font"},
        {-1, "negative", "BC vertex alpha trans", "lightmap_m2", "BC Font"},
        {28, nullptr, "BC vertex alpha trans", "lightmap_m2", ""}, // null empties the name
    };
    for (const Rename& r : renames) {
        SCOPED_TRACE(r.id);
        driver->setMaterialRendererName(r.id, r.name);
        EXPECT_STREQ(driver->getMaterialRendererName(27), r.expected27);
        EXPECT_STREQ(driver->getMaterialRendererName(5), r.expected5);
        EXPECT_STREQ(driver->getMaterialRendererName(28), r.expected28);
    }

    // The registry has references of its own, so the test can give up its two here while the
    // driver still lists both renderers.
    unnamed->drop();
    font->drop();
    driver->drop();
}

// Registering the same renderer again isn't merged with the earlier entry: each registration gets
// its own id and its own reference. Destroying the driver gives back as many references as it
// took.
TEST(NullDriverRenderers, EveryRegistrationHoldsAReferenceUntilTheDriverGoes)
{
    bool destroyed = false;
    TrackedRenderer* shared = new TrackedRenderer(&destroyed);
    CNullDriver* driver = new CNullDriver(nullptr, SCREEN);
    // A driver made directly has no renderers: the built-in names go to the first ids.
    EXPECT_EQ(driver->getMaterialRendererCount(), 0u);
    EXPECT_EQ(driver->addMaterialRenderer(shared), 0);
    EXPECT_EQ(driver->addMaterialRenderer(shared), 1);
    // A name given by the caller wins over the built-in name for this id, which the two unnamed
    // registrations before it received.
    EXPECT_EQ(driver->addMaterialRenderer(shared, "own name"), 2);
    EXPECT_STREQ(driver->getMaterialRendererName(0), "solid");
    EXPECT_STREQ(driver->getMaterialRendererName(1), "solid_2layer");
    EXPECT_STREQ(driver->getMaterialRendererName(2), "own name");
    // One reference from new and one for each of the three registrations make 4.
    EXPECT_EQ(shared->getReferenceCount(), 4);

    bool droppedDestroyed = false;
    // Hands the caller's reference over to the registry, so the count is 1 afterwards and the test
    // must not drop this renderer itself.
    EXPECT_EQ(driver->addAndDropMaterialRenderer(new TrackedRenderer(&droppedDestroyed)), 3);
    EXPECT_STREQ(driver->getMaterialRendererName(3), "lightmap");
    EXPECT_EQ(driver->getMaterialRenderer(3)->getReferenceCount(), 1);
    EXPECT_EQ(driver->addAndDropMaterialRenderer(nullptr), -1);

    driver->drop();
    // The registry held the only reference to this renderer, so it dies with the driver. The
    // shared one loses three of its four references and lives on until the test's own drop.
    EXPECT_TRUE(droppedDestroyed);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(shared->getReferenceCount(), 1);
    shared->drop();
    EXPECT_TRUE(destroyed);
}

// Each way of adding a shader material, from text or from named files, answers -1 and registers
// nothing. Callers have to check for -1 before using the result as a material type.
TEST(NullDriverRenderers, ShaderMaterialsAreRefused)
{
    test::TempDir dir;
    const std::string program = dir.write("program.txt", "void main() {}");
    io::IFileSystem* fs = io::createFileSystem();
    CNullDriver* driver = new CNullDriver(fs, SCREEN);

    EXPECT_EQ(driver->addShaderMaterial("vs", "ps", nullptr, video::EMT_SOLID, 0), -1);
    EXPECT_EQ(driver->addHighLevelShaderMaterial("vs", "main", video::EVST_VS_1_1, "ps", "main",
                                                 video::EPST_PS_1_1, nullptr, video::EMT_SOLID, 0),
              -1);
    EXPECT_EQ(driver->addShaderMaterialFromFiles(program.c_str(), program.c_str(), nullptr, video::EMT_SOLID, 0),
              -1);
    // One existing and one missing file: the missing one leads to the same -1 as a refused
    // program.
    EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(program.c_str(), "main", video::EVST_VS_1_1,
                                                          dir.path("missing.txt").c_str(), "main",
                                                          video::EPST_PS_1_1, nullptr, video::EMT_SOLID, 0),
              -1);
    EXPECT_EQ(driver->getMaterialRendererCount(), 0u);
    driver->drop();
    // Every file opened on the way was closed again.
    EXPECT_EQ(fs->getReferenceCount(), 1);
    fs->drop();
}

// The open-file forms read each program whole, zero-terminated, and hand the
// texts to the text forms.
TEST(NullDriverRenderers, ShaderProgramFilesReachTheTextForms)
{
    // Replaces both text forms so that the file forms, which the using declarations keep visible,
    // end here. The results 40 and 41 tell which form was reached and show that its result is
    // passed back unchanged.
    class ShaderTextDriver : public CNullDriver
    {
    public:
        ShaderTextDriver() : CNullDriver(nullptr, SCREEN) {}
        using CNullDriver::addHighLevelShaderMaterialFromFiles;
        using CNullDriver::addShaderMaterialFromFiles;
        s32 addShaderMaterial(const c8* vs, const c8* ps, video::IShaderConstantSetCallBack*,
                              video::E_MATERIAL_TYPE, s32) override
        {
            // A std::string can't be built from a null pointer, so null is stored as a marker
            // text. That also keeps it apart from an empty string.
            Vertex = vs ? vs : "(null)";
            Pixel = ps ? ps : "(null)";
            return 40;
        }
        s32 addHighLevelShaderMaterial(const c8* vs, const c8*, video::E_VERTEX_SHADER_TYPE, const c8* ps,
                                       const c8*, video::E_PIXEL_SHADER_TYPE, video::IShaderConstantSetCallBack*,
                                       video::E_MATERIAL_TYPE, s32) override
        {
            Vertex = vs ? vs : "(null)";
            Pixel = ps ? ps : "(null)";
            return 41;
        }
        std::string Vertex;
        std::string Pixel;
    } driver;

    // The bytes carry no terminating zero. The text comparisons below hold only because the driver
    // adds one after the last byte it read.
    const imagefile::Bytes vertexText = {'v', 'e', 'r', 't'};
    const imagefile::Bytes pixelText = {'p', 'i', 'x'};
    const imagefile::Bytes empty;
    Held<io::IReadFile> vertex(imagefile::openBytes(vertexText, "v.txt"));
    Held<io::IReadFile> pixel(imagefile::openBytes(pixelText, "p.txt"));
    Held<io::IReadFile> nothing(imagefile::openBytes(empty, "e.txt"));

    EXPECT_EQ(driver.addShaderMaterialFromFiles(vertex.get(), pixel.get(), nullptr, video::EMT_SOLID, 0), 40);
    EXPECT_EQ(driver.Vertex, "vert");
    EXPECT_EQ(driver.Pixel, "pix");

    // An empty file gives no text at all.
    vertex->seek(0);
    // The call before has read this file, which is why it was rewound first. The text form is
    // still called when one text is null, and its result 40 comes back.
    EXPECT_EQ(driver.addShaderMaterialFromFiles(vertex.get(), nothing.get(), nullptr, video::EMT_SOLID, 0), 40);
    EXPECT_EQ(driver.Vertex, "vert");
    EXPECT_EQ(driver.Pixel, "(null)");

    // One file for both programs is read twice from its start.
    vertex->seek(0);
    EXPECT_EQ(driver.addHighLevelShaderMaterialFromFiles(vertex.get(), "main", video::EVST_VS_1_1, vertex.get(),
                                                         "main", video::EPST_PS_1_1, nullptr, video::EMT_SOLID, 0),
              41);
    // Both texts come from the same file object, so the second read has to begin at its start
    // again instead of where the first one stopped.
    EXPECT_EQ(driver.Vertex, "vert");
    EXPECT_EQ(driver.Pixel, "vert");
}

// --- Hardware buffers -----------------------------------------------------------

TEST(NullDriverHardwareBuffers, BuffersWithoutMappingHintsAreDrawnFromClientMemory)
{
    // Links are allowed here, so their absence below follows from the buffer having no mapping
    // hint and not from the driver refusing to make one.
    RecordingDriver driver;
    driver.MakeLinks = true;
    QuadMeshBuffer* mb = new QuadMeshBuffer();

    EXPECT_FALSE(driver.isHardwareBufferRecommend(mb));
    EXPECT_FALSE(driver.isHardwareBufferRecommend(nullptr));
    EXPECT_EQ(driver.getBufferLink(mb), nullptr);
    driver.drawMeshBuffer(mb);
    // A null buffer is ignored: the list checked next holds just the one call from the line
    // before.
    driver.drawMeshBuffer(nullptr);

    ASSERT_EQ(driver.PrimitiveLists.size(), 1u);
    const PrimitiveListCall& call = driver.PrimitiveLists[0];
    EXPECT_EQ(call.vertices, mb->getVertices());
    EXPECT_EQ(call.indices, mb->getIndices());
    EXPECT_EQ(call.vertexStart, 0u);
    // Together with the start of 0 this is one past the last vertex of the quad, not the index of
    // that vertex.
    EXPECT_EQ(call.vertexEnd, 4u);
    EXPECT_EQ(call.primitiveCount, 2u);
    EXPECT_EQ(call.vertexType, video::EVT_STANDARD);
    EXPECT_EQ(call.primitiveType, video::EPT_TRIANGLES);
    EXPECT_EQ(call.indexType, video::EIT_16BIT);
    EXPECT_EQ(call.binding, nullptr);
    EXPECT_EQ(driver.LinksCreated, 0);
    EXPECT_EQ(driver.linkCount(), 0u);
    mb->drop();
}

// Follows one link from its first request to its removal. While it exists the mesh buffer has one
// extra reference, and drawMeshBuffer goes through the link instead of handing over the vertex and
// index arrays.
TEST(NullDriverHardwareBuffers, AMappedBufferGetsOneLinkThatIsDrawnInstead)
{
    RecordingDriver driver;
    // A hint for the indices alone is enough to ask for a link, although the vertices are marked
    // as never mapped.
    QuadMeshBuffer* mb = new QuadMeshBuffer(scene::EHM_NEVER, scene::EHM_STATIC);
    EXPECT_TRUE(driver.isHardwareBufferRecommend(mb));

    // As in the null driver itself, no link can be made: the buffer is drawn directly.
    EXPECT_EQ(driver.getBufferLink(mb), nullptr);

    // The refusal just before isn't remembered, so the same buffer gets its link on the next
    // request.
    driver.MakeLinks = true;
    CNullDriver::SHWBufferLink* link = driver.getBufferLink(mb);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->MeshBuffer, mb);
    EXPECT_EQ(mb->getReferenceCount(), 2);
    // The second request finds the link in the map, which the creation count of 1 confirms.
    EXPECT_EQ(driver.getBufferLink(mb), link);
    EXPECT_EQ(driver.LinksCreated, 1);

    driver.drawMeshBuffer(mb);
    EXPECT_TRUE(driver.PrimitiveLists.empty());
    ASSERT_EQ(driver.DrawnLinks.size(), 1u);
    EXPECT_EQ(driver.DrawnLinks[0], link);

    driver.removeHardwareBuffer(mb);
    EXPECT_EQ(driver.linkCount(), 0u);
    EXPECT_EQ(mb->getReferenceCount(), 1);
    mb->drop();
}

// Each endScene adds one to the age of the links, and a draw sets it back to 0. An age of 20000 is
// still kept and 20001 is deleted, so the first loop stops exactly at the limit and one more frame
// crosses it.
TEST(NullDriverHardwareBuffers, ALinkLeftUndrawnForTwentyThousandAndOneFramesIsDeleted)
{
    RecordingDriver driver;
    driver.MakeLinks = true;
    QuadMeshBuffer* idle = new QuadMeshBuffer(scene::EHM_STATIC);
    QuadMeshBuffer* busy = new QuadMeshBuffer(scene::EHM_STATIC);
    // The idle buffer is linked first and so becomes the root of the map, which endScene visits
    // first. Its deletion restarts the walk before the busy link has been aged, so that link isn't
    // counted twice in the last frame.
    ASSERT_NE(driver.getBufferLink(idle), nullptr);
    ASSERT_NE(driver.getBufferLink(busy), nullptr);

    for (u32 frame = 1; frame <= 20000; ++frame) {
        driver.drawMeshBuffer(busy);
        driver.endScene();
    }
    EXPECT_EQ(driver.linkOf(idle)->LastUsed, 20000u);
    EXPECT_EQ(driver.linkCount(), 2u);

    driver.endScene();
    EXPECT_EQ(driver.linkCount(), 1u);
    EXPECT_EQ(driver.linkOf(idle), nullptr);
    ASSERT_EQ(driver.DeletedBuffers.size(), 1u);
    EXPECT_EQ(driver.DeletedBuffers[0], idle);
    // Deleting the link gave back its reference to the mesh buffer, so the test's own is the last
    // one.
    EXPECT_EQ(idle->getReferenceCount(), 1);
    // Drawn in frame 20000, then aged once by each of the last two frames.
    EXPECT_EQ(driver.linkOf(busy)->LastUsed, 2u);

    idle->drop();
    busy->drop();
}

// The walk starts again from the root after a deletion: a link visited
// before the deleted one in that frame is counted twice.
TEST(NullDriverHardwareBuffers, TheWalkStartsAgainAfterADeletion)
{
    RecordingDriver driver;
    driver.MakeLinks = true;
    QuadMeshBuffer* first = new QuadMeshBuffer(scene::EHM_STATIC);
    QuadMeshBuffer* second = new QuadMeshBuffer(scene::EHM_STATIC);
    // The first link made is the root of the map and is visited first.
    CNullDriver::SHWBufferLink* root = driver.getBufferLink(first);
    CNullDriver::SHWBufferLink* child = driver.getBufferLink(second);
    // During endScene the root goes from 5 to 6, then the child from 20000 to 20001 and is
    // deleted. The walk restarts at the root, which goes from 6 to 7.
    root->LastUsed = 5;
    child->LastUsed = 20000;

    driver.endScene();
    EXPECT_EQ(driver.linkCount(), 1u);
    EXPECT_EQ(driver.linkOf(second), nullptr);
    EXPECT_EQ(root->LastUsed, 7u);

    first->drop();
    second->drop();
}

// Covers the three ways a link can end: removal by buffer, removal of all of them, and the end of
// the driver. The buffers outlive the driver so that their counts can be checked afterwards.
TEST(NullDriverHardwareBuffers, RemovingBuffers)
{
    QuadMeshBuffer* buffers[3] = {new QuadMeshBuffer(scene::EHM_STATIC), new QuadMeshBuffer(scene::EHM_DYNAMIC),
                                  new QuadMeshBuffer(scene::EHM_NEVER, scene::EHM_STREAM)};
    QuadMeshBuffer* unlinked = new QuadMeshBuffer(scene::EHM_STATIC);
    {
        // The extra scope destroys the driver before the final loop, where a count of 1 for each
        // buffer shows that no link kept its reference.
        RecordingDriver driver;
        driver.MakeLinks = true;
        for (QuadMeshBuffer* mb : buffers)
            ASSERT_NE(driver.getBufferLink(mb), nullptr);

        // Buffers without a link are left alone.
        driver.removeHardwareBuffer(unlinked);
        driver.removeHardwareBuffer(nullptr);
        EXPECT_EQ(driver.linkCount(), 3u);
        EXPECT_TRUE(driver.DeletedBuffers.empty());

        driver.removeHardwareBuffer(buffers[1]);
        EXPECT_EQ(driver.linkCount(), 2u);
        EXPECT_EQ(buffers[1]->getReferenceCount(), 1);

        driver.removeAllHardwareBuffers();
        EXPECT_EQ(driver.linkCount(), 0u);
        // The record is cumulative: one deletion from the single removal and two from removing the
        // rest.
        EXPECT_EQ(driver.DeletedBuffers.size(), 3u);

        // Links still there when the driver goes are deleted with it.
        ASSERT_NE(driver.getBufferLink(buffers[0]), nullptr);
        // This link is left for the destructor. By the time the base destructor runs, the
        // RecordingDriver part is gone and its override no longer applies, so the base class's own
        // deletion has to release the buffer.
        EXPECT_EQ(buffers[0]->getReferenceCount(), 2);
    }
    for (QuadMeshBuffer* mb : buffers) {
        EXPECT_EQ(mb->getReferenceCount(), 1);
        mb->drop();
    }
    unlinked->drop();
}

// --- Composite draws --------------------------------------------------------------

TEST(NullDriverDrawing, TrianglesAndBoxesBecomeLines)
{
    RecordingDriver driver;
    const core::vector3df a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    driver.draw3DTriangle(core::triangle3df(a, b, c), SColor(0xFF112233));
    ASSERT_EQ(driver.Lines3D.size(), 3u);
    // The three lines form a closed loop in the order a, b, c and back to a, each starting where
    // the one before it ended.
    EXPECT_EQ(driver.Lines3D[0], std::make_pair(a, b));
    EXPECT_EQ(driver.Lines3D[1], std::make_pair(b, c));
    EXPECT_EQ(driver.Lines3D[2], std::make_pair(c, a));
    EXPECT_EQ(driver.LineColor.color, 0xFF112233u);

    driver.Lines3D.clear();
    // The box measures 2, 4 and 6 along X, Y and Z. As the three lengths differ, the length of a
    // line also tells which axis it should follow.
    const core::aabbox3df box(-1, -2, -3, 1, 2, 3);
    driver.draw3DBox(box);
    ASSERT_EQ(driver.Lines3D.size(), 12u);
    int alongAxis[3] = {0, 0, 0};
    for (const auto& line : driver.Lines3D) {
        const core::vector3df d = line.second - line.first;
        const bool x = d.X != 0, y = d.Y != 0, z = d.Z != 0;
        // Each line is one whole edge: it runs along one axis, corner to corner.
        ASSERT_EQ(x + y + z, 1);
        // The sum keeps its sign, so each edge must also run from the lower to the higher corner.
        // The same edge drawn backwards along X would give -2 and fail.
        EXPECT_EQ(d.X + d.Y + d.Z, x ? 2.0f : y ? 4.0f : 6.0f);
        alongAxis[x ? 0 : y ? 1 : 2]++;
        for (const core::vector3df& p : {line.first, line.second}) {
            EXPECT_TRUE(p.X == -1 || p.X == 1);
            EXPECT_TRUE(p.Y == -2 || p.Y == 2);
            EXPECT_TRUE(p.Z == -3 || p.Z == 3);
        }
    }
    // A box has four parallel edges along each axis, which adds up to the 12 lines counted above.
    EXPECT_EQ(alongAxis[0], 4);
    EXPECT_EQ(alongAxis[1], 4);
    EXPECT_EQ(alongAxis[2], 4);
}

// The outline starts straight along positive Y from the centre, at sine 0 and cosine 1, and goes
// round by equal angles. With a vertex count of 1 there is no edge, so nothing is drawn.
TEST(NullDriverDrawing, PolygonOutline)
{
    RecordingDriver driver;
    driver.draw2DPolygon(core::position2d<s32>(100, 100), 10.0f, SColor(0xFFFFFFFF), 1);
    EXPECT_TRUE(driver.Lines2D.empty());

    // The angle step is a little over a quarter turn (6.2831855 / 4) and the
    // offsets are cut toward zero, so the later vertices fall one pixel short.
    driver.draw2DPolygon(core::position2d<s32>(100, 100), 10.0f, SColor(0xFF0000FF), 4);
    typedef core::position2d<s32> P;
    // The first vertex has the exact offset (0, 10). Just past a quarter turn the sine gives
    // slightly under 10, which is cut to 9, and the tiny cosine is cut to 0, hence (109, 100). The
    // two others lose a pixel in the same way.
    const P v0(100, 110), v1(109, 100), v2(100, 91), v3(91, 100);
    ASSERT_EQ(driver.Lines2D.size(), 4u);
    // Each line runs from the new vertex back to the one before it. The closing line is the
    // exception to watch for: it runs from the last vertex to the first.
    EXPECT_EQ(driver.Lines2D[0], std::make_pair(v1, v0));
    EXPECT_EQ(driver.Lines2D[1], std::make_pair(v2, v1));
    EXPECT_EQ(driver.Lines2D[2], std::make_pair(v3, v2));
    EXPECT_EQ(driver.Lines2D[3], std::make_pair(v3, v0));
    EXPECT_EQ(driver.LineColor.color, 0xFF0000FFu);

    // sin(2 pi / 3) x 10 = 8.66 gives 8; cos gives -5.0000001 and -4.9999999.
    driver.Lines2D.clear();
    driver.draw2DPolygon(P(0, 0), 10.0f, SColor(0xFFFFFFFF), 3);
    ASSERT_EQ(driver.Lines2D.size(), 3u);
    // Cutting toward zero keeps -5 for the second vertex but turns the value just short of -5 into
    // -4 for the third. The triangle is therefore not symmetrical, and rounding to the nearest
    // pixel instead would change these results.
    EXPECT_EQ(driver.Lines2D[0], std::make_pair(P(8, -5), P(0, 10)));
    EXPECT_EQ(driver.Lines2D[1], std::make_pair(P(-8, -4), P(8, -5)));
    EXPECT_EQ(driver.Lines2D[2], std::make_pair(P(-8, -4), P(0, 10)));
}

// The short overload draws the whole texture by filling in the source rectangle, white, no clip
// and no alpha. The row overload makes one call for each index that has a rectangle.
TEST(NullDriverDrawing, WholeImageAndImageRows)
{
    RecordingDriver driver;
    test::TestTexture* texture = new test::TestTexture("glyphs", core::dimension2d<s32>(30, 20));

    // A null texture has to be caught before its size is asked for, as this overload builds the
    // source rectangle from it.
    driver.draw2DImage(nullptr, core::position2d<s32>(1, 2));
    EXPECT_TRUE(driver.Images.empty());
    driver.draw2DImage(texture, core::position2d<s32>(1, 2));
    ASSERT_EQ(driver.Images.size(), 1u);
    EXPECT_EQ(driver.Images[0].texture, texture);
    EXPECT_EQ(driver.Images[0].position, core::position2d<s32>(1, 2));
    EXPECT_EQ(driver.Images[0].source, core::rect<s32>(0, 0, 30, 20));
    EXPECT_EQ(driver.Images[0].clip, nullptr);
    EXPECT_EQ(driver.Images[0].color.color, 0xFFFFFFFFu);
    EXPECT_FALSE(driver.Images[0].alpha);

    // Rectangles side by side, the kerning between them; an index without a
    // rectangle is skipped.
    driver.Images.clear();
    core::array<core::rect<s32>> rects;
    rects.push_back(core::rect<s32>(0, 0, 10, 10));
    rects.push_back(core::rect<s32>(10, 0, 25, 12));
    core::array<s32> indices;
    for (s32 i : {1, 0, 5, -1, 1})
        indices.push_back(i);
    const core::rect<s32> clip(0, 0, 100, 100);
    driver.draw2DImage(texture, core::position2d<s32>(5, 7), rects, indices, 2, &clip, SColor(0x80FFFFFF), true);
    ASSERT_EQ(driver.Images.size(), 3u);
    // The first image stands at x = 5. Rectangle 1 is 15 wide, so the next starts at 5 + 15 + 2 =
    // 22; rectangle 0 is 10 wide, which gives 22 + 10 + 2 = 34. The indices 5 and -1 are skipped
    // without moving x, not even by the kerning, and y stays at 7.
    const s32 expectedX[] = {5, 22, 34};
    const s32 expectedRect[] = {1, 0, 1};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(driver.Images[i].position, core::position2d<s32>(expectedX[i], 7));
        EXPECT_EQ(driver.Images[i].source, rects[static_cast<u32>(expectedRect[i])]);
        // Compares addresses: the caller's clip pointer goes through unchanged to each image.
        EXPECT_EQ(driver.Images[i].clip, &clip);
        EXPECT_EQ(driver.Images[i].color.color, 0x80FFFFFFu);
        EXPECT_TRUE(driver.Images[i].alpha);
    }
    texture->drop();
}

// --- Textures ----------------------------------------------------------------------

// Makes plain textures from images, as a live driver makes GL ones.
class TextureMakingDriver : public CNullDriver
{
public:
    explicit TextureMakingDriver(io::IFileSystem* fs) : CNullDriver(fs, SCREEN) {}
    // The point where a live driver would upload the image. It takes the size and colour format
    // from the image, keeps no pixels, and returns a new texture whose reference passes to the
    // caller.
    video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
    {
        return new test::TestTexture(name, image->getDimension(), image->getColorFormat());
    }
    video::ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                            video::ECOLOR_FORMAT format) override
    {
        video::ITexture* texture = new test::TestTexture(name, size, format);
        // Registering has to come before the drop: the texture manager's reference then keeps the
        // texture alive, whereas dropping first would destroy it. The pointer returned is borrowed
        // from the manager.
        CNullDriver::addTexture(texture);
        texture->drop();
        return texture;
    }
};

// Runs the texture calls of the driver interface against a driver that can make textures: loading
// by name, finding, adding, listing and removing. The manager owns what it lists, so pointers stay
// valid after a removal only where the test holds a reference of its own.
TEST(NullDriverTextures, OperationsReachTheTextureManager)
{
    test::TempDir dir;
    const std::string bmp = dir.write("Pictures/Two.bmp", asString(twoPixelBmp()));
    io::IFileSystem* fs = io::createFileSystem();
    TextureMakingDriver* driver = new TextureMakingDriver(fs);
    IVideoDriver* api = driver;

    driver->setTextureFullPathMode(false);
    EXPECT_FALSE(driver->getTextureManager()->getFullPathMode());
    EXPECT_EQ(driver->getTextureManager()->getDriver(), driver);

    // Loaded through the driver's image loaders on the first request only.
    video::ITexture* loaded = api->getTexture(bmp.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSize(), core::dimension2d<s32>(2, 1));
    EXPECT_EQ(api->getTexture(core::stringc(bmp.c_str())), loaded);
    EXPECT_EQ(api->findTexture(bmp.c_str()), loaded);
    // A failed load leaves no entry behind, which the count of 2 after the next addition confirms.
    EXPECT_EQ(api->getTexture(dir.path("missing.bmp").c_str()), nullptr);

    video::ITexture* added = api->addTexture(core::dimension2d<s32>(4, 4), "added", video::ECF_A1R5G5B5);
    ASSERT_NE(added, nullptr);
    // The format asked for arrives through the image handed to createDeviceDependentTexture, so
    // this also checks that the image was made in that format.
    EXPECT_EQ(added->getColorFormat(), video::ECF_A1R5G5B5);
    EXPECT_EQ(api->getTextureCount(), 2u);
    // In name order: the loaded texture's path starts with '/'.
    EXPECT_EQ(api->getTextureByIndex(0), loaded);
    // In byte order '/' comes before 'a', so the loaded path sorts ahead of "added" whatever the
    // rest of the path is.
    EXPECT_EQ(api->getTextureByIndex(1), added);
    EXPECT_EQ(api->getTextureByIndex(2), nullptr);

    // The old render-target call hands the caller a reference of its own.
    video::ITexture* target = api->createRenderTargetTexture(core::dimension2d<s32>(8, 8), "target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getColorFormat(), video::ECF_A8R8G8B8);
    // One reference belongs to the texture manager and one to the caller, unlike
    // addRenderTargetTexture above, which returns a borrowed pointer. After the removal the
    // caller's reference is the last one and has to be dropped.
    EXPECT_EQ(target->getReferenceCount(), 2);
    api->removeTexture(target);
    EXPECT_EQ(target->getReferenceCount(), 1);
    target->drop();

    // Without this grab the texture would be destroyed by removeAllTextures and its count could
    // not be read afterwards. The loaded texture has no such reference, so its pointer must not be
    // used from there on.
    added->grab();
    api->removeAllTextures();
    EXPECT_EQ(api->getTextureCount(), 0u);
    EXPECT_EQ(added->getReferenceCount(), 1);
    added->drop();
    driver->drop();
    fs->drop();
}

// The BMP file itself is readable, so the null results come from the driver having no way to turn
// an image into a texture. Nothing half made is entered in the list either.
TEST(NullDriverTextures, TheNullDriverMakesNoTextures)
{
    test::TempDir dir;
    const std::string bmp = dir.write("two.bmp", asString(twoPixelBmp()));
    io::IFileSystem* fs = io::createFileSystem();
    IVideoDriver* driver = video::createNullDriver(fs, SCREEN);
    EXPECT_EQ(driver->getTexture(bmp.c_str()), nullptr);
    EXPECT_EQ(driver->addTexture(core::dimension2d<s32>(2, 2), "empty"), nullptr);
    EXPECT_EQ(driver->createRenderTargetTexture(core::dimension2d<s32>(2, 2)), nullptr);
    EXPECT_EQ(driver->getTextureCount(), 0u);
    driver->drop();
    fs->drop();
}

TEST(NullDriverTextures, TheTextureManagerComesFromTheInstalledCreator)
{
    // Static because the creator is a plain function pointer: it can't carry state, and a member
    // function of a local class can't use the ordinary local variables around it.
    static int made = 0;
    struct Creator
    {
        static video::CTextureManager* make(CNullDriver* driver)
        {
            ++made;
            video::CTextureManager* manager = new video::CTextureManager(driver);
            // Marks the manager as one made here, so the driver can be checked for using it and
            // not another.
            manager->setFullPathMode(false);
            return manager;
        }
    };
    // The creator is a global setting. It is saved, replaced just long enough to build one driver,
    // and put back before the first check, so a failing check can't leave it installed for later
    // tests.
    const video::TextureManagerCreator previous = video::getTextureManagerCreator();
    video::setTextureManagerCreator(&Creator::make);
    CNullDriver* driver = new CNullDriver(nullptr, SCREEN);
    video::setTextureManagerCreator(previous);

    EXPECT_EQ(made, 1);
    EXPECT_FALSE(driver->getTextureManager()->getFullPathMode());
    driver->drop();
}

// --- Images ------------------------------------------------------------------------

// A loader for ".pic" names that logs what it is asked; it can refuse to load.
class LoggingLoader : public video::IImageLoader
{
public:
    // The log is borrowed from the test and must outlive the loader. It is written through a
    // pointer, which is why the const methods below can add to it.
    LoggingLoader(std::vector<std::string>* log, bool loads) : Log(log), Loads(loads) {}
    bool isALoadableFileExtension(const c8* fileName) const override
    {
        Log->push_back("name");
        const std::string name(fileName);
        // The length check keeps compare from starting before the text begins, and refuses a name
        // that is nothing but the extension.
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".pic") == 0;
    }
    bool isALoadableFileFormat(io::IReadFile*) const override
    {
        Log->push_back("content");
        // Refuses by content whatever the file holds, so this loader can be chosen by its name
        // check alone.
        return false;
    }
    video::IImage* loadImage(io::IReadFile*) const override
    {
        Log->push_back("load");
        // The 7 x 3 size differs from the 2 x 1 picture in the test files, so the size of a result
        // tells which loader made it.
        return Loads ? new video::CImage(video::ECF_A8, core::dimension2d<s32>(7, 3)) : nullptr;
    }

private:
    std::vector<std::string>* Log;
    bool Loads;
};

// Loading works in two rounds. Loaders that accept the file name are tried first, and if none of
// them delivers an image the loaders are asked about the content. The same BMP bytes are stored
// under three names to lead the driver down the different paths.
TEST(NullDriverImages, LoadersAreAskedByNameFirstThenByContent)
{
    test::TempDir dir;
    const imagefile::Bytes bmp = twoPixelBmp();
    const std::string asBmp = dir.write("two.bmp", asString(bmp));
    const std::string asPng = dir.write("two.png", asString(bmp));
    const std::string asPic = dir.write("two.pic", asString(bmp));
    io::IFileSystem* fs = io::createFileSystem();
    IVideoDriver* driver = video::createNullDriver(fs, SCREEN);

    Held<video::IImage> byName(driver->createImageFromFile(asBmp.c_str()));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->getDimension(), core::dimension2d<s32>(2, 1));
    // The mask removes alpha, which a 24-bit picture doesn't store, and leaves red, green and
    // blue: blue in the left pixel and red in the right one.
    EXPECT_EQ(byName->getPixel(0, 0).toA8R8G8B8() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(byName->getPixel(1, 0).toA8R8G8B8() & 0xFFFFFF, 0xFF0000u);

    // The PNG loader takes the name but fails; the BMP loader knows the content.
    Held<video::IImage> byContent(driver->createImageFromFile(asPng.c_str()));
    ASSERT_TRUE(byContent);
    EXPECT_EQ(byContent->getDimension(), core::dimension2d<s32>(2, 1));

    // An added loader comes after the built-in ones but wins by name.
    std::vector<std::string> log;
    LoggingLoader* loading = new LoggingLoader(&log, true);
    driver->addExternalImageLoader(loading);
    driver->addExternalImageLoader(nullptr);
    // The driver took a reference of its own and the null loader added after it was ignored, so
    // the test still owes one drop.
    EXPECT_EQ(loading->getReferenceCount(), 2);
    Held<video::IImage> external(driver->createImageFromFile(asPic.c_str()));
    ASSERT_TRUE(external);
    EXPECT_EQ(external->getDimension(), core::dimension2d<s32>(7, 3));
    // The loader is asked by name once and then loads. There is no content entry, as the second
    // round isn't reached after a success.
    EXPECT_EQ(log, (std::vector<std::string>{"name", "load"}));

    // A second loader of the name that fails: the content decides, in list order.
    IVideoDriver* second = video::createNullDriver(fs, SCREEN);
    log.clear();
    LoggingLoader* failing = new LoggingLoader(&log, false);
    second->addExternalImageLoader(failing);
    Held<video::IImage> fallback(second->createImageFromFile(asPic.c_str()));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->getDimension(), core::dimension2d<s32>(2, 1));
    // The BMP loader, first in the list, accepted the content before the added one was asked.
    EXPECT_EQ(log, (std::vector<std::string>{"name", "load"}));

    EXPECT_EQ(driver->createImageFromFile(dir.path("missing.bmp").c_str()), nullptr);
    // The casts pick the overload, since a bare null pointer would fit both the file name and the
    // open file form. Both must answer null without trying to read anything.
    EXPECT_EQ(driver->createImageFromFile(static_cast<const c8*>(nullptr)), nullptr);
    EXPECT_EQ(driver->createImageFromFile(static_cast<io::IReadFile*>(nullptr)), nullptr);

    second->drop();
    EXPECT_EQ(failing->getReferenceCount(), 1);
    failing->drop();
    driver->drop();
    EXPECT_EQ(loading->getReferenceCount(), 1);
    loading->drop();
    fs->drop();
}

// The name ends in .bmp, so a loader accepts it by name, yet the bytes are plain text. Neither the
// name round nor the content round may then give an image.
TEST(NullDriverImages, FilesOfNoKnownFormatGiveNoImage)
{
    const imagefile::Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    Held<io::IReadFile> file(imagefile::openBytes(junk, "junk.bmp"));
    EXPECT_EQ(driver->createImageFromFile(file.get()), nullptr);
    // Without a file system no file can be opened by name.
    EXPECT_EQ(driver->createImageFromFile("anything.bmp"), nullptr);
    driver->drop();
}

// A writer for ".raw" names that can fail; it records its calls.
class RawWriter : public video::IImageWriter
{
public:
    RawWriter(std::vector<std::string>* log, const char* id, bool writes) : Log(log), Id(id), Writes(writes) {}
    bool isAWriteableFileExtension(const c8* fileName) const override
    {
        const std::string name(fileName);
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".raw") == 0;
    }
    bool writeImage(io::IWriteFile* file, video::IImage*, u32 param) const override
    {
        // The parameter is logged along with the id, so the log shows both the order of the
        // writers and that the caller's value reached each of them.
        Log->push_back(Id + " " + std::to_string(param));
        if (Writes)
            file->write("raw", 3);
        // A false result tells the driver to go on with the next writer that accepts the name.
        return Writes;
    }

private:
    std::vector<std::string>* Log;
    std::string Id;
    bool Writes;
};

// Writers are chosen by file name and tried in the order they were added until one reports
// success. A name that no writer accepts, a missing image, a file that can't be opened and a
// failed write all end in false.
TEST(NullDriverImages, WritingGoesToTheFirstWriterThatSucceeds)
{
    test::TempDir dir;
    io::IFileSystem* fs = io::createFileSystem();
    IVideoDriver* driver = video::createNullDriver(fs, SCREEN);

    // Red takes the values 0, 40 and 80 across and green 0 and 100 down, so the six pixels all
    // differ and a swapped row, column or colour channel shows up when the file is read back.
    Held<video::IImage> image(driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 2)));
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 3; ++x)
            image->setPixel(x, y, SColor(255, 40 * x, 100 * y, 7));

    const std::string bmp = dir.path("out.bmp");
    EXPECT_TRUE(driver->writeImageToFile(image.get(), bmp.c_str()));
    Held<video::IImage> back(driver->createImageFromFile(bmp.c_str()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getDimension(), core::dimension2d<s32>(3, 2));
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 3; ++x)
            EXPECT_EQ(back->getPixel(x, y).color & 0xFFFFFF, image->getPixel(x, y).color & 0xFFFFFF);

    // No writer takes the name, or no image.
    EXPECT_FALSE(driver->writeImageToFile(image.get(), dir.path("out.tga").c_str()));
    EXPECT_FALSE(driver->writeImageToFile(nullptr, dir.path("null.bmp").c_str()));
    EXPECT_FALSE(driver->writeImageToFile(image.get(), dir.path("no/such/folder/out.bmp").c_str()));
    // A full disk takes the small picture into the file's buffer and loses it there.
    std::filesystem::create_symlink("/dev/full", dir.path("full.bmp"));
    // Relies on the system having /dev/full, as Linux does: it can be opened, but data sent to it
    // fails for lack of space. The driver must therefore notice an error that appears only when
    // the buffered bytes are flushed.
    EXPECT_FALSE(driver->writeImageToFile(image.get(), dir.path("full.bmp").c_str()));

    std::vector<std::string> log;
    RawWriter* failing = new RawWriter(&log, "first", false);
    RawWriter* writing = new RawWriter(&log, "second", true);
    driver->addExternalImageWriter(failing);
    driver->addExternalImageWriter(nullptr);
    driver->addExternalImageWriter(writing);
    EXPECT_TRUE(driver->writeImageToFile(image.get(), dir.path("out.raw").c_str(), 9));
    // The first writer was tried and failed, the second was tried next with the same parameter,
    // and the null writer between them left no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"first 9", "second 9"}));
    EXPECT_EQ(writing->getReferenceCount(), 2);

    driver->drop();
    EXPECT_EQ(failing->getReferenceCount(), 1);
    EXPECT_EQ(writing->getReferenceCount(), 1);
    failing->drop();
    writing->drop();
    fs->drop();
}

// Creates images in four ways: from raw bytes, by converting another image, by cutting out a part,
// and blank. Each result belongs to the caller, which Held takes care of.
TEST(NullDriverImages, ImagesMadeFromDataAndOtherImages)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    u8 pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // With both flags false the driver copies the bytes. The array lives on the stack, so the
    // image must neither keep using it as its own storage nor free it.
    Held<video::IImage> copied(
        driver->createImageFromData(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), pixels, false, false));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->lock(), static_cast<void*>(pixels));
    EXPECT_EQ(imagefile::imageBytes(copied.get()), imagefile::Bytes(pixels, pixels + 8));

    Held<video::IImage> converted(driver->createImage(video::ECF_A1R5G5B5, copied.get()));
    EXPECT_EQ(converted->getColorFormat(), video::ECF_A1R5G5B5);
    EXPECT_EQ(converted->getDimension(), core::dimension2d<s32>(2, 1));

    Held<video::IImage> part(
        driver->createImage(copied.get(), core::position2d<s32>(1, 0), core::dimension2d<s32>(1, 1)));
    // A pixel of this format takes 4 bytes, so the part starting at x = 1 holds bytes 4 to 7 of
    // the source, the values 5 to 8.
    EXPECT_EQ(imagefile::imageBytes(part.get()), imagefile::Bytes(pixels + 4, pixels + 8));

    Held<video::IImage> blank(driver->createImage(video::ECF_R5G6B5, core::dimension2d<s32>(4, 4)));
    // 4 x 4 pixels of 2 bytes each.
    EXPECT_EQ(blank->getImageDataSizeInBytes(), 32u);
    driver->drop();
}

// --- Materials as attribute lists -------------------------------------------------------

TEST(NullDriverMaterials, AttributesOfADefaultMaterial)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    const video::SMaterial material;
    Held<io::IAttributes> attr(driver->createAttributesFromMaterial(material));
    ASSERT_TRUE(attr);
    // Attributes are read by index here, so the order of this table is part of what is checked,
    // not only the names.
    const char* const names[] = {"Type", "Ambient", "Diffuse", "Emissive", "Specular", "Shininess",
                                 "Param1", "Param2", "Texture1", "Texture2", "Texture3", "Texture4",
                                 "Wireframe", "GouraudShading", "Lighting", "ZWriteEnable", "ZBuffer",
                                 "ZBufferFunc", "BackfaceCulling", "FrontfaceCulling", "FogEnable",
                                 "NormalizeNormals"};
    ASSERT_EQ(attr->getAttributeCount(), 22u);
    for (s32 i = 0; i < 22; ++i)
        EXPECT_STREQ(attr->getAttributeName(i), names[i]);

    // The type is written as the name of its renderer, not as a number, so reading it back depends
    // on the names registered in the driver.
    EXPECT_STREQ(attr->getAttributeAsEnumeration("Type"), "solid");
    EXPECT_EQ(attr->getAttributeAsInt("ZBufferFunc"), 3);
    EXPECT_TRUE(attr->getAttributeAsBool("Lighting"));
    EXPECT_TRUE(attr->getAttributeAsBool("GouraudShading"));
    EXPECT_TRUE(attr->getAttributeAsBool("ZBuffer"));
    EXPECT_TRUE(attr->getAttributeAsBool("ZWriteEnable"));
    EXPECT_TRUE(attr->getAttributeAsBool("BackfaceCulling"));
    EXPECT_FALSE(attr->getAttributeAsBool("Wireframe"));
    EXPECT_FALSE(attr->getAttributeAsBool("FrontfaceCulling"));
    EXPECT_FALSE(attr->getAttributeAsBool("FogEnable"));
    EXPECT_FALSE(attr->getAttributeAsBool("NormalizeNormals"));
    EXPECT_EQ(attr->getAttributeAsColor("Diffuse").color, 0xFFFFFFFFu);
    EXPECT_EQ(attr->getAttributeAsColor("Emissive").color, 0u);
    // An unused texture still has its entry in the list, with a null value, which is why the count
    // is 22 even for a bare material.
    EXPECT_EQ(attr->getAttributeAsTexture("Texture1"), nullptr);
    driver->drop();
}

// Writes a material to an attribute list and reads it into a fresh one. Changed values in most
// fields matter here, since a field lost on the way would come back as a default and break the
// final comparison.
TEST(NullDriverMaterials, AMaterialSurvivesTheRoundTrip)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    test::TestTexture* texture = new test::TestTexture("stone");

    video::SMaterial material;
    material.setMaterialType(video::EMT_TRANS_ALPHACH);
    material.setAmbientColor(SColor(0xFF102030));
    material.setDiffuseColor(SColor(0x80405060));
    material.setEmissiveColor(SColor(0x01020304));
    material.setSpecularColor(SColor(0xFFFFFF00));
    material.setShininess(20.0f);
    material.setParam1(0.5f);
    material.setParam2(-2.0f);
    // Layer 1 is filled while layer 0 stays empty, so a reader that closed the gap or shifted the
    // layers by one would be noticed.
    material.setTexture(1, texture);
    material.setFlag(video::EMF_WIREFRAME, true);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    material.setFlag(video::EMF_FRONT_FACE_CULLING, true);
    material.setFlag(video::EMF_FOG_ENABLE, true);
    material.setFlag(video::EMF_NORMALIZE_NORMALS, true);
    material.setZBufferFunc(video::ECFN_ALWAYS);

    {
        // The inner scope ends the list and the second material before the texture's count is
        // checked. References they hold would otherwise still be included in it.
        Held<io::IAttributes> attr(driver->createAttributesFromMaterial(material));
        video::SMaterial back;
        driver->fillMaterialStructureFromAttributes(back, attr.get());
        EXPECT_EQ(back.getMaterialType(), video::EMT_TRANS_ALPHACH);
        EXPECT_EQ(back.getTexture(1), texture);
        EXPECT_EQ(back.getTexture(0), nullptr);
        EXPECT_EQ(back.getZBufferFunc(), video::ECFN_ALWAYS);
        EXPECT_TRUE(back == material);
    }
    material.setTexture(1, nullptr);
    // The material gave up its texture just before, so only the test's reference is left and
    // nothing leaked in the round trip.
    EXPECT_EQ(texture->getReferenceCount(), 1);
    texture->drop();
    driver->drop();
}

// Looks the type text up among the names registered in this driver, so types added at run time can
// be read back too. The whole name has to match, and an unknown one falls back to the solid type.
TEST(NullDriverMaterials, TheTypeIsFoundAmongTheRegisteredNames)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    video::IMaterialRenderer* vertexAlpha = new video::CNullMaterialRenderer();
    video::IMaterialRenderer* font = new video::CNullMaterialRenderer();
    ASSERT_EQ(driver->addMaterialRenderer(vertexAlpha, "BC vertex alpha trans"), 27);
    ASSERT_EQ(driver->addMaterialRenderer(font, "BC Font"), 28);
    vertexAlpha->drop();
    font->drop();

    struct Case
    {
        const char* type;
        video::E_MATERIAL_TYPE expected;
    };
    // The first row needs a cast because id 28 exists only in this driver's registry and has no
    // name of its own in the enumeration.
    const Case cases[] = {
        {"BC Font", static_cast<video::E_MATERIAL_TYPE>(28)},
        {"2d_alpha", video::EMT_2D_ALPHA},
        {"BC Fon", video::EMT_SOLID},   // same start, other length
        {"bc font", video::EMT_SOLID},  // case counts
        {"no such type", video::EMT_SOLID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Held<io::IAttributes> attr(driver->createAttributesFromMaterial(video::SMaterial()));
        // The driver is used here just to get an attribute list. Emptying it first leaves the type
        // as the only entry.
        attr->clear();
        attr->addString("Type", c.type, false);
        video::SMaterial material;
        // Starts from a type that no row expects, so a result of EMT_SOLID proves that the
        // fallback was written and the old value not merely kept.
        material.setMaterialType(video::EMT_LIGHTMAP);
        driver->fillMaterialStructureFromAttributes(material, attr.get());
        EXPECT_EQ(material.getMaterialType(), c.expected);
    }
    driver->drop();
}

// Filling from a list isn't a merge: an entry that is missing overwrites the field with the list's
// default value. Callers who want to change a few fields must start from a complete list, such as
// the one createAttributesFromMaterial gives.
TEST(NullDriverMaterials, MissingAttributesWriteTheListsDefaults)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    Held<io::IAttributes> empty(driver->createAttributesFromMaterial(video::SMaterial()));
    empty->clear();

    video::SMaterial material;
    material.setMaterialType(video::EMT_DETAIL_MAP);
    driver->fillMaterialStructureFromAttributes(material, empty.get());
    EXPECT_EQ(material.getMaterialType(), video::EMT_SOLID);
    EXPECT_EQ(material.getAmbientColor().color, 0u);
    EXPECT_EQ(material.getDiffuseColor().color, 0u);
    EXPECT_EQ(material.getSpecularColor().color, 0u);
    EXPECT_EQ(material.getZBufferFunc(), video::ECFN_NEVER);
    // Lighting, the depth buffer and back-face culling are on in a new material, so finding them
    // off shows that the empty list overwrote them.
    EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(material.getFlag(video::EMF_ZBUFFER));
    EXPECT_FALSE(material.getFlag(video::EMF_BACK_FACE_CULLING));

    // A null list leaves the material as it was.
    material.setMaterialType(video::EMT_DETAIL_MAP);
    driver->fillMaterialStructureFromAttributes(material, nullptr);
    EXPECT_EQ(material.getMaterialType(), video::EMT_DETAIL_MAP);
    driver->drop();
}

} // namespace
