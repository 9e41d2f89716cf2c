// The level's actors: the actor file, one actor per record, the order in
// which they are updated and drawn, and the heroes as main players.
#include "states/GSLevel.h"

#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/capacitor/CElectLightening.h"
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/disktower/CDvdTowerManager.h"
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/tank/CGoldFishTank.h"
#include "ai/elect/wall/CWall.h"
#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/scenery/CArrowRoad.h"
#include "ai/ending/scenery/CLava.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/fire/bombcat/CBombCat.h"
#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/arena/CSkarnixPillar.h"
#include "ai/fire/arena/CSkarnixPlatform.h"
#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControl.h"
#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/snowman/CSnowMan.h"
#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/CBlueDoor.h"
#include "ai/framework/mechanisms/CCheckPoint.h"
#include "ai/framework/mechanisms/CFan.h"
#include "ai/framework/mechanisms/CLucencyWall.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CRollUpFan.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/framework/mechanisms/CStairSwitch.h"
#include "ai/framework/mechanisms/CSwitch.h"
#include "ai/framework/mechanisms/CTower.h"
#include "ai/framework/mechanisms/CTransferBelt.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/CWorm.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "ai/intestine/fish/CIronFish.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/junkyard/belt/CConveyBelt.h"
#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/fridge/CRefrigerator.h"
#include "ai/junkyard/fridge/CSupercow.h"
#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/wheel/CWheel.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/volt/CVolt.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/brain/CJumpBrain.h"
#include "ai/lab/elecball/CLevinBall.h"
#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "ai/lab/pumpmonkey/CPumpMonkey.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/door/CWoffelDoor.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/valve/CValve.h"
#include "ai/planet/meteor/CMeteor.h"
#include "ai/planet/ufo/CUfo.h"
#include "ai/planet/machine/CMachine.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/objects/CSpaceObjectManager.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/rings/CSpaceRing.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/scenery/CSpaceCloud.h"
#include "ai/space/scenery/CSpaceCloud2.h"
#include "ai/space/scenery/CSpaceCloud3.h"
#include "ai/space/scenery/CSpaceStar.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/queen/CQueen.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/files/CFileStream.h"
#include "common/files/GameFileSystem.h"
#include "common/input/IPhonePad.h"
#include "core/os.h"
#include "states/ActorRecords.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "ai/framework/CSpaceHUDObject.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

enum ClassId
{
    CLASS_WORM = 1,
    CLASS_DOG = 13,
    CLASS_RAVEN = 14,
    CLASS_GARBAGE_TRUCK = 24,
    CLASS_CHUNK = 25,
    CLASS_MINDROOK = 26,
    CLASS_CONVEY_BELT = 27,
    CLASS_SKARNIX = 28,
    CLASS_FLY_WORM = 29,
    CLASS_SNOWMAN = 30,
    CLASS_BALLOON = 32,
    CLASS_HERCULES = 33,
    CLASS_SPACE_OBJECT_MANAGER = 34,
    CLASS_SHADOW = 35,
    CLASS_SQUIRREL = 36,
    CLASS_BIG_MOUSE = 37,
    CLASS_OFFICE_WORK = 38,
    CLASS_GATE = 42,
    CLASS_GATE_CONTROL = 43,
    CLASS_SNOT = 44,
    CLASS_REFRIGERATOR = 45,
    CLASS_SUPERCOW = 46,
    CLASS_GEM_TRANSFER = 47,
    CLASS_WHEEL = 39,
    CLASS_BUNGEE_WORM = 48,
    CLASS_FIRE = 49,
    CLASS_SUBMARINE = 50,
    CLASS_BOMB_CAT = 51,
    CLASS_WEIRD_MOUTH = 52,
    CLASS_SKARNIX_PILLAR = 53,
    CLASS_SKARNIX_PLATFORM = 56,
    CLASS_ARMOR = 54,
    CLASS_VALVE = 59,
    CLASS_FLY_CHICKEN = 98,
    CLASS_ORGAN_BOSS = 92,
    CLASS_SWITCH = 66,
    CLASS_BLUE_DOOR = 67,
    CLASS_TRANSFER_BELT = 74,
    CLASS_GREEN_ORGAN_WORM = 60,
    CLASS_JUMP_BRAIN = 75,
    CLASS_LEVIN_BALL = 76,
    CLASS_EYE_WINDOW = 77,
    CLASS_IRON_CAGE = 78,
    CLASS_VOLT = 79,
    CLASS_WOFFEL = 80,
    CLASS_MOVE_HOOK = 81,
    CLASS_STAIR_SWITCH = 82,
    CLASS_PUMP_MONKEY = 83,
    CLASS_SEESAW = 84,
    CLASS_LAUNCHER = 85,
    CLASS_IRON_FISH = 86,
    CLASS_SHIT_BALL_1 = 87,
    CLASS_FAN = 88,
    CLASS_TOWER = 89,
    CLASS_CHECK_POINT = 90,
    CLASS_SHIT_BALL_2 = 91,
    CLASS_BOTTLE_MONKEY = 93,
    CLASS_WOFFEL_DOOR = 94,
    CLASS_LUCENCY_WALL = 101,
    CLASS_SLIDE_PLATFORM = 102,
    CLASS_ROLL_UP_FAN = 112,
    CLASS_UFO = 99,
    CLASS_METEOR = 100,
    CLASS_MACHINE = 95,
    CLASS_PLANT = 96,
    CLASS_EGG_COCK = 97,
    CLASS_CENTIPEDE = 62,
    CLASS_LONG_TONGUE = 63,
    CLASS_HONEYCOMB = 64,
    CLASS_VULNUS = 70,
    CLASS_MAGGOT = 68,
    CLASS_MAGGOT_PLATFORM = 69,
    CLASS_QUEEN = 72,
    CLASS_QUEEN_PLATFORM = 73,
    CLASS_ELECT_DISK = 142,
    CLASS_BEAUTY = 143,
    CLASS_QEL_FINAL = 144,
    CLASS_LAVA = 145,
    CLASS_ARROW_ROAD = 146,
    CLASS_ROCK = 147,
};

