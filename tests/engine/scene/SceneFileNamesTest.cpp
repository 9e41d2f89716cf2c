// Scenes that name their files in every spelling, saved and loaded in fresh
// devices on this disk, which tells case apart: each file is opened by the
// name it was given, a save writes that name, and a file that cannot be had
// leaves its name in the scene for the next save.

#include "DrivenClock.h"
#include "RecordingLogger.h"
#include "TempDir.h"
#include "engine/device/DeviceTestSupport.h"
#include "engine/scene/LowerCaseFolder.h"
#include "engine/scene/SceneFileValues.h"
#include "engine/video/ImageFileFixtures.h"

#include "device/VuzDevice.h"
#include "gui/BuiltInFont.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/octree/COctTreeSceneNode.h"
#include "scene/particles/IParticleMeshEmitter.h"
#include "scene/particles/IParticleSystemSceneNode.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The kinds of node that name a mesh file; each node is named after its kind
// and shows a mesh file of its own.
const char* const KINDS[] = {"node", "water", "spray", "walker", "tree"};

const char* const QUAD = "v 0 0 0\nv 10 0 0\nv 0 0 10\nv 10 0 10\nf 1 2 3\nf 2 4 3\n";

// How a scene names its files; "%s" in the mesh names stands for the kind.
struct Spelling
{
    const char* what;
    const char* meshes;
    const char* texture;
    const char* font;
};

const Spelling SPELLINGS[] = {
    {"all lower case", "models/%s.obj", "pics/tex.png", "fonts/font.bmp"},
    {"mixed case", "models/Thing_%s.obj", "pics/Tex_Upper.png", "fonts/Font_Upper.bmp"},
    {"upper-case extension", "models/%s.OBJ", "pics/tex.PNG", "fonts/font.BMP"},
    {"folder with capitals", "Models/%s.obj", "Pics/tex.png", "Fonts/font.bmp"},
    {"letters past 127", "Mod\xC3\xA8les/%s.obj", "Images/T\xC3\xA9x.png", "Fonts/F\xC3\xB6nt.bmp"},
};

// Whether the file is UTF-32 little-endian text that other tools read: every
// unit a character, none a sign-extended byte.
bool isUtf32Text(const std::string& bytes)
{
    if (bytes.size() % 4 != 0 || bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) != 0)
        return false;
    for (size_t i = 4; i < bytes.size(); i += 4) {
        u32 unit = 0;
        for (int k = 0; k < 4; ++k)
            unit |= static_cast<u32>(static_cast<u8>(bytes[i + k])) << (8 * k);
        if (unit >= 0x110000 || (unit >= 0xD800 && unit <= 0xDFFF))
            return false;
    }
    return true;
}

std::string meshName(const Spelling& spelling, const std::string& kind)
{
    std::string name = spelling.meshes;
    name.replace(name.find("%s"), 2, kind);
    return name;
}

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

std::string picture(u32 side = 2)
{
    imagefile::PngFile png;
    png.width = side;
    png.height = side;
    png.rows.assign(side, imagefile::Bytes(side * 3, 0x60));
    return imagefile::asString(imagefile::makePng(png));
}

// A terrain's height map takes a side of 2^n + 1.
const u32 HEIGHT_MAP_SIDE = 17;
const char* const HEIGHT_MAP = "maps/Height_Map.png";
const char* const SECOND_FRAME = "pics/Frame_2.png";

class SceneFileNames : public testing::Test
{
protected:
    SceneFileNames() : Clock(0), Dir("scene-names"), Started(std::filesystem::current_path())
    {
        test::useHeadlessSDL();
    }
    ~SceneFileNames() override
    {
        closeDevice();
        SDL_Quit();
        std::filesystem::current_path(Started);
        os::Timer::setTime(0);
    }

    // A new device, in full-path mode as made, working in the folder.
    void openDevice(const std::string& folder)
    {
        closeDevice();
        Device = createDeviceEx(test::gameParameters(video::EDT_OPENGLES1));
        ASSERT_NE(Device, nullptr) << "no device with the GL ES driver";
        ASSERT_TRUE(Device->getFileSystem()->changeWorkingDirectoryTo(Dir.path(folder).c_str()));
        Manager = Device->getSceneManager();
        os::Timer::setTime(0);
    }
    void closeDevice()
    {
        if (Device)
            Device->drop();
        Device = nullptr;
        Manager = nullptr;
    }

