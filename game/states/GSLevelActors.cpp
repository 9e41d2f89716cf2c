// The level's actors: the actor file, one actor per record, the order in
// which they are updated and drawn, and the heroes as main players.
#include "states/GSLevel.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/space/objects/CSpaceObjectManager.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/files/GameFileSystem.h"
#include "common/input/IPhonePad.h"
#include "core/os.h"
#include "io/FileSizeLimit.h"
#include "io/IReadFile.h"
#include "states/ActorFactory.h"
#include "states/ActorRecords.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "ai/framework/CSpaceHUDObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const char* const XML_MARK = ".xml";
// The low four bits hold a number that CheckFlagPlayerCount compares with the players; the next
// four are one bit per difficulty, bit 4 being difficulty 0.
const unsigned short PLAYER_COUNT_BITS = 0x0F;
const unsigned short DIFFICULTY_BITS = 0xF0;
const int FIRST_DIFFICULTY_BIT = 4;

// CheckLayers and LoadActor both ask here, so the check of a file and its loading agree on what a
// hero is. A class added here also belongs in the text of NO_HERO.
bool IsMainPlayerClass(int classId)
{
    return classId == ActorFactory::CLASS_WORM || classId == ActorFactory::CLASS_FLY_WORM
           || classId == ActorFactory::CLASS_BUNGEE_WORM;
}

// Only the base name is searched, so a folder with the mark in its name does not count. The mark
// may stand anywhere in that name and its case matters: "a.xml.bak" is taken as XML, "a.XML" as
// packed.
bool IsXmlFile(vuz::io::IFileSystem* files, const char* name)
{
    const vuz::core::stringc base = files->getFileBasename(vuz::core::stringc(name), true);
    return base.size() >= std::strlen(XML_MARK) && std::strstr(base.c_str(), XML_MARK) != nullptr;
}

void ReportBadFile(const char* name, const std::string& error)
{
    // An empty error means there is nothing to report, which lets ReadActorFile call this after a
    // good read as well as a bad one.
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

// The whole packed file, read in one piece once its size is known to be an
// actor file's; false, with the file named, otherwise.
bool ReadPackedFile(vuz::io::IFileSystem* files, const char* name, std::vector<vuz::u8>& bytes)
{
    std::string fault;
    const vuz::io::SFileSizeLimit limit = {static_cast<vuz::s64>(ActorRecords::MAX_PACKED_FILE_BYTES),
                                           "of the most actors a level holds"};
    vuz::io::IReadFile* file = vuz::io::openWithinLimit(files, name, limit, &fault);
    if (!file) {
        ReportBadFile(name, fault);
        return false;
    }
    const vuz::s32 size = file->getSize();
    // A negative size is raised to zero before the cast, which would otherwise turn it into a huge
    // unsigned length.
    bytes.resize(static_cast<std::size_t>(std::max<vuz::s32>(size, 0)));
    const vuz::s32 count = size > 0 ? file->read(bytes.data(), static_cast<vuz::u32>(size)) : 0;
    // Dropped before the result is judged, so the failing return releases the file too.
    file->drop();
    // A short read fails like an empty file: the record reader is given the whole file or nothing.
    if (size <= 0 || count != size) {
        ReportBadFile(name, "empty or unreadable");
        return false;
    }
    return true;
}

// Each record of the actor file, packed or XML, to the sink; false, with the
// file named, for a file that cannot be read whole or a record the sink
// refuses.
bool ReadActorFile(vuz::io::IFileSystem* files, const char* name, const ActorRecords::RecordSink& sink)
{
    // Both readers are given this one buffer for the records. It ends with this call, so a sink
    // must not keep the pointer it receives.
    short record[ActorRecords::FIELD_COUNT];
    std::string error;
    if (!IsXmlFile(files, name)) {
        std::vector<vuz::u8> bytes;
        if (!ReadPackedFile(files, name, bytes))
            return false;
        const bool read = ActorRecords::ReadPacked(bytes.data(), bytes.size(), record, sink, &error);
        ReportBadFile(name, error);
        return read;
    }
    vuz::io::IXMLReader* reader = GSLevel::OpenLevelXml(name, &error);
    if (!reader) {
        ReportBadFile(name, error);
        return false;
    }
    const bool read = ActorRecords::ReadXml(reader, record, sink, &error);
    reader->drop();
    ReportBadFile(name, error);
    return read;
}

const char* const NO_HERO = "no hero: no record of CLASS_ID 1, 29 or 48 that plays";

} // namespace

// Judges by m_mainPlayers, which LoadActor fills, so it tells something about a file only after
// LoadLayers has run on it. A null name stands for the current level's file in the report.
bool GSLevel::HasHero(const char* name)
{
    if (!m_mainPlayers.empty())
        return true;
    ReportBadFile(name ? name : Game::m_curLevelLayerFile.c_str(), NO_HERO);
    return false;
}

