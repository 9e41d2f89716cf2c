// Sharing sprites by name, loading their textures through the texture cache
// from the driver's texture list, and the file-name patterns of the texture
// loads.

#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "video/IImage.h"

#include <memory>

using namespace test;

namespace {

// Small bitmaps and sprite files are written to disk, sprites are created from them through
// ASpriteManager, and the tests check who holds each sprite and which texture slots are filled.
// Creating a sprite registers it under a name and, when asked, loads its textures through
// TextureCache, which gets them from the driver that Root holds. Textures can also be loaded
// later, by matching patterns against slot names or by mapping a single slot. The manager and the
// cache are singletons, so what one step registers is seen by the next until it is removed. The
// last two tests need no driver.
class ASpriteManagerTest : public TexturingSpriteTest
{
protected:
    // A picture file the driver can load, width x 2 pixels.
    void writeTexture(const std::string& name, int width)
    {
        // The folders are made under Dir while the driver writes to the bare name, so the two
        // agree only while the current directory is Dir's root. The differing widths let a test
        // tell from a texture's size which file it came from.
        std::filesystem::create_directories(std::filesystem::path(Dir.path(name)).parent_path());
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {width, 2});
        // ASSERT_TRUE returns without a value, so this helper has to stay void. A failure here
        // leaves only the helper, not the test that called it.
        ASSERT_TRUE(Driver->writeImageToFile(image, name.c_str()));
        image->drop();
    }

    // basicSprite in the folder "2d" with the image-name list given.
    std::string writeSprite(const std::string& name, const std::u16string& description0)
    {
        contentgen::SpriteData data = basicSprite();
        // At 37 characters this is longer than any list the tests pass in; the longest has 22.
        data.Images[0].Name = "a_long_name_for_any_list_of_names.bmp";
        Bytes bytes = spriteBytes(data);
        setDescription0(bytes, description0);
        // The returned name includes "2d/", so the names in the list resolve to files in that
        // folder.
        return write("2d/" + name, bytes);
    }
};

TEST_F(ASpriteManagerTest, ASpriteIsSharedByItsName)
{
    const std::string file = writeSprite("hero.bsprite", u"a.bmp;b.bmp;");
    EXPECT_EQ(manager().GetASprite("hero"), nullptr);

    const std::shared_ptr<ASprite> hero = manager().CreateASprite("hero", file.c_str(), false);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(manager().GetASprite("hero"), hero);
    EXPECT_EQ(hero->GetSpriteName(), file.c_str());
    EXPECT_EQ(hero.use_count(), 2) << "the registry holds one reference";
    EXPECT_EQ(hero->GetTex(0), nullptr) << "no texture without asking";

    // A name already taken is refused, even for a file that loads.
    EXPECT_EQ(manager().CreateASprite("hero", file.c_str(), false), nullptr);
    EXPECT_EQ(manager().GetASprite("hero"), hero);
    EXPECT_EQ(manager().CreateASprite(nullptr, file.c_str(), false), nullptr);
    EXPECT_EQ(manager().GetASprite(nullptr), nullptr);
}

TEST_F(ASpriteManagerTest, EntriesAreCountedInNameOrder)
{
    const std::string file = writeSprite("s.bsprite", u"a.bmp;b.bmp;");
    const std::shared_ptr<ASprite> b = manager().CreateASprite("b", file.c_str(), false);
    const std::shared_ptr<ASprite> a = manager().CreateASprite("a", file.c_str(), false);
    const std::shared_ptr<ASprite> c = manager().CreateASprite("B", file.c_str(), false);
    // Names are ordered by character code, so "B" comes before "a" and is a different name from
    // "b". The u suffix selects the overload that takes an index, since a plain 0 could also stand
    // for a null name.
    EXPECT_EQ(manager().GetASprite(0u), c);
    EXPECT_EQ(manager().GetASprite(1u), a);
    EXPECT_EQ(manager().GetASprite(2u), b);
    EXPECT_EQ(manager().GetASprite(3u), nullptr);
    EXPECT_NE(a, b) << "each name loads its own sprite";
}

