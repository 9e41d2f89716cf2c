/*
 * Puts a light into the frame in two steps: registration queues a visible node for the light pass,
 * and the later render call fills a light description from the node's colour, absolute position
 * and radius and hands it to the video driver. Without a scene manager neither step adds anything.
 */
#include "scene/CLightSceneNode.h"

#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"
#include "video/SLight.h"

namespace vuz {
namespace scene {

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
    : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Color(color), Radius(radius)
{}

void CLightSceneNode::OnRegisterSceneNode()
{
    // A hidden node leaves before the base call too, so the base class's registration work is
    // skipped with it.
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_LIGHT);
    ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    video::SLight light;
    light.DiffuseColor = Color;
    light.Position = getAbsolutePosition();
    // Light falls to half its strength at the radius.
    if (Radius > 0.0f)
        light.Attenuation = core::vector3df(0.0f, 1.0f / Radius, 0.0f);
    driver->addDynamicLight(light);
}

} // namespace scene
} // namespace vuz