// A trial read that builds no actor, so debug_LoadLayers can refuse a file while the present
// actors still stand. Passing it does not promise that LoadLayers succeeds, since Init and LoadRes
// are not tried here.
bool GSLevel::CheckLayers(const char* name)
{
    vuz::io::IFileSystem* files = GetGameFileSystem();
    if (!files)
        return false;
    if (!name)
        name = Game::m_curLevelLayerFile.c_str();
    // As LoadActor takes a hero as a main player.
    bool hero = false;
    const ActorRecords::RecordSink check = [this, &hero](short* r) {
        const unsigned short flags = CActor::GetActorSysFlag(r);
        // The maximum player count is asked for because this file's heroes are not in
        // m_mainPlayers, on which the other count rests.
        hero = hero || (IsMainPlayerClass(r[CActor::RECORD_CLASS_ID]) && CheckFlagCanLoadActor(flags) &&
                        CheckFlagCanActivateActor(flags, true));
        return true;
    };
    if (!ReadActorFile(files, name, check))
        return false;
    if (!hero)
        ReportBadFile(name, NO_HERO);
    return hero;
}

// Adds to m_actors without emptying it, so a reload has to call ReleaseAllActors first. On failure
// the actors filed so far stay in the level; the caller decides what becomes of them.
bool GSLevel::LoadLayers(const char* name)
{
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
    // The level cannot be built without its actors.
    if (!ReadActorFile(files, name, load))
        return false;
    if (!IsXmlFile(files, name)) {
        Game::CleanStartPosition();
        return true;
    }
    // Outside a race FileActor may insert an actor in front of the manager after LoadActor noted
    // its index. A manager filed at 3 stands at 4 once something goes in at 1, so the index is
    // looked up again when the list is complete.
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        if (m_actors[i]->m_classId == ActorFactory::CLASS_SPACE_OBJECT_MANAGER) {
            m_spaceObjectManagerIndex = static_cast<int>(i);
            break;
        }
    }
    return true;
}

// True means the file may go on, not that an actor was made: records ruled out by their flags,
// race objects without a manager and classes that yield no actor are passed over. False comes only
// from a failed Init or LoadRes, and the actor is deleted by then.
bool GSLevel::LoadActor(short* record)
{
    const unsigned short flags = CActor::GetActorSysFlag(record);
    if (!CheckFlagCanLoadActor(flags))
        return true;
    const int classId = record[CActor::RECORD_CLASS_ID];
    CActor* actor = nullptr;
    if (ActorFactory::IsRaceObjectClass(classId)) {
        // The manager pools the race's objects; without it they are skipped.
        CSpaceObjectManager* manager = GetSpaceObjectManager();
        if (!manager)
            return true;
        if (classId == CSpaceObjectManager::CLASS_RING)
            actor = manager->AddSpaceRing(record);
        else
            actor = manager->AddSpaceObject(record);
    } else {
        actor = ActorFactory::Create(classId);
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

    // Counted after Init and LoadRes, so a failed actor never adds to the enemies of its type.
    if (actor->m_killScore > 0) {
        const int tag = static_cast<int>(actor->GetType());
        Game::m_curLevelEnemyCount[tag] = Game::m_curLevelEnemyCount[tag] + 1;
    }
    if (IsMainPlayerClass(classId) && CheckFlagCanActivateActor(flags, true)) {
        m_mainPlayers.push_back(actor);
        // The timers run parallel to m_mainPlayers, entry for entry. Whatever adds or removes a
        // player must do the same here, as ForgetActor does.
        m_rebirthTimers.push_back(0.0f);
        ActivateActor(actor, true);
    }
    // The door, the plant, the hook and the seesaws find the companion here.
    if (classId == ActorFactory::CLASS_WOFFEL)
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
    if (classId == ActorFactory::CLASS_SPACE_OBJECT_MANAGER && m_spaceObjectManagerIndex < 0)
        for (vuz::u32 i = 0; i < m_actors.size(); ++i)
            if (m_actors[i] == actor)
                m_spaceObjectManagerIndex = static_cast<int>(i);
    return true;
}

// Puts the actor into m_actors, which owns it from then on, by its depth. In a race the order of
// the records is kept, so indices noted earlier stay valid. Elsewhere, depths arriving as 5, 3, 7,
// 4 give the list 5, 4, 3, 7: 5 and 7 each exceed the deepest so far and go to the back, while 3
// and 4 are inserted by the walk from the front.
void GSLevel::FileActor(CActor* actor)
{
    const float z = actor->m_posZ;
    if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE) {
        m_actors.push_back(actor);
    } else if (z > static_cast<float>(m_maxPosZ)) {
        m_actors.push_back(actor);
        // The fraction is cut off: a depth of 2.5 leaves 2 here, so a second actor at 2.5 still
        // counts as deeper and also goes to the back.
        m_maxPosZ = static_cast<int>(z);
    } else if (z <= -1.0f) {
        m_actors.push_front(actor);
    } else {
        vuz::u32 at = 0;
        // The walk stops at the first actor that is not deeper, so among equals the newcomer lands
        // in front.
        while (at < m_actors.size() && m_actors[at]->m_posZ > z)
            ++at;
        m_actors.insert(actor, at);
    }
}