TEST_F(ASpriteManagerTest, TexturesLoadForEverySlotWhenAsked)
{
    writeTexture("2d/a.bmp", 4);
    writeTexture("2d/sub/b.bmp", 8);
    // The second name has a backslash here but is reported with a forward slash once its texture
    // has been loaded. Load alone leaves backslashes as they are.
    const std::string file = writeSprite("s.bsprite", u"a.bmp;sub\\b.bmp;");

    const std::shared_ptr<ASprite> sprite = manager().CreateASprite("s", file.c_str(), true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->GetTexNameById(1).c_str(), "2d/sub/b.bmp") << "stored with forward slashes";
    ASSERT_NE(sprite->GetTex(0), nullptr);
    ASSERT_NE(sprite->GetTex(1), nullptr);
    EXPECT_EQ(sprite->GetTex(0)->getOriginalSize().Width, 4);
    EXPECT_EQ(sprite->GetTex(1)->getOriginalSize().Width, 8);
    // The driver's own textures, kept by name.
    EXPECT_EQ(sprite->GetTex(1), Driver->getTexture("2d/sub/b.bmp"));
    EXPECT_EQ(sprite->GetTex(0), TextureCache::GetSingleton()->getTexture("2d/a.bmp"));
    // Asking the driver and the cache for the same names again has added no textures.
    EXPECT_EQ(Driver->getTextureCount(), 2u);
}

TEST_F(ASpriteManagerTest, ASpriteWhoseTexturesFailIsNotRegistered)
{
    // This file exists, so in each row only the slot named in the reason can fail.
    writeTexture("2d/a.bmp", 4);
    const struct
    {
        std::u16string description0;
        const char* why;
    } cases[] = {
        {u"a.bmp;b", "slot 1 has no name"},
        {u"a.bmp;missing.bmp;", "slot 1's file does not exist"},
        {u"missing.bmp;a.bmp;", "slot 0's file does not exist"},
    };
    for (const auto& c : cases) {
        const std::string file = writeSprite("s.bsprite", c.description0);
        // One failing slot is enough to reject the whole sprite, even when the other texture has
        // loaded.
        EXPECT_EQ(manager().CreateASprite("s", file.c_str(), true), nullptr) << c.why;
        EXPECT_EQ(manager().GetASprite("s"), nullptr) << c.why;
        // Without textures the same file is fine.
        EXPECT_NE(manager().CreateASprite("s", file.c_str(), false), nullptr) << c.why;
        // The name has to be free again before the next row creates its own "s".
        manager().RemoveAllASprites();
    }
}

TEST_F(ASpriteManagerTest, PatternsLoadTheMatchingEmptySlots)
{
    writeTexture("2d/lv01_a.bmp", 1);
    writeTexture("2d/lv01_b.bmp", 2);
    // The file lv01_b.bmp matches the first pattern but belongs to no slot: patterns select among
    // the sprite's slot names, not among files on disk.
    writeTexture("2d/lv02_a.bmp", 3);
    const std::string file = writeSprite("hero.bsprite", u"lv01_a.bmp;lv02_a.bmp;");
    const std::shared_ptr<ASprite> sprite = manager().CreateASprite("hero", file.c_str(), false);
    ASSERT_NE(sprite, nullptr);

    // The pattern is compared with the full slot name, folder included. It matches "2d/lv01_a.bmp"
    // in slot 0 and not "2d/lv02_a.bmp" in slot 1.
    EXPECT_TRUE(manager().LoadSpriteImage(sprite, "2d/lv01_*"));
    ASSERT_NE(sprite->GetTex(0), nullptr);
    EXPECT_EQ(sprite->GetTex(1), nullptr);
    EXPECT_TRUE(manager().LoadSpriteImage(sprite, "2d/lv01_*")) << "filled slots are skipped";
    EXPECT_TRUE(manager().LoadSpriteImage(sprite, "nothing*")) << "no match is no failure";

    vuz::core::array<vuz::core::stringc> patterns;
    // Slot 0 is already filled, so this pattern loads slot 1 alone, and '*' runs across the '/' in
    // "2d/lv02_a.bmp". The second pattern then finds no empty slot, which still counts as success.
    patterns.push_back("*_a.bmp");
    patterns.push_back("*");
    EXPECT_TRUE(manager().LoadSpriteImage(sprite, patterns));
    EXPECT_EQ(sprite->GetTex(1)->getOriginalSize().Width, 3);
    EXPECT_FALSE(manager().LoadSpriteImage(nullptr, "*"));
}

