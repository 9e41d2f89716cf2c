#pragma once

// A scene manager over a recording driver and an in-memory file system, for
// the readers of text mesh formats: files are written as text, textures as
// small TGA files, and each load goes through a fresh loader of the format.

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/IAnimatedMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// Keeps the amplitude of every normal map made, and makes it as the driver does.
class NormalMapRecordingDriver : public RecordingVideoDriver
{
public:
    using RecordingVideoDriver::RecordingVideoDriver;
    void makeNormalMapTexture(vuz::video::ITexture* texture, vuz::f32 amplitude) const override
    {
        NormalMapAmplitudes.push_back(amplitude);
        RecordingVideoDriver::makeNormalMapTexture(texture, amplitude);
    }
    mutable std::vector<vuz::f32> NormalMapAmplitudes;
};

class TextMeshScene : public ::testing::Test
{
protected:
    TextMeshScene()
        : Files(new MemoryFileSystem()), Driver(new NormalMapRecordingDriver(Files)),
          Manager(new vuz::scene::CSceneManager(Driver, Files, nullptr))
    {
    }
    ~TextMeshScene() override
    {
        Manager->drop();
        Driver->drop();
        Files->drop();
    }

    // A w x h TGA of one colour (red, green, blue).
    void addTexture(const std::string& name, vuz::u8 r, vuz::u8 g, vuz::u8 b, vuz::u16 w = 2, vuz::u16 h = 2)
    {
        imagefile::Bytes pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), {b, g, r});
        Files->addFile(name, imagefile::asString(imagefile::makeTga(imagefile::tga(2, w, h, 24, pixels))));
    }

    // The file read by a fresh loader of type Loader; one reference for the caller.
    template <class Loader>
    Ref<vuz::scene::IAnimatedMesh> read(const std::string& name, const std::string& text)
    {
        Files->addFile(name, text);
        Ref<vuz::io::IReadFile> file(Files->createAndOpenFile(name.c_str()));
        Loader loader(Manager, Files);
        return Ref<vuz::scene::IAnimatedMesh>(loader.createMesh(file.get()));
    }

    MemoryFileSystem* Files;
    NormalMapRecordingDriver* Driver;
    vuz::scene::CSceneManager* Manager;
};

} // namespace test
