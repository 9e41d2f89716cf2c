// Attribute lists that hold a driver: textures resolved by name, and
// materials carried through XML.

#include "engine/io/AttributeTestSupport.h"
#include "TestScreen.h"
#include "TestTexture.h"

#include "io/CAttributes.h"
#include "io/CXMLWriter.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;

using test::SCREEN;

class AttributeTextures : public testing::Test
{
protected:
    AttributeTextures()
        : driver(video::createNullDriver(nullptr, SCREEN)), stone(new test::TestTexture("Stone")),
          grass(new test::TestTexture("grass"))
    {
        // The driver's table holds its own reference to each.
        video::CNullDriver* nullDriver = dynamic_cast<video::CNullDriver*>(driver);
        nullDriver->addTexture(stone);
        nullDriver->addTexture(grass);
    }

    ~AttributeTextures() override
    {
        driver->drop();
        stone->drop();
        grass->drop();
    }

    std::string write(io::IAttributes* list)
    {
        attrtest::MemoryWriteFile* file = new attrtest::MemoryWriteFile;
        io::CXMLWriter* writer = new io::CXMLWriter(file);
        EXPECT_TRUE(list->write(writer, true));
        writer->drop();
        std::string bytes = file->Bytes;
        file->drop();
        return bytes;
    }

    // Reads bytes into a new list made with the given driver.
    io::CAttributes* readBack(const std::string& bytes, video::IVideoDriver* with)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                       static_cast<s32>(bytes.size()), "attributes.xml", false);
        io::IXMLReader* reader = io::createIXMLReader(file);
        file->drop();
        io::CAttributes* list = new io::CAttributes(with);
        EXPECT_TRUE(list->read(reader));
        reader->drop();
        return list;
    }

    video::IVideoDriver* driver;
    test::TestTexture* stone;
    test::TestTexture* grass;
};

TEST_F(AttributeTextures, ListsHoldTheirDriverWhileTheyLive)
{
    const s32 before = driver->getReferenceCount();
    io::CAttributes* list = new io::CAttributes(driver);
    EXPECT_EQ(driver->getReferenceCount(), before + 1);
    list->addTexture("t", stone, false);
    // Each texture attribute holds the driver too.
    EXPECT_EQ(driver->getReferenceCount(), before + 2);
    list->clear();
    EXPECT_EQ(driver->getReferenceCount(), before + 1);
    list->drop();
    EXPECT_EQ(driver->getReferenceCount(), before);

    // The file system's empty lists are the same lists.
    io::IFileSystem* fs = io::createFileSystem();
    io::IAttributes* made = fs->createEmptyAttributes(driver);
    EXPECT_EQ(driver->getReferenceCount(), before + 1);
    made->drop();
    fs->drop();
    EXPECT_EQ(driver->getReferenceCount(), before);
}

TEST_F(AttributeTextures, TexturesAreHeldAndFoundByName)
{
    io::CAttributes* list = new io::CAttributes(driver);
    const s32 stoneRefs = stone->getReferenceCount();
    list->addTexture("t", stone, false);
    EXPECT_EQ(stone->getReferenceCount(), stoneRefs + 1);
    EXPECT_EQ(list->getAttributeAsTexture("t"), stone);
    EXPECT_TRUE(list->getAttributeAsBool("t"));
    // The text is the name as the texture was given it, which finds its file
    // again; the driver's table keys it in lower case.
    EXPECT_STREQ(list->getAttributeAsString("t").c_str(), "Stone");
    EXPECT_STREQ(list->getAttributeAsStringW(0).c_str(), L"Stone");
    EXPECT_STREQ(stone->getName().c_str(), "stone");

    // Text is looked up through the driver.
    list->setAttribute("t", "grass");
    EXPECT_EQ(list->getAttributeAsTexture("t"), grass);
    EXPECT_EQ(stone->getReferenceCount(), stoneRefs);
    list->setAttribute(0, L"stone");
    EXPECT_EQ(list->getAttributeAsTexture(0), stone);
    // A name the driver cannot load, or no name, leaves no texture; the name
    // it could not load stays its text, so that writing the list loses nothing.
    list->setAttribute("t", "No/Such/Texture.png");
    EXPECT_EQ(list->getAttributeAsTexture("t"), nullptr);
    EXPECT_FALSE(list->getAttributeAsBool("t"));
    EXPECT_STREQ(list->getAttributeAsString("t").c_str(), "No/Such/Texture.png");
    list->setAttribute(0, stone);
    EXPECT_STREQ(list->getAttributeAsString(0).c_str(), "Stone");
    list->setAttribute(0, "No/Such/Texture.png");
    list->setAttribute(0, "");
    EXPECT_EQ(list->getAttributeAsTexture(0), nullptr);
    EXPECT_FALSE(list->getAttributeAsBool(0));
    EXPECT_STREQ(list->getAttributeAsString(0).c_str(), "");

    // Setting the held texture again keeps exactly one reference.
    list->setAttribute("t", stone);
    list->setAttribute("t", stone);
    EXPECT_EQ(stone->getReferenceCount(), stoneRefs + 1);
    list->drop();
    EXPECT_EQ(stone->getReferenceCount(), stoneRefs);
}

TEST_F(AttributeTextures, TexturesComeBackFromXMLByName)
{
    io::CAttributes* list = new io::CAttributes(driver);
    list->addTexture("first", grass, false);
    list->addTexture("none", nullptr, false);
    const std::string bytes = write(list);
    list->drop();

    io::CAttributes* withDriver = readBack(bytes, driver);
    EXPECT_EQ(withDriver->getAttributeAsTexture("first"), grass);
    EXPECT_EQ(withDriver->getAttributeType("none"), io::EAT_TEXTURE);
    EXPECT_EQ(withDriver->getAttributeAsTexture("none"), nullptr);
    withDriver->drop();

    io::CAttributes* withoutDriver = readBack(bytes, nullptr);
    EXPECT_EQ(withoutDriver->getAttributeType("first"), io::EAT_TEXTURE);
    EXPECT_EQ(withoutDriver->getAttributeAsTexture("first"), nullptr);
    withoutDriver->drop();
}