TEST_F(ASpriteManagerTest, APatternStopsAtTheFirstTextureThatFails)
{
    writeTexture("2d/ok.bmp", 1);
    const std::string file = writeSprite("s.bsprite", u"ok.bmp;gone.bmp;");
    const std::shared_ptr<ASprite> sprite = manager().CreateASprite("s", file.c_str(), false);
    ASSERT_NE(sprite, nullptr);

    vuz::core::array<vuz::core::stringc> patterns;
    // This matches both slots: slot 0 loads, then slot 1 fails because gone.bmp was never written.
    // The result stays false although the second pattern would have had nothing left to load.
    patterns.push_back("*.bmp");
    patterns.push_back("*ok*");
    EXPECT_FALSE(manager().LoadSpriteImage(sprite, patterns));
    EXPECT_NE(sprite->GetTex(0), nullptr) << "slots loaded before the failure keep their textures";
    EXPECT_EQ(sprite->GetTex(1), nullptr);
}

TEST_F(ASpriteManagerTest, RemovedSpritesStayWithTheirHolders)
{
    const std::string file = writeSprite("s.bsprite", u"a.bmp;b.bmp;");
    std::shared_ptr<ASprite> first = manager().CreateASprite("s", file.c_str(), false);
    std::shared_ptr<ASprite> other = manager().CreateASprite("t", file.c_str(), false);
    // A weak pointer watches the sprite without adding to the use count checked below.
    const std::weak_ptr<ASprite> watch = first;

    manager().RemoveASprite(first);
    EXPECT_EQ(manager().GetASprite("s"), nullptr);
    EXPECT_EQ(manager().GetASprite("t"), other);
    EXPECT_EQ(first.use_count(), 1) << "the holder keeps its sprite";
    const std::shared_ptr<ASprite> second = manager().CreateASprite("s", file.c_str(), false);
    EXPECT_NE(second, first) << "the next load is a new sprite";
    // This was the last reference, the registry having given up its own, so the sprite is
    // destroyed here.
    first.reset();
    EXPECT_TRUE(watch.expired());

    manager().RemoveASprite("t");
    EXPECT_EQ(manager().GetASprite("t"), nullptr);
    // An unknown name and an empty pointer are both ignored, and the registered "s" stays in
    // place.
    manager().RemoveASprite("never");
    manager().RemoveASprite(std::shared_ptr<ASprite>());
    EXPECT_EQ(manager().GetASprite("s"), second);

    const std::weak_ptr<ASprite> last = second;
    SAFE_DELETE(ASpriteManager::Instance());
    EXPECT_FALSE(last.expired()) << "still held here";
}

TEST_F(ASpriteManagerTest, TheManagerLetsGoOfItsSpritesWhenDeleted)
{
    const std::string file = writeSprite("s.bsprite", u"a.bmp;b.bmp;");
    // The shared pointer returned here is gone at the end of the statement, leaving the registry
    // as the only owner.
    const std::weak_ptr<ASprite> watch = manager().CreateASprite("s", file.c_str(), false);
    EXPECT_FALSE(watch.expired());
    SAFE_DELETE(ASpriteManager::Instance());
    EXPECT_TRUE(watch.expired());
}

