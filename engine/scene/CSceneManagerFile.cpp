// Scene files: the manager's tree as XML, and trees built from such files.

#include "scene/CSceneManager.h"

#include "core/os.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"
#include "io/XMLDocumentFile.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "scene/NodeAttributeReader.h"
#include "video/IVideoDriver.h"

#include <cwchar>

namespace vuz {
namespace scene {

namespace {
// The file's vocabulary; names compare exactly, case included.
const wchar_t* const SCENE_ELEMENT = L"vuz_scene";
const wchar_t* const NODE_ELEMENT = L"node";
const wchar_t* const NODE_TYPE_ATTRIBUTE = L"type";
const wchar_t* const ATTRIBUTES_ELEMENT = L"attributes";
const wchar_t* const MATERIALS_ELEMENT = L"materials";
const wchar_t* const ANIMATORS_ELEMENT = L"animators";
const wchar_t* const USER_DATA_ELEMENT = L"userData";
// Narrow, unlike the names above, because it is a key in an attribute list and is not compared
// with the reader's wide names. The capital letter matters too: a node's type is an XML attribute
// named "type".
const c8* const ANIMATOR_TYPE_ATTRIBUTE = "Type";

// Scene files never make instances of the nodes they describe.
const c8* const SCENE_INSTANCES_PARAMETER = "COLLADA_CreateSceneInstances";

// The name is checked for null first, since wcscmp must not be given a null pointer.
bool named(const io::IXMLReader* reader, const wchar_t* name)
{
    const wchar_t* current = reader->getNodeName();
    return current && std::wcscmp(current, name) == 0;
}

bool startsElement(const io::IXMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XN_ELEMENT && named(reader, name);
}

bool endsElement(const io::IXMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == io::XN_ELEMENT_END && named(reader, name);
}

// Both the document element and a node element stand for a node.
bool isNodeElement(const io::IXMLReader* reader)
{
    // Looks at the name alone, so it is true for start and end tags alike; callers check the item
    // type themselves.
    return named(reader, NODE_ELEMENT) || named(reader, SCENE_ELEMENT);
}

// Passes on every "attributes" element up to the end of the block, so that
// use sees each list once; the lists are dropped after use.
template <class Make, class Use>
void readAttributeBlock(io::IXMLReader* reader, const wchar_t* blockName, const Make& makeList, const Use& use)
{
    // The end of the input also ends the loop, so a file cut off inside a block cannot hang the
    // loader. Elements other than "attributes" are stepped over without a message.
    while (reader->read()) {
        if (startsElement(reader, ATTRIBUTES_ELEMENT)) {
            io::IAttributes* attributes = makeList();
            use(attributes);
            attributes->drop();
        } else if (endsElement(reader, blockName)) {
            return;
        }
    }
}

// From the start of a node element past its end, without recursion. An
// empty element reports its end as the next item too.
void skipNodeElement(io::IXMLReader* reader)
{
    // Starts at 1 for the element the reader already stands on. With one empty child inside, the
    // count goes from 1 to 2 at the child's start, back to 1 at its reported end, and to 0 at the
    // end of the skipped node, where the reader stops.
    u32 open = 1;
    while (open > 0 && reader->read()) {
        if (!isNodeElement(reader))
            continue;
        if (reader->getNodeType() == io::XN_ELEMENT)
            ++open;
        else if (reader->getNodeType() == io::XN_ELEMENT_END)
            --open;
    }
}

} // namespace

// The document element's attributes.

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addString("Name", Name.c_str(), false);
    out->addInt("Id", ID, false);
    out->addColorf("AmbientLight", AmbientLight, false);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const NodeAttributeReader read(in);
    // The name is read into a local because it has to go through setName. The id and the ambient
    // light are read straight into their members, which keep their values when the read fails.
    core::stringc name;
    if (read.readString("Name", name))
        setName(name);
    read.readInt("Id", ID);
    read.readColorf("AmbientLight", AmbientLight);