const char* const XML_MARK = ".xml";
const unsigned short PLAYER_COUNT_BITS = 0x0F;
const unsigned short DIFFICULTY_BITS = 0xF0;
const int FIRST_DIFFICULTY_BIT = 4;

bool IsSpaceObjectClass(int classId)
{
    return classId >= CSpaceObject::CLASS_OBSTACLE && classId <= CSpaceObject::CLASS_SHIELD;
}

bool IsMainPlayerClass(int classId)
{
    return classId == CLASS_WORM || classId == CLASS_FLY_WORM || classId == CLASS_BUNGEE_WORM;
}

// The classes the level can build; null for an id that makes no actor.
CActor* CreateActor(int classId)
{
    switch (classId) {
    case CLASS_WORM:
        return new CWorm();
    case CLASS_FLY_WORM:
        return new CFlyWorm();
    case CLASS_SPACE_OBJECT_MANAGER:
        return new CSpaceObjectManager();
    case CSpaceMindRook::CLASS_ID:
        return new CSpaceMindRook();
    case CSpaceCloud::CLASS_ID:
        return new CSpaceCloud();
    case CSpaceCloud2::CLASS_ID:
        return new CSpaceCloud2();
    case CSpaceCloud3::CLASS_ID:
        return new CSpaceCloud3();
    case CSpaceStar::CLASS_ID:
        return new CSpaceStar();
    case CLASS_MINDROOK:
        return new CMindrook();
    case CLASS_DOG:
        return new CDog();
    case CLASS_RAVEN:
        return new CRaven();
    case CLASS_CHUNK:
        return new CChunkManager();
    case CLASS_GARBAGE_TRUCK:
        return new CGarbageTruckBoss();
    case CLASS_REFRIGERATOR:
        return new CRefrigerator();
    case CLASS_SUPERCOW:
        return new CSupercow();
    case CLASS_BALLOON:
        return new CBalloon();
    case CLASS_HERCULES:
        return new CHercules();
    case CLASS_CONVEY_BELT:
        return new CConveyBelt();
    case CLASS_WHEEL:
        return new CWheel();
    case CLASS_FIRE:
        return new CFireActor();
    case CLASS_SUBMARINE:
        return new CSubmarine();
    case CLASS_VALVE:
        return new CValve();
    case CLASS_BOMB_CAT:
        return new CBombCat();
    case CLASS_WEIRD_MOUTH:
        return new CWeirdMouth();
    case CLASS_OFFICE_WORK:
        return new COfficeWork();
    case CLASS_GEM_TRANSFER:
        return new CGemTransfer();
    case CLASS_BUNGEE_WORM:
        return new CBungeeWorm();
    case CLASS_SKARNIX_PILLAR:
        return new CSkarnixPillar();
    case CLASS_SKARNIX_PLATFORM:
        return new CSkarnixPlatform();
    case CLASS_SNOWMAN:
        return new CSnowMan();
    case CLASS_SKARNIX:
        return new CSkarnix();
    case CLASS_SHADOW:
        return new CShadow();
    case CLASS_SQUIRREL:
        return new CSquirrel();
    case CLASS_MACHINE:
        return new CMachine();
    case CLASS_PLANT:
        return new CPlant();
    case CLASS_EGG_COCK:
        return new CEggCock();
    case CLASS_CENTIPEDE:
        return new CCentipede();
    case CLASS_LONG_TONGUE:
        return new CLongTongue();
    case CLASS_HONEYCOMB:
        return new CHoneycomb();
    case CLASS_VULNUS:
        return new CVulnus();
    case CLASS_FLY_CHICKEN:
        return new CFlyChicken();
    case CLASS_ORGAN_BOSS:
        return new COrganBoss();
    case CLASS_BIG_MOUSE:
        return new CBigMouse();
    case CLASS_GATE:
        return new CGate();
    case CLASS_GATE_CONTROL:
        return new CGateControl();
    case CLASS_SNOT:
        return new CSnot();
    case CLASS_ARMOR:
        return new CArmor();
    case CLASS_SWITCH:
        return new CSwitch();
    case CLASS_BLUE_DOOR:
        return new CBlueDoor();
    case CLASS_TRANSFER_BELT:
        return new CTransferBelt();
    case CLASS_MOVE_HOOK:
        return new CMoveHook();
    case CLASS_STAIR_SWITCH:
        return new CStairSwitch();
    case CLASS_LAUNCHER:
        return new CLauncher();
    case CLASS_IRON_FISH:
        return new CIronFish();
    case CLASS_SHIT_BALL_1:
        return new CShitBall1();
    case CLASS_SHIT_BALL_2:
        return new CShitBall2();
    case CLASS_SEESAW:
        return new CSeesaw();
    case CLASS_FAN:
        return new CFan();
    case CLASS_TOWER:
        return new CTower();
    case CLASS_CHECK_POINT:
        return new CCheckPoint();
    case CLASS_LUCENCY_WALL:
        return new CLucencyWall();
    case CLASS_SLIDE_PLATFORM:
        return new CSlidePlatform();
    case CLASS_ROLL_UP_FAN:
        return new CRollUpFan();
    case CLASS_UFO:
        return new CUfo();
    case CLASS_METEOR:
        return new CMeteor();
    case CLASS_WOFFEL:
        return new CWoffel();
    case CLASS_WOFFEL_DOOR:
        return new CWoffelDoor();
    case CLASS_MAGGOT:
        return new CMaggot();
    case CSpider::CLASS_ID:
        return new CSpider();
    case CLaserCamera::CLASS_ID:
        return new CLaserCamera();
    case CElectSwitch::CLASS_ID:
        return new CElectSwitch();
    case CElectFan::CLASS_ID:
        return new CElectFan();
    case CRoller::CLASS_ID:
        return new CRoller();
    case CWall::CLASS_ID:
        return new CWall();
    case CElectLightening::CLASS_ID:
        return new CElectLightening();
    case CSoftwareDiskPlatform::CLASS_ID:
        return new CSoftwareDiskPlatform();
    case CBombCapacitor::CLASS_ID:
        return new CBombCapacitor();
    case CDvdTower::CLASS_ID:
        return new CDvdTower();
    case CGoldFishTank::CLASS_ID:
        return new CGoldFishTank();
    case CDvdTowerManager::CLASS_ID:
        return new CDvdTowerManager();
    case CElectBee::CLASS_ID:
        return new CElectBee();
    case CUsbSnake::CLASS_ID:
        return new CUsbSnake();
    case CLASS_MAGGOT_PLATFORM:
        return new CMaggotPlatform();
    case CLASS_QUEEN:
        return new CQueen();
    case CLASS_QUEEN_PLATFORM:
    case CLASS_ELECT_DISK:
        return new CQueenPlatform();
    case CLASS_IRON_CAGE:
        return new CLabIronCage();
    case CLASS_VOLT:
        return new CVolt();
    case CLASS_GREEN_ORGAN_WORM:
        return new CGreenOrganWorm();
    case CLASS_JUMP_BRAIN:
        return new CJumpBrain();
    case CLASS_LEVIN_BALL:
        return new CLevinBall();
    case CLASS_EYE_WINDOW:
        return new CEyeWindow();
    case CLASS_PUMP_MONKEY:
        return new CPumpMonkey();
    case CLASS_BOTTLE_MONKEY:
        return new CBottleMonkey();
    case CLASS_BEAUTY:
        return new CBeauty();
    case CLASS_QEL_FINAL:
        return new CQelFinal();
    case CLASS_LAVA:
        return new CLava();
    case CLASS_ARROW_ROAD:
        return new CArrowRoad();
    case CLASS_ROCK:
        return new CRock();
    default:
        return nullptr;
    }
}