TEST_F(ASpriteManagerTest, MapTexFillsAnEmptySlotOnce)
{
    writeTexture("2d/a.bmp", 4);
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(writeSprite("s.bsprite", u"a.bmp;b.bmp;").c_str()));

    // A failed load leaves the slot empty but still replaces its name, so GetTexNameById
    // afterwards reports the file that was tried.
    EXPECT_FALSE(sprite.MapTex(1, "2d/missing.bmp"));
    EXPECT_EQ(sprite.GetTex(1), nullptr);
    EXPECT_STREQ(sprite.GetTexNameById(1).c_str(), "2d/missing.bmp");
    EXPECT_TRUE(sprite.MapTex(0, "2d/a.bmp"));
    EXPECT_EQ(sprite.GetTex(0), Driver->getTexture("2d/a.bmp"));
    // Reading a slot outside the table gives null, whereas mapping one is fatal.
    EXPECT_EQ(sprite.GetTex(2), nullptr);
    EXPECT_EQ(sprite.GetTex(-1), nullptr);

    // A slot that has a texture cannot be mapped again, even to the same file. The brackets are
    // escaped because the text is a regular expression.
    EXPECT_DEATH(sprite.MapTex(0, "2d/a.bmp"), "m_texPtrBuffer\\[id\\]==__null");
    EXPECT_DEATH(sprite.MapTex(2, "2d/a.bmp"), "id < m_data->m_imageCount");
    // The pattern holds only the end of the condition, so the same text serves for an index below
    // the range and for one above it.
    EXPECT_DEATH(sprite.MapTex(-1, "2d/a.bmp"), "id < m_data->m_imageCount");
}

TEST_F(ASpriteManagerTest, TheTextureCacheAsksRootsDriver)
{
    writeTexture("2d/a.bmp", 4);
    TextureCache& cache = *TextureCache::GetSingleton();
    vuz::video::ITexture* texture = cache.getTexture("2d/a.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.getTexture("2d/a.bmp"), texture);
    EXPECT_EQ(cache.getTexture("2d/none.bmp"), nullptr);
    EXPECT_EQ(cache.getTexture(nullptr), nullptr);
    // The name was found a moment ago, yet without a driver the answer is null: the cache looks up
    // Root's driver on each call and does not answer from a store of its own.
    Root::GetSingleton()->m_driver = nullptr;
    EXPECT_EQ(cache.getTexture("2d/a.bmp"), nullptr);
}

TEST(TextureCache, OnlyLevelSheetsNeedCaching)
{
    TextureCache* cache = TextureCache::GetSingleton();
    // The text "qel_all_" may stand anywhere in the name, but case and the final underscore count,
    // so "qel_all.png" does not qualify.
    EXPECT_TRUE(cache->needCache("data/2d/qel_all_01.png"));
    EXPECT_TRUE(cache->needCache("qel_all_"));
    EXPECT_FALSE(cache->needCache("qel_all.png"));
    EXPECT_FALSE(cache->needCache("QEL_ALL_01.png"));
    EXPECT_FALSE(cache->needCache(nullptr));
    // GetSingleton created the cache and this test has no fixture to clean up after it, so it
    // deletes the instance itself.
    SAFE_DELETE(TextureCache::Instance());
}

TEST(ImageNamePatterns, MatchWithWildcards)
{
    // The pattern must cover the whole name: '*' takes any run of characters, even none, and '?'
    // takes exactly one. For "*ab" against "aab" the matcher has to go back: taking the first 'a'
    // as the literal fails at the second, so '*' must absorb one 'a' first. Letters are compared
    // with their case.
    const struct
    {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"lv01_*.png", "lv01_a.png", true},
        {"*_a.png", "lv01_a.png", true},
        {"?x", "x", false},
        {"?x", "ax", true},
        {"*", "", true},
        {"*", "anything", true},
        {"", "", true},
        {"", "a", false},
        {"a", "", false},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"abcd", "abc", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*?", "", false},
        {"*?", "a", true},
        {"*??", "a", false},
        {"**a", "ba", true},
        {"*?*a", "ba", true},
        {"*a", "bab", false},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbx", false},
        {"*.png", "a.PNG", false},
        {"lv*_*.png", "lv01_a.png", true},
        {"lv*_*.png", "lv01a.png", false},
        {"*ab", "aab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ASpriteManager::CompareImageName(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    // A null pattern or name matches nothing, unlike the empty strings in the table, which match
    // each other.
    EXPECT_FALSE(ASpriteManager::CompareImageName(nullptr, "a"));
    EXPECT_FALSE(ASpriteManager::CompareImageName("a", nullptr));
}

} // namespace
