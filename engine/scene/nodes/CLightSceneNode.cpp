/*
 * Keeps a light record and gives it to the driver during the light pass. Each registration first
 * refreshes the parts of the record that depend on the node's absolute transformation, then queues
 * the node, and render() passes the record on. The light's type decides which parts are refreshed,
 * how large the box is and whether the node is culled. Reading attributes and construction run the
 * same refresh, so box and culling fit the type before the first frame.
 */
#include "scene/nodes/CLightSceneNode.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
constexpr u32 LIGHT_TYPE_COUNT = 4;
} // namespace

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
    : ILightSceneNode(id, position), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    LightData.AmbientColor = video::SColorf(0.0f, 0.0f, 0.0f, 1.0f);
    LightData.Radius = radius;
    LightData.DiffuseColor = color;
    // Specular is the diffuse colour lifted towards white: a channel of 0 gives 0.3, 0.5 gives
    // 0.65 and 1 stays 1. A black light therefore still leaves highlights.
    LightData.SpecularColor = video::SColorf(0.3f + 0.7f * color.r, 0.3f + 0.7f * color.g, 0.3f + 0.7f * color.b,
                                             0.3f + 0.7f * color.a);
    doLightRecalc();
}

// Safe to repeat, as everything is derived afresh from the transformation, type and radius.
// setLightData() does not call it, so a record set there shows in the box and culling only at the
// next registration. A type that is none of the three tested gets the transformation alone and
// keeps its box and culling.
void CLightSceneNode::doLightRecalc()
{
    LightData.Transformation = AbsoluteTransformation;
    const video::E_LIGHT_TYPE type = LightData.LightType;
    if (type == video::ELT_SPOT || type == video::ELT_DIRECTIONAL) {
        // The direction restarts from the local +Z axis each time; turning the previous result
        // again would add up the rotation frame after frame. Normalizing afterwards removes any
        // scale the transformation brought in.
        LightData.Direction.set(0.0f, 0.0f, 1.0f);
        AbsoluteTransformation.rotateVect(LightData.Direction);
        LightData.Direction.normalize();
    }
    if (type == video::ELT_POINT || type == video::ELT_SPOT) {
        // Kept: the box reaches half the radius squared, not the radius.
        const f32 extent = LightData.Radius * LightData.Radius * 0.5f;
        // With a radius of 10 the box runs from -50 to 50; with a radius of 1 it runs from -0.5 to
        // 0.5.
        Box.MinEdge.set(-extent, -extent, -extent);
        Box.MaxEdge.set(extent, extent, extent);
        setAutomaticCulling(EAC_BOX);
        LightData.Position = getAbsolutePosition();
    }
    if (type == video::ELT_DIRECTIONAL) {
        // A directional light has no place or reach, so its box shrinks to a point. Culling must
        // be off, or the light would go out whenever that point left the view.
        Box.reset(core::vector3df(0.0f, 0.0f, 0.0f));
        setAutomaticCulling(EAC_OFF);
    }
}

void CLightSceneNode::OnRegisterSceneNode()
{
    // Runs before the visibility test, so a hidden light keeps following its node and its record
    // is current when it is shown again.
    doLightRecalc();
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_LIGHT, nullptr, 0x7FFFFFFF);
    ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    if (DebugDataVisible & 0x1)
        drawDebugShape(driver);
    driver->addDynamicLight(LightData);
}

void CLightSceneNode::drawDebugShape(video::IVideoDriver* driver)
{
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    video::SMaterial material;
    // The shape is drawn unlit, so that it shows in the light's own diffuse colour.
    material.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(material);
    const video::SColor colour = LightData.DiffuseColor.toSColor();
    switch (LightData.LightType) {
    case video::ELT_POINT:
    case video::ELT_SPOT:
        driver->draw3DBox(Box, colour);
        break;
    case video::ELT_DIRECTIONAL:
        driver->draw3DLine(core::vector3df(0.0f, 0.0f, 0.0f), LightData.Direction * LightData.Radius, colour);
        break;
    default:
        break;
    }
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addColorf("AmbientColor", LightData.AmbientColor, false);
    out->addColorf("DiffuseColor", LightData.DiffuseColor, false);
    out->addColorf("SpecularColor", LightData.SpecularColor, false);
    out->addVector3d("Attenuation", LightData.Attenuation, false);
    out->addFloat("Radius", LightData.Radius, false);
    out->addFloat("OuterCone", LightData.OuterCone, false);
    out->addFloat("InnerCone", LightData.InnerCone, false);
    out->addFloat("Falloff", LightData.Falloff, false);
    out->addBool("CastShadows", LightData.CastShadows, false);
    out->addEnum("LightType", LightData.LightType, video::LightTypeNames, false);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in) {
        const ExpectedAttributeReader read(in);
        // Two kinds of reading are mixed here: the plain reads leave the present value when the
        // key is absent, while the expected radius does not and falls to 0.
        read.expectColorf("AmbientColor", LightData.AmbientColor);
        read.expectColorf("DiffuseColor", LightData.DiffuseColor);
        read.expectColorf("SpecularColor", LightData.SpecularColor);
        read.readVector("Attenuation", LightData.Attenuation);
        read.readFloat("OuterCone", LightData.OuterCone);
        read.readFloat("InnerCone", LightData.InnerCone);
        read.readFloat("Falloff", LightData.Falloff);
        read.expectFloat("Radius", LightData.Radius);
        read.expectBool("CastShadows", LightData.CastShadows);
        // A type the table does not name would reach the driver as no light
        // type at all: the node keeps its type instead.
        const s32 type = in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
        // The sign is tested before the cast to unsigned, so a negative result for an unknown name
        // is refused along with numbers past the last type.
        if (type >= 0 && static_cast<u32>(type) < LIGHT_TYPE_COUNT)
            LightData.LightType = static_cast<video::E_LIGHT_TYPE>(type);
        else
            os::Printer::log("Light type not named by the table ignored", "LightType", ELL_WARNING);
    }
    ISceneNode::deserializeAttributes(in, options);
    // The box follows the radius and type just read, not the next frame.
    doLightRecalc();
}

// The constructor takes only position, diffuse colour and radius and derives the specular colour.
// Assigning the whole record afterwards brings over the type, cones, attenuation and any specular
// colour set by hand, and the box must follow because the constructor sized it for the default
// type.
ISceneNode* CLightSceneNode::clone(ISceneNode*, ISceneManager*)
{
    CLightSceneNode* copy = new CLightSceneNode(ID, RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    copy->cloneMembers(this);
    copy->LightData = LightData;
    copy->Box = Box;
    return copy;
}

} // namespace scene
} // namespace vuz