bool IsXmlFile(vuz::io::IFileSystem* files, const char* name)
{
    const vuz::core::stringc base = files->getFileBasename(vuz::core::stringc(name), true);
    return base.size() >= std::strlen(XML_MARK) && std::strstr(base.c_str(), XML_MARK) != nullptr;
}

void ReportBadFile(const char* name, const std::string& error)
{
    if (error.empty())
        return;
    vuz::os::Printer::log(("Actor file refused: " + error).c_str(), name, vuz::ELL_ERROR);
    LoadFault::Record(name, error);
}

// One line naming the file, the record, its class and the sprite the class
// loads; on standard error, where the program's players and tests see it.
void ReportActorNotLoaded(const short* record, int index, const char* name)
{
    const int classId = record[CActor::RECORD_CLASS_ID];
    const char* sprite = GetSpriteName(GetClassSpriteID(classId));
    std::fprintf(stderr, "%s: actor not loaded: record %d, CLASS_ID %d, sprite %s\n", name, index, classId,
                 sprite ? sprite : "(none)");
    // A picture the actor's sprite could not have was recorded first and is
    // the one named.
    LoadFault::Record(name, "actor not loaded: record " + std::to_string(index) + ", CLASS_ID " +
                                std::to_string(classId));
}

} // namespace