    // None of the settings from here on is stored for the root, so they are set outright whatever
    // the manager had before.
    setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
    setRotation(core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    setScale(core::vector3df(1.0f, 1.0f, 1.0f));
    setAutomaticCulling(EAC_BOX);
    setVisible(true);
    setDebugDataVisible(0);
    // Matters for the next save: writeSceneNode skips a debug object with everything below it, so
    // a root marked as one would leave the document without any content.
    setIsDebugObject(false);
    // Comes last, because it works from the position, rotation and scale set above.
    updateAbsolutePosition(false);
}

// Loading.

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log("Unable to open scene file", filename ? filename : "", ELL_ERROR);
        return false;
    }
    const bool loaded = loadScene(file, userDataSerializer);
    file->drop();
    return loaded;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    if (!file) {
        os::Printer::log("Unable to open scene file", ELL_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader) {
        os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }

    // Remembered so that the caller's setting survives the load. The failure returns above come
    // before the change, so they have nothing to restore.
    const bool makeInstances = Parameters->getAttributeAsBool(SCENE_INSTANCES_PARAMETER);
    Parameters->setAttribute(SCENE_INSTANCES_PARAMETER, false);
    bool rootRead = false;
    // The items ahead of the document element come through here as well. If one precedes it, the
    // first call makes no node, meets the element in its own loop and reads it one level down, at
    // depth 1; the result is passed up, so rootRead is still set.
    while (reader->read())
        rootRead = readSceneNode(reader, nullptr, userDataSerializer, 0) || rootRead;
    Parameters->setAttribute(SCENE_INSTANCES_PARAMETER, makeInstances);
    reader->drop();

    // Without its document element the file is no scene, and nothing was added.
    if (!rootRead)
        os::Printer::log("Scene file holds no vuz_scene element", file->getFileName(), ELL_ERROR);
    return rootRead;
}

bool CSceneManager::readSceneNode(io::IXMLReader* reader, ISceneNode* parent,
                                  ISceneUserDataSerializer* userDataSerializer, u32 depth)
{
    // Depth 256 is still read and 257 is skipped. The skip has to consume the element up to its
    // end tag, or that end tag would close the enclosing node too early.
    if (depth > MAX_SCENE_FILE_DEPTH) {
        os::Printer::log("Scene file nodes nested too deeply were left out", ELL_WARNING);
        skipNodeElement(reader);
        return false;
    }

    ISceneNode* node = createSceneFileNode(reader, parent);
    bool rootRead = node == this;
    // Held while it is read: a serializer's call may take it out of the tree.
    if (node)
        node->grab();

    // Each nested call consumes its own end tag, so the first node end seen here belongs to this
    // node. When the input ends first, the loop ends as well and what was read so far stays in the
    // tree.
    while (reader->read()) {
        const io::EXML_NODE type = reader->getNodeType();
        if (type == io::XN_ELEMENT_END && isNodeElement(reader))
            break;
        if (type != io::XN_ELEMENT)
            continue;

        // The list is read even when there is no node to take it, so that the reader gets past its
        // contents.
        if (named(reader, ATTRIBUTES_ELEMENT)) {
            io::IAttributes* attributes = readAttributeList(reader, true);
            if (node)
                node->deserializeAttributes(attributes, nullptr);
            attributes->drop();
        } else if (named(reader, MATERIALS_ELEMENT)) {
            readMaterials(reader, node);
        } else if (named(reader, ANIMATORS_ELEMENT)) {
            readAnimators(reader, node);
        } else if (named(reader, USER_DATA_ELEMENT)) {
            readUserData(reader, node, userDataSerializer);
        } else if (isNodeElement(reader)) {
            // Without a node this passes a null parent on, for which a node element makes nothing.
            // The children of an unknown node type are therefore left out with it and do not move
            // up to its parent.
            rootRead = readSceneNode(reader, node, userDataSerializer, depth + 1) || rootRead;
        } else {
            // Only the tag is skipped; what it holds is read as if it stood here.
            os::Printer::log("Found unknown element in scene file", core::stringc(reader->getNodeName()).c_str(),
                             ELL_INFORMATION);
        }
    }

    // Runs after the children have been read, so a serializer hears of the innermost nodes first
    // and of the root last.
    if (node && userDataSerializer)
        userDataSerializer->OnNodeRead(node);
    if (node)
        node->drop();
    return rootRead;
}

ISceneNode* CSceneManager::createSceneFileNode(io::IXMLReader* reader, ISceneNode* parent)
{
    // With no parent only the document element counts. Further in, where there is a parent, a
    // second document element yields null, so it cannot apply its attributes to the root.
    if (!parent)
        return startsElement(reader, SCENE_ELEMENT) ? this : nullptr;
    if (!startsElement(reader, NODE_ELEMENT))
        return nullptr;

    const core::stringc typeName(reader->getAttributeValueSafe(NODE_TYPE_ATTRIBUTE));
    ISceneNode* node = addSceneNode(typeName.c_str(), parent);
    if (!node)
        os::Printer::log("Could not create scene node of unknown type", typeName.c_str(), ELL_INFORMATION);
    return node;
}

io::IAttributes* CSceneManager::readAttributeList(io::IXMLReader* reader, bool currentElementOnly)
{
    // The file system needs no check, since it has already made the reader.
    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    attributes->read(reader, currentElementOnly);
    return attributes;
}

// A list beyond the node's materials is passed over, unless the node could
// not have what the file named for it (its mesh, its height map): then its
// materials are kept with the name, for the next save.
void CSceneManager::readMaterials(io::IXMLReader* reader, ISceneNode* node)
{
    // Counts the lists in the file and pairs them with the node's materials by position. With
    // three lists and a node of two materials, lists 0 and 1 fill the materials, and list 2 is
    // kept or passed over.
    u32 index = 0;
    if (node)
        node->getKeptNames().clearLists();
    readAttributeBlock(reader, MATERIALS_ELEMENT, [&] { return readAttributeList(reader, false); },
                       [&](io::IAttributes* attributes) {
                           if (node && Driver && index < node->getMaterialCount())
                               Driver->fillMaterialStructureFromAttributes(node->getMaterial(index), attributes);
                           else if (node && node->getKeptNames().holdsNames())
                               node->getKeptNames().keepList(attributes);
                           ++index;
                       });
}

// A type that no factory knows is passed over.
void CSceneManager::readAnimators(io::IXMLReader* reader, ISceneNode* node)
{
    readAttributeBlock(reader, ANIMATORS_ELEMENT, [&] { return readAttributeList(reader, false); },
                       [&](io::IAttributes* attributes) {
                           if (!node)
                               return;
                           const core::stringc typeName = attributes->getAttributeAsString(ANIMATOR_TYPE_ATTRIBUTE);
                           ISceneNodeAnimator* animator = nullptr;
                           for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size() && !animator; ++i)
                               animator = SceneNodeAnimatorFactoryList[i]->createSceneNodeAnimator(typeName.c_str(),
                                                                                                  node);
                           // The factory attached it to the node.
                           if (animator) {
                               animator->deserializeAttributes(attributes, nullptr);
                               // Gives up the creation reference; the node's own reference keeps
                               // the animator alive.
                               animator->drop();
                           }
                       });
}

