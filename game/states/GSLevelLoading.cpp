// The level's stepped loading, one step per frame behind the loading screen,
// and the tutorial picture that follows it.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/Lightning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "ai/framework/Physics.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/RenderFX.h"
#include "common/files/GameFileSystem.h"
#include "common/input/IPhonePad.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "core/os.h"
#include "core/vuzMath.h"
#include "io/FileSizeLimit.h"
#include "io/IReadFile.h"
#include "nodes/BCLevelSceneNode.h"
#include "scene/ISceneManager.h"
#include "states/BonusFile.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuSprites.h"
#include "states/UInterface.h"
#include "states/scenery/BackGroundEffectManager.h"
#include "states/scenery/CForegroundAnim.h"
#include "states/scenery/CForegroundAnimManager.h"
#include "states/tqBossHintDialog.h"
#include "video/IVideoDriver.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const TEXT_EFFECT_SPRITE = "data/2d/font_big.bsprite";
const char* const TROPHY_SPRITE = "data/2d/lumora.bsprite";
const char* const COW_SPRITE = "data/2d/cow.bsprite";
const float COW_SCALE = 0.5f;

// Every level's effects, then those of particular levels.
const int COMMON_EFFECTS[] = {3, 4, 2, 11, 13};
// A row names up to three further effects. Zero marks an unused place, so kind 0 cannot be
// requested here. LoadEffects goes through the whole table, so a level may have more than one row.
struct LevelEffects
{
    const char* level;
    int kinds[3];
};
const LevelEffects LEVEL_EFFECTS[] = {
    {"newScrapvale", {7, 6, 0}}, {"fyrn_2", {16, 8, 9}}, {"fyrn_1", {16, 0, 0}},     {"underWater_1", {15, 0, 0}},
    {"underWater_2", {15, 0, 0}}, {"thorn_02", {17, 0, 0}}, {"lab_01", {14, 0, 0}}, {"lab_03", {14, 0, 0}},
    // The capacitors' sparkle and the electric world's second dust.
    {"elect_02", {6, 18, 0}},
};

const int HINT_ALIGN = 2;

// Also the fault the failed step names when it ends the game.
void LogRefusedFile(const char* what, const char* why, const char* file)
{
    const std::string text = std::string(what) + " (" + why + ")";
    vuz::os::Printer::log(text.c_str(), file, vuz::ELL_ERROR);
    LoadFault::Record(file, text);
}

// The level plays without the refused entries; one line per file on
// standard error, as the game's other lines, and in the engine's log.
void ReportRefusedEntries(const char* file, int count, const std::string& first)
{
    // Reads "1 entry refused, the first ..." for one and "3 entries refused, the first ..." for
    // three.
    const std::string text =
        std::to_string(count) + (count == 1 ? " entry" : " entries") + " refused, the first " + first;
    std::fprintf(stderr, "game: %s: %s\n", file, text.c_str());
    vuz::os::Printer::log(text.c_str(), file, vuz::ELL_WARNING);
}

// Returns null for an empty name without recording a fault, so the caller decides whether a
// missing name is an error. A reader that is returned belongs to the caller, who must drop it.
vuz::io::IXMLReader* OpenXML(const vuz::core::stringc& file)
{
    if (file.size() == 0)
        return nullptr;
    std::string fault;
    vuz::io::IXMLReader* reader = GSLevel::OpenLevelXml(file.c_str(), &fault);
    if (!reader && !fault.empty())
        LoadFault::Record(file.c_str(), fault);
    return reader;
}

} // namespace

// Opens a file within the size limit and hands back a reader that the caller must drop. Null means
// failure, with the reason in why if the caller passed one.
vuz::io::IXMLReader* GSLevel::OpenLevelXml(const char* name, std::string* why)
{
    vuz::io::IFileSystem* files = GetGameFileSystem();
    vuz::io::IReadFile* file =
        vuz::io::openWithinLimit(files, name, {MOST_XML_FILE_BYTES, "a level's XML file holds"}, why);
    if (!file)
        return nullptr;
    vuz::io::IXMLReader* reader = files->createXMLReader(file);
    // Our own reference is given up whether or not a reader was made, so neither path leaks the
    // file.
    file->drop();
    if (!reader && why)
        *why = "empty or unreadable";
    return reader;
}