bool GSLevel::LoadLayers(const char* name)
{
    short record[ActorRecords::FIELD_COUNT];
    m_maxPosZ = -1;
    vuz::io::IFileSystem* files = GetGameFileSystem();
    if (!files)
        return false;
    if (!name)
        name = Game::m_curLevelLayerFile.c_str();

    // An actor that cannot be loaded fails the level: without it the level
    // might not be winnable.
    int index = 0;
    const ActorRecords::RecordSink load = [this, name, &index](short* r) {
        if (LoadActor(r)) {
            ++index;
            return true;
        }
        ReportActorNotLoaded(r, index, name);
        return false;
    };
    std::string error;
    if (!IsXmlFile(files, name)) {
        CFileStream file;
        // The level cannot be built without its actors.
        GAME_ASSERT_FILE(file.RequestRead(name), name);
        const bool loaded = ActorRecords::ReadPacked(reinterpret_cast<const vuz::u8*>(file.GetData()),
                                                     file.GetLength(), record, load, &error);
        ReportBadFile(name, error);
        if (!loaded)
            return false;
        Game::CleanStartPosition();
        return true;
    }

    vuz::io::IXMLReader* reader = files->createXMLReader(name);
    if (!reader)
        return false;
    const bool loaded = ActorRecords::ReadXml(reader, record, load, &error);
    reader->drop();
    ReportBadFile(name, error);
    if (!loaded)
        return false;
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        if (m_actors[i]->m_classId == CLASS_SPACE_OBJECT_MANAGER) {
            m_spaceObjectManagerIndex = static_cast<int>(i);
            break;
        }
    }
    return true;
}

