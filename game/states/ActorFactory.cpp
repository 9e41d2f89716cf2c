/*
 * Turns the class id of a level record into a new actor, and tells which ids it can build. One
 * constant table pairs an id with a class name and a function that makes the actor; Create
 * searches it and calls the function found, while Classes hands out a copy of the same rows, so
 * the two cannot disagree. A separate list holds the ids that belong to the race, and two further
 * methods read only that list. The methods change neither list, so they may be called in whatever
 * order. A new actor class needs an id, its header and one row in the table.
 */
#include "states/ActorFactory.h"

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
#include "ai/framework/CActor.h"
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

#include <algorithm>
#include <iterator>

namespace {

// A constructor has no address, so this template wraps new in a plain function whose pointer fits
// the create column of the table. Naming MakeActor<CDog> in a row makes the compiler generate the
// function for CDog, which is why the headers of the listed classes must be included above: a
// class has to be complete, be derived from CActor and have a constructor that can be called
// without arguments.
template <class T> CActor* MakeActor()
{
    // The pointer to T becomes a CActor pointer on return, so the caller sees just the base class.
    // This code keeps no pointer to the object, which therefore belongs to whoever called Create.
    // The constructor is given nothing from the record, so whatever the record says about the
    // actor has to be applied afterwards.
    return new T();
}

// One entry per CLASS_ID; the disk platform's id builds a queen platform.
const ActorFactory::ActorClass CLASSES[] = {
    {ActorFactory::CLASS_WORM, "CWorm", MakeActor<CWorm>},
    {ActorFactory::CLASS_FLY_WORM, "CFlyWorm", MakeActor<CFlyWorm>},
    {ActorFactory::CLASS_SPACE_OBJECT_MANAGER, "CSpaceObjectManager", MakeActor<CSpaceObjectManager>},
    {CSpaceMindRook::CLASS_ID, "CSpaceMindRook", MakeActor<CSpaceMindRook>},
    {CSpaceCloud::CLASS_ID, "CSpaceCloud", MakeActor<CSpaceCloud>},
    {CSpaceCloud2::CLASS_ID, "CSpaceCloud2", MakeActor<CSpaceCloud2>},
    {CSpaceCloud3::CLASS_ID, "CSpaceCloud3", MakeActor<CSpaceCloud3>},
    {CSpaceStar::CLASS_ID, "CSpaceStar", MakeActor<CSpaceStar>},
    {ActorFactory::CLASS_MINDROOK, "CMindrook", MakeActor<CMindrook>},
    {ActorFactory::CLASS_DOG, "CDog", MakeActor<CDog>},
    {ActorFactory::CLASS_RAVEN, "CRaven", MakeActor<CRaven>},
    {ActorFactory::CLASS_CHUNK, "CChunkManager", MakeActor<CChunkManager>},
    {ActorFactory::CLASS_GARBAGE_TRUCK, "CGarbageTruckBoss", MakeActor<CGarbageTruckBoss>},
    {ActorFactory::CLASS_REFRIGERATOR, "CRefrigerator", MakeActor<CRefrigerator>},
    {ActorFactory::CLASS_SUPERCOW, "CSupercow", MakeActor<CSupercow>},
    {ActorFactory::CLASS_BALLOON, "CBalloon", MakeActor<CBalloon>},
    {ActorFactory::CLASS_HERCULES, "CHercules", MakeActor<CHercules>},
    {ActorFactory::CLASS_CONVEY_BELT, "CConveyBelt", MakeActor<CConveyBelt>},
    {ActorFactory::CLASS_WHEEL, "CWheel", MakeActor<CWheel>},
    {ActorFactory::CLASS_FIRE, "CFireActor", MakeActor<CFireActor>},
    {ActorFactory::CLASS_SUBMARINE, "CSubmarine", MakeActor<CSubmarine>},
    {ActorFactory::CLASS_VALVE, "CValve", MakeActor<CValve>},
    {ActorFactory::CLASS_BOMB_CAT, "CBombCat", MakeActor<CBombCat>},
    {ActorFactory::CLASS_WEIRD_MOUTH, "CWeirdMouth", MakeActor<CWeirdMouth>},
    {ActorFactory::CLASS_OFFICE_WORK, "COfficeWork", MakeActor<COfficeWork>},
    {ActorFactory::CLASS_GEM_TRANSFER, "CGemTransfer", MakeActor<CGemTransfer>},
    {ActorFactory::CLASS_BUNGEE_WORM, "CBungeeWorm", MakeActor<CBungeeWorm>},
    {ActorFactory::CLASS_SKARNIX_PILLAR, "CSkarnixPillar", MakeActor<CSkarnixPillar>},
    {ActorFactory::CLASS_SKARNIX_PLATFORM, "CSkarnixPlatform", MakeActor<CSkarnixPlatform>},
    {ActorFactory::CLASS_SNOWMAN, "CSnowMan", MakeActor<CSnowMan>},
    {ActorFactory::CLASS_SKARNIX, "CSkarnix", MakeActor<CSkarnix>},
    {ActorFactory::CLASS_SHADOW, "CShadow", MakeActor<CShadow>},
    {ActorFactory::CLASS_SQUIRREL, "CSquirrel", MakeActor<CSquirrel>},
    {ActorFactory::CLASS_MACHINE, "CMachine", MakeActor<CMachine>},
    {ActorFactory::CLASS_PLANT, "CPlant", MakeActor<CPlant>},
    {ActorFactory::CLASS_EGG_COCK, "CEggCock", MakeActor<CEggCock>},
    {ActorFactory::CLASS_CENTIPEDE, "CCentipede", MakeActor<CCentipede>},
    {ActorFactory::CLASS_LONG_TONGUE, "CLongTongue", MakeActor<CLongTongue>},
    {ActorFactory::CLASS_HONEYCOMB, "CHoneycomb", MakeActor<CHoneycomb>},
    {ActorFactory::CLASS_VULNUS, "CVulnus", MakeActor<CVulnus>},
    {ActorFactory::CLASS_FLY_CHICKEN, "CFlyChicken", MakeActor<CFlyChicken>},
    {ActorFactory::CLASS_ORGAN_BOSS, "COrganBoss", MakeActor<COrganBoss>},
    {ActorFactory::CLASS_BIG_MOUSE, "CBigMouse", MakeActor<CBigMouse>},
    {ActorFactory::CLASS_GATE, "CGate", MakeActor<CGate>},
    {ActorFactory::CLASS_GATE_CONTROL, "CGateControl", MakeActor<CGateControl>},
    {ActorFactory::CLASS_SNOT, "CSnot", MakeActor<CSnot>},
    {ActorFactory::CLASS_ARMOR, "CArmor", MakeActor<CArmor>},
    {ActorFactory::CLASS_SWITCH, "CSwitch", MakeActor<CSwitch>},
    {ActorFactory::CLASS_BLUE_DOOR, "CBlueDoor", MakeActor<CBlueDoor>},
    {ActorFactory::CLASS_TRANSFER_BELT, "CTransferBelt", MakeActor<CTransferBelt>},
    {ActorFactory::CLASS_MOVE_HOOK, "CMoveHook", MakeActor<CMoveHook>},
    {ActorFactory::CLASS_STAIR_SWITCH, "CStairSwitch", MakeActor<CStairSwitch>},
    {ActorFactory::CLASS_LAUNCHER, "CLauncher", MakeActor<CLauncher>},
    {ActorFactory::CLASS_IRON_FISH, "CIronFish", MakeActor<CIronFish>},
    {ActorFactory::CLASS_SHIT_BALL_1, "CShitBall1", MakeActor<CShitBall1>},
    {ActorFactory::CLASS_SHIT_BALL_2, "CShitBall2", MakeActor<CShitBall2>},
    {ActorFactory::CLASS_SEESAW, "CSeesaw", MakeActor<CSeesaw>},
    {ActorFactory::CLASS_FAN, "CFan", MakeActor<CFan>},
    {ActorFactory::CLASS_TOWER, "CTower", MakeActor<CTower>},
    {ActorFactory::CLASS_CHECK_POINT, "CCheckPoint", MakeActor<CCheckPoint>},
    {ActorFactory::CLASS_LUCENCY_WALL, "CLucencyWall", MakeActor<CLucencyWall>},
    {ActorFactory::CLASS_SLIDE_PLATFORM, "CSlidePlatform", MakeActor<CSlidePlatform>},
    {ActorFactory::CLASS_ROLL_UP_FAN, "CRollUpFan", MakeActor<CRollUpFan>},
    {ActorFactory::CLASS_UFO, "CUfo", MakeActor<CUfo>},
    {ActorFactory::CLASS_METEOR, "CMeteor", MakeActor<CMeteor>},
    {ActorFactory::CLASS_WOFFEL, "CWoffel", MakeActor<CWoffel>},
    {ActorFactory::CLASS_WOFFEL_DOOR, "CWoffelDoor", MakeActor<CWoffelDoor>},
    {ActorFactory::CLASS_MAGGOT, "CMaggot", MakeActor<CMaggot>},
    {CSpider::CLASS_ID, "CSpider", MakeActor<CSpider>},
    {CLaserCamera::CLASS_ID, "CLaserCamera", MakeActor<CLaserCamera>},
    {CElectSwitch::CLASS_ID, "CElectSwitch", MakeActor<CElectSwitch>},
    {CElectFan::CLASS_ID, "CElectFan", MakeActor<CElectFan>},
    {CRoller::CLASS_ID, "CRoller", MakeActor<CRoller>},
    {CWall::CLASS_ID, "CWall", MakeActor<CWall>},
    {CElectLightening::CLASS_ID, "CElectLightening", MakeActor<CElectLightening>},
    {CSoftwareDiskPlatform::CLASS_ID, "CSoftwareDiskPlatform", MakeActor<CSoftwareDiskPlatform>},
    {CBombCapacitor::CLASS_ID, "CBombCapacitor", MakeActor<CBombCapacitor>},
    {CDvdTower::CLASS_ID, "CDvdTower", MakeActor<CDvdTower>},
    {CGoldFishTank::CLASS_ID, "CGoldFishTank", MakeActor<CGoldFishTank>},
    {CDvdTowerManager::CLASS_ID, "CDvdTowerManager", MakeActor<CDvdTowerManager>},
    {CElectBee::CLASS_ID, "CElectBee", MakeActor<CElectBee>},
    {CUsbSnake::CLASS_ID, "CUsbSnake", MakeActor<CUsbSnake>},
    {ActorFactory::CLASS_MAGGOT_PLATFORM, "CMaggotPlatform", MakeActor<CMaggotPlatform>},
    {ActorFactory::CLASS_QUEEN, "CQueen", MakeActor<CQueen>},
    {ActorFactory::CLASS_QUEEN_PLATFORM, "CQueenPlatform", MakeActor<CQueenPlatform>},
    {ActorFactory::CLASS_ELECT_DISK, "CQueenPlatform", MakeActor<CQueenPlatform>},
    {ActorFactory::CLASS_IRON_CAGE, "CLabIronCage", MakeActor<CLabIronCage>},
    {ActorFactory::CLASS_VOLT, "CVolt", MakeActor<CVolt>},
    {ActorFactory::CLASS_GREEN_ORGAN_WORM, "CGreenOrganWorm", MakeActor<CGreenOrganWorm>},
    {ActorFactory::CLASS_JUMP_BRAIN, "CJumpBrain", MakeActor<CJumpBrain>},
    {ActorFactory::CLASS_LEVIN_BALL, "CLevinBall", MakeActor<CLevinBall>},
    {ActorFactory::CLASS_EYE_WINDOW, "CEyeWindow", MakeActor<CEyeWindow>},
    {ActorFactory::CLASS_PUMP_MONKEY, "CPumpMonkey", MakeActor<CPumpMonkey>},
    {ActorFactory::CLASS_BOTTLE_MONKEY, "CBottleMonkey", MakeActor<CBottleMonkey>},
    {ActorFactory::CLASS_BEAUTY, "CBeauty", MakeActor<CBeauty>},
    {ActorFactory::CLASS_QEL_FINAL, "CQelFinal", MakeActor<CQelFinal>},
    {ActorFactory::CLASS_LAVA, "CLava", MakeActor<CLava>},
    {ActorFactory::CLASS_ARROW_ROAD, "CArrowRoad", MakeActor<CArrowRoad>},
    {ActorFactory::CLASS_ROCK, "CRock", MakeActor<CRock>},
};

// Create does not look at this list, and the two race methods do not look at the table above, so
// an id added to one has no effect on the other. The ring's id comes from the manager class, the
// other four from CSpaceObject. The order matters only to RaceObjectClasses, which returns it
// unchanged.
const int RACE_OBJECT_CLASSES[] = {CSpaceObject::CLASS_OBSTACLE, CSpaceObject::CLASS_BUBBLE,
                                   CSpaceObject::CLASS_ACCELERATOR, CSpaceObject::CLASS_SHIELD,
                                   CSpaceObjectManager::CLASS_RING};

} // namespace

