#pragma once

namespace vuz {

namespace io {
class IAttributes;
} // namespace io

namespace scene {

class ISceneNode;

// Lets the caller of loadScene and saveScene keep data of its own with each
// node of a scene file.
class ISceneUserDataSerializer
{
public:
    virtual ~ISceneUserDataSerializer() {}

    // The node has been read completely, its children included.
    virtual void OnNodeRead(ISceneNode* node) = 0;

    // One user-data list read for the node; the manager drops it afterwards.
    virtual void OnUserDataRead(ISceneNode* node, io::IAttributes* userData) = 0;

    // A list to save with the node, or null; the manager drops it after writing.
    virtual io::IAttributes* createNodeUserData(ISceneNode* node) = 0;
};

} // namespace scene
} // namespace vuz
