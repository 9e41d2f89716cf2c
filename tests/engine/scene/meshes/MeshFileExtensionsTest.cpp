// Every reader that claims a file by its extension opens it whatever the case
// of the extension: files on this disk, which tells case apart, named with
// upper- and mixed-case extensions as files made where case does not count
// often are, read through the scene manager by the names they have.

#include "RecordingLogger.h"
#include "TempDir.h"
#include "engine/scene/level/BspLevelFixture.h"
#include "engine/scene/meshes/b3d/B3dWriter.h"
#include "engine/scene/meshes/md2/Md2Writer.h"
#include "engine/scene/meshes/md3/Md3Writer.h"
#include "engine/scene/meshes/x/XFileWriter.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/level/IBspLevelMesh.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vuz;

struct Format
{
    const char* what;
    std::string bytes;
    // Each a file of its own, so that none is answered from the mesh cache.
    std::vector<const char*> names;
};

std::vector<Format> formats()
{
    const std::string triangle = test::xTextFile(
        "Mesh {\n3;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n");
    const std::string vuzMesh = "<?xml version=\"1.0\"?>\n<mesh xmlns=\"vuz\" version=\"1.0\">\n<buffer>\n"
                                "<vertices type=\"standard\" vertexCount=\"3\">\n"
                                "0 0 0 0 0 1 ffffffff 0 0\n1 0 0 0 0 1 ffffffff 1 0\n0 1 0 0 0 1 ffffffff 0 1\n"
                                "</vertices>\n<indices indexCount=\"3\">\n0 1 2\n</indices>\n</buffer>\n</mesh>\n";
    return {
        {"level", test::writeBsp(test::bspFixture()).bytes, {"maps/Level.BSP", "maps/LEVEL2.BSP", "maps/level3.Bsp"}},
        {"level scripts", test::bspFixtureScripts()["scripts/base_wall.shader"],
         {"scripts/Base_Wall.SHADER", "scripts/base_wall2.Shader"}},
        {"md2", test::Md2Writer::runAndJump().bytes(), {"models/Runner.MD2", "models/runner2.Md2"}},
        {"md3", test::writeMd3(test::md3Fixture()).bytes, {"models/Head.MD3", "models/head2.mD3"}},
        {"obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {"models/Quad.OBJ", "models/quad2.Obj"}},
        {"x", triangle, {"models/Arm.X"}},
        {"b3d", test::b3dMin().bytes(), {"models/Thing.B3D", "models/thing2.b3D"}},
        {"vuz mesh", vuzMesh, {"models/Mesh.VUZMESH", "models/mesh2.VuzMesh", "models/mesh3.XML"}},
    };
}

TEST(MeshFileExtensions, EveryReaderOpensItsFilesWhateverTheCaseOfTheirExtension)
{
    test::TempDir dir;
    io::CFileSystem* files = new io::CFileSystem();
    video::IVideoDriver* driver = new test::RecordingVideoDriver(files);
    scene::CSceneManager* manager = new scene::CSceneManager(driver, files, nullptr);
    for (const Format& format : formats()) {
        for (const char* name : format.names) {
            SCOPED_TRACE(name);
            const std::string path = dir.write(name, format.bytes);
            test::AttachedLogger log;
            scene::IAnimatedMesh* mesh = manager->getMesh(path.c_str());
            ASSERT_NE(mesh, nullptr) << format.what;
            for (const test::RecordingLogger::Line& line : log.lines())
                EXPECT_EQ(line.text.find("Could not load mesh"), std::string::npos) << line.text;
            // A script alone gives a level of its shaders, a level its
            // meshes (without its textures, no faces), a model its geometry.
            if (auto* level = dynamic_cast<scene::IBspLevelMesh*>(mesh)) {
                EXPECT_EQ(mesh->getMeshType(), scene::EAMT_BSP);
                if (std::string(format.what) == "level scripts")
                    EXPECT_NE(level->getShader(test::BSP_SCRIPTED_TEXTURE, false), nullptr);
                else
                    EXPECT_NE(mesh->getMesh(0), nullptr);
            } else {
                scene::IMesh* frame = mesh->getMesh(0);
                ASSERT_NE(frame, nullptr) << format.what;
                EXPECT_GT(frame->getMeshBufferCount(), 0u) << format.what;
            }
        }
    }
    manager->drop();
    driver->drop();
    files->drop();
}

} // namespace
