/*
 * Checks that the level's loader turns the records of an actor file into actors of the right
 * class, files them in the level's list, and fails with a line naming the actor when one cannot be
 * built. The fixture writes files with writePacked(), or as XML through Dir, and loads them with
 * GSLevel::LoadLayers(). Sprites are registered by name in an ASpriteManager that the levels
 * share, so tests can plant a short sheet under a class's sprite name, or take a sprite away, to
 * bring on a failure. Such tests renew the level and remove the sprites afterwards, so that the
 * next load reads the game's own.
 */
#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "common/base/LoadFault.h"
#include "ai/hero/CWorm.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "ai/intestine/fish/CIronFish.h"
#include "ai/bungee/snot/CSnot.h"
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/capacitor/CElectLightening.h"
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/disktower/CDvdTowerManager.h"
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/tank/CGoldFishTank.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/scenery/CArrowRoad.h"
#include "ai/ending/scenery/CLava.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/bungee/worm/CWormStateBungee.h"
#include "ai/fire/arena/CSkarnixPillar.h"
#include "ai/fire/arena/CSkarnixPlatform.h"
#include "ai/fire/bombcat/CBombCat.h"
#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControl.h"
#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/snowman/CSnowMan.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/junkyard/belt/CConveyBelt.h"
#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/wheel/CWheel.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/volt/CVolt.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/brain/CJumpBrain.h"
#include "ai/lab/elecball/CLevinBall.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/door/CWoffelDoor.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/valve/CValve.h"
#include "ai/planet/meteor/CMeteor.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/wall/CWall.h"
#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/planet/ufo/CUfo.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/planet/machine/CMachine.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "states/ActorRecords.h"
#include "states/GSLevel.h"
#include "states/Game.h"

#include "contentgen/ActorRecipe.h"

#include "RecordingLogger.h"
#include "TempDir.h"
#include "game/common/draw2d/SpriteFiles.h"
#include "game/states/GameDataFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using contentgen::ActorRecordFields;

// Builds one record by field index, with -1 for whatever is not given. The defaults mean an actor
// for any player count and difficulty, without a depth, that does not count as an enemy. Tests set
// further fields through the RECORD_ indices of the class they load.
ActorRecordFields record(short classId, short exFlags = 0, short posZ = -1, short killScore = -1)
{
    ActorRecordFields fields(ActorRecords::NAMED_FIELD_COUNT, -1);
    fields[0] = classId;
    // Fields 2 and 3 are the spawn position. Several tests below rely on (300, 580), for a
    // distance or as the point handed to CheckActivate().
    fields[2] = 300;
    fields[3] = 580;
    fields[5] = exFlags;
    fields[15] = posZ;
    fields[16] = killScore;
    fields[ActorRecords::FIELD_BANDED_TRIGGERS] = 0;
    return fields;
}

// A level whose actor files the test writes, in the game's data folder,
// where the hero finds its sprites.
class LevelActors : public test::GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        Level = new GSLevel();
    }

    void TearDown() override
    {
        // The level goes first, while what its actors use is still in place. The statics reset
        // below are shared by the whole test program, so a value left in them would reach the next
        // test.
        SAFE_DELETE(Level);
        Game::m_playerCount = 1;
        Game::m_saveData[0].m_difficulty = 0;
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        Game::m_curLevelEnemyCount.clear();
        Game::m_curLevelLayerFile = "";
        Game::CleanStartPosition();
        GameDataFixture::TearDown();
    }

    // Packs the records with the content generator's writer and returns the path of the file. A
    // record the writer refuses shows up as a failed expectation with the writer's own text. Loops
    // use one file name again and again, so load each file before writing the next.
    std::string writePacked(const std::string& name, const std::vector<ActorRecordFields>& records)
    {
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writeActorFile(records, &error);
        EXPECT_TRUE(error.empty()) << error;
        // Built from the iterators because packed records may hold zero bytes, at which a C string
        // would end.
        return Dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Loads the file, which fails at an actor; what the loader wrote to
    // standard error.
    std::string loadFailing(const std::string& file)
    {
        ::testing::internal::CaptureStderr();
        // Nothing is checked between the capture and its end: an early return there would leave
        // standard error captured for the tests that follow.
        const bool loaded = Level->LoadLayers(file.c_str());
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded) << file;
        return errors;
    }

    // The line that names the actor file, the record, its class and its
    // sprite, found in the errors.
    static void expectNamed(const std::string& errors, const std::string& file, int index, int classId,
                            const std::string& sprite)
    {
        // The search includes the newline, so the sprite's name has to end the line; a longer name
        // that merely begins the same does not match.
        const std::string line = file + ": actor not loaded: record " + std::to_string(index) + ", CLASS_ID " +
                                 std::to_string(classId) + ", sprite " + sprite + "\n";
        EXPECT_NE(errors.find(line), std::string::npos) << "wanted: " << line << "got: " << errors;
    }

    // A fresh level for each case of a table.
    void renewLevel()
    {
        // The old level takes its actors with it, so the counts checked in a case come from that
        // case's file alone. Pointers to actors of the former level must not be used after this.
        SAFE_DELETE(Level);
        Level = new GSLevel();
    }

    GSLevel* Level = nullptr;
    test::TempDir Dir;
};

TEST_F(LevelActors, TheGeneratedLevelsHeroIsItsMainPlayer)
{
    ASSERT_TRUE(Level->LoadLayers(GAME_DATA_DIR "/level/scrapvale/actors.bin"));
    // The hero first, then the junkyard's dogs, ravens, objects and bosses.
    ASSERT_EQ(Level->m_actors.size(), 15u);
    // Index 0 is the hero only because of the depths in this generated file. In files made from
    // record() without depths, the actor read last stands first.
    CActor* hero = Level->m_actors[0];
    ASSERT_NE(dynamic_cast<CWorm*>(hero), nullptr);
    EXPECT_EQ(hero->m_params[ActorRecords::FIELD_GIVEN_COUNT], 68);
    EXPECT_EQ(hero->GetType(), TQ_MESSAGE_TAG_WORM);
    EXPECT_EQ(hero->m_spawnPos, vuz::core::vector2df(300.0f, 580.0f));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_EQ(Level->m_mainPlayers[0], hero);
    // One hero in play has one timer, so the two lists are of the same length here.
    EXPECT_EQ(Level->m_rebirthTimers.size(), 1u);
    EXPECT_TRUE(hero->m_bActive);
    EXPECT_EQ(dynamic_cast<CWorm*>(hero)->GetPlayerIndex(), 0);
}

TEST_F(LevelActors, TheHeroTakesItsSpriteAndTheLevelsHeroTextures)
{
    // Each pattern is matched against the names of the hero's textures. The star and the hero's
    // own sheet let texture 0 load; the name that does not match leaves it null, but the sprite,
    // its animations and the hero himself still load.
    const struct
    {
        const char* pattern;
        bool textured;
    } cases[] = {{"*", true}, {"data/2d/qel_all.*", true}, {"data/2d/qel_other*", false}};
    for (const auto& c : cases) {
        renewLevel();
        Game::RegisterCurrentLevel(Level);
        Game::m_curLevelQelTexturesNames.clear();
        Game::m_curLevelQelTexturesNames.push_back(c.pattern);
        ASSERT_TRUE(Level->LoadLayers(GAME_DATA_DIR "/level/scrapvale/actors.bin")) << c.pattern;
        // Taken back before the next renewLevel() deletes this level, to which Game would
        // otherwise still point.
        Game::RegisterCurrentLevel(nullptr);
        ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
        CWorm* hero = dynamic_cast<CWorm*>(Level->m_mainPlayers[0]);
        ASSERT_NE(hero, nullptr);
        // The sprite is checked apart from its texture: the last row has the one without the
        // other.
        ASSERT_NE(hero->m_pSprite, nullptr);
        EXPECT_EQ(hero->m_pSprite->GetNumberOfAnims(), 111) << "the hero's own and the ending figure's";
        EXPECT_EQ(hero->m_pSprite->GetTex(0) != nullptr, c.textured) << c.pattern;
        EXPECT_NE(hero->m_indicator->m_pSprite, nullptr);
        EXPECT_NE(hero->m_shootFire->m_pSprite, nullptr);
        EXPECT_TRUE(hero->m_bActive);
        EXPECT_EQ(hero->GetPlayerIndex(), 0);
        EXPECT_EQ(Level->GetMainPlayerCount(), 1);
        EXPECT_EQ(Level->GetMainPlayer(0), hero);
        EXPECT_EQ(Level->GetMainPlayer(1), nullptr) << "no main player past the list";
        EXPECT_EQ(Level->GetMainPlayer(-1), nullptr);
        ASSERT_NE(hero->GetCurrentState(), nullptr) << "activated into its init state";
        // The sprite is shared: the next case gets it anew.
        ASSERT_NE(ASpriteManager::GetSingleton(), nullptr);
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
    // This list is not among the statics that this fixture's TearDown() resets, so the test
    // empties it itself.
    Game::m_curLevelQelTexturesNames.clear();
}

TEST_F(LevelActors, AHeroIsAMainPlayerOnlyWhereItsFlagsLetItExist)
{
    // An actor ruled out by its flags is still loaded and filed, but it stays inactive and is no
    // main player. 0x0001 asks for a second player, 0x0020 for difficulty 1 alone, and difficulty
    // 7 is refused even without flags. The next test checks the two bit rules by themselves.
    const struct
    {
        unsigned short exFlags;
        int players;
        int difficulty;
        bool mainPlayer;
    } cases[] = {
        {0x0000, 1, 0, true},  {0x0001, 1, 0, false}, {0x0001, 2, 0, true},  {0x0002, 2, 3, false},
        {0x0020, 1, 1, true},  {0x0020, 1, 0, false}, {0x0020, 1, 2, false}, {0x00F0, 1, 3, true},
        {0x0080, 1, 3, true},  {0x0080, 1, 2, false}, {0x0000, 1, 7, false},
    };
    for (const auto& c : cases) {
        renewLevel();
        Game::m_playerCount = c.players;
        Game::m_saveData[0].m_difficulty = c.difficulty;
        const std::string file = writePacked("hero.bin", {record(1, static_cast<short>(c.exFlags))});
        ASSERT_TRUE(Level->LoadLayers(file.c_str()));
        const std::string what = "flags " + std::to_string(c.exFlags) + ", " + std::to_string(c.players) +
                                 " players, difficulty " + std::to_string(c.difficulty);
        ASSERT_EQ(Level->m_actors.size(), 1u) << what << ": loaded either way";
        EXPECT_EQ(Level->m_mainPlayers.size(), c.mainPlayer ? 1u : 0u) << what;
        EXPECT_EQ(Level->m_actors[0]->m_bActive, c.mainPlayer) << what;
    }
}

TEST_F(LevelActors, ActivationFlagsCountPlayersAndDifficulties)
{
    // Bits 4 to 7 stand for difficulties 0 to 3, and none of them set means all four. 0x0090 sets
    // bits 4 and 7, so difficulties 0 and 3. 0x0F4F sets bit 6 for difficulty 2, and its other
    // bits have no say here.
    const struct
    {
        unsigned short flags;
        bool difficulties[4];
    } difficultyCases[] = {
        {0x0000, {true, true, true, true}},   {0x00F0, {true, true, true, true}},
        {0x0020, {false, true, false, false}}, {0x0090, {true, false, false, true}},
        {0x0F4F, {false, false, true, false}},
    };
    for (const auto& c : difficultyCases) {
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(GSLevel::CheckFlagDifficult(c.flags, d), c.difficulties[d]) << c.flags << " on " << d;
        // The range is checked apart from the bits: with flags 0x0000, which admit each real
        // difficulty, -1 and 4 are still refused.
        EXPECT_FALSE(GSLevel::CheckFlagDifficult(c.flags, -1)) << c.flags;
        EXPECT_FALSE(GSLevel::CheckFlagDifficult(c.flags, 4)) << c.flags;
    }
    // The low four bits hold the number of players needed beyond the first. 0x01 needs two, and
    // 0x0F needs sixteen, so fifteen are too few. 0xF1 shows that the difficulty bits are left out
    // of the count, and no players at all is refused even for 0x00.
    const struct
    {
        unsigned short flags;
        int players;
        bool exists;
    } playerCases[] = {{0x00, 1, true}, {0x01, 1, false}, {0x01, 2, true}, {0xF1, 2, true}, {0x0F, 15, false},
                       {0x00, 0, false}};
    for (const auto& c : playerCases)
        EXPECT_EQ(GSLevel::CheckFlagPlayerCount(c.flags, c.players), c.exists) << c.flags << " " << c.players;
}

TEST_F(LevelActors, RecordsOfClassesNotPlayedAreSkipped)
{
    std::vector<ActorRecordFields> records;
    // These ids give neither an actor nor a failure: the loader passes over them and reads on.
    // That differs from a class it does build whose sprite is missing, which fails the level.
    for (short classId : {0, 16, 21, 23, 104, 148, -3, 2000})
        records.push_back(record(classId));
    // The hero stands last, so he is loaded only if the loader got past each of the skipped
    // records.
    records.push_back(record(1));
    const std::string file = writePacked("mixed.bin", records);
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u);
    EXPECT_EQ(Level->m_actors[0]->m_classId, 1);
    EXPECT_EQ(Level->m_spaceObjectManagerIndex, -1);
}