    void writeFiles(const std::string& folder, const Spelling& spelling)
    {
        for (const char* kind : KINDS)
            Dir.write(folder + "/" + meshName(spelling, kind), QUAD);
        Dir.write(folder + "/" + spelling.texture, picture());
        Dir.write(folder + "/" + spelling.font,
                  std::string(reinterpret_cast<const char*>(gui::BuiltInFontData), gui::BuiltInFontDataSize));
    }

    IAnimatedMesh* mesh(const Spelling& spelling, const char* kind)
    {
        IAnimatedMesh* found = Manager->getMesh(meshName(spelling, kind).c_str());
        EXPECT_NE(found, nullptr) << meshName(spelling, kind);
        return found;
    }

    // A node of each kind; the mesh node wears the texture.
    void buildScene(const Spelling& spelling)
    {
        IAnimatedMesh* shown = mesh(spelling, "node");
        IMeshSceneNode* node = Manager->addMeshSceneNode(shown ? shown->getMesh(0) : nullptr);
        ASSERT_NE(node, nullptr);
        node->setName("node");
        video::ITexture* texture = Device->getVideoDriver()->getTexture(spelling.texture);
        ASSERT_NE(texture, nullptr) << spelling.texture;
        node->getMaterial(0).setTexture(0, texture);

        IAnimatedMesh* waves = mesh(spelling, "water");
        ASSERT_NE(waves, nullptr);
        Manager->addWaterSurfaceSceneNode(waves->getMesh(0))->setName("water");

        IAnimatedMesh* source = mesh(spelling, "spray");
        ASSERT_NE(source, nullptr);
        IParticleSystemSceneNode* spray = Manager->addParticleSystemSceneNode(false);
        spray->setName("spray");
        IParticleMeshEmitter* emitter = spray->createMeshEmitter(
            source->getMesh(0), true, core::vector3df(0.0f, 0.03f, 0.0f), 100.0f, -1, false, 5, 10,
            video::SColor(0xff000000), video::SColor(0xffffffff), 2000, 4000, 0);
        spray->setEmitter(emitter);
        emitter->drop();

        IAnimatedMesh* walker = mesh(spelling, "walker");
        ASSERT_NE(walker, nullptr);
        Manager->addAnimatedMeshSceneNode(walker)->setName("walker");

        IAnimatedMesh* tree = mesh(spelling, "tree");
        ASSERT_NE(tree, nullptr);
        Manager->addOctTreeSceneNode(tree)->setName("tree");

        gui::IGUIFont* font = Device->getGUIEnvironment()->getFont(spelling.font);
        ASSERT_NE(font, nullptr) << spelling.font;
        Manager->addTextSceneNode(font, L"Ahoy")->setName("text");
    }

    // The font of the loaded text node, when it is not the built-in one.
    gui::IGUIFont* textFont()
    {
        auto* text = dynamic_cast<CTextSceneNode*>(Manager->getSceneNodeFromName("text"));
        gui::IGUIFont* font = text ? text->getFont() : nullptr;
        return font == Device->getGUIEnvironment()->getBuiltInFont() ? nullptr : font;
    }

    // Whether the loaded node of the kind shows a mesh.
    bool showsMesh(const std::string& kind)
    {
        ISceneNode* node = Manager->getSceneNodeFromName(kind.c_str());
        if (auto* plain = dynamic_cast<IMeshSceneNode*>(node))
            return plain->getMesh() && plain->getMesh()->getMeshBufferCount() > 0;
        if (auto* animated = dynamic_cast<IAnimatedMeshSceneNode*>(node))
            return animated->getMesh() != nullptr;
        if (auto* particles = dynamic_cast<IParticleSystemSceneNode*>(node)) {
            auto* emitter = dynamic_cast<IParticleMeshEmitter*>(particles->getEmitter());
            return emitter && emitter->getMesh();
        }
        if (auto* tree = dynamic_cast<COctTreeSceneNode*>(node))
            return !tree->getMeshName().empty();
        return false;
    }

    video::ITexture* nodeTexture()
    {
        ISceneNode* node = Manager->getSceneNodeFromName("node");
        return node && node->getMaterialCount() ? node->getMaterial(0).getTexture(0) : nullptr;
    }