bool GSLevel::LoadActor(short* record)
{
    const unsigned short flags = CActor::GetActorSysFlag(record);
    if (!CheckFlagCanLoadActor(flags))
        return true;
    const int classId = record[CActor::RECORD_CLASS_ID];
    CActor* actor = nullptr;
    if (IsSpaceObjectClass(classId) || classId == CSpaceObjectManager::CLASS_RING) {
        // The manager pools the race's objects; without it they are skipped.
        CSpaceObjectManager* manager = GetSpaceObjectManager();
        if (!manager)
            return true;
        if (classId == CSpaceObjectManager::CLASS_RING)
            actor = manager->AddSpaceRing(record);
        else
            actor = manager->AddSpaceObject(record);
    } else {
        actor = CreateActor(classId);
    }
    if (!actor)
        return true;
    if (!actor->Init(record) || !actor->LoadRes()) {
        // The race's pool must not keep a pointer to it.
        if (CSpaceObjectManager* manager = GetSpaceObjectManager())
            manager->ForgetSpaceActor(actor);
        delete actor;
        return false;
    }

    if (actor->m_killScore > 0) {
        const int tag = static_cast<int>(actor->GetType());
        Game::m_curLevelEnemyCount[tag] = Game::m_curLevelEnemyCount[tag] + 1;
    }
    if (IsMainPlayerClass(classId) && CheckFlagCanActivateActor(flags, true)) {
        m_mainPlayers.push_back(actor);
        m_rebirthTimers.push_back(0.0f);
        ActivateActor(actor, true);
    }
    // The door, the plant, the hook and the seesaws find the companion here.
    if (classId == CLASS_WOFFEL)
        m_woffel = actor;

    // Children first, each where its own depth puts it.
    for (CActor* child : actor->m_childActors) {
        GAME_ASSERT(child);
        FileActor(child);
    }
    FileActor(actor);
    // The race's first rival is the one the racers know.
    if (classId == CSpaceMindRook::CLASS_ID && !m_spaceRival)
        m_spaceRival = static_cast<CSpaceMindRook*>(actor);
    // The race's object records that follow find the manager here.
    if (classId == CLASS_SPACE_OBJECT_MANAGER && m_spaceObjectManagerIndex < 0)
        for (vuz::u32 i = 0; i < m_actors.size(); ++i)
            if (m_actors[i] == actor)
                m_spaceObjectManagerIndex = static_cast<int>(i);
    return true;
}

void GSLevel::FileActor(CActor* actor)
{
    const float z = actor->m_posZ;
    if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE) {
        m_actors.push_back(actor);
    } else if (z > static_cast<float>(m_maxPosZ)) {
        m_actors.push_back(actor);
        m_maxPosZ = static_cast<int>(z);
    } else if (z <= -1.0f) {
        m_actors.push_front(actor);
    } else {
        vuz::u32 at = 0;
        while (at < m_actors.size() && m_actors[at]->m_posZ > z)
            ++at;
        m_actors.insert(actor, at);
    }
}

bool GSLevel::CheckFlagPlayerCount(unsigned short flags, int players)
{
    return static_cast<int>(flags & PLAYER_COUNT_BITS) < players;
}

bool GSLevel::CheckFlagDifficult(unsigned short flags, int difficulty)
{
    if (difficulty < 0 || difficulty >= Game::DIFFICULTY_COUNT)
        return false;
    unsigned short difficulties = flags & DIFFICULTY_BITS;
    if (difficulties == 0)
        difficulties = DIFFICULTY_BITS;
    return (difficulties & (1u << (FIRST_DIFFICULTY_BIT + difficulty))) != 0;
}

bool GSLevel::CheckFlagCanActivateActor(unsigned short flags, bool useMaximum)
{
    const int players = useMaximum ? Game::m_playerCount : GetMainPlayerCount() - GetMainPlayerGameOverCount();
    return CheckFlagPlayerCount(flags, players) && CheckFlagDifficult(flags, Game::GetDifficulty());
}

void GSLevel::ReleaseAllActors()
{
    m_activeActors.clear();
    m_drawList.clear();
    for (vuz::u32 i = 0; i < m_mainPlayers.size(); ++i)
        InActivateActor(m_mainPlayers[i]);
    m_mainPlayers.clear();
    m_rebirthTimers.clear();
    // The world may outlive these actors (the editor reloads them): no body
    // of theirs may stay in it.
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        ForgetActor(m_actors[i]);
        if (physics)
            physics->RemoveActor(m_actors[i]);
        delete m_actors[i];
    }
    m_actors.clear();
    // Also when they were kept without being filed.
    m_spaceRival = nullptr;
    m_woffel = nullptr;
    m_camera.m_followActor = nullptr;
    m_spaceObjectManagerIndex = -1;
    m_maxPosZ = -1;
    m_editActor = -1;
    m_editPin = -1;
    m_pinActor = -1;
}