TEST_F(LevelActors, AnActorThatCannotBeLoadedFailsTheLevelWithALineNamingItsClassAndSprite)
{
    const char* const DOG_SPRITE = "data/2d/lv_scrapvale/dog.bsprite";
    // Neither record gives a depth, and such an actor is filed at the front. The hero, read
    // second, is therefore m_actors[0] and the dog, read first, m_actors[1]. The same turn of
    // order holds for the other files here that put an actor before the hero.
    const std::string file = writePacked("dogs.bin", {record(13), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's dog loads";
    EXPECT_NE(dynamic_cast<CDog*>(Level->m_actors[1]), nullptr) << "filed before the hero";

    // The dog's sprite missing from the data: a failure, not a stop.
    renewLevel();
    // Without this the manager could still offer the dog's sprite from the load above, and the
    // missing file would not be noticed.
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    {
        test::TempDir noData;
        char previous[4096] = {};
        ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
        // Sprite names are relative paths, so an empty working folder takes the game's data away.
        // The actor file is still found, because its own path does not depend on the working
        // folder.
        ASSERT_EQ(::chdir(noData.root().c_str()), 0);
        const std::string errors = loadFailing(file);
        // Back to the former folder before the checks, since the later loads need the game's data
        // again.
        ASSERT_EQ(::chdir(previous), 0);
        expectNamed(errors, file, 0, 13, DOG_SPRITE);
        EXPECT_TRUE(Level->m_actors.empty()) << "nothing after the dog is read";
    }

    // A dog sprite without the pieces' animations, registered under the
    // dog's name, behind a hero; in both forms of the file.
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("broken.bsprite", std::string(broken.begin(), broken.end()));
    // The XML holds the same three actors as the packed file: a hero, the dog and a second hero.
    // Its records give only a few fields, one of them just the class, and must fail at the same
    // place.
    const std::string xml = R"(<Actors><Actor ParamNum="4"><CLASS_ID data="1"/><POSX data="40"/>
        <POSY data="50"/><EX_FLAGS data="0"/></Actor><Actor ParamNum="1"><CLASS_ID data="13"/></Actor>
        <Actor ParamNum="1"><CLASS_ID data="1"/></Actor></Actors>)";
    const std::string files[] = {writePacked("hero_dog.bin", {record(1), record(13), record(1)}),
                                 Dir.write("hero_dog.xml", xml)};
    for (const std::string& heroThenDog : files) {
        renewLevel();
        // The loader asks for sprites by name and finds the planted sheet under the dog's, so it
        // does not read the game's own file. The sheet itself is sound, only too short, which puts
        // the failure in the dog's own check.
        ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(DOG_SPRITE, sprite.c_str(), false), nullptr);
        // Records count from 0, so the dog behind the first hero is record 1.
        expectNamed(loadFailing(heroThenDog), heroThenDog, 1, 13, DOG_SPRITE);
        // The second hero, behind the dog, is not read: with him the list would hold two.
        ASSERT_EQ(Level->m_actors.size(), 1u) << "the hero before it stays until the level goes";
        EXPECT_EQ(Level->m_actors[0]->m_classId, 1) << heroThenDog;
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
}

// Classes that load sprites of their own beside their class's: with every
// other sprite at hand and that one gone from the data, the actor fails and
// the loader names it; the program goes on.
TEST_F(LevelActors, AnActorWithoutOneOfItsOwnSpritesFailsTheLevelInsteadOfStopping)
{
    // Each sprite here is one that the class loads beside the sprite of its class. The last row is
    // the walking hero, whose shooting effect is a sprite of its own.
    const struct
    {
        short classId;
        const char* missing;
    } cases[] = {
        {CSkarnix::CLASS_ID, CSkarnix::FIRE_SPRITE},
        {CBeauty::CLASS_ID, CBeauty::COW_SPRITE},
        {CQelFinal::CLASS_ID, CQelFinal::QEL_SPRITE},
        {CFlyWorm::CLASS_ID, CFlyWorm::FLAME_SPRITE},
        {CFlyWorm::CLASS_ID, CFlyWorm::FLASH_SPRITE},
        {CMindrook::CLASS_ID, CMindrook::SPARK_SPRITE},
        {CCentipede::CLASS_ID, "data/2d/lv_thron/blood.bsprite"},
        {1, "data/2d/qel_shoot_effect.bsprite"},
    };
    ASpriteManager* sprites = ASpriteManager::GetSingleton();
    // Counts by asking for one index after another until the manager answers null.
    const auto registered = [sprites] {
        unsigned n = 0;
        while (sprites->GetASprite(n))
            ++n;
        return n;
    };
    for (const auto& c : cases) {
        renewLevel();
        const std::string file = writePacked("one.bin", {record(c.classId)});
        // The first load shows that the class is whole with the game's data and registers the
        // sprites it needs.
        ASSERT_TRUE(Level->LoadLayers(file.c_str())) << c.classId << " loads from the game's data";
        // While that level keeps them, its sprites stay registered: all but
        // the one taken away.
        const std::unique_ptr<GSLevel> loaded(Level);
        // Level has to point to a new level at once: the old one now belongs to loaded, and
        // renewLevel() or TearDown() would delete it a second time.
        Level = new GSLevel();
        const unsigned before = registered();
        sprites->RemoveASprite(c.missing);
        // Exactly one fewer proves that the name was registered, so the failure below comes from
        // this sprite and not from a misspelt row.
        ASSERT_EQ(registered(), before - 1) << c.classId << ": only " << c.missing << " is gone";
        test::TempDir noData;
        // From here the missing sprite cannot be read again from its file, while the registered
        // ones need no file.
        ASSERT_EQ(::chdir(noData.root().c_str()), 0);
        const std::string errors = loadFailing(file);
        ASSERT_EQ(::chdir(GAME_DIR), 0);
        // The line names the sprite of the class, looked up by its id, and not the one that was
        // taken away.
        expectNamed(errors, file, 0, c.classId, GetSpriteName(GetClassSpriteID(c.classId)));
        EXPECT_TRUE(Level->m_actors.empty()) << c.classId;
        sprites->RemoveAllASprites();
    }
}

// The electric world's laser camera, fan and fan button load from the
// game's data; a sheet of two animations under the name of a sprite each
// plays more of fails the level, which names the class's sprite.
TEST_F(LevelActors, TheLaserCameraFanAndButtonLoadOrFailTheLevelOnASpriteLackingAnimations)
{
    const struct
    {
        short classId;
        const char* lacking;
    } cases[] = {
        {CLaserCamera::CLASS_ID, "data/2d/lv_elect/elect_cam.bsprite"},
        {CLaserCamera::CLASS_ID, CLaserCamera::LASER_SPRITE},
        {CElectFan::CLASS_ID, "data/2d/lv_elect/elect_fan.bsprite"},
        {CElectSwitch::CLASS_ID, "data/2d/lv_elect/fan_button.bsprite"},
    };
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("two.bsprite", std::string(broken.begin(), broken.end()));
    for (const auto& c : cases) {
        renewLevel();
        const std::string file = writePacked("elect.bin", {record(c.classId)});
        // Loaded first with the game's own sheets, so that the failure below can come only from
        // the planted one.
        ASSERT_TRUE(Level->LoadLayers(file.c_str())) << c.classId;
        ASSERT_EQ(Level->m_actors.size(), 1u) << c.classId;
        EXPECT_EQ(Level->m_actors[0]->m_classId, c.classId);
        renewLevel();
        // Emptied so that the planted sheet does not meet a sprite already registered under its
        // name.
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(c.lacking, sprite.c_str(), false), nullptr);
        // The second row plants the laser's sheet, yet the line still names the camera's own
        // sprite, as the loader reports by class.
        expectNamed(loadFailing(file), file, 0, c.classId, GetSpriteName(GetClassSpriteID(c.classId)));
        EXPECT_TRUE(Level->m_actors.empty()) << c.lacking;
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
}

// The electric bee and the USB snake's perch load from the game's data, the
// bee's sparks and the perch's snake kept out of the level's list; a sheet
// of two animations under the class's name fails the level, naming it.
TEST_F(LevelActors, TheBeeAndTheSnakesPerchLoadAloneOrFailTheLevelOnASheetLackingAnimations)
{
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("two.bsprite", std::string(broken.begin(), broken.end()));
    // The casts give the braced list a single element type, which the range loop needs.
    for (short classId : {static_cast<short>(CElectBee::CLASS_ID), static_cast<short>(CUsbSnake::CLASS_ID)}) {
        renewLevel();
        const std::string file = writePacked("elect.bin", {record(classId)});
        ASSERT_TRUE(Level->LoadLayers(file.c_str())) << classId;
        ASSERT_EQ(Level->m_actors.size(), 1u) << classId;
        EXPECT_EQ(Level->m_actors[0]->m_classId, classId);
        // For the bee this cast gives null, so the check is made for the perch alone.
        if (const CUsbSnake* perch = dynamic_cast<const CUsbSnake*>(Level->m_actors[0])) {
            EXPECT_EQ(perch->m_pSnake->m_classId, classId) << "the snake reads the perch's record";
        }
        renewLevel();
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        // Looked up once and used twice: as the name under which the short sheet is planted and as
        // the sprite the error line must give.
        const char* name = GetSpriteName(GetClassSpriteID(classId));
        ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(name, sprite.c_str(), false), nullptr);
        expectNamed(loadFailing(file), file, 0, classId, name);
        EXPECT_TRUE(Level->m_actors.empty()) << classId;
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
}

TEST_F(LevelActors, TheRavenIsBuiltWithItsFeathersOrFailsTheLevelWithoutThem)
{
    const std::string file = writePacked("ravens.bin", {record(14), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's raven loads";
    CRaven* raven = dynamic_cast<CRaven*>(Level->m_actors[1]);
    ASSERT_NE(raven, nullptr);
    // Asserted before the first feather is read below.
    ASSERT_FALSE(raven->m_feathers.empty());
    EXPECT_EQ(raven->m_feathers[0].m_pSprite, raven->m_pSprite) << "the feathers share the raven's sprite";
    // Feathers play animation 10 of the raven's sheet, which the sheet of two animations planted
    // below cannot offer.
    EXPECT_EQ(raven->m_feathers[0].m_curAnim, 10);

    // A bird sprite of two animations, registered under the raven's name.
    renewLevel();
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("bird.bsprite", std::string(broken.begin(), broken.end()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(CRaven::SPRITE, sprite.c_str(), false), nullptr);
    // The hero comes before the raven, so the list afterwards shows both things: what was loaded
    // before the failure stays, and the raven itself is not filed.
    const std::string heroFirst = writePacked("hero_raven.bin", {record(1), record(14)});
    expectNamed(loadFailing(heroFirst), heroFirst, 1, 14, CRaven::SPRITE);
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the raven failed the level";
    EXPECT_EQ(Level->m_actors[0]->m_classId, 1) << "the hero before it loaded";
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(LevelActors, ThePulleyWheelIsBuiltWithTheGamesSpriteAndNoAimFindsIt)
{
    const std::string file = writePacked("wheels.bin", {record(1), record(39)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    CWheel* wheel = nullptr;
    // Keeps the first match: once the pointer is set, no further cast is tried. Searching by class
    // leaves the test independent of where FileActor() put the actor; the tests below do the same.
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        wheel = wheel ? wheel : dynamic_cast<CWheel*>(Level->m_actors[i]);
    ASSERT_NE(wheel, nullptr) << "the game's pulley loads";
    EXPECT_EQ(wheel->GetType(), TQ_MESSAGE_TAG_WHEEL);
    // The count must exceed the highest animation index played, so three animations stand for the
    // indices 0 to 2.
    EXPECT_GE(wheel->GetNumAnimations(), 3) << "turning and falling";
    EXPECT_FALSE(wheel->IsAutoAimingTarget(0));
}

TEST_F(LevelActors, AFireIsBuiltOfItsKindWithTheGamesSpriteAndAnEmitterWithItsTenFlames)
{
    // Both records are of class 49, and the fire type field alone tells a spout from a line. The
    // line also gets its range, offset and speed, of which the offset is checked below.
    ActorRecordFields spout = record(49);
    spout[CFireActor::RECORD_FIRE_TYPE] = CFireActor::FIRE_SPOUT;
    ActorRecordFields line = record(49);
    line[CFireActor::RECORD_FIRE_TYPE] = CFireActor::FIRE_LINE;
    line[CFireActor::RECORD_FIRELINE_RANGE] = 300;
    line[CFireActor::RECORD_FIRELINE_OFFSET] = 60;
    line[CFireActor::RECORD_FIREROLL_SPEED] = 100;
    const std::string file = writePacked("fires.bin", {spout, line, record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the game's fires load";
    std::vector<CFireActor*> fires;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        if (CFireActor* fire = dynamic_cast<CFireActor*>(Level->m_actors[i]))
            fires.push_back(fire);
    ASSERT_EQ(fires.size(), 2u);
    // The order in the level's list is not what is tested, so the pair is turned to have the spout
    // first.
    if (fires[0]->m_fireType != CFireActor::FIRE_SPOUT)
        std::swap(fires[0], fires[1]);
    EXPECT_EQ(fires[0]->m_fireType, CFireActor::FIRE_SPOUT);
    // The spout is a single flame and leaves its list of flames empty, where the line fills its
    // own with ten.
    EXPECT_EQ(fires[0]->m_fires.size(), 0u);
    EXPECT_EQ(fires[1]->m_fireType, CFireActor::FIRE_LINE);
    EXPECT_EQ(fires[1]->m_fires.size(), 10u) << "the flames are the fire's own, in no level list";
    EXPECT_EQ(fires[1]->m_lineOffset, 60);
    EXPECT_GE(fires[1]->GetNumAnimations(), 8);
}

TEST_F(LevelActors, AGemIsBuiltOfItsKindWithTheGamesSprite)
{
    ActorRecordFields lift = record(47);
    lift[CGemTransfer::RECORD_GEM_TRANSFER_TYPE] = CGemTransfer::TYPE_LIFT;
    lift[CGemTransfer::RECORD_GEM_TRANSFER_RANGE] = 120;
    const std::string file = writePacked("gems.bin", {lift, record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's gem loads";
    CGemTransfer* gem = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        gem = gem ? gem : dynamic_cast<CGemTransfer*>(Level->m_actors[i]);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->m_gemType, CGemTransfer::TYPE_LIFT);
    // The record's range of 120 becomes the distance between the two ends of the lift, wherever it
    // starts.
    EXPECT_EQ(gem->m_maxY - gem->m_minY, 120);
    EXPECT_GE(gem->GetNumAnimations(), 3) << "resting, lifting and carrying";
}

TEST_F(LevelActors, TheSnowmanIsBuiltWithTheGamesSpriteAndItsThreeFireballs)
{
    const std::string file = writePacked("snowmen.bin", {record(30), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's snowman loads";
    CSnowMan* snowman = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        snowman = snowman ? snowman : dynamic_cast<CSnowMan*>(Level->m_actors[i]);
    ASSERT_NE(snowman, nullptr);
    EXPECT_EQ(snowman->GetType(), TQ_MESSAGE_TAG_SNOWMAN);
    EXPECT_EQ(snowman->GetNumAnimations(), CSnowMan::ANIM_COUNT);
    // The balls exist from loading on, before a throw, and the level's list of two shows that they
    // are not filed there. Each one points back to its snowman.
    for (CAttachActor* ball : snowman->m_fireBalls) {
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetNumAnimations(), CSnowMan::ANIM_COUNT) << "the fireballs carry the snowman's sprite";
        EXPECT_EQ(ball->m_owner, snowman);
    }
}

TEST_F(LevelActors, TheOfficeWorkerIsBuiltWithTheGamesSpriteHisBundleAndHisNotes)
{
    const std::string file = writePacked("workers.bin", {record(38), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's office worker loads";
    COfficeWork* worker = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        worker = worker ? worker : dynamic_cast<COfficeWork*>(Level->m_actors[i]);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetType(), TQ_MESSAGE_TAG_OFFICE_WORK);
    EXPECT_GE(worker->GetNumAnimations(), COfficeWork::ANIM_COUNT);
    // The level loads an actor's resources twice, so a class that makes objects while loading has
    // to see whether it already has them, or the first set would be lost.
    ASSERT_NE(worker->m_moneyBundle, nullptr) << "loaded twice, one bundle";
    EXPECT_EQ(worker->m_moneyBundle->m_owner, worker);
    for (AnimObject2D* note : worker->m_moneyPieces)
        ASSERT_NE(note, nullptr);
    EXPECT_GT(worker->GetMaxHP(), 0);
}

TEST_F(LevelActors, TheArenaPillarAndPlatformAreBuiltWithTheGamesSprites)
{
    const std::string file = writePacked("arena.bin", {record(53), record(56), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the game's pillar and platform load";
    CSkarnixPillar* pillar = nullptr;
    CSkarnixPlatform* platform = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        // Two classes are looked for in one pass, each pointer keeping its own first match.
        pillar = pillar ? pillar : dynamic_cast<CSkarnixPillar*>(Level->m_actors[i]);
        platform = platform ? platform : dynamic_cast<CSkarnixPlatform*>(Level->m_actors[i]);
    }
    ASSERT_NE(pillar, nullptr);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(pillar->GetType(), TQ_MESSAGE_TAG_ANY_ENEMY);
    EXPECT_EQ(pillar->GetNumAnimations(), 5) << "intact to burnt out";
    // ANIM_PLATFORM is an index, and an index is valid only below the count, hence GT here where a
    // comparison with ANIM_COUNT takes GE or EQ. The plus makes a plain value of the constant, as
    // the macro takes its arguments by reference.
    EXPECT_GT(platform->GetNumAnimations(), +CSkarnixPlatform::ANIM_PLATFORM) << "the cat's sprite, its ledge included";
    EXPECT_FALSE(platform->IsLanded());
}

TEST_F(LevelActors, TheBombCatIsBuiltWithItsBombAndASinkerPerSweepPlaceOfTheGamesSprite)
{
    const std::string file = writePacked("bombcats.bin", {record(51), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's bomb cat loads";
    CBombCat* cat = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        cat = cat ? cat : dynamic_cast<CBombCat*>(Level->m_actors[i]);
    ASSERT_NE(cat, nullptr);
    EXPECT_GE(cat->GetNumAnimations(), 3) << "the cat's throw, the sinker and the bomb";
    ASSERT_NE(cat->m_pBomb, nullptr);
    // One sprite serves the cat and its bomb, so the animation count checked above covers both.
    EXPECT_EQ(cat->m_pBomb->m_pSprite, cat->m_pSprite);
    EXPECT_EQ(static_cast<int>(cat->m_sinkers.size()), CBombCat::FALL_SINKER_NUMBER);
    // Needed beside the line above, which a count of 0 on both sides would satisfy.
    EXPECT_GT(cat->m_sinkers.size(), 0u) << "the game's cat bombs";
}

TEST_F(LevelActors, TheWaterMonsterIsBuiltWithTheGamesSprite)
{
    const std::string file = writePacked("mouths.bin", {record(52), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's water monster loads";
    CWeirdMouth* mouth = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        mouth = mouth ? mouth : dynamic_cast<CWeirdMouth*>(Level->m_actors[i]);
    ASSERT_NE(mouth, nullptr);
    // The water monster carries the same message tag as the muscle cat in the next test, so the
    // type alone does not tell the two classes apart; the cast above does.
    EXPECT_EQ(mouth->GetType(), TQ_MESSAGE_TAG_HERCULES);
    EXPECT_GT(mouth->GetNumAnimations(), +CWeirdMouth::ANIM_BITE) << "swimming and the bite";
}

TEST_F(LevelActors, TheMuscleCatIsBuiltWithTheGamesSprite)
{
    const std::string file = writePacked("cats.bin", {record(33), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's muscle cat loads";
    CHercules* cat = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        cat = cat ? cat : dynamic_cast<CHercules*>(Level->m_actors[i]);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetType(), TQ_MESSAGE_TAG_HERCULES);
    EXPECT_GT(cat->GetNumAnimations(), +CHercules::ANIM_PUNCH) << "blocking, walking, the grab and the punch";
    // Whether an actor collides is part of what loading sets up, so it is checked on the filed
    // actor without running a frame.
    EXPECT_TRUE(cat->HasCollision()) << "the level gives it a body";
}

TEST_F(LevelActors, TheBungeeOpponentIsBuiltWithTheGamesSpriteAndItsHitPoints)
{
    const std::string file = writePacked("snot.bin", {record(44), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's bungee opponent loads";
    CSnot* snot = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        snot = snot ? snot : dynamic_cast<CSnot*>(Level->m_actors[i]);
    ASSERT_NE(snot, nullptr);
    EXPECT_EQ(snot->GetType(), TQ_MESSAGE_TAG_SNOT);
    EXPECT_GT(snot->GetNumAnimations(), +CSnot::ANIM_SNAPPED_FALL) << "its poses and the HUD's gauge";
    // The last drop of the row is checked because it has its sprite only if loading went through
    // to the end of the row.
    EXPECT_EQ(snot->m_drops[CSnot::DROP_COUNT - 1].GetNumAnimations(), snot->GetNumAnimations()) << "its drops";
    EXPECT_GT(snot->GetMaxHP(), 0) << "its hit points from the script";
}

TEST_F(LevelActors, TheShadowTheGateAndItsWheelAreBuiltWithTheGamesSprites)
{
    // Three classes that work together in play are loaded from one file, and each must come out as
    // an actor of its own, whatever the order.
    const std::string file = writePacked("gates.bin", {record(35), record(42), record(43), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 4u) << "the game's shadow, gate and wheel load";
    CShadow* shadow = nullptr;
    CGate* gate = nullptr;
    CGateControl* control = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        shadow = shadow ? shadow : dynamic_cast<CShadow*>(Level->m_actors[i]);
        gate = gate ? gate : dynamic_cast<CGate*>(Level->m_actors[i]);
        control = control ? control : dynamic_cast<CGateControl*>(Level->m_actors[i]);
    }
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(shadow->GetType(), TQ_MESSAGE_TAG_SHADOW);
    EXPECT_GE(shadow->GetNumAnimations(), 2) << "biting and lurking";
    EXPECT_GT(shadow->GetMaxHP(), 0) << "its hit points from the script";
    EXPECT_EQ(gate->GetType(), TQ_MESSAGE_TAG_GATE);
    EXPECT_GE(control->GetNumAnimations(), 3) << "the gate, the turn and the wheel at rest";
    // Gate and wheel are two actors on one sheet, so the count asserted for the wheel holds for
    // the gate.
    EXPECT_EQ(gate->GetNumAnimations(), control->GetNumAnimations()) << "one sprite";
}

TEST_F(LevelActors, TheBalloonIsBuiltFromItsRecordWithTheGamesSprite)
{
    const std::string file = writePacked("balloons.bin", {record(32), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's balloon loads";
    CBalloon* balloon = dynamic_cast<CBalloon*>(Level->m_actors[1]);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_classId, 32);
    EXPECT_EQ(balloon->GetNumAnimations(), 3) << "floating, dropping, bursting";
}

TEST_F(LevelActors, TheSquirrelIsBuiltAloneFromItsRecordWithTheGamesSprite)
{
    // The file has no hero, which LoadLayers() accepts: whether a level has one is asked
    // separately, by HasHero().
    ASSERT_TRUE(Level->LoadLayers(writePacked("squirrels.bin", {record(36)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the game's squirrel loads";
    CSquirrel* squirrel = dynamic_cast<CSquirrel*>(Level->m_actors[0]);
    ASSERT_NE(squirrel, nullptr);
    EXPECT_EQ(squirrel->m_classId, 36);
    EXPECT_GT(squirrel->GetNumAnimations(), +CSquirrel::ANIM_LAST_SLAM) << "idling, flinching and its slams";
}

TEST_F(LevelActors, TheCompanionAndItsDoorAreBuiltWithTheGamesSpriteAndTheLevelKeepsTheCompanion)
{
    // Asked before the load as well, so that the pointer found afterwards is known to come from
    // the file.
    EXPECT_EQ(Level->GetCompanion(), nullptr);
    ASSERT_TRUE(Level->LoadLayers(writePacked("companion.bin", {record(94), record(80)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's companion and door load";
    CWoffelDoor* door = nullptr;
    CWoffel* woffel = nullptr;
    // The two records are told apart by class, since either of them may stand first in the list.
    for (CActor* actor : {Level->m_actors[0], Level->m_actors[1]}) {
        door = door ? door : dynamic_cast<CWoffelDoor*>(actor);
        woffel = woffel ? woffel : dynamic_cast<CWoffel*>(actor);
    }
    ASSERT_NE(door, nullptr);
    ASSERT_NE(woffel, nullptr);
    EXPECT_EQ(Level->GetCompanion(), woffel);
    EXPECT_EQ(woffel->GetNumAnimations(), 19) << "its forms and the door's two";
    EXPECT_EQ(door->GetNumAnimations(), 19) << "the companion's sheet";
    // The level keeps a pointer of its own to the companion, which has to be reset along with the
    // actors, or GetCompanion() would hand out one that is gone.
    Level->ReleaseAllActors();
    EXPECT_EQ(Level->GetCompanion(), nullptr) << "forgotten with the actors";
}

TEST_F(LevelActors, ThePlantWithItsSplintersAndTheMachineAreBuiltWithTheGamesSprites)
{
    ActorRecordFields machineRecord = record(95);
    // Both ends are 0 here, and UpdateMoveRange() then gives 500 to each side, as checked at the
    // end. A range of nothing would pin the machine to its place.
    machineRecord[CMachine::RECORD_LEFT_END] = 0;
    machineRecord[CActor::RECORD_RIGHT_END] = 0;
    ASSERT_TRUE(Level->LoadLayers(writePacked("planet.bin", {record(96), machineRecord}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's plant and machine load";
    CPlant* plant = nullptr;
    CMachine* machine = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        plant = plant ? plant : dynamic_cast<CPlant*>(Level->m_actors[i]);
        machine = machine ? machine : dynamic_cast<CMachine*>(Level->m_actors[i]);
    }
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->GetType(), TQ_MESSAGE_TAG_PLANT);
    EXPECT_GT(plant->GetNumAnimations(), +CPlant::ANIM_LAST_HEAVE) << "up to the last heave";
    // The splinters are made at loading but stay hidden until the plant needs them.
    for (AnimObject2D* splinter : plant->m_pSplinter) {
        ASSERT_NE(splinter, nullptr);
        EXPECT_FALSE(splinter->m_visible);
    }
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetType(), TQ_MESSAGE_TAG_MACHINE);
    EXPECT_TRUE(machine->HasCollision());
    EXPECT_GT(machine->GetMaxHP(), 0) << "from the enemies' table";
    // The range is worked out by this call and not read straight from the record, so it is made
    // before the two ends are checked.
    machine->UpdateMoveRange();
    EXPECT_FLOAT_EQ(machine->m_leftRange, 500.0f);
    EXPECT_FLOAT_EQ(machine->m_rightRange, 500.0f);
}

TEST_F(LevelActors, TheFlyChickenIsBuiltWithTheGamesSpriteItsMissilesAndItsBomb)
{
    ASSERT_TRUE(Level->LoadLayers(writePacked("chicken.bin", {record(98)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the game's fly chicken loads";
    CFlyChicken* chicken = dynamic_cast<CFlyChicken*>(Level->m_actors[0]);
    ASSERT_NE(chicken, nullptr);
    EXPECT_EQ(chicken->m_classId, 98);
    EXPECT_EQ(chicken->GetType(), TQ_MESSAGE_TAG_FLY_CHICKEN);
    EXPECT_GT(chicken->GetMaxHP(), 0) << "from the enemies' table";
    EXPECT_GT(chicken->GetNumAnimations(), +CFlyChicken::ANIM_HURT) << "flight, turn and fall";
    ASSERT_NE(chicken->m_missiles.GetTemplate(), nullptr);
    EXPECT_GT(chicken->m_missiles.GetTemplate()->GetNumAnimations(), 17) << "the missile";
    ASSERT_NE(chicken->m_bomb, nullptr);
    EXPECT_GT(chicken->m_bomb->GetNumAnimations(), 2) << "the bomb";
    // The bomb is made with the chicken and points back to it, and the single entry in the level's
    // list shows that it is not filed.
    EXPECT_EQ(chicken->m_bomb->m_owner, chicken);
}

TEST_F(LevelActors, TheVoltsAndTheIronCageAreBuiltWithTheGamesSpritesAndTheCageSwitchesTheLevelsVolts)
{
    ActorRecordFields voltRecord = record(79);
    // The frame field gives the animation the volt starts in. It starts live here, so that
    // switching it off shows a change.
    voltRecord[CActor::RECORD_FRAME_ID] = CVolt::ANIM_LIVE;
    ActorRecordFields cageRecord = record(78);
    cageRecord[CActor::RECORD_FRAME_ID] = 0;
    // The cage stands between the two volts, so it has to reach one read before it and one read
    // after it.
    ASSERT_TRUE(Level->LoadLayers(writePacked("lab.bin", {voltRecord, cageRecord, voltRecord}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the game's volts and cage load";
    std::vector<CVolt*> volts;
    CLabIronCage* cage = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        if (CVolt* volt = dynamic_cast<CVolt*>(Level->m_actors[i]))
            volts.push_back(volt);
        cage = cage ? cage : dynamic_cast<CLabIronCage*>(Level->m_actors[i]);
    }
    ASSERT_EQ(volts.size(), 2u);
    for (CVolt* volt : volts) {
        EXPECT_EQ(volt->GetType(), TQ_MESSAGE_TAG_ELECTRIC);
        EXPECT_GT(volt->GetNumAnimations(), +CVolt::ANIM_OFF) << "live and off";
        EXPECT_TRUE(volt->HasAttackBox()) << "its arcs reach out";
    }
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->GetType(), TQ_MESSAGE_TAG_IRON_CAGE);
    EXPECT_FALSE(cage->HasCollision());
    EXPECT_GT(cage->GetActorColBox().getHeight(), 0) << "a box the heroes walk into";

    // The cage finds the volts through the current level, so the level is set for these calls only
    // and taken back before TearDown() deletes it.
    IActorLevel::SetCurrent(Level);
    // Off comes first: the volts were loaded live, so switching them on first would prove nothing.
    cage->EnableAllVolt(false);
    for (CVolt* volt : volts)
        EXPECT_EQ(volt->m_curAnim, CVolt::ANIM_OFF);
    cage->EnableAllVolt(true);
    for (CVolt* volt : volts)
        EXPECT_EQ(volt->m_curAnim, CVolt::ANIM_LIVE);
    IActorLevel::SetCurrent(nullptr);
}

TEST_F(LevelActors, TheMaggotIsBuiltWithItsEightBlobsKeptOutOfTheActorList)
{
    ASSERT_TRUE(Level->LoadLayers(writePacked("maggot.bin", {record(68)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the game's maggot loads; its blobs are its own";
    CMaggot* maggot = dynamic_cast<CMaggot*>(Level->m_actors[0]);
    ASSERT_NE(maggot, nullptr);
    EXPECT_EQ(maggot->GetType(), TQ_MESSAGE_TAG_MAGGOT);
    EXPECT_GT(maggot->GetNumAnimations(), +CMaggot::ANIM_HURT) << "idle and hurt on the tentacle's sheet";
    EXPECT_GT(maggot->GetMaxHP(), 0) << "its hit points from the script";
    // The pool's count is asserted before its first blob is read below.
    ASSERT_EQ(maggot->m_exudants.Count(), 8);
    EXPECT_GT(maggot->m_exudants.At(0)->GetNumAnimations(), +CExudant::ANIM_BURST) << "the blood sheet";
}

TEST_F(LevelActors, TheEggCockAndTheLauncherAreBuiltWithTheGamesSpritesAndTheirTemplates)
{
    ActorRecordFields cockRecord = record(97);
    // An end of -100 is a real value and must arrive as it is, although -1 marks a field that was
    // not given.
    cockRecord[CEggCock::RECORD_LEFT_END] = -100;
    cockRecord[CActor::RECORD_RIGHT_END] = 900;
    ASSERT_TRUE(Level->LoadLayers(writePacked("lab.bin", {cockRecord, record(85)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's egg cock and launcher load; eggs and balls are their own";
    CEggCock* cock = nullptr;
    CLauncher* launcher = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        cock = cock ? cock : dynamic_cast<CEggCock*>(Level->m_actors[i]);
        launcher = launcher ? launcher : dynamic_cast<CLauncher*>(Level->m_actors[i]);
    }
    ASSERT_NE(cock, nullptr);
    EXPECT_EQ(cock->GetType(), TQ_MESSAGE_TAG_FLY_CHICKEN);
    EXPECT_TRUE(cock->HasCollision());
    EXPECT_GT(cock->GetMaxHP(), 0) << "from the enemies' table";
    // With no bit set in the mask, no hero's automatic aim picks the actor.
    EXPECT_EQ(cock->m_autoAimMask, 0);
    EXPECT_FLOAT_EQ(cock->m_leftEnd, -100.0f);
    EXPECT_FLOAT_EQ(cock->m_rightEnd, 900.0f);
    // The template is asserted before its sprite and owner are read. It points back to the cock,
    // as the launcher's does to the launcher.
    ASSERT_NE(cock->EggTemplate(), nullptr);
    EXPECT_GT(cock->EggTemplate()->GetNumAnimations(), 17) << "the egg and the missile on the cock's sheet";
    EXPECT_EQ(cock->EggTemplate()->m_owner, cock);
    ASSERT_NE(launcher, nullptr);
    EXPECT_FALSE(launcher->HasCollision());
    ASSERT_NE(launcher->BallTemplate(), nullptr);
    EXPECT_GT(launcher->BallTemplate()->GetNumAnimations(), 0) << "the cell";
    EXPECT_GT(launcher->BallTemplate()->GetMaxHP(), 0) << "a blood bit's hit points";
    EXPECT_EQ(launcher->BallTemplate()->m_owner, launcher);
}

TEST_F(LevelActors, TheBigRatIsBuiltWithTheGamesSpriteOrFailsTheLevelWithoutItsAnimations)
{
    const std::string file = writePacked("rats.bin", {record(37), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's big rat loads";
    CBigMouse* rat = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        rat = rat ? rat : dynamic_cast<CBigMouse*>(Level->m_actors[i]);
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->GetType(), TQ_MESSAGE_TAG_BIG_MOUSE);
    EXPECT_GT(rat->GetNumAnimations(), +CBigMouse::ANIM_RIDE) << "walking, waiting, the bite and the ride";
    EXPECT_TRUE(rat->HasCollision());
    EXPECT_EQ(rat->m_autoAimMask, 0);

    // A rat sprite without the bite and the ride, registered under its name.
    renewLevel();
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("broken_rat.bsprite", std::string(broken.begin(), broken.end()));
    // Only the rat's name gets the short sheet. The hero in the same file still loads from the
    // game's data, so the failure can be laid to the rat.
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite("data/2d/lv_underwater/rat.bsprite", sprite.c_str(), false),
              nullptr);
    const std::string heroFirst = writePacked("hero_rat.bin", {record(1), record(37)});
    expectNamed(loadFailing(heroFirst), heroFirst, 1, 37, "data/2d/lv_underwater/rat.bsprite");
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the rat failed the level";
    EXPECT_EQ(Level->m_actors[0]->m_classId, 1);
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(LevelActors, TheSubmarineAndItsValveAreBuiltWithTheGamesSpritesOrFailTheLevelWithoutThem)
{
    ActorRecordFields valveRecord = record(59);
    // No other field of this record holds 5, so reading the wrong field would show in the count
    // below.
    valveRecord[CValve::RECORD_VALVE_MAX_CHARGE_COUNT] = 5;
    const std::string file = writePacked("submarine.bin", {record(50), valveRecord});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's submarine and valve load";
    CSubmarine* submarine = nullptr;
    CValve* valve = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        submarine = submarine ? submarine : dynamic_cast<CSubmarine*>(Level->m_actors[i]);
        valve = valve ? valve : dynamic_cast<CValve*>(Level->m_actors[i]);
    }
    ASSERT_NE(submarine, nullptr);
    ASSERT_NE(valve, nullptr);
    EXPECT_TRUE(submarine->IsAvaliable());
    EXPECT_GT(submarine->GetNumAnimations(), +CSubmarine::ANIM_CRASH) << "the hull and the crash";
    // The jets are separate objects with a sheet of their own, which is why the second half of
    // this test can break the jet without touching the hull.
    ASSERT_NE(submarine->m_pLeftEngine, nullptr);
    EXPECT_GT(submarine->m_pLeftEngine->GetNumAnimations(), +CSubmarine::JET_DYING) << "the jets' four";
    EXPECT_EQ(valve->GetMaxChargeCount(), 5);
    EXPECT_FALSE(valve->HasCollision());

    // A jet sprite without its four animations drops the submarine alone.
    renewLevel();
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("broken_jet.bsprite", std::string(broken.begin(), broken.end()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite("data/2d/lv_underwater/submarine_jet.bsprite",
                                                            sprite.c_str(), false),
              nullptr);
    // The valve is read first and stays in the list when the submarine fails as record 1. The line
    // names the submarine's own sprite, although it is the jet's sheet that is too short.
    const std::string valveFirst = writePacked("valve_submarine.bin", {valveRecord, record(50)});
    expectNamed(loadFailing(valveFirst), valveFirst, 1, 50, "data/2d/lv_underwater/submarine.bsprite");
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the submarine failed the level";
    EXPECT_EQ(Level->m_actors[0]->m_classId, 59);
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(LevelActors, TheConveyorBeltIsBuiltWhereItsScriptSaysOrFailsTheLevelWithoutItsPicture)
{
    const std::string file = writePacked("belts.bin", {record(27), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's belt loads";
    CConveyBelt* belt = dynamic_cast<CConveyBelt*>(Level->m_actors[1]);
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->m_beltNodes.size(), 1u);
    // Y grows downwards, so a box the right way up has its upper corner at the smaller Y.
    EXPECT_LT(belt->GetAABBBox().UpperLeftCorner.Y, belt->GetAABBBox().LowerRightCorner.Y);
    unsigned interval = 0;
    // The result says whether there is anything to throw, and the time comes back through the
    // argument. The interval is therefore compared only after this has passed.
    ASSERT_TRUE(belt->GetThrowInterval(interval)) << "the game's sprite has junk to throw";
    EXPECT_EQ(interval, 3200u);

    // A sprite whose pictures are missing, registered under the belt's name.
    renewLevel();
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("conveybelt.bsprite", std::string(broken.begin(), broken.end()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(CConveyBelt::SPRITE, sprite.c_str(), false), nullptr);
    const std::string heroFirst = writePacked("hero_belt.bin", {record(1), record(27)});
    expectNamed(loadFailing(heroFirst), heroFirst, 1, 27, CConveyBelt::SPRITE);
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the belt failed the level";
    EXPECT_EQ(Level->m_actors[0]->m_classId, 1) << "the hero before it loaded";
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(LevelActors, TheJunkPileIsBuiltWithItsPropsOrFailsTheLevelWithoutTheObjectItDrops)
{
    const std::string file = writePacked("piles.bin", {record(25), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's pile loads";
    CChunkManager* pile = dynamic_cast<CChunkManager*>(Level->m_actors[1]);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->GetType(), TQ_MESSAGE_TAG_CHUNK);
    ASSERT_NE(pile->m_trump, nullptr);
    EXPECT_GE(pile->m_trump->GetNumAnimations(), 4) << "the truck's sprite";
    // The last fish of the row stands for the others: it is there only if the whole row was made.
    ASSERT_NE(pile->m_fish[CChunkManager::FISH_COUNT - 1], nullptr);
    // The point is the pile's own spawn position from record(). A hero cannot come any nearer, and
    // even so the pile does not wake.
    EXPECT_FALSE(pile->CheckActivate(300.0f, 580.0f)) << "its boss trigger brings it in";

    // A truck sprite of two animations, registered under the truck's name.
    renewLevel();
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    const test::Bytes broken = test::spriteBytes(test::basicSprite());
    const std::string sprite = Dir.write("truck.bsprite", std::string(broken.begin(), broken.end()));
    ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(CChunkManager::TRUMP_SPRITE, sprite.c_str(), false),
              nullptr);
    const std::string heroFirst = writePacked("hero_pile.bin", {record(1), record(25)});
    // The truck's sheet is the short one, yet the line names the pile's sprite, since the pile is
    // the actor that failed.
    expectNamed(loadFailing(heroFirst), heroFirst, 1, 25, CChunkManager::SPRITE);
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the pile failed the level";
    EXPECT_EQ(Level->m_actors[0]->m_classId, 1) << "the hero before it loaded";
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(LevelActors, TheGarbageTruckIsBuiltWithItsJunkFromTheSameSprite)
{
    const std::string file = writePacked("trucks.bin", {record(24), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's truck loads";
    CGarbageTruckBoss* truck = dynamic_cast<CGarbageTruckBoss*>(Level->m_actors[1]);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetType(), TQ_MESSAGE_TAG_GARBAGE_TRUCK);
    ASSERT_TRUE(truck->m_bHasAttachActor);
    // Truck and junk share one sprite, so the animation count below covers both.
    EXPECT_EQ(truck->m_attachActor->m_pSprite, truck->m_pSprite) << "the junk is the truck's";
    EXPECT_GE(truck->GetNumAnimations(), 9);
    // As with the junk pile, asked at the truck's own spawn position, where a hero's nearness
    // would count most.
    EXPECT_FALSE(truck->CheckActivate(300.0f, 580.0f)) << "its boss trigger brings it in";
}

TEST_F(LevelActors, AnActorShakesTheLevelsCameraInItsModesOnly)
{
    // Shaking goes through the interface that actors are given, and the effect is read from the
    // level's own camera.
    IActorLevel* level = Level;
    // Mode 1 is the short shake, 2 and 7 give the long one, and 0 and -1 stop it. The steps run on
    // one camera in this order, so the stop at 0 comes while a long shake is set and shows that it
    // is really ended.
    const struct
    {
        int mode;
        Camera::SHAKE_MODE shaking;
    } steps[] = {{1, Camera::SHAKE_SHORT}, {2, Camera::SHAKE_LONG}, {7, Camera::SHAKE_LONG},
                 {0, Camera::SHAKE_NONE}, {-1, Camera::SHAKE_NONE}};
    for (const auto& s : steps) {
        level->ShakeCamera(s.mode);
        EXPECT_EQ(Level->m_camera.m_shakeMode, s.shaking) << s.mode;
    }
}

TEST_F(LevelActors, ActorsAreFiledByTheirDepth)
{
    // A depth above the greatest so far is appended, another one goes before the first actor that
    // is not deeper, and -1 or less goes to the front. Traced for {2, 8, 6, 4}: 8 is appended
    // after 2, then 6 and after it 4 go in before the 2. The list is 6 4 2 8, which is the order
    // {2, 3, 0, 1}.
    const struct
    {
        const char* what;
        std::vector<float> depths;
        std::vector<int> order; // indices into depths
        // The level keeps the greatest depth as a whole number: 2.5 is kept as 2, so 2.7 is still
        // above it and is appended, and the maximum stays 2.
        int maxPosZ;
    } cases[] = {
        {"rising depths append", {1, 2, 3}, {0, 1, 2}, 3},
        {"an equal depth goes before the earlier actor", {5, 5}, {1, 0}, 5},
        {"no depth goes to the front", {3, 4, -1}, {2, 0, 1}, 4},
        {"below -1 to the front too", {3, -7}, {1, 0}, 3},
        {"before the first one not deeper", {2, 8, 6, 4}, {2, 3, 0, 1}, 8},
        {"shallower than all: the end", {8, 6, 2}, {0, 1, 2}, 8},
        {"the first actor at depth 0", {0}, {0}, 0},
        {"fractions are cut for the maximum", {2.5f, 2.7f}, {0, 1}, 2},
        {"no depth into an empty list", {-1, 0}, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        renewLevel();
        std::vector<CActor*> actors;
        for (float depth : c.depths) {
            // Once filed, the actor belongs to the level and goes with it. The vector here only
            // remembers the order of filing, to which the table's indices refer.
            CActor* actor = new CActor();
            actor->m_posZ = depth;
            actors.push_back(actor);
            Level->FileActor(actor);
        }
        // Asserted before the loop, which reads the list at as many places as the table gives.
        ASSERT_EQ(Level->m_actors.size(), c.order.size()) << c.what;
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(Level->m_actors[i], actors[c.order[i]]) << c.what << ", place " << i;
        EXPECT_EQ(Level->m_maxPosZ, c.maxPosZ) << c.what;
    }

    renewLevel();
    Game::m_curLevelType = LEVEL_TYPE_SPACE_RACE;
    std::vector<CActor*> raced;
    // In another kind of level the -1 would move to the front. Here the four must stay as they
    // were filed.
    for (float depth : {5.0f, -1.0f, 5.0f, 2.0f}) {
        raced.push_back(new CActor());
        raced.back()->m_posZ = depth;
        Level->FileActor(raced.back());
    }
    for (std::size_t i = 0; i < raced.size(); ++i)
        EXPECT_EQ(Level->m_actors[i], raced[i]) << "the space race keeps the file's order";
}

TEST_F(LevelActors, ActorsWithAKillScoreCountAsEnemies)
{
    // After the class id come the flags, the depth and the kill score. The scores 5 and 20 count,
    // while 0 and -1 do not, so the worm's tag ends at 2. The actor worth 20 counts although its
    // flags ask for a second player.
    const std::string file =
        writePacked("enemies.bin", {record(1, 0, -1, 5), record(1, 1, -1, 0), record(1, 1, -1, 20), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    EXPECT_EQ(Level->m_actors.size(), 4u);
    EXPECT_EQ(Game::m_curLevelEnemyCount.size(), 1u);
    EXPECT_EQ(Game::m_curLevelEnemyCount[static_cast<int>(TQ_MESSAGE_TAG_WORM)], 2);
}

TEST_F(LevelActors, ABadPackedFileFailsAndKeepsTheActorsBefore)
{
    std::string bytes;
    {
        std::string error;
        const std::vector<std::uint8_t> good = contentgen::writeActorFile({record(1), record(1)}, &error);
        bytes.assign(good.begin(), good.end());
    }
    // Two whole records are followed by three bytes that begin a third and do not finish it. The
    // length is given because the last of them is a zero byte, at which a C string would end.
    const std::string file = Dir.write("cut.bin", bytes + std::string("\x05\x01\x00", 3));
    test::AttachedLogger log;
    EXPECT_FALSE(Level->LoadLayers(file.c_str()));
    EXPECT_EQ(Level->m_actors.size(), 2u);
    // The log is asserted not to be empty before its last line is read.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find("cut short"), std::string::npos) << log.lines().back().text;
    EXPECT_NE(log.lines().back().hint.find("cut.bin"), std::string::npos) << log.lines().back().hint;
}

TEST_F(LevelActors, TheFormIsChosenByTheFilesBaseName)
{
    const std::string xml = R"(<Actors><Actor ParamNum="4"><CLASS_ID data="1"/><POSX data="40"/>
        <POSY data="50"/><EX_FLAGS data="0"/></Actor></Actors>)";
    // Set beforehand because the two forms differ in what they do with it: the XML form leaves it,
    // the packed form clears it.
    Game::SetStartPosition(1.0f, 2.0f);
    ASSERT_TRUE(Level->LoadLayers(Dir.write("level.xml", xml).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u);
    EXPECT_EQ(Level->m_actors[0]->m_spawnPos, vuz::core::vector2df(40.0f, 50.0f));
    vuz::core::position2df start;
    EXPECT_TRUE(Game::GetStartPosition(start)) << "the XML form keeps the start position";

    renewLevel();
    // The file type is found by looking for ".xml" inside the name and not only at its end, so
    // this name is still read as XML.
    ASSERT_TRUE(Level->LoadLayers(Dir.write("level.xml.old", xml).c_str())) << "\".xml\" anywhere in the name";
    EXPECT_EQ(Level->m_actors.size(), 1u);

    renewLevel();
    EXPECT_FALSE(Level->LoadLayers(Dir.path("missing.xml").c_str())) << "no reader: the step fails";

    renewLevel();
    // With a null path, LoadLayers() takes the file from this static, so it has to be set before
    // the call.
    Game::m_curLevelLayerFile = writePacked("level.bin", {record(1)}).c_str();
    ASSERT_TRUE(Level->LoadLayers(nullptr)) << "the level table's file";
    EXPECT_EQ(Level->m_actors.size(), 1u);
    EXPECT_FALSE(Game::GetStartPosition(start)) << "the packed form clears the start position";
}

// The level cannot be built without its actors: the step fails, with the
// fault naming the file.
TEST_F(LevelActors, AMissingEmptyZeroedOrOversizedActorFileFailsTheLoadNamingIt)
{
    std::string good;
    {
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writeActorFile({record(1), record(13)}, &error);
        good.assign(bytes.begin(), bytes.end());
    }
    const std::string missing = Dir.path("missing.bin");
    const std::string empty = Dir.write("empty.bin", "");
    const std::string missingXml = Dir.path("missing.xml");
    // What a crash during an install leaves: the file's bytes zeroed.
    const std::string zeroed = Dir.write("zeroed.bin", std::string(good.size(), '\0'));
    // An actor element that is there but gives no parameters is refused like a zeroed record, with
    // the actor's number in the fault.
    const std::string noFieldsXml = Dir.write("nofields.xml", R"(<Actors><Actor ParamNum="0"/></Actors>)");
    const std::string folder = Dir.path("folder.bin");
    // A folder's path exists although it is no file, so the loader has to tell it from a missing
    // file and from an empty one.
    std::filesystem::create_directories(folder);
    // Sparse, so that they cost no disk: refused by their size, unread.
    const std::string huge = Dir.write("huge.bin", "");
    // This is 2147483647, the most a file may hold, so it passes that limit and is stopped by the
    // smaller one for the actors of a level.
    ASSERT_EQ(truncate(huge.c_str(), 0x7FFFFFFF), 0);
    const std::string fourGiB = Dir.write("four.bin", "");
    // This is 4294967296, whose low 32 bits are all 0: a size cut to 32 bits would look like an
    // empty file instead of one too large.
    ASSERT_EQ(truncate(fourGiB.c_str(), 0x100000000LL), 0);
    // Taken from the loader's own constant, so the expected text follows when the limit changes.
    const std::string mostBytes = std::to_string(ActorRecords::MAX_PACKED_FILE_BYTES);
    const struct
    {
        const std::string& file;
        std::string fault;
    } cases[] = {
        {missing, "missing"},
        {empty, "empty or unreadable"},
        {missingXml, "missing"},
        {zeroed, "record 0 at byte 0: no fields"},
        {noFieldsXml, "actor 0: no fields"},
        {folder, "a folder"},
        {huge, "too large: 2147483647 bytes, more than the " + mostBytes + " of the most actors a level holds"},
        {fourGiB, "too large: 4294967296 bytes, more than the 2147483647 a file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        renewLevel();
        // The mark is taken before the load, and Since() answers with the fault recorded after it,
        // or with the given text if there was none. Faults from earlier rows therefore do not
        // count.
        const unsigned mark = LoadFault::Mark();
        EXPECT_FALSE(Level->LoadLayers(c.file.c_str()));
        EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"), c.file + ": " + c.fault);
        EXPECT_EQ(Level->m_actors.size(), 0u);
    }
}

// A level without a hero in play cannot be played: its file is named.
TEST_F(LevelActors, AnActorFileWithNoHeroThatPlaysIsRefused)
{
    // Three classes can be the hero: the walking one, the rocket and the bungee hero. A record of
    // such a class counts only if its flags let it play, which is why the second row is refused.
    const struct
    {
        const char* what;
        std::vector<ActorRecordFields> records;
        bool hero;
    } cases[] = {
        {"a dog alone", {record(13)}, false},
        {"a hero for two players in a game of one", {record(1, 0x0001), record(13)}, false},
        {"the walking hero", {record(13), record(1)}, true},
        {"the rocket", {record(29)}, true},
        {"the bungee hero", {record(48)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renewLevel();
        const std::string file = writePacked("level.bin", c.records);
        ASSERT_TRUE(Level->LoadLayers(file.c_str())) << "the records themselves are whole";
        const unsigned mark = LoadFault::Mark();
        // A refusal records a fault that begins with the path passed in, and an accepted level
        // records none.
        EXPECT_EQ(Level->HasHero(file.c_str()), c.hero);
        EXPECT_EQ(LoadFault::Since(mark, "nothing recorded"),
                  c.hero ? "nothing recorded" : file + ": no hero: no record of CLASS_ID 1, 29 or 48 that plays");
    }
}

TEST_F(LevelActors, TheCatBossIsBuiltWithTheGamesSpriteAndItsFiveFireBalls)
{
    const std::string file = writePacked("cat.bin", {record(28), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's cat loads";
    CSkarnix* cat = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        cat = cat ? cat : dynamic_cast<CSkarnix*>(Level->m_actors[i]);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetType(), TQ_MESSAGE_TAG_SKARNIX);
    EXPECT_GE(cat->GetNumAnimations(), 20) << "nine lives, its attacks, its ledge and its run";
    EXPECT_EQ(cat->GetMaxHP(), +CSkarnix::LIVES);
    // Had the pool been filled on both loads, it would hold ten.
    ASSERT_EQ(cat->m_firePool.size(), 5u) << "made once, though the level loads the cat's resources twice";
    for (unsigned i = 0; i < cat->m_firePool.size(); ++i) {
        const CFireActor* ball = cat->m_firePool[i];
        // The balls are fires of their own class, but each knows the cat that throws it and has
        // its own trail of ten flames.
        EXPECT_EQ(ball->m_owner, cat);
        EXPECT_EQ(ball->m_fireType, CFireActor::FIRE_BALL);
        EXPECT_EQ(ball->m_fires.size(), 10u) << "its trail of flames";
        EXPECT_GE(ball->GetNumAnimations(), 8) << "the game's fire sprite";
    }
    EXPECT_TRUE(cat->m_attachActors.empty()) << "none in play, and none in the level's list";
}

TEST_F(LevelActors, TheBungeeHeroIsAMainPlayerLikeTheWalkingHeroAndStartsItsRope)
{
    // Both heroes are to be in play in a game of two. The first record leaves the player id unset
    // and plays as 0, the second sets it to 1. The opponent stands between them in the file, so it
    // would show if it slipped into the list of main players.
    Game::m_playerCount = 2;
    ActorRecordFields second = record(48);
    second[CBungeeWorm::RECORD_PLAYER_ID] = 1;
    const std::string file = writePacked("bungee.bin", {record(48), record(44), second});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the game's bungee hero loads";
    ASSERT_EQ(Level->GetMainPlayerCount(), 2) << "both heroes are main players, the opponent is not";
    for (int i = 0; i < 2; ++i) {
        // The main players come out in the file's order here, unlike m_actors, where an actor
        // without a depth goes to the front.
        CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(Level->GetMainPlayer(i));
        ASSERT_NE(hero, nullptr) << i;
        EXPECT_EQ(hero->GetType(), TQ_MESSAGE_TAG_BUNGEE_WORM);
        EXPECT_TRUE(hero->m_bActive);
        EXPECT_EQ(hero->GetPlayerIndex(), i);
        // State objects are single instances shared by the heroes, so comparing the pointers is
        // enough to know the state.
        EXPECT_EQ(hero->GetCurrentState(), CWormStateBungee::GetSingletonPtr());
        EXPECT_EQ(hero->m_nPhase, BUNGEE_PHASE_FALL);
        EXPECT_GT(hero->GetNumAnimations(), +CBungeeWorm::ANIM_SNAPPED) << "its poses and the HUD's gauge";
        // The cut-off half is a member with a sprite of its own to set, so it is compared with the
        // hero's to show that loading reached it.
        EXPECT_EQ(hero->m_halfBody.GetNumAnimations(), hero->GetNumAnimations()) << "the cut-off half";
        ASSERT_NE(hero->m_pIndicator, nullptr);
        EXPECT_GE(hero->m_pIndicator->GetNumAnimations(), 4) << "the two players' arrows and rings";
        EXPECT_EQ(dynamic_cast<IBungeeHero*>(hero)->GetDamageStage(), 0) << "what the HUD reads";
    }
}

TEST_F(LevelActors, TheUfoAndTheMeteorShowerAreBuiltFromTheirRecordsWithTheGamesSprites)
{
    // Records 99 and 100 have nothing in common but the file. Each is looked up by class below and
    // then held to the id it was read with.
    ASSERT_TRUE(Level->LoadLayers(writePacked("ufos.bin", {record(99), record(100)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 2u) << "the game's UFO and shower load";
    CUfo* ufo = nullptr;
    CMeteor* shower = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        ufo = ufo ? ufo : dynamic_cast<CUfo*>(Level->m_actors[i]);
        shower = shower ? shower : dynamic_cast<CMeteor*>(Level->m_actors[i]);
    }
    ASSERT_NE(ufo, nullptr);
    EXPECT_EQ(ufo->m_classId, 99);
    EXPECT_EQ(ufo->GetType(), TQ_MESSAGE_TAG_UFO);
    EXPECT_GT(ufo->GetNumAnimations(), +CUfo::ANIM_FALL) << "the beam, flying, the burst and the fall";
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->m_classId, 100);
    EXPECT_EQ(shower->GetType(), TQ_MESSAGE_TAG_METEOR);
    // The stones belong to the shower: the level's list holds two actors for two records.
    for (CAttachActor* stone : shower->m_stones) {
        ASSERT_NE(stone, nullptr);
        EXPECT_GT(stone->GetNumAnimations(), +CMeteor::ANIM_BREAK) << "three sizes and the break";
    }
    EXPECT_FALSE(shower->m_bActive) << "asleep until its trigger";
}

TEST_F(LevelActors, TheWoundIsBuiltOutOfPlayWithItsTwoBlobsAndItsSwarmsInTheLevel)
{
    // The scripts are not run here: its swarm count is set as its table would.
    VULNUS_MAX_SWARM = 2;
    const bool loaded = Level->LoadLayers(writePacked("wound.bin", {record(70)}).c_str());
    // Put back before the first assert, which could return and leave the count to later tests.
    // That is why the result of the load waits in a variable.
    VULNUS_MAX_SWARM = 0;
    ASSERT_TRUE(loaded);
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the wound and its two swarms";
    CVulnus* wound = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        wound = wound ? wound : dynamic_cast<CVulnus*>(Level->m_actors[i]);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->GetType(), TQ_MESSAGE_TAG_VULNUS);
    EXPECT_TRUE(wound->m_bRemoved) << "out of play until the maggot dies";
    EXPECT_GT(wound->GetNumAnimations(), +CVulnus::ANIM_THROW) << "the game's blood sprite";
    ASSERT_EQ(wound->m_childActors.size(), 2u);
    for (CActor* swarm : wound->m_childActors) {
        // Counted instead of merely looked for, so that a swarm filed twice would show as well.
        int filed = 0;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            filed += Level->m_actors[i] == swarm ? 1 : 0;
        EXPECT_EQ(filed, 1) << "in the level's list";
        EXPECT_EQ(swarm->GetType(), TQ_MESSAGE_TAG_SWARM);
        // The swarms are in the level from the start but count as dead, so they are there without
        // taking part.
        EXPECT_TRUE(swarm->IsDead());
        EXPECT_GT(swarm->GetNumAnimations(), 4) << "the game's bee sprite";
    }
    ASSERT_EQ(wound->m_exudants.Count(), 2);
    // Each blob's kind is its place in the pool, so the index serves as the expected value.
    for (int kind = 0; kind < 2; ++kind) {
        EXPECT_EQ(wound->m_exudants.At(kind)->m_kind, kind);
        EXPECT_GT(wound->m_exudants.At(kind)->GetNumAnimations(), 2) << "falling and bursting";
    }
}

TEST_F(LevelActors, TheQueenComesWithHerSwarmsAndDropsAndBothPlatformClassesAreBuilt)
{
    ActorRecordFields platform = record(73);
    ActorRecordFields disk = record(142);
    // Both records get the same circle. Classes 73 and 142 build the same C++ class, and the
    // fields set here must be read alike for both.
    for (ActorRecordFields* fields : {&platform, &disk}) {
        (*fields)[CQueenPlatform::RECORD_CENTER_X] = 300;
        (*fields)[CQueenPlatform::RECORD_CENTER_Y] = 480;
        (*fields)[CQueenPlatform::RECORD_VELOCITY] = 200;
        (*fields)[CQueenPlatform::RECORD_ACCELERATION] = 400;
        (*fields)[CQueenPlatform::RECORD_CLOCKWISE] = 1;
    }
    // The scripts are not run here: her pool's size is set as her table would.
    QUEEN_MAX_SWARM = 3;
    const bool loaded = Level->LoadLayers(writePacked("queen.bin", {record(72), platform, disk}).c_str());
    // As with the wound, reset before anything can return from the test.
    QUEEN_MAX_SWARM = 0;
    ASSERT_TRUE(loaded);
    ASSERT_EQ(Level->m_actors.size(), 6u) << "the queen, her three swarms and two platforms";
    CQueen* queen = nullptr;
    std::vector<CQueenPlatform*> platforms;
    int swarms = 0;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        CActor* actor = Level->m_actors[i];
        queen = queen ? queen : dynamic_cast<CQueen*>(actor);
        if (CQueenPlatform* p = dynamic_cast<CQueenPlatform*>(actor))
            platforms.push_back(p);
        // Swarms are counted by their message tag, so the test needs no class for them. The count
        // must agree with the queen's list of children below.
        swarms += actor->GetType() == TQ_MESSAGE_TAG_SWARM ? 1 : 0;
    }
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->GetType(), TQ_MESSAGE_TAG_QUEEN);
    EXPECT_GT(queen->GetNumAnimations(), +CQueen::ANIM_HATCH) << "the game's queen sprite";
    EXPECT_EQ(queen->GetHP(), 0) << "asleep until a maggot dies";
    EXPECT_EQ(swarms, 3);
    EXPECT_EQ(queen->m_childActors.size(), 3u);
    EXPECT_EQ(queen->m_exudants.Count(), 8) << "made once, though the level loads her resources twice";
    ASSERT_EQ(platforms.size(), 2u);
    for (CQueenPlatform* p : platforms) {
        EXPECT_EQ(p->GetType(), TQ_MESSAGE_TAG_QUEEN_PLATFORM);
        EXPECT_GE(p->GetNumAnimations(), 1);
        // The radius is the distance from the centre to the spawn position: (300, 480) to (300,
        // 580) is 100.
        EXPECT_FLOAT_EQ(p->m_radius, 100.0f);
        EXPECT_TRUE(p->m_bClockwise);
        // The class id decides the start: the platform of record 73 begins removed from play, the
        // one of record 142 is there at once.
        EXPECT_EQ(p->m_bRemoved, p->m_classId == 73) << "the queen's wait, the disk does not";
    }
}

TEST_F(LevelActors, TheOrganBossIsBuiltOnceWithTheGamesSpriteAndItsEightChildrenWaitingForItsTrigger)
{
    // Held by reference, so that the second count sees the pool as it is after the load, even if
    // it has grown.
    const vuz::core::array<CAttachActor*>& pool = CAttachActorManager::GetSingleton()->m_pool;
    auto inUse = [&pool] {
        int n = 0;
        for (unsigned i = 0; i < pool.size(); ++i)
            n += pool[i]->m_bInUse ? 1 : 0;
        return n;
    };
    // The pool is one for the whole program, so the boss's share is the difference between two
    // counts.
    const int before = inUse();
    ASSERT_TRUE(Level->LoadLayers(writePacked("organ_boss.bin", {record(92)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 1u) << "the game's organ boss loads";
    COrganBoss* boss = dynamic_cast<COrganBoss*>(Level->m_actors[0]);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_classId, 92);
    EXPECT_EQ(boss->GetType(), TQ_MESSAGE_TAG_ORGAN_BOSS);
    EXPECT_GT(boss->GetMaxHP(), 0) << "from the enemies' table";
    EXPECT_GT(boss->GetNumAnimations(), +COrganBoss::ANIM_BLOOD) << "its moves and its children's";
    EXPECT_FALSE(boss->CheckActivate(0.0f, 0.0f)) << "only its trigger brings it in";
    // The acids, the blood and the one splash are put into a single list, so that the same four
    // checks run on all the children.
    std::vector<CAttachActor*> children(boss->m_acids, boss->m_acids + COrganBoss::ACID_COUNT);
    children.insert(children.end(), boss->m_blood, boss->m_blood + COrganBoss::BLOOD_COUNT);
    children.push_back(boss->m_splash);
    for (CAttachActor* child : children) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetASpritePtr(), boss->GetASpritePtr()) << "its own sheet";
        EXPECT_EQ(child->m_autoAimMask, 0) << "no hero aims at them";
        EXPECT_FALSE(child->m_visible);
    }
    // The level loads its resources twice: the pool hands out eight once.
    EXPECT_EQ(inUse() - before, 8);
}

TEST_F(LevelActors, TheIronFishAndBothEmittersAreBuiltWithTheGamesSpritesAndThreeBallsEach)
{
    ASSERT_TRUE(Level->LoadLayers(writePacked("intestine.bin", {record(86), record(87), record(91)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the game's fish, balls and wheels load";
    CIronFish* fish = nullptr;
    CShitBall1* balls = nullptr;
    CShitBall2* wheels = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        fish = fish ? fish : dynamic_cast<CIronFish*>(Level->m_actors[i]);
        balls = balls ? balls : dynamic_cast<CShitBall1*>(Level->m_actors[i]);
        wheels = wheels ? wheels : dynamic_cast<CShitBall2*>(Level->m_actors[i]);
    }
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->m_classId, 86);
    EXPECT_EQ(fish->GetType(), TQ_MESSAGE_TAG_BALLOON);
    EXPECT_GT(fish->GetMaxHP(), 0) << "from the enemies' table";
    EXPECT_GT(fish->GetNumAnimations(), +CIronFish::ANIM_FLOAT);
    // The two emitters share a base class, so one loop can check both; they differ in their class
    // id and in the number of animations on their sheets.
    const struct
    {
        CShitBallEmitter* emitter;
        int classId;
        int anims;
    } emitters[] = {{balls, 87, 2}, {wheels, 91, 4}};
    for (const auto& e : emitters) {
        ASSERT_NE(e.emitter, nullptr);
        EXPECT_EQ(e.emitter->m_classId, e.classId);
        EXPECT_EQ(e.emitter->GetType(), TQ_MESSAGE_TAG_BALLOON);
        for (CAttachActor* ball : e.emitter->m_balls) {
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->GetNumAnimations(), e.anims) << e.classId;
            EXPECT_EQ(ball->m_autoAimMask, 0);
        }
    }
    // The level loads its resources twice: the pool hands out six once.
    const vuz::core::array<CAttachActor*>& pool = CAttachActorManager::GetSingleton()->m_pool;
    int inUse = 0;
    for (unsigned i = 0; i < pool.size(); ++i)
        inUse += pool[i]->m_bInUse ? 1 : 0;
    // Two emitters with three balls each. The count is absolute this time, so it would also show a
    // child left in use by an earlier level.
    EXPECT_EQ(inUse, 6);
}

TEST_F(LevelActors, TheEndingsPrincessFigureLavaSignAndRockAreBuiltWithTheGamesSprites)
{
    ActorRecordFields sign = record(146);
    // Field 4 holds the record's FLAGS, and the 1 must arrive in the sign's draw flags at the end
    // of the test.
    sign[4] = 1;
    ASSERT_TRUE(
        Level->LoadLayers(writePacked("end.bin", {record(143), record(144), record(145), sign, record(147)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 5u) << "the game's ending actors load";
    CBeauty* beauty = nullptr;
    CQelFinal* qel = nullptr;
    CLava* lava = nullptr;
    CArrowRoad* arrow = nullptr;
    CRock* rock = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        CActor* a = Level->m_actors[i];
        beauty = beauty ? beauty : dynamic_cast<CBeauty*>(a);
        qel = qel ? qel : dynamic_cast<CQelFinal*>(a);
        lava = lava ? lava : dynamic_cast<CLava*>(a);
        arrow = arrow ? arrow : dynamic_cast<CArrowRoad*>(a);
        rock = rock ? rock : dynamic_cast<CRock*>(a);
    }
    // One assert for five pointers: if any record gave no actor of its class, the test ends before
    // they are used.
    ASSERT_TRUE(beauty && qel && lava && arrow && rock);
    EXPECT_EQ(beauty->GetType(), TQ_MESSAGE_TAG_BEAUTY);
    EXPECT_GT(beauty->GetNumAnimations(), +CBeauty::ANIM_CROWN_REST) << "her own and her crown's";
    ASSERT_TRUE(beauty->m_pCow && beauty->m_pCrown);
    EXPECT_GT(beauty->m_pCow->GetNumAnimations(), +CBeauty::ANIM_COW_SHAKE) << "the game's cow";
    // The crown has no sheet of its own, so the princess's count above must reach as far as the
    // crown's last animation.
    EXPECT_EQ(beauty->m_pCrown->GetASpritePtr(), beauty->GetASpritePtr());
    EXPECT_EQ(qel->GetType(), TQ_MESSAGE_TAG_QEL_FINAL);
    EXPECT_GT(qel->GetNumAnimations(), +CQelFinal::ANIM_JUMP) << "the hero's full sprite";
    EXPECT_EQ(rock->GetType(), TQ_MESSAGE_TAG_ROCK);
    EXPECT_GT(rock->GetNumAnimations(), +CRock::ANIM_SPLASH);
    EXPECT_EQ(lava->m_autoAimMask, 0);
    EXPECT_EQ(arrow->m_autoAimMask, 0);
    EXPECT_EQ(arrow->m_drawFlags, 1) << "mirrored by its FLAGS";
}

TEST_F(LevelActors, TheGreenOrganWithItsWormsTheJumpingBrainAndTheElectricBallAreBuiltWithTheGamesSprites)
{
    ASSERT_TRUE(Level->LoadLayers(writePacked("lab_one.bin", {record(60), record(75), record(76)}).c_str()));
    ASSERT_EQ(Level->m_actors.size(), 3u) << "the worms are the organ's own";
    CGreenOrganWorm* organ = nullptr;
    CJumpBrain* brain = nullptr;
    CLevinBall* ball = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        CActor* a = Level->m_actors[i];
        organ = organ ? organ : dynamic_cast<CGreenOrganWorm*>(a);
        brain = brain ? brain : dynamic_cast<CJumpBrain*>(a);
        ball = ball ? ball : dynamic_cast<CLevinBall*>(a);
    }
    ASSERT_TRUE(organ && brain && ball);
    EXPECT_GT(organ->GetNumAnimations(), +CGreenOrganWorm::ANIM_DEAD);
    EXPECT_GT(organ->GetMaxHP(), 0) << "from the enemies' table";
    // The worms are made with the organ and use its sprite, but each has hit points of its own.
    for (CAttachActor* worm : organ->m_worms) {
        ASSERT_NE(worm, nullptr);
        EXPECT_EQ(worm->GetASpritePtr(), organ->GetASpritePtr()) << "the organ's sprite";
        EXPECT_GT(worm->GetMaxHP(), 0);
    }
    EXPECT_GT(brain->GetNumAnimations(), +CJumpBrain::ANIM_LAND);
    EXPECT_GT(brain->GetMaxHP(), 0);
    EXPECT_GT(ball->GetNumAnimations(), +CLevinBall::ANIM_DISCHARGE);
    EXPECT_EQ(ball->m_autoAimMask, 0);
}

TEST_F(LevelActors, TheTreasureBoxsShadowRecordMakesAGreenOrgan)
{
    // As the box hands it over: every field of the level's buffer.
    ActorRecordFields shadow = record(CTreasureBox::SHADOW_CLASS_ID);
    shadow.resize(CActor::RECORD_FIELD_COUNT, -1);
    // LoadActor() gets a bare pointer without a length, so the resize above keeps its reads inside
    // the vector. It is the step that LoadLayers() takes for each record, called here without a
    // file.
    ASSERT_TRUE(Level->LoadActor(shadow.data()));
    ASSERT_EQ(Level->m_actors.size(), 1u);
    CGreenOrganWorm* organ = dynamic_cast<CGreenOrganWorm*>(Level->m_actors[0]);
    ASSERT_NE(organ, nullptr);
    EXPECT_EQ(organ->GetType(), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    EXPECT_FLOAT_EQ(organ->m_spawnPos.X, 300.0f);
    EXPECT_FLOAT_EQ(organ->m_spawnPos.Y, 580.0f);
}

TEST_F(LevelActors, TheElectricActorsAreBuiltWithTheGamesSpritesOrFailTheLevelWithoutTheirAnimations)
{
    const std::string file = writePacked("elect.bin", {record(CSpider::CLASS_ID), record(CRoller::CLASS_ID),
                                                       record(CWall::CLASS_ID), record(1)});
    ASSERT_TRUE(Level->LoadLayers(file.c_str()));
    ASSERT_EQ(Level->m_actors.size(), 4u) << "the spider's venoms are its own";
    CSpider* spider = nullptr;
    CRoller* roller = nullptr;
    CWall* wall = nullptr;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        spider = spider ? spider : dynamic_cast<CSpider*>(Level->m_actors[i]);
        roller = roller ? roller : dynamic_cast<CRoller*>(Level->m_actors[i]);
        wall = wall ? wall : dynamic_cast<CWall*>(Level->m_actors[i]);
    }
    ASSERT_TRUE(spider && roller && wall);
    EXPECT_GT(spider->GetNumAnimations(), +CSpider::ANIM_ATTACK);
    // The venoms are counted before the first one is read below.
    ASSERT_EQ(spider->m_venoms.size(), 2u) << "a volley of one, and one more";
    EXPECT_GT(spider->m_venoms[0]->GetNumAnimations(), +CVenom::ANIM_SPLASH);
    EXPECT_FLOAT_EQ(roller->GetRadio(), 200.0f);
    EXPECT_EQ(wall->GetHP(), CWall::FULL_HP);

    // Each sprite without an animation its class plays, registered under its
    // name, fails the level with the line naming the class and the sprite.
    const struct
    {
        short classId;
        const char* sprite;
    } cases[] = {
        {CSpider::CLASS_ID, "data/2d/lv_elect/elect_spider.bsprite"},
        {CSpider::CLASS_ID, "data/2d/lv_elect/elect_spider_mucus.bsprite"},
        {CRoller::CLASS_ID, "data/2d/lv_elect/transistor.bsprite"},
        {CWall::CLASS_ID, "data/2d/lv_elect/elect_wall.bsprite"},
    };
    // Two animations: too few for the spider, none spare for the others.
    contentgen::SpriteData twoAnims = test::basicSprite();
    twoAnims.Anims.resize(2);
    contentgen::SpriteData noAnims = test::basicSprite();
    noAnims.Anims.clear();
    for (const auto& c : cases) {
        renewLevel();
        // The dot in the search matters: the mucus sheet's name also begins with elect_spider but
        // goes on with an underscore, so only the spider's own sheet gets two animations and the
        // others get none.
        const bool spiderSheet = std::string(c.sprite).find("elect_spider.") != std::string::npos;
        const test::Bytes broken = test::spriteBytes(spiderSheet ? twoAnims : noAnims);
        const std::string path = Dir.write("broken.bsprite", std::string(broken.begin(), broken.end()));
        ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(c.sprite, path.c_str(), false), nullptr);
        // The hero in front shows that the failure stops the load at record 1 and leaves alone
        // what was read before it.
        const std::string heroFirst = writePacked("hero_elect.bin", {record(1), record(c.classId)});
        expectNamed(loadFailing(heroFirst), heroFirst, 1, c.classId, GetSpriteName(GetClassSpriteID(c.classId)));
        EXPECT_EQ(Level->m_actors.size(), 1u) << c.sprite;
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
}

// The electric world's lightning, capacitor, disk towers, their manager and
// the goldfish tank load from the game's data, each of its own class; the
// lightning's and the towers' sheets lacking animations fail the level. No
// record loads the disk platform: the level fails there, naming it, and the
// hero read before stays.
TEST_F(LevelActors, TheElectricWorldsSecondPartLoadsItsActorsAndNeverADiskPlatform)
{
    // A lambda without captures turns into a plain function pointer, so each row can carry the
    // cast to its own class.
    const struct
    {
        short classId;
        bool (*isOfClass)(CActor*);
    } loaded[] = {
        {CElectLightening::CLASS_ID, [](CActor* a) { return dynamic_cast<CElectLightening*>(a) != nullptr; }},
        {CBombCapacitor::CLASS_ID, [](CActor* a) { return dynamic_cast<CBombCapacitor*>(a) != nullptr; }},
        {CDvdTower::CLASS_ID, [](CActor* a) { return dynamic_cast<CDvdTower*>(a) != nullptr; }},
        {CGoldFishTank::CLASS_ID, [](CActor* a) { return dynamic_cast<CGoldFishTank*>(a) != nullptr; }},
        {CDvdTowerManager::CLASS_ID, [](CActor* a) { return dynamic_cast<CDvdTowerManager*>(a) != nullptr; }},
    };
    for (const auto& c : loaded) {
        renewLevel();
        const std::string file = writePacked("elect2.bin", {record(c.classId)});
        ASSERT_TRUE(Level->LoadLayers(file.c_str())) << c.classId;
        ASSERT_EQ(Level->m_actors.size(), 1u) << c.classId;
        EXPECT_TRUE(c.isOfClass(Level->m_actors[0])) << c.classId;
    }

    renewLevel();
    // The disk platform's id is known to the loader and has a sprite, so its record is not passed
    // over like the ids in RecordsOfClassesNotPlayedAreSkipped: it fails the level with the usual
    // line.
    const std::string platform = writePacked("platform.bin", {record(1), record(CSoftwareDiskPlatform::CLASS_ID)});
    expectNamed(loadFailing(platform), platform, 1, CSoftwareDiskPlatform::CLASS_ID,
                "data/2d/lv_elect/elect_disk.bsprite");
    EXPECT_EQ(Level->m_actors.size(), 1u) << "the hero before it stays until the level goes";

    contentgen::SpriteData twoAnims = test::basicSprite();
    // Cut to two animations explicitly, so the test does not depend on how many the basic sprite
    // has.
    twoAnims.Anims.resize(2);
    const test::Bytes broken = test::spriteBytes(twoAnims);
    const std::string path = Dir.write("two.bsprite", std::string(broken.begin(), broken.end()));
    for (short classId : {short(CElectLightening::CLASS_ID), short(CDvdTower::CLASS_ID)}) {
        renewLevel();
        // The short sheet is planted under the class's own sprite name, which is therefore also
        // the name the error line must carry.
        const char* sprite = GetSpriteName(GetClassSpriteID(classId));
        ASSERT_NE(ASpriteManager::GetSingleton()->CreateASprite(sprite, path.c_str(), false), nullptr);
        const std::string file = writePacked("elect2.bin", {record(classId)});
        expectNamed(loadFailing(file), file, 0, classId, sprite);
        EXPECT_TRUE(Level->m_actors.empty()) << classId;
        ASpriteManager::GetSingleton()->RemoveAllASprites();
    }
}

} // namespace