// Empty when the current id lies outside the level table. Comparisons with a level's name then
// fail, and the level counts as an ordinary one.
vuz::core::stringc GSLevel::CurrentLevelName()
{
    if (Game::m_curLevelId < 0 || Game::m_curLevelId >= Game::m_totalLevelNumber)
        return vuz::core::stringc();
    return vuz::core::stringc(Game::GetLevelName(Game::m_curLevelId));
}

// Does one step per call and returns whether it succeeded. The step number moves on even after a
// failure, so the caller must act on the result; calling again would go on with the next step. The
// order matters, since later steps use what earlier ones have loaded.
bool GSLevel::UpdateLoading()
{
    bool ok = true;
    switch (m_loadingStep) {
    case 0:
        InGameMediaPlayer::GetSingleton();
        break;
    case 1: {
        CSoundManager* sound = CSoundManager::GetSingleton();
        // Zero means that a bank did not load. If the common bank fails, the level's own is not
        // tried.
        ok = sound->LoadSound("ALL_LEVEL") != 0 && sound->LoadSound(Game::m_curLevel_SoundBank.c_str()) != 0;
        break;
    }
    case 2:
        ok = LoadBonusManager();
        break;
    case 3:
        ok = LoadPhyEnv();
        break;
    case 4:
        ok = LoadTriggers();
        break;
    case 5:
        // The level's actors take their pooled actors from a fresh pool.
        CAttachActorManager::GetSingleton()->Reset();
        CAttachActorExManager::GetSingleton()->Reset();
        CEyeWindow::ResetFlyEyePool();
        // The layers come first because the search for a hero needs the actors they bring. A level
        // without a hero fails the step.
        ok = LoadLayers(nullptr) && HasHero(nullptr);
        break;
    case 6:
        // Needs both the triggers of step 4 and the actors of step 5, as it joins them by id.
        ActorTriggerBanded();
        break;
    case 7:
        // A bungee level is entered at its round.
        if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE) {
            // Rounds count from zero, and StartHintDialog treats 1 and 2 as the later ones. A
            // bungee level of another name leaves m_round as it was.
            const vuz::core::stringc name = CurrentLevelName();
            if (name == "bungee_01")
                m_round = 0;
            else if (name == "bungee_02")
                m_round = 1;
            else if (name == "bungee_03")
                m_round = 2;
        }
        // Comes after the actors have been loaded, because an ordinary level starts with the
        // camera on its first main player.
        RePositionCamera();
        m_bHintShown = false;
        // A dialog from an earlier pass is freed first; deleting null does nothing.
        delete m_bossHint;
        m_bossHint = new tqBossHintDialog();
        m_bossHint->SetAlign(HINT_ALIGN);
        ok = m_bossHint->Init(L"", L"", 0, 0);
        break;
    case 8:
        // The loop ends at the first HUD that fails, and ok carries that failure out.
        for (unsigned i = 0; i < m_huds.size() && ok; ++i)
            ok = m_huds[i]->Load();
        break;
    case 9:
        ok = LoadEffects();
        break;
    case 10:
        LoadTrophySprites();
        ok = LoadBackground();
        break;
    case LOADING_STEP_WAIT_SCREEN:
        // Stays at this step until the loading screen has been drawn once.
        if (!UInterface::ms_bDrawLoadingOver)
            --m_loadingStep;
        else
            Game::LoadLevelData(true);
        break;
    case 12: {
        const vuz::core::stringc music = vuz::core::stringc(MUSIC_PREFIX) + Game::m_curLevelBG_Sound;
        CSoundManager::GetSingleton()->PlaySoundAsBG(music.c_str(), -1);
        m_bMusicStarted = true;
        break;
    }
    default:
        // Loading is over: the level fades in while the increment below
        // leaves LOADING_OVER.
        m_loadingStep = LOADING_OVER - 1;
        if (FadeInOut* fader = Root::GetSingleton()->m_fader) {
            // From opaque black to fully transparent black: only the alpha in the top byte
            // changes.
            fader->setColor(vuz::video::SColor(0xFF000000), vuz::video::SColor(0x00000000));
            fader->fadeIn(FADE_IN_TIME);
        }
        break;
    }
    // Runs after every step, which is why a step that wants to be run again, or to land on a given
    // number, first sets the value one lower.
    ++m_loadingStep;
    return ok;
}