void CSceneManager::readUserData(io::IXMLReader* reader, ISceneNode* node,
                                 ISceneUserDataSerializer* userDataSerializer)
{
    // The serializer is called once for each list in the block, and before OnNodeRead, which waits
    // until the node is complete.
    readAttributeBlock(reader, USER_DATA_ELEMENT, [&] { return readAttributeList(reader, false); },
                       [&](io::IAttributes* attributes) {
                           if (node && userDataSerializer)
                               userDataSerializer->OnUserDataRead(node, attributes);
                       });
}

// Saving.

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    // The callback captures its surroundings by reference, so it may only run while this call
    // lasts.
    return io::replaceXMLDocument(FileSystem, filename, [&](io::IXMLWriter* writer) {
        writeSceneNode(writer, this, userDataSerializer);
    });
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    return io::writeXMLDocument(FileSystem, file, [&](io::IXMLWriter* writer) {
        writeSceneNode(writer, this, userDataSerializer);
    });
}

// Debug objects are left out with everything below them.
void CSceneManager::writeSceneNode(io::IXMLWriter* writer, ISceneNode* node,
                                   ISceneUserDataSerializer* userDataSerializer)
{
    if (!node || node->isDebugObject())
        return;

    // The root is told by identity and not by type: another manager hung into the tree is written
    // as an ordinary node.
    const wchar_t* element = node == this ? SCENE_ELEMENT : NODE_ELEMENT;
    if (node == this) {
        writer->writeElement(element, false);
    } else {
        // A type without a name is still written, with an empty type, so its children keep their
        // place in the file.
        const c8* typeName = getSceneNodeTypeName(node->getType());
        const core::stringw wideTypeName(typeName ? typeName : "");
        writer->writeElement(element, false, NODE_TYPE_ATTRIBUTE, wideTypeName.c_str());
    }
    writer->writeLineBreak();
    writer->writeLineBreak();

    io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
    node->serializeAttributes(attributes, nullptr);
    if (attributes->getAttributeCount() != 0) {
        attributes->write(writer);
        writer->writeLineBreak();
    }
    writeMaterials(writer, node);
    // Has to follow the write of the node's attributes above, because this call clears and refills
    // the same list.
    writeAnimators(writer, node, attributes);
    writeUserData(writer, node, userDataSerializer);

    // The children come last, so that on loading a node has its attributes and materials before
    // the first child is made. Attributes come ahead of materials for a like reason: a mesh named
    // there can decide how many materials the node has.
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        writeSceneNode(writer, *it, userDataSerializer);

    attributes->drop();
    writer->writeClosingTag(element);
    writer->writeLineBreak();
    writer->writeLineBreak();
}