// Walks the table from the top and stops at the first row with the id, so if two rows shared an id
// the lower one would go unused. The rows need no order by id and have none: 29 stands directly
// after 1, and 13 comes later. Each successful call builds another actor; two calls with the same
// id give two separate objects.
CActor* ActorFactory::Create(int classId)
{
    // The lambda captures the wanted id by value and compares it with the row's own classId. The
    // search is linear, which needs neither a sorted table nor a second index to keep in step. The
    // result points at a row, or at the end of the table when no row matches.
    const auto entry = std::find_if(std::begin(CLASSES), std::end(CLASSES),
                                    [classId](const ActorClass& c) { return c.classId == classId; });
    // The end test has to come first, because the end lies past the last row and must not be
    // dereferenced. For id 1 the first row matches and its create runs MakeActor<CWorm>; for 142
    // the CLASS_ELECT_DISK row makes a CQueenPlatform, just as the row for 73 does. Callers must
    // check for null before they use the result.
    return entry == std::end(CLASSES) ? nullptr : entry->create();
}

// Lists rows, not distinct classes: CQueenPlatform appears under both 73 and 142, so a caller that
// looks up by className may find more than one id. Use classId as the key. No actor is built by
// this call; a row's create can be called later to get one, with the same ownership as from
// Create.
std::vector<ActorFactory::ActorClass> ActorFactory::Classes()
{
    // Copies the rows in table order into a vector the caller owns, so sorting or erasing there
    // leaves Create untouched. The copies are shallow: className still points at a string literal
    // and create at a function, and both last as long as the program, so rows may be kept for any
    // length of time.
    return std::vector<ActorClass>(std::begin(CLASSES), std::end(CLASSES));
}

// Answers for the five ids of the race list alone. False means only that the id is not in that
// list; it does not mean that Create can build it, since an unknown id gets false as well. A
// caller that sorts records needs the null check on Create besides this test.
bool ActorFactory::IsRaceObjectClass(int classId)
{
    // std::find returns the end of the array when no element equals the id, so a result other than
    // the end means the id is present. With five elements a linear scan is enough, and the list
    // may stay unsorted.
    return std::find(std::begin(RACE_OBJECT_CLASSES), std::end(RACE_OBJECT_CLASSES), classId)
           != std::end(RACE_OBJECT_CLASSES);
}

// Copies the same array that IsRaceObjectClass searches, so each id in the result passes that
// test. Code that lists the ids a level may hold can add these to the ones from Classes without a
// list of its own to maintain.
std::vector<int> ActorFactory::RaceObjectClasses()
{
    // Built anew on each call from the constant array, in its order, with the ring's id last. A
    // change to the returned vector does not reach the array. A loop should hold on to one result,
    // since each call makes a new vector.
    return std::vector<int>(std::begin(RACE_OBJECT_CLASSES), std::end(RACE_OBJECT_CLASSES));
}