bool GSLevel::LoadPhyEnv()
{
    return Physics::GetSingleton()->Create(Game::m_curLevelPhyFile.c_str());
}

// Reads into a list of its own, so a missing or refused file leaves the level's present triggers
// in place.
bool GSLevel::LoadTriggers()
{
    vuz::core::array<CTrigger*> triggers;
    int maxId = 0;
    if (!ReadTriggers(triggers, maxId))
        return false;
    ReplaceTriggers(triggers, maxId);
    return true;
}

// The level takes over the pointers in the list, so the caller must not delete them. Actors are
// linked to triggers by pointer, so after a replacement the links have to be made again with
// LinkBandedTriggers.
void GSLevel::ReplaceTriggers(const vuz::core::array<CTrigger*>& triggers, int maxId)
{
    DeleteTriggers();
    for (unsigned i = 0; i < triggers.size(); ++i)
        m_triggers.push_back(triggers[i]);
    m_maxTriggerId = maxId;
}

// There are three outcomes: a file that cannot be opened or is refused as a whole returns false,
// elements of unknown type are skipped and reported but still return true, and a file without
// faults returns true in silence.
bool GSLevel::ReadTriggers(vuz::core::array<CTrigger*>& triggers, int& maxId)
{
    const char* file = Game::m_curLevelTriggersFile.c_str();
    vuz::io::IXMLReader* reader = OpenXML(Game::m_curLevelTriggersFile);
    if (!reader) {
        vuz::os::Printer::log("Trigger file not found", file, vuz::ELL_ERROR);
        return false;
    }
    CTriggerFile::Faults faults;
    const bool whole = CTriggerFile::Read(reader, triggers, &maxId, &faults);
    // Dropped before the result is looked at, so the refused file's path releases the reader too.
    reader->drop();
    if (!whole) {
        LogRefusedFile("Trigger file refused", faults.document, file);
        return false;
    }
    // One line for the file, however many elements were skipped.
    if (faults.unknownTypes > 0)
        ReportRefusedEntries(file, faults.unknownTypes, faults.firstRefused);
    return true;
}

// The manager is initialised even if the level names no pickup file, which is a valid case here.
// The trigger file, by contrast, is required: an empty name makes ReadTriggers fail.
bool GSLevel::LoadBonusManager()
{
    if (!m_bonusManager->Init())
        return false;
    if (Game::m_curLevelBonusFile.size() == 0)
        return true;
    const char* file = Game::m_curLevelBonusFile.c_str();
    vuz::io::IXMLReader* reader = OpenXML(Game::m_curLevelBonusFile);
    if (!reader) {
        vuz::os::Printer::log("Pickup file not found", file, vuz::ELL_ERROR);
        return false;
    }
    BonusFile::Faults faults;
    const bool whole = BonusFile::Read(reader, *m_bonusManager, &faults);
    reader->drop();
    if (!whole) {
        LogRefusedFile("Pickup file refused", faults.document, file);
        return false;
    }
    if (faults.refused > 0)
        ReportRefusedEntries(file, faults.refused, faults.firstRefused);
    return true;
}

// At this point of the loading the spawn positions are the ones to link by, hence true.
void GSLevel::ActorTriggerBanded()
{
    LinkBandedTriggers(true);
}

// A linear search that returns the first trigger with the id, or null if there is none.
CTrigger* GSLevel::FindTrigger(int id) const
{
    for (unsigned t = 0; t < m_triggers.size(); ++t)
        if (m_triggers[t]->m_id == id)
            return m_triggers[t];
    return nullptr;
}