// The node's materials, then those kept beyond them from the file it was read from.
void CSceneManager::writeMaterials(io::IXMLWriter* writer, ISceneNode* node)
{
    const io::CKeptNames& kept = node->getKeptNames();
    // Without a driver the node's materials cannot be turned into lists, but lists kept from a
    // file are still written.
    const u32 count = Driver ? node->getMaterialCount() : 0;
    if (count == 0 && kept.listCount() == 0)
        return;
    writer->writeElement(MATERIALS_ELEMENT, false);
    writer->writeLineBreak();
    for (u32 i = 0; i < count; ++i) {
        io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
        if (material) {
            material->write(writer);
            material->drop();
        }
    }
    // Kept in the order they were read. A node that lost its mesh and has no materials keeps all
    // three lists of a file, and they come out again as lists 0, 1 and 2.
    for (u32 i = 0; i < kept.listCount(); ++i)
        kept.list(i)->write(writer);
    writer->writeClosingTag(MATERIALS_ELEMENT);
    writer->writeLineBreak();
}

// Each animator's list starts with its type; the list is the node's own,
// reused.
void CSceneManager::writeAnimators(io::IXMLWriter* writer, ISceneNode* node, io::IAttributes* attributes)
{
    const AnimatorList& animators = node->getAnimators();
    if (animators.empty())
        return;
    writer->writeElement(ANIMATORS_ELEMENT, false);
    writer->writeLineBreak();
    for (AnimatorList::ConstIterator it = animators.begin(); it != animators.end(); ++it) {
        // Without this the first animator's list would also hold the node's attributes, and later
        // ones those of the animators before them.
        attributes->clear();
        const c8* typeName = getAnimatorTypeName((*it)->getType());
        attributes->addString(ANIMATOR_TYPE_ATTRIBUTE, typeName ? typeName : "", false);
        (*it)->serializeAttributes(attributes, nullptr);
        attributes->write(writer);
    }
    writer->writeClosingTag(ANIMATORS_ELEMENT);
    writer->writeLineBreak();
}

void CSceneManager::writeUserData(io::IXMLWriter* writer, ISceneNode* node,
                                  ISceneUserDataSerializer* userDataSerializer)
{
    // A null list means that the serializer has nothing for this node, and no block is written.
    // Otherwise the list is this function's to drop.
    io::IAttributes* userData = userDataSerializer ? userDataSerializer->createNodeUserData(node) : nullptr;
    if (!userData)
        return;
    writer->writeLineBreak();
    writer->writeElement(USER_DATA_ELEMENT, false);
    writer->writeLineBreak();
    userData->write(writer);
    writer->writeClosingTag(USER_DATA_ELEMENT);
    writer->writeLineBreak();
    writer->writeLineBreak();
    userData->drop();
}

} // namespace scene
} // namespace vuz
