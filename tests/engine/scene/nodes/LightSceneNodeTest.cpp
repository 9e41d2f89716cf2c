/*
 * Checks a light scene node through its light record, its registrations and the calls it leaves on
 * a recording driver. Apart from the factory test, the tests hang a light under the root of a
 * recording scene manager, often edit the record in place, and then register, render, serialize or
 * clone the node. The bounding box, culling and direction follow an edited type at the next
 * registration, while reading attributes refreshes the box at once. The manager is built on the
 * driver, so the fixture creates the driver first and drops it last.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/nodes/CLightSceneNode.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vuz;
using namespace vuz::scene;

namespace {

class LightNode : public testing::Test
{
protected:
    ~LightNode() override
    {
        Manager->drop();
        Driver->drop();
    }

    // The new node starts with one reference and addChild takes another, so the drop leaves the
    // tree as the holder. The returned pointer is borrowed: callers must not drop it. The id 6 is
    // the one the clone test looks for.
    CLightSceneNode* addLight(video::SColorf colour, f32 radius,
                              const core::vector3df& position = core::vector3df(1, 2, 3))
    {
        CLightSceneNode* node = new CLightSceneNode(6, position, colour, radius);
        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        return node;
    }

    static void expectColour(const video::SColorf& c, f32 r, f32 g, f32 b, f32 a)
    {
        EXPECT_FLOAT_EQ(c.r, r);
        EXPECT_FLOAT_EQ(c.g, g);
        EXPECT_FLOAT_EQ(c.b, b);
        EXPECT_FLOAT_EQ(c.a, a);
    }

    // Members are initialised in the order they are declared, so Driver has to stay above Manager,
    // whose initialiser uses it.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The manager's own interface, which the recording one partly hides.
    ISceneManager* Scene = Manager;
};

TEST_F(LightNode, ARedLightOfRadiusTenHasItsRecordAndABoxOfHalfTheRadiusSquared)
{
    CLightSceneNode* node = addLight(video::SColorf(1, 0, 0, 1), 10);
    const video::SLight& light = node->getLightData();
    expectColour(light.DiffuseColor, 1, 0, 0, 1);
    // A full channel stays at 1 in the specular colour and an empty one is raised to 0.3, while
    // the ambient colour takes nothing from the light's own.
    expectColour(light.SpecularColor, 1, 0.3f, 0.3f, 1);
    expectColour(light.AmbientColor, 0, 0, 0, 1);
    EXPECT_EQ(light.Attenuation, core::vector3df(1, 0, 0));
    EXPECT_FLOAT_EQ(light.Radius, 10.0f) << "shadows reach as far as the radius says";
    EXPECT_FLOAT_EQ(light.OuterCone, 45.0f);
    EXPECT_FLOAT_EQ(light.Falloff, 2.0f);
    EXPECT_EQ(light.LightType, video::ELT_POINT);
    EXPECT_TRUE(light.CastShadows);
    // Half the radius squared is 10 * 10 / 2 = 50, taken to both sides of the origin on each axis.
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(-50, -50, -50));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(50, 50, 50));
    EXPECT_EQ(node->getType(), ESNT_LIGHT);
}

TEST_F(LightNode, TheTypeDecidesDirectionBoxAndCullingAtTheNextRegistration)
{
    CLightSceneNode* node = addLight(video::SColorf(1, 1, 1), 10);
    // getLightData hands out the record itself, so this writes straight into the node without a
    // setter that could refresh anything else.
    node->getLightData().Direction.set(0, 1, 0);
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    EXPECT_EQ(node->getLightData().Direction, core::vector3df(0, 1, 0)) << "a point light keeps its direction";

    node->getLightData().LightType = video::ELT_DIRECTIONAL;
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    EXPECT_EQ(node->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
    // The direction set by hand above is replaced: a directional light takes it from the node's
    // rotation, and an unrotated node shines along +z.
    EXPECT_EQ(node->getLightData().Direction, core::vector3df(0, 0, 1));

    node->getLightData().LightType = video::ELT_POINT;
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    EXPECT_EQ(node->getAutomaticCulling(), EAC_BOX);
    // The empty box of the directional light is not kept; it is worked out from the radius again,
    // 10 * 10 / 2 = 50.
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(50, 50, 50));

    // A spot turned a quarter about y shines along +x from where the node is.
    node->getLightData().LightType = video::ELT_SPOT;
    node->setRotation(core::quaternion(0.0f, core::PI / 2.0f, 0.0f));
    node->setPosition(core::vector3df(4, 5, 6));
    // No animation step runs here, so the absolute transformation is brought up to date by hand
    // before the registration copies it into the record.
    node->updateAbsolutePosition(false);
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    const core::vector3df direction = node->getLightData().Direction;
    // The rotation turns (0, 0, 1) into (1, 0, 0), but a float quarter turn is not exact, hence
    // the tolerance.
    EXPECT_NEAR(direction.X, 1.0f, 1e-5f);
    EXPECT_NEAR(direction.Z, 0.0f, 1e-5f);
    EXPECT_EQ(node->getLightData().Position, core::vector3df(4, 5, 6));
    EXPECT_EQ(node->getLightData().Transformation, node->getAbsoluteTransformation());
}

TEST_F(LightNode, HandsItsRecordToTheDriverInTheLightPass)
{
    CLightSceneNode* node = addLight(video::SColorf(0, 1, 0), 20, core::vector3df(7, 8, 9));
    Manager->getRootSceneNode()->OnAnimate(0);
    Manager->drawFrame();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, RENDER_PASS_LIGHT);
    EXPECT_EQ(entries[0].material, nullptr);
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);
    ASSERT_EQ(Driver->getDynamicLightCount(), 1u);
    const video::SLight* given = Driver->getDynamicLight(0);
    EXPECT_EQ(given->Position, core::vector3df(7, 8, 9));
    EXPECT_FLOAT_EQ(given->Radius, 20.0f);
    EXPECT_FLOAT_EQ(given->DiffuseColor.g, 1.0f);
    EXPECT_TRUE(Driver->callsOf("box").empty()) << "no debug shape asked for";
}

TEST_F(LightNode, DebugShapesAreDrawnInTheDiffuseColourByType)
{
    CLightSceneNode* node = addLight(video::SColorf(1, 0.5f, 0, 1), 4);
    node->setDebugDataVisible(1);
    // Calling render directly skips registration, so only this node's own calls reach the driver.
    node->render(nullptr);
    const std::vector<test::DriverCall> boxes = Driver->callsOf("box");
    ASSERT_EQ(boxes.size(), 1u);
    // The channels are given as alpha, red, green, blue. Green 0.5 becomes 127.5 and is cut to
    // 127, not rounded up.
    EXPECT_EQ(boxes[0].color, video::SColor(255, 255, 127, 0));
    // The box follows the same rule as in the first test: 4 * 4 / 2 = 8.
    EXPECT_EQ(boxes[0].box.MaxEdge, core::vector3df(8, 8, 8));
    const std::vector<test::DriverCall> materials = Driver->callsOf("material");
    ASSERT_FALSE(materials.empty());
    EXPECT_FALSE(materials.back().material.getFlag(video::EMF_LIGHTING));

    node->getLightData().LightType = video::ELT_DIRECTIONAL;
    // Registering is what sets the direction to (0, 0, 1); times the radius 4 this gives the
    // line's end at (0, 0, 4).
    node->OnRegisterSceneNode();
    node->render(nullptr);
    const std::vector<test::DriverCall> lines = Driver->callsOf("line3d");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].to, core::vector3df(0, 0, 4)) << "radius times direction";

    node->getLightData().LightType = video::ELT_AMBIENT;
    node->render(nullptr);
    // The driver's calls were never cleared, so the 2 are the earlier box and line: the ambient
    // light added no shape of its own.
    EXPECT_EQ(Driver->callsOf("box").size() + Driver->callsOf("line3d").size(), 2u);
    EXPECT_EQ(Driver->getDynamicLightCount(), 3u) << "every render adds the light";
}

TEST_F(LightNode, AttributesRoundTripAndOptionalKeysKeepTheirValues)
{
    CLightSceneNode* node = addLight(video::SColorf(1, 0, 0, 1), 10);
    // The cone, type, colour and radius all differ from those of the node read into below, so a
    // value that was not carried over would show.
    node->getLightData().OuterCone = 30.0f;
    node->getLightData().LightType = video::ELT_SPOT;
    io::CAttributes* list = new io::CAttributes(Driver);
    node->serializeAttributes(list, nullptr);
    EXPECT_STREQ(list->getAttributeAsEnumeration("LightType"), "Spot");

    CLightSceneNode* other = addLight(video::SColorf(0, 0, 1, 1), 3);
    other->deserializeAttributes(list, nullptr);
    EXPECT_FLOAT_EQ(other->getLightData().OuterCone, 30.0f);
    EXPECT_FLOAT_EQ(other->getLightData().Radius, 10.0f);
    EXPECT_EQ(other->getLightData().LightType, video::ELT_SPOT);
    expectColour(other->getLightData().DiffuseColor, 1, 0, 0, 1);
    EXPECT_EQ(other->getBoundingBox(), node->getBoundingBox()) << "the box of the radius read, at once";
    list->drop();

    // Cones and attenuation only when present; the radius always.
    io::CAttributes* sparse = new io::CAttributes(Driver);
    sparse->addEnum("LightType", "Point", video::LightTypeNames, false);
    // The default attenuation is (1, 0, 0); another value here tells a kept one from a reset one.
    other->getLightData().Attenuation.set(0, 0.5f, 0);
    other->deserializeAttributes(sparse, nullptr);
    EXPECT_FLOAT_EQ(other->getLightData().OuterCone, 30.0f);
    EXPECT_EQ(other->getLightData().Attenuation, core::vector3df(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(other->getLightData().Radius, 0.0f) << "a missing radius reads as the list's 0";
    EXPECT_EQ(other->getLightData().LightType, video::ELT_POINT);
    sparse->drop();
}

TEST_F(LightNode, NonFiniteNumbersAndUnnamedTypesAreRefused)
{
    CLightSceneNode* node = addLight(video::SColorf(1, 1, 1), 10);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    io::CAttributes* list = new io::CAttributes(Driver);
    // These keys are present but hold unusable values. That differs from a missing radius, which
    // reads as 0: here the old 10 stays.
    list->addFloat("Radius", std::numeric_limits<f32>::infinity(), false);
    list->addFloat("OuterCone", nan, false);
    list->addColorf("DiffuseColor", video::SColorf(nan, 0, 0, 1), false);
    list->addVector3d("Attenuation", core::vector3df(nan, 1, 1), false);
    list->addString("LightType", "Laser", false);
    node->deserializeAttributes(list, nullptr);
    const video::SLight& light = node->getLightData();
    EXPECT_FLOAT_EQ(light.Radius, 10.0f);
    EXPECT_FLOAT_EQ(light.OuterCone, 45.0f);
    // One bad component refuses the whole colour: green and blue stay 1 instead of taking the 0
    // that came with the NaN. The attenuation is treated the same way.
    expectColour(light.DiffuseColor, 1, 1, 1, 1);
    EXPECT_EQ(light.Attenuation, core::vector3df(1, 0, 0));
    EXPECT_EQ(light.LightType, video::ELT_POINT);
    list->drop();
}

TEST_F(LightNode, ClonesComeBackParentlessWithTheCallersOneReference)
{
    CLightSceneNode* node = addLight(video::SColorf(0.2f, 0.4f, 0.6f, 1), 12);
    node->getLightData().LightType = video::ELT_DIRECTIONAL;
    node->getLightData().Falloff = 7.0f;
    // Registering as a directional light empties the box before the copies are made. A point light
    // of radius 12 would have 12 * 12 / 2 = 72 at its edge, so the zero checked below shows that
    // the copy matches the node's current state.
    node->OnRegisterSceneNode();
    // The plain clone is the same copy, so a copied tree keeps its lights.
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "clone()" : "clone(root, manager)");
        // The cast picks the clone without arguments from the base interface. The other form is
        // given a parent, yet its copy must come back without one too.
        ISceneNode* copy = plain ? static_cast<ISceneNode*>(node)->clone()
                                 : node->clone(Manager->getRootSceneNode(), Manager);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getReferenceCount(), 1);
        EXPECT_EQ(copy->getParent(), nullptr);
        EXPECT_EQ(copy->getID(), 6);
        EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
        const CLightSceneNode* light = static_cast<CLightSceneNode*>(copy);
        EXPECT_EQ(light->getLightData().LightType, video::ELT_DIRECTIONAL);
        EXPECT_FLOAT_EQ(light->getLightData().Falloff, 7.0f);
        EXPECT_EQ(light->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
        copy->drop();
    }
}

TEST_F(LightNode, TheFactoryMakesAWhiteLightOfRadiusHundred)
{
    ISceneNode* made = Scene->addSceneNode("light");
    ASSERT_NE(made, nullptr);
    // The type is asserted first because the static_cast on the next line checks nothing itself.
    ASSERT_EQ(made->getType(), ESNT_LIGHT);
    const video::SLight& light = static_cast<ILightSceneNode*>(made)->getLightData();
    EXPECT_FLOAT_EQ(light.Radius, 100.0f);
    expectColour(light.DiffuseColor, 1, 1, 1, 1);
}

} // namespace