// Joins each actor to the triggers whose ids it carries and gives each of them the actor's
// position, either where it spawned or where it stands now. An id without a trigger is removed
// from the actor: with ids 4, 9, 12 and no trigger 9, the actor keeps 4 and 12. Walking the live
// list would skip 12, as it moves into the place of 9.
void GSLevel::LinkBandedTriggers(bool atSpawn)
{
    for (unsigned a = 0; a < m_actors.size(); ++a) {
        CActor* actor = m_actors[a];
        const vuz::core::vector2df at =
            atSpawn ? actor->m_spawnPos : vuz::core::vector2df(actor->m_pos.X, actor->m_pos.Y);
        // Unlinking shortens the list: walk a copy.
        const vuz::core::array<int> ids = actor->m_bandTriggerIds;
        for (unsigned j = 0; j < ids.size(); ++j) {
            CTrigger* found = FindTrigger(ids[j]);
            if (!found) {
                actor->UnBandTriggerID(ids[j]);
                continue;
            }
            // A plain cast of a float beyond the range of int is undefined in C++. This one turns
            // 812.9 into 812 and holds larger values at the limit.
            found->debug_SetLinkerPinPos(vuz::core::truncateSaturated<int>(at.X),
                                         vuz::core::truncateSaturated<int>(at.Y));
            actor->BandTrigger(found);
        }
    }
}

// A race level has a fixed camera at the origin, a bungee level a start point of its own, and
// other levels follow the players. Any shake is ended in all three cases. Depth sorting is
// switched on for a race and off for an ordinary level, while a bungee level leaves the flag
// alone.
void GSLevel::RePositionCamera()
{
    if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE) {
        m_camera.m_x = 0.0f;
        m_camera.m_y = 0.0f;
        m_camera.SetCameraMode(Camera::MODE_FIXED);
        m_camera.ShakeMe(Camera::SHAKE_NONE);
        m_bDepthSort = true;
        return;
    }
    if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE) {
        m_camera.m_x = 800.0f;
        m_camera.m_y = 350.0f;
        m_camera.SetCameraMode(Camera::MODE_BUNGEE);
        m_camera.ShakeMe(Camera::SHAKE_NONE);
        return;
    }
    // Without a main player the camera keeps the position it has.
    if (m_mainPlayers.size() > 0) {
        m_camera.m_x = m_mainPlayers[0]->m_pos.X;
        m_camera.m_y = m_mainPlayers[0]->m_pos.Y;
    }
    m_camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
    m_camera.ShakeMe(Camera::SHAKE_NONE);
    m_bDepthSort = false;
}

// The common kinds are pushed first, then those of the level's rows: elect_02 gets 3, 4, 2, 11, 13
// and then 6 and 18. The first kind that cannot be pushed fails the whole step, and the text
// effect and the pad are then not reached.
bool GSLevel::LoadEffects()
{
    for (int kind : COMMON_EFFECTS)
        if (!m_effects->Push(kind))
            return false;
    const vuz::core::stringc level = CurrentLevelName();
    for (const LevelEffects& entry : LEVEL_EFFECTS) {
        if (level != entry.level)
            continue;
        for (int kind : entry.kinds)
            if (kind != 0 && !m_effects->Push(kind))
                return false;
    }
    m_textEffect->Load(TEXT_EFFECT_SPRITE, true);
    // The sprite stays stopped and hidden until SetTextEffect starts one of its animations.
    m_textEffect->m_playing = false;
    m_textEffect->m_visible = false;
    if (m_pad)
        m_pad->Init();
    return true;
}

// Reports no result, so in its loading step only LoadBackground decides between success and
// failure.
void GSLevel::LoadTrophySprites()
{
    m_trophyIcons = new AnimObject2D();
    m_trophyIcons->Load(TROPHY_SPRITE, true);
    m_menuSprite = new AnimObject2D();
    m_menuSprite->Load(MENU_SPRITE_FILE, true);
}