TEST_F(AttributeTextures, MaterialsSurviveAnXMLRoundTrip)
{
    video::SMaterial material;
    material.setMaterialType(video::EMT_TRANS_ALPHACH);
    material.setAmbientColor(video::SColor(0xFF102030));
    material.setDiffuseColor(video::SColor(0x80405060));
    material.setSpecularColor(video::SColor(0x00FFFF00));
    material.setShininess(20.5f);
    material.setParam1(0.25f);
    material.setTexture(0, stone);
    material.setTexture(3, grass);
    material.setFlag(video::EMF_WIREFRAME, true);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_FOG_ENABLE, true);
    material.setZBufferFunc(video::ECFN_GREATEREQUAL);

    io::IAttributes* attributes = driver->createAttributesFromMaterial(material);
    const std::string bytes = write(attributes);
    attributes->drop();

    io::CAttributes* read = readBack(bytes, driver);
    EXPECT_EQ(read->getAttributeCount(), 22u);
    EXPECT_STREQ(read->getAttributeAsEnumeration("Type"), "trans_alphach");
    EXPECT_EQ(read->getAttributeAsInt("ZBufferFunc"), 6);

    video::SMaterial back;
    driver->fillMaterialStructureFromAttributes(back, read);
    read->drop();
    EXPECT_EQ(back.getMaterialType(), video::EMT_TRANS_ALPHACH);
    EXPECT_EQ(back.getTexture(0), stone);
    EXPECT_EQ(back.getTexture(3), grass);
    EXPECT_EQ(back.getDiffuseColor(), video::SColor(0x80405060));
    EXPECT_EQ(back.getShininess(), 20.5f);
    EXPECT_TRUE(back == material);
}

// A material read from a file whose texture could not be had names it still
// when written again; a texture set later replaces the name.
TEST_F(AttributeTextures, AMaterialKeepsTheNameOfATextureThatCouldNotBeHad)
{
    video::SMaterial material;
    material.setTexture(0, stone);
    io::IAttributes* attributes = driver->createAttributesFromMaterial(material);
    attributes->setAttribute("Texture2", "Pics/Gone.PNG");
    const std::string bytes = write(attributes);
    attributes->drop();

    io::CAttributes* read = readBack(bytes, driver);
    video::SMaterial back;
    driver->fillMaterialStructureFromAttributes(back, read);
    read->drop();
    EXPECT_EQ(back.getTexture(0), stone);
    EXPECT_EQ(back.getMissingTextureName(0), nullptr);
    EXPECT_EQ(back.getTexture(1), nullptr);
    ASSERT_NE(back.getMissingTextureName(1), nullptr);
    EXPECT_STREQ(back.getMissingTextureName(1), "Pics/Gone.PNG");
    EXPECT_TRUE(back == material) << "the name is no part of what is drawn";

    // Written again, and by a copy of the material.
    const video::SMaterial copy = back;
    for (const video::SMaterial* m : std::initializer_list<const video::SMaterial*>{&back, &copy}) {
        io::IAttributes* again = driver->createAttributesFromMaterial(*m);
        EXPECT_STREQ(again->getAttributeAsString("Texture1").c_str(), "Stone");
        EXPECT_EQ(again->getAttributeType("Texture2"), io::EAT_TEXTURE);
        EXPECT_STREQ(again->getAttributeAsString("Texture2").c_str(), "Pics/Gone.PNG");
        EXPECT_STREQ(again->getAttributeAsString("Texture3").c_str(), "");
        again->drop();
    }

    // Whoever sets the layer, even to no texture, has decided what it shows.
    back.setTexture(1, nullptr);
    EXPECT_EQ(back.getMissingTextureName(1), nullptr);
    io::IAttributes* cleared = driver->createAttributesFromMaterial(back);
    EXPECT_STREQ(cleared->getAttributeAsString("Texture2").c_str(), "");
    cleared->drop();
}

TEST_F(AttributeTextures, RegisteredTypeNamesMapBackToTheirIds)
{
    video::IMaterialRenderer* first = new video::CNullMaterialRenderer();
    video::IMaterialRenderer* font = new video::CNullMaterialRenderer();
    ASSERT_EQ(driver->addMaterialRenderer(first, "BC vertex alpha trans"), 27);
    ASSERT_EQ(driver->addMaterialRenderer(font, "BC Font"), 28);
    first->drop();
    font->drop();

    // The list names a type by the built-in table only: a later id has no text.
    video::SMaterial material;
    material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(28));
    io::IAttributes* attributes = driver->createAttributesFromMaterial(material);
    EXPECT_STREQ(attributes->getAttributeAsEnumeration("Type"), "");

    // The name set as text is found among the registered renderers.
    const struct {
        const char* name;
        s32 expected;
    } cases[] = {
        {"BC Font", 28},
        {"BC vertex alpha trans", 27},
        {"detail_map", video::EMT_DETAIL_MAP},
        {"", video::EMT_SOLID},
        {"DETAIL_MAP", video::EMT_SOLID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attributes->setAttribute("Type", c.name);
        video::SMaterial filled;
        filled.setMaterialType(video::EMT_LIGHTMAP);
        driver->fillMaterialStructureFromAttributes(filled, attributes);
        EXPECT_EQ(filled.getMaterialType(), c.expected);
    }
    attributes->drop();
}

} // namespace