    std::string save(const std::string& folder, const std::string& name)
    {
        const std::string path = Dir.path(folder + "/" + name);
        EXPECT_TRUE(Manager->saveScene(path.c_str()));
        return test::TempDir::contents(path);
    }

    test::DrivenClock Clock;
    test::LowerCaseFolder Dir;
    const std::filesystem::path Started;
    VuzDevice* Device = nullptr;
    ISceneManager* Manager = nullptr;
};

TEST_F(SceneFileNames, EverySpellingComesBackAndIsWrittenAgainAsGiven)
{
    int row = 0;
    for (const Spelling& spelling : SPELLINGS) {
        SCOPED_TRACE(spelling.what);
        // A folder per row, so that no row finds another row's files.
        const std::string folder = "row" + std::to_string(row++);
        writeFiles(folder, spelling);
        openDevice(folder);
        ASSERT_FALSE(HasFailure());
        buildScene(spelling);
        ASSERT_FALSE(HasFailure());
        const std::string first = save(folder, "first.xml");
        EXPECT_TRUE(isUtf32Text(first));
        std::vector<std::string> written;
        for (const char* kind : KINDS)
            written.push_back(meshName(spelling, kind));
        EXPECT_EQ(test::valuesNamed(first, "Mesh"), written);
        EXPECT_EQ(test::valuesNamed(first, "Font"), std::vector<std::string>{spelling.font});
        const std::string texturePath = std::filesystem::canonical(Dir.path(folder + "/" + spelling.texture));
        ASSERT_FALSE(test::valuesNamed(first, "Texture1").empty());
        EXPECT_EQ(test::valuesNamed(first, "Texture1").front(), texturePath) << "full-path mode names it absolutely";

        openDevice(folder);
        ASSERT_TRUE(Manager->loadScene("first.xml"));
        for (const char* kind : KINDS)
            EXPECT_TRUE(showsMesh(kind)) << kind;
        EXPECT_NE(textFont(), nullptr);
        video::ITexture* texture = nodeTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(save(folder, "again.xml") == first) << "the second save names the same files";

        // The caches answer any spelling from what they hold: the files are gone.
        for (const char* kind : KINDS)
            std::filesystem::remove(Dir.path(folder + "/" + meshName(spelling, kind)));
        std::filesystem::remove(texturePath);
        std::filesystem::remove(Dir.path(folder + "/" + spelling.font));
        auto* walker = dynamic_cast<IAnimatedMeshSceneNode*>(Manager->getSceneNodeFromName("walker"));
        ASSERT_NE(walker, nullptr);
        for (const std::string& name : {meshName(spelling, "walker"), lower(meshName(spelling, "walker"))})
            EXPECT_EQ(Manager->getMesh(name.c_str()), walker->getMesh()) << name;
        // In full-path mode only an absolute name is taken as it is.
        for (const std::string& name : {texturePath, lower(texturePath)})
            EXPECT_EQ(Device->getVideoDriver()->getTexture(name.c_str()), texture) << name;
        EXPECT_EQ(Device->getGUIEnvironment()->getFont(lower(spelling.font).c_str()), textFont());
    }
}