// Builds the scene node, the pictures, the foreground, the scroll nodes and the cow in turn. A
// failure returns at once and leaves the parts made so far in their members. A race level gets no
// animated picture, foreground or lightning, so users of those members must allow for null.
bool GSLevel::LoadBackground()
{
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    if (!scene)
        return false;
    m_levelNode = new BCLevelSceneNode(scene->getRootSceneNode(), scene, -1, this, vuz::core::vector3df(),
                                       vuz::core::quaternion(), vuz::core::vector3df(1, 1, 1));
    if (!m_levelNode->LoadLevelData(Game::m_curLevelSceneNodeFile.c_str()))
        return false;

    // An empty name means a level without a far picture and is no error; a name whose file cannot
    // be loaded is one.
    if (Game::m_curLevelBackGroundFile.size() > 0) {
        m_farBackground = new AnimObject2D();
        // A missing picture fails the step with the resource error.
        if (!m_farBackground->TryLoad(Game::m_curLevelBackGroundFile.c_str(), true))
            return false;
        m_farBackground->m_playing = true;
        m_farBackground->m_visible = true;
        m_farBackground->SetAnimation(0, -1, false);
    }

    if (Game::m_curLevelType != LEVEL_TYPE_SPACE_RACE) {
        if (Game::m_curLevelBackGroundAnim.size() > 0) {
            m_farBackgroundAnim = new AnimObject2D();
            if (!m_farBackgroundAnim->TryLoad(Game::m_curLevelBackGroundAnim.c_str(), true))
                return false;
            m_farBackgroundAnim->m_playing = true;
            m_farBackgroundAnim->m_visible = true;
        }
        if (!LoadForeground())
            return false;
        if (Game::m_curLevelBackGroundType == BACKGROUND_LIGHTNING) {
            m_lightning = new Lightning();
            if (!m_lightning->Init())
                return false;
        }
    }

    if (!LoadScrollNodes())
        return false;

    // Loaded whatever the level's type. The cow advances only while m_bFlyingCow is set, since
    // UpdateBackGround does not update it otherwise.
    m_cow = new AnimObject2D();
    m_cow->Load(COW_SPRITE, true);
    m_cow->m_playing = true;
    m_cow->m_visible = true;
    m_cow->GetRenderFX()->SetScale(COW_SCALE, COW_SCALE);
    m_cow->SetAnimation(COW_ANIMATION, 1, false);
    // Must follow the loading of the far picture. The pointer is handed over as it stands, null
    // for a level without one.
    if (m_backgroundEffects)
        m_backgroundEffects->SetBackGround(m_farBackground);
    return true;
}

// Loads one kind per entry, in the order of the entries, because PlayForeground later pairs the
// two by index. A level without a foreground manager counts as loaded.
bool GSLevel::LoadForeground()
{
    if (!m_foreground)
        return true;
    for (unsigned i = 0; i < Game::m_foregroundProperties.size(); ++i) {
        const Game::FOREGROUND_PROPERTY& entry = Game::m_foregroundProperties[i];
        const int index = m_foreground->Load(static_cast<CForegroundAnimManager::FOREGROUND_TYPE>(entry.ground_type),
                                             entry.anim.c_str(),
                                             static_cast<CForegroundAnimManager::FOREGROUND_LAYER>(entry.layer));
        if (index < 0)
            return false;
        CForegroundAnim* kind = m_foreground->GetForegroundAnim(index);
        // A negative animID singles out no animation; otherwise the named one gets a probability
        // of 100.
        if (entry.animID >= 0)
            kind->SetAnimProbability(entry.animID, 100.0f);
        kind->SetV(entry.vx_near, entry.vy);
        kind->m_posMin = entry.pos_min;
        kind->m_posMax = entry.pos_max;
        // The intervals are kept as unsigned numbers, and casting a negative float to one is
        // undefined. Saturating turns -5 into 0.
        kind->m_intervalTimeMin = vuz::core::truncateSaturated<unsigned>(entry.interval_time_min);
        kind->m_intervalTimeMax = vuz::core::truncateSaturated<unsigned>(entry.interval_time_max);
        kind->m_posV0 = entry.pos_v_0;
        // Started last, so that the speeds, positions and intervals set above already hold when it
        // begins.
        kind->Play(entry.initAnimNum);
    }
    return true;
}