// The comparison is strict: 0 in the low bits needs one player, 1 needs two. With no players
// nothing passes.
bool GSLevel::CheckFlagPlayerCount(unsigned short flags, int players)
{
    return static_cast<int>(flags & PLAYER_COUNT_BITS) < players;
}

// No difficulty bit set means every difficulty. With flags 0x30, difficulty 1 tests 0x20 and
// passes, while difficulty 2 tests 0x40 and fails. The range check comes first, which also keeps
// the shift from being negative.
bool GSLevel::CheckFlagDifficult(unsigned short flags, int difficulty)
{
    if (difficulty < 0 || difficulty >= Game::DIFFICULTY_COUNT)
        return false;
    unsigned short difficulties = flags & DIFFICULTY_BITS;
    if (difficulties == 0)
        difficulties = DIFFICULTY_BITS;
    return (difficulties & (1u << (FIRST_DIFFICULTY_BIT + difficulty))) != 0;
}

// With useMaximum the game's player count decides, otherwise the players not yet at game over.
// With two players and one of them out, an actor whose low bits are 1 passes the first way and
// fails the second.
bool GSLevel::CheckFlagCanActivateActor(unsigned short flags, bool useMaximum)
{
    const int players = useMaximum ? Game::m_playerCount : GetMainPlayerCount() - GetMainPlayerGameOverCount();
    return CheckFlagPlayerCount(flags, players) && CheckFlagDifficult(flags, Game::GetDifficulty());
}

void GSLevel::ReleaseAllActors()
{
    m_activeActors.clear();
    m_drawList.clear();
    // Main players are deactivated while they are all still alive and listed; both lists are
    // emptied only afterwards.
    for (vuz::u32 i = 0; i < m_mainPlayers.size(); ++i)
        InActivateActor(m_mainPlayers[i]);
    m_mainPlayers.clear();
    m_rebirthTimers.clear();
    // The world may outlive these actors (the editor reloads them): no body
    // of theirs may stay in it.
    Physics* physics = Physics::Instance();
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        // Must come before the delete: ForgetActor casts the actor dynamically and hands it to
        // m_linePhysics, which needs a live object.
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
    // This and the editor's indices below are positions in the list just emptied. ReleaseActor,
    // which removes a single actor, shifts them instead.
    m_spaceObjectManagerIndex = -1;
    m_maxPosZ = -1;
    m_editActor = -1;
    m_editPin = -1;
    m_pinActor = -1;
}

// Clears the level's other links to an actor about to go. It neither deletes the actor nor takes
// it out of m_actors; ReleaseActor and ReleaseAllActors do that themselves.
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
    // For an actor that is no submarine the cast gives null and the HUDs are left alone.
    if (ISubmarine* submarine = dynamic_cast<ISubmarine*>(actor))
        for (vuz::u32 i = 0; i < m_huds.size(); ++i)
            m_huds[i]->EndSubmarineTickDisplay(submarine);
}

LEVEL_TYPE GSLevel::GetLevelType() const
{
    return Game::m_curLevelType;
}

// Null when no manager is noted, when the index lies past the list, or when the actor there is of
// another class. LoadActor relies on that null to skip race objects.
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

// An index outside the list gives null, so callers can probe for a second player but must test the
// result.
CActor* GSLevel::GetMainPlayer(int i) const
{
    if (i < 0 || static_cast<vuz::u32>(i) >= m_mainPlayers.size())
        return nullptr;
    return m_mainPlayers[static_cast<vuz::u32>(i)];
}

void GSLevel::GiveSmallHealth(CActor* player, int x, int y)
{
    stBonus gift = {EBONUS_TYPE_HP_SMALL, x, y, 1};
    // The cast gives null when the player is null or not a CWorm.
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
    // The range is tested on the plain number, before the cast to the enumeration; other modes
    // leave the pad as it was.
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

// Only the first HUD shows the ticker, and without HUDs the call does nothing. ForgetActor, by
// contrast, ends it on all of them.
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
    // Points at the list Game itself holds, so the caller must not free it and sees later changes
    // to it.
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
