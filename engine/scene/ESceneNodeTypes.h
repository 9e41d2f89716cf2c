#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// Four characters packed with the first in the lowest byte, so that the code's
// bytes in memory spell the characters.
constexpr u32 makeSceneNodeTypeCode(c8 c0, c8 c1, c8 c2, c8 c3)
{
    return static_cast<u32>(static_cast<u8>(c0)) | (static_cast<u32>(static_cast<u8>(c1)) << 8)
           | (static_cast<u32>(static_cast<u8>(c2)) << 16) | (static_cast<u32>(static_cast<u8>(c3)) << 24);
}

// Node classes outside the engine (the game's) make their own codes the same
// way and convert them to this type.
enum ESCENE_NODE_TYPE : u32 {
    ESNT_SCENE_MANAGER = makeSceneNodeTypeCode('s', 'm', 'g', 'r'),
    ESNT_CUBE = makeSceneNodeTypeCode('c', 'u', 'b', 'e'),
    ESNT_SPHERE = makeSceneNodeTypeCode('s', 'p', 'h', 'r'),
    ESNT_TEXT = makeSceneNodeTypeCode('t', 'e', 'x', 't'),
    ESNT_BILLBOARD_TEXT = makeSceneNodeTypeCode('b', 't', 'x', 't'),
    ESNT_WATER_SURFACE = makeSceneNodeTypeCode('w', 'a', 't', 'r'),
    ESNT_TERRAIN = makeSceneNodeTypeCode('t', 'e', 'r', 'r'),
    ESNT_SKY_BOX = makeSceneNodeTypeCode('s', 'k', 'y', '_'),
    ESNT_SKY_DOME = makeSceneNodeTypeCode('s', 'k', 'y', 'd'),
    ESNT_SHADOW_VOLUME = makeSceneNodeTypeCode('s', 'h', 'd', 'w'),
    ESNT_OCT_TREE = makeSceneNodeTypeCode('o', 'c', 't', 't'),
    ESNT_MESH = makeSceneNodeTypeCode('m', 'e', 's', 'h'),
    ESNT_LIGHT = makeSceneNodeTypeCode('l', 'g', 'h', 't'),
    ESNT_EMPTY = makeSceneNodeTypeCode('e', 'm', 't', 'y'),
    ESNT_DUMMY_TRANSFORMATION = makeSceneNodeTypeCode('d', 'm', 'm', 'y'),
    ESNT_CAMERA = makeSceneNodeTypeCode('c', 'a', 'm', '_'),
    ESNT_CAMERA_TARGET_TRACKER = makeSceneNodeTypeCode('c', 'a', 'm', 'T'),
    ESNT_BILLBOARD = makeSceneNodeTypeCode('b', 'i', 'l', 'l'),
    ESNT_ANIMATED_MESH = makeSceneNodeTypeCode('a', 'm', 's', 'h'),
    ESNT_PARTICLE_SYSTEM = makeSceneNodeTypeCode('p', 't', 'c', 'l'),
    ESNT_CAMERA_ORBIT = makeSceneNodeTypeCode('c', 'a', 'm', 'M'),
    ESNT_CAMERA_FPS = makeSceneNodeTypeCode('c', 'a', 'm', 'F'),
    ESNT_VOLUME_LIGHT = makeSceneNodeTypeCode('v', 'o', 'l', 'l'),
    ESNT_BSP_SHADER = makeSceneNodeTypeCode('b', 's', 'p', 's'),
    // No type.
    ESNT_UNKNOWN = makeSceneNodeTypeCode('u', 'n', 'k', 'n'),
    // Matches every type in the type lookups.
    ESNT_ANY = makeSceneNodeTypeCode('a', 'n', 'y', '_'),
};

} // namespace scene
} // namespace vuz