// With all set, each kind is played with its own initial number; otherwise only those with a
// negative number are, with 1 instead. For the numbers 3 and -1 the first way plays 3 and -1, the
// second leaves the first kind alone and plays 1 on the other.
void GSLevel::PlayForeground(bool all)
{
    if (!m_foreground)
        return;
    // A level whose loading stopped has fewer kinds than entries.
    const int count = m_foreground->GetForegroundAnimCount();
    for (int i = 0; i < count && i < static_cast<int>(Game::m_foregroundProperties.size()); ++i) {
        const int initAnimNum = Game::m_foregroundProperties[static_cast<unsigned>(i)].initAnimNum;
        if (all)
            m_foreground->GetForegroundAnim(i)->Play(initAnimNum);
        else if (initAnimNum < 0)
            m_foreground->GetForegroundAnim(i)->Play(1);
    }
}

// A row with a name matches by name alone, and its type of -1 is not looked at; a row without one
// matches by type. The first match wins, so the race row goes before any name listed after it. A
// race level called space_1 matches no name and gets tutorial_03. Without a match the result is an
// empty string and not null, so callers can test its length.
const char* GSLevel::GetTutorialPicture(const char* levelName, int levelType)
{
    const struct
    {
        const char* level;
        int type;
        const char* picture;
    } pictures[] = {
        // Kept, though no level bears the second name any more (the junkyard
        // took in its bosses): its picture is not made.
        {"newScrapvale", -1, "data/2d/tutorial_01.png"}, {"newScrapvale2", -1, "data/2d/tutorial_02.png"},
        {nullptr, LEVEL_TYPE_SPACE_RACE, "data/2d/tutorial_03.png"}, {"fyrn_1", -1, "data/2d/tutorial_04.png"},
        {"underWater_1", -1, "data/2d/tutorial_05.png"}, {"underWater_2", -1, "data/2d/tutorial_05.png"},
        {nullptr, LEVEL_TYPE_BUNGEE, "data/2d/tutorial_06.png"}, {"tibbet", -1, "data/2d/tutorial_07.png"},
        {"lab_01", -1, "data/2d/tutorial_08.png"},
    };
    for (const auto& entry : pictures) {
        if (entry.level ? (levelName && std::strcmp(levelName, entry.level) == 0) : levelType == entry.type)
            return entry.picture;
    }
    return "";
}

// Returns true once the level may play. The first call returns false even without a picture, as it
// only settles whether there is one. With a picture, further calls return false until the tap, the
// call that takes the tap returns false as well, and the next one goes on to the play frame.
bool GSLevel::UpdateTutorial()
{
    if (m_bTutorialShowing) {
        // A desktop's pad keys tap the picture away as well.
        if (m_pad)
            m_pad->OfferPlacesToKeysForATap();
        Mouse* mouse = Root::GetSingleton()->GetMouse();
        if (mouse && m_tutorialTap.Tapped(*mouse)) {
            m_bTutorialShowing = false;
            m_bTutorialDone = true;
            sJustQuitFromTutor = true;
            CSoundManager* sound = CSoundManager::GetSingleton();
            sound->PlaySound("SFX/BROWSE", 0, false);
            sound->PlaySound("SFX/WORMHOP2", 0, false);
            // The tap that closed the picture should not act in the level as well.
            ClearInput();
        }
        return false;
    }
    if (!m_bTutorialDone) {
        m_tutorialPicture = GetTutorialPicture(CurrentLevelName().c_str(), Game::m_curLevelType);
        if (m_tutorialPicture.size() > 0) {
            m_bTutorialShowing = true;
            // Armed as the picture appears, so that a touch already down from the loading screen
            // does not close it at once.
            m_tutorialTap.Arm();
        } else {
            m_bTutorialDone = true;
        }
        // The returned texture is not used: asking for it here loads the picture before it is
        // first drawn.
        if (vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver)
            if (m_bTutorialShowing)
                driver->getTexture(m_tutorialPicture);
        return false;
    }
    // The play frame ends the loading on every frame from now on.
    if (m_loadingStep == LOADING_OVER) {
        // Reached once per loading, since the play frame that follows sets the step to -1.
        UInterface::ReleaseLoading();
        Game::InitAchivementLevel1upNum();
        // A game interrupted during the loading starts the level under the pause menu.
        if (g_isInterrupted)
            GSManager::GetSingleton()->PushGameState(GSManager::GS_IGM_MENU);
    }
    return true;
}