void GSLevel::ForgetActor(CActor* actor)
{
    const vuz::s32 player = m_mainPlayers.linear_search(actor);
    if (player >= 0) {
        m_mainPlayers.erase(static_cast<vuz::u32>(player));
        if (static_cast<vuz::u32>(player) < m_rebirthTimers.size())
            m_rebirthTimers.erase(static_cast<vuz::u32>(player));
    }
    for (vuz::core::array<CActor*>* list : {&m_activeActors, &m_drawList}) {
        const vuz::s32 at = list->linear_search(actor);
        if (at >= 0)
            list->erase(static_cast<vuz::u32>(at));
    }
    if (m_hintBoss == actor) {
        EndHintDialog();
        m_hintBoss = nullptr;
    }
    if (m_woffel == actor)
        m_woffel = nullptr;
    if (m_spaceRival == actor)
        m_spaceRival = nullptr;
    if (m_camera.m_followActor == actor)
        m_camera.m_followActor = nullptr;
    m_linePhysics.RemoveActor(actor);
    if (ISubmarine* submarine = dynamic_cast<ISubmarine*>(actor))
        for (vuz::u32 i = 0; i < m_huds.size(); ++i)
            m_huds[i]->EndSubmarineTickDisplay(submarine);
}

LEVEL_TYPE GSLevel::GetLevelType() const
{
    return Game::m_curLevelType;
}

CSpaceObjectManager* GSLevel::GetSpaceObjectManager() const
{
    if (m_spaceObjectManagerIndex < 0 || static_cast<vuz::u32>(m_spaceObjectManagerIndex) >= m_actors.size())
        return nullptr;
    return dynamic_cast<CSpaceObjectManager*>(m_actors[static_cast<vuz::u32>(m_spaceObjectManagerIndex)]);
}

CSpaceHUDObject* GSLevel::GetSpaceHUDObject(int index) const
{
    if (index < 0 || static_cast<vuz::u32>(index) >= m_huds.size())
        return nullptr;
    return m_huds[static_cast<vuz::u32>(index)]->m_spaceHud;
}

ISpaceRacer* GSLevel::GetSpaceRival() const { return m_spaceRival; }

void GSLevel::SetPreLevelId(int id) { Game::m_preLevelId = id; }

int GSLevel::GetPreLevelId() const { return Game::m_preLevelId; }

CActor* GSLevel::GetMainPlayer(int i) const
{
    if (i < 0 || static_cast<vuz::u32>(i) >= m_mainPlayers.size())
        return nullptr;
    return m_mainPlayers[static_cast<vuz::u32>(i)];
}

void GSLevel::GiveSmallHealth(CActor* player, int x, int y)
{
    stBonus gift = {EBONUS_TYPE_HP_SMALL, x, y, 1};
    BonusManager::BonusAction(gift, dynamic_cast<CWorm*>(player), true);
}

float GSLevel::GetHeroGravity() const
{
    return static_cast<float>(WORM_G);
}

IDynamicPickups* GSLevel::GetDynamicPickups()
{
    return m_bonusManager;
}

void GSLevel::SetPadButtonMode(int mode)
{
    if (m_pad && mode >= BUTTON_MODE_DEFAULT && mode <= BUTTON_MODE_BARE)
        m_pad->SetButtonMode(static_cast<BUTTON_MODE>(mode));
}

void GSLevel::SetCameraTargetOffset(float x, float y)
{
    m_camera.m_targetOffsetX = x;
    m_camera.m_targetOffsetY = y;
}

void GSLevel::ResetCameraOffsets()
{
    m_camera.ResetTargetOffsetX();
    m_camera.ResetTargetOffsetY();
    m_camera.ResetSightOffsetX();
}

void GSLevel::StartSubmarineTicker(ISubmarine* submarine)
{
    if (!m_huds.empty())
        m_huds[0]->StartSubmaringTickDisplay(submarine);
}

void GSLevel::EndSubmarineTicker(ISubmarine* submarine)
{
    if (!m_huds.empty())
        m_huds[0]->EndSubmarineTickDisplay(submarine);
}

const vuz::core::array<vuz::core::stringc>* GSLevel::GetQelTexturesNames() const
{
    return &Game::m_curLevelQelTexturesNames;
}

bool GSLevel::GetStartPosition(vuz::core::position2df& out) const
{
    return Game::GetStartPosition(out);
}

unsigned GSLevel::GetRebirthPointTime(int player) const
{
    return Game::GetRebirthPointTime(player);
}

vuz::core::vector2df GSLevel::GetRebirthPoint(int player) const
{
    return Game::GetRebirthPoint(player);
}

void GSLevel::Count1UP(int n, int player)
{
    Game::Get1UP_Achievement(n, player);
}