// A scene naming files that do not exist in any spelling: every node comes
// back, each missing file is logged by the name written, and the next save
// names them all again.
TEST_F(SceneFileNames, FilesThatCannotBeHadKeepTheirNamesThroughTheNextSave)
{
    const Spelling& spelling = SPELLINGS[1];
    writeFiles("gone", spelling);
    openDevice("gone");
    ASSERT_FALSE(HasFailure());
    buildScene(spelling);
    ASSERT_FALSE(HasFailure());
    const std::string first = save("gone", "first.xml");
    // The mesh node's mesh stays, so that its material is read.
    for (const char* kind : KINDS)
        if (std::string(kind) != "node")
            std::filesystem::remove(Dir.path("gone/" + meshName(spelling, kind)));
    const std::string texturePath = std::filesystem::canonical(Dir.path(std::string("gone/") + spelling.texture));
    std::filesystem::remove(texturePath);
    std::filesystem::remove(Dir.path(std::string("gone/") + spelling.font));

    openDevice("gone");
    test::AttachedLogger log;
    ASSERT_TRUE(Manager->loadScene("first.xml"));
    for (const char* kind : KINDS) {
        ASSERT_NE(Manager->getSceneNodeFromName(kind), nullptr) << kind;
        EXPECT_EQ(showsMesh(kind), std::string(kind) == "node") << kind;
    }
    EXPECT_EQ(nodeTexture(), nullptr);
    ASSERT_NE(Manager->getSceneNodeFromName("text"), nullptr);
    EXPECT_EQ(textFont(), nullptr) << "the built-in font stands in";
    const auto logged = [&](const std::string& text, const std::string& hint) {
        for (const test::RecordingLogger::Line& line : log.lines())
            if (line.text == text && line.hint == hint)
                return true;
        return false;
    };
    for (const char* kind : KINDS)
        if (std::string(kind) != "node") {
            EXPECT_TRUE(logged("Could not load mesh, because file could not be opened.", meshName(spelling, kind)))
                << kind;
        }
    EXPECT_TRUE(logged("Could not open file of texture", texturePath));
    EXPECT_TRUE(logged("Could not load font because the file does not exist", spelling.font));

    const std::string again = save("gone", "again.xml");
    EXPECT_EQ(test::valuesNamed(again, "Mesh"), test::valuesNamed(first, "Mesh"));
    ASSERT_FALSE(test::valuesNamed(again, "Texture1").empty());
    EXPECT_EQ(test::valuesNamed(again, "Texture1").front(), texturePath);
    EXPECT_EQ(test::valuesNamed(again, "Font"), std::vector<std::string>{spelling.font});
}

// Every kind that names a file, loaded in a fresh device once all its files
// are gone: each node keeps what the file named, the mesh-holding nodes and
// the terrain their materials with their textures, the texture animator its
// textures, and the next save writes the same file as the first.
TEST_F(SceneFileNames, ASceneLoadedWithoutAnyOfItsFilesIsWrittenAgainAsItWas)
{
    const Spelling& spelling = SPELLINGS[1];
    writeFiles("bare", spelling);
    Dir.write(std::string("bare/") + HEIGHT_MAP, picture(HEIGHT_MAP_SIDE));
    Dir.write(std::string("bare/") + SECOND_FRAME, picture());
    openDevice("bare");
    ASSERT_FALSE(HasFailure());
    buildScene(spelling);
    ASSERT_FALSE(HasFailure());
    video::IVideoDriver* driver = Device->getVideoDriver();
    video::ITexture* texture = driver->getTexture(spelling.texture);
    for (const char* kind : {"water", "spray", "walker", "tree"})
        Manager->getSceneNodeFromName(kind)->setMaterialTexture(0, texture);
    ISceneNode* terrain = Manager->addTerrainSceneNode(HEIGHT_MAP);
    ASSERT_NE(terrain, nullptr);
    ASSERT_GT(terrain->getMaterialCount(), 0u) << "the height map was read";
    terrain->setName("terrain");
    terrain->setMaterialTexture(0, texture);
    core::array<video::ITexture*> frames;
    frames.push_back(texture);
    frames.push_back(driver->getTexture(SECOND_FRAME));
    ASSERT_NE(frames[1], nullptr);
    ISceneNodeAnimator* flip = Manager->createTextureAnimator(frames, 100);
    Manager->getSceneNodeFromName("node")->addAnimator(flip);
    flip->drop();
    const std::string first = save("bare", "first.xml");

    for (const auto& entry : std::filesystem::directory_iterator(Dir.path("bare")))
        if (entry.path().filename() != "first.xml")
            std::filesystem::remove_all(entry.path());

    openDevice("bare");
    ASSERT_TRUE(Manager->loadScene("first.xml"));
    for (const char* kind : KINDS)
        EXPECT_FALSE(showsMesh(kind)) << kind;
    ISceneNode* bareTerrain = Manager->getSceneNodeFromName("terrain");
    ASSERT_NE(bareTerrain, nullptr);
    EXPECT_EQ(bareTerrain->getMaterialCount(), 0u) << "no height map, no terrain";
    const std::string again = save("bare", "again.xml");
    for (const char* named : {"Mesh", "Heightmap", "Font", "Texture1", "Texture2"}) {
        EXPECT_FALSE(test::valuesNamed(first, named).empty()) << named;
        EXPECT_EQ(test::valuesNamed(again, named), test::valuesNamed(first, named)) << named;
    }
    EXPECT_TRUE(again == first) << "the second save is the first";
}

} // namespace
