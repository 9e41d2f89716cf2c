#include "app/CApplication.h"

#include "video/CNullDriver.h"
#include "video/SMaterial.h"

#include "DesktopTouch.h"

#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "app/ExampleEventReceiver.h"
#include "common/draw2d/FadeInOut.h"
#include "app/IGMEditor.h"
#include "client/files/LumoraDataFile.h"
#include "client/files/LumoraProfileFile.h"
#include "client/files/LumoraTrophyFile.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/CMemoryStream.h"
#include "common/input/InputDevice.h"
#include "common/input/InputManager.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "device/VuzDevice.h"
#include "io/IFileList.h"
#include "io/IFileSystem.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeFactory.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "states/menu/MenuLayout.h"
#include "states/tqDialogBox.h"

#include <cstring>
#include <cwchar>
#include <string>

bool g_bShowFPS = false;
tqDialogBox g_HelpDialog;

namespace {

const unsigned long STREAM_BUFFER_SIZE = 1024;
const char* const UPDATE_FOLDER = "data/update";
const char* const UPDATE_ARCHIVE_EXTENSION = "zip";

const char* const TEXT_NODE_TYPE = "BCTextSceneNode";
// The first is the layer every 2D pass batches into.
const char* const TEXT_LAYER_NAMES[] = {Graphics::BATCH_LAYER_NAME, "TEXT_NODE_LAYER_01"};
const float TEXT_LAYER_Z = 330.0f;
// The game's own node factory comes after the scene manager's.
const unsigned GAME_NODE_FACTORY = 1;

struct DeviceLanguage
{
    const char* code;
    LangMgr::MULTILANG id;
};

// Tested in this order.
const DeviceLanguage DEVICE_LANGUAGES[] = {
    {"en", LangMgr::LANG_EN}, {"de", LangMgr::LANG_DE}, {"fr", LangMgr::LANG_FR},
    {"it", LangMgr::LANG_IT}, {"es", LangMgr::LANG_ES}, {"ja", LangMgr::LANG_JP},
};

const int FPS_FONT = 1;
const int FPS_TEXT_SIZE = 32;
const int FPS_TEXT_RIGHT_MARGIN = 300;
const int FPS_TEXT_Y = 54;
const int FPS_TEXT_SPACING = 16;
const vuz::u32 WHITE = 0xFFFFFFFFu;

// Truncated toward zero; a value beyond the 16-bit range (a volume set far
// above 1) is held at its end instead of wrapping.
vuz::s16 StoredOption(float scaled)
{
    if (scaled != scaled)
        return 0;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<vuz::s16>(static_cast<int>(scaled));
}

LangMgr::MULTILANG LanguageOfDevice()
{
    char code[16] = {};
    GetDeviceLanguage(code);
    const int id = LanguageOfCode(code);
    if (id >= 0)
        return static_cast<LangMgr::MULTILANG>(id);
    gSysLangNotSupport = true;
    return LangMgr::LANG_EN;
}

void CreateInputDevices()
{
    InputManager* input = InputManager::GetSingleton();
    for (const char* name : KEYBOARD_NAMES)
        input->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
    input->CreateInputDevice(INPUT_DEVICE_MOUSE, MOUSE_NAME);
    input->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, TOUCHPAD_NAME);
}

// A text layer under the scene root, which holds its reference.
vuz::scene::ISceneNode* AddTextLayer(vuz::scene::ISceneNodeFactory* factory, const char* name)
{
    vuz::scene::ISceneNode* node = factory->addSceneNode(TEXT_NODE_TYPE, nullptr);
    if (!node)
        return nullptr;
    node->setName(name);
    node->setPosition(vuz::core::vector3df(0.0f, 0.0f, TEXT_LAYER_Z));
    return node;
}

// The online client's saved files are the player's too: one that stands but
// is not as the client writes it is kept aside before the client writes
// over it, and told with the game's own.
void DistrustDamagedOnlineFiles()
{
    const struct
    {
        bool (*isDamaged)(std::string&);
        const char* name;
        Game::UnreadSave kind;
    } files[] = {
        {lumora::LumoraTrophyFile::IsDamaged, lumora::LumoraTrophyFile::NAME, Game::UNREAD_PROGRESS},
        {lumora::LumoraProfileFile::IsDamaged, lumora::LumoraProfileFile::NAME, Game::UNREAD_SETTINGS},
    };
    for (const auto& file : files) {
        std::string why;
        char path[lumora::LumoraDataFile::PATH_SIZE];
        if (file.isDamaged(why) && lumora::LumoraDataFile::PathOf(file.name, path, sizeof path))
            Game::DistrustSaveFile(path, why, file.kind);
    }
}

void DrawFrameCounter()
{
    Font* font = FontManager::GetSingleton()->GetFont(static_cast<FontManager::FontType>(FPS_FONT));
    if (!font)
        return;
    GFX_StartUIRender();
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->mCacheEnabled = false;
    wchar_t text[FPS_TEXT_SIZE];
    std::swprintf(text, FPS_TEXT_SIZE, L"FPS:%d", static_cast<int>(gFps));
    const vuz::u32 previous = font->GetFontColor();
    font->SetFontColor(WHITE);
    font->DrawText(text, SCREEN_WIDTH - FPS_TEXT_RIGHT_MARGIN, FPS_TEXT_Y, Font::ALIGN_RIGHT, -1, nullptr,
                   FPS_TEXT_SPACING);
    font->SetFontColor(previous);
    GFX_EndUIRender();
}

} // namespace

CApplication::CApplication()
    : m_timer(new UniqueTimer()), m_fader(new FadeInOut()), m_igpFlags(), m_igpSendInfo(nullptr), m_unused(false),
      m_eventReceiver(new ExampleEventReceiver()), m_textLayer(nullptr), m_mediaPlayer(nullptr),
      m_stream(new CMemoryStream(new char[STREAM_BUFFER_SIZE], STREAM_BUFFER_SIZE))
{
    Root::GetSingleton()->m_timer = m_timer;
    Root::GetSingleton()->m_fader = m_fader;
}

// Runs after Root is gone: nothing here may reach Root, or it would come back.
CApplication::~CApplication()
{
    Root* root = Root::Instance();
    if (root && root->m_timer == m_timer)
        root->m_timer = nullptr;
    if (root && root->m_fader == m_fader)
        root->m_fader = nullptr;
    SAFE_DELETE(m_igpSendInfo);
    SAFE_DELETE(m_timer);
    SAFE_DROP(m_textLayer);
    SAFE_DELETE(m_fader);
    SAFE_DELETE(m_eventReceiver);
    char* streamBuffer = m_stream ? m_stream->GetData() : nullptr;
    SAFE_DELETE(m_stream);
    delete[] streamBuffer;
}

bool CApplication::StartUp()
{
    TextureCache::GetSingleton();

    Root* root = Root::GetSingleton();
    vuz::VuzDevice* device = root->m_device;
    if (!device)
        return false;
    InstallIGMEditorHooks(true);
    vuz::video::IVideoDriver* driver = root->m_driver;
    // Textures are known by the names the game asks for, not by their full paths.
    if (vuz::video::CNullDriver* base = dynamic_cast<vuz::video::CNullDriver*>(driver))
        base->setTextureFullPathMode(false);

    vuz::io::IFileSystem* fileSystem = device->getFileSystem();
    if (!fileSystem)
        return false;
    // Content is found beside the executable, wherever the program was started.
    fileSystem->changeWorkingDirectoryTo(appPath);

    if (!InitVideoDriver(driver))
        return false;

    if (!CSoundManager::GetSingleton()->StartUp())
        return false;

    LangMgr::SetLangId(LanguageOfDevice());
    if (!LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::GetLangId()), LangMgr::TEXT_MENU,
                                LangMgr::MENU_STRING_COUNT))
        return false;

    device->setEventReceiver(m_eventReceiver);
    CreateInputDevices();

    root->m_graphics = new Graphics();

    DetectUpdate();

    vuz::scene::ISceneManager* sceneManager = root->m_sceneManager;
    vuz::scene::ISceneNodeFactory* factory =
        sceneManager ? sceneManager->getSceneNodeFactory(GAME_NODE_FACTORY) : nullptr;
    if (factory) {
        if (vuz::scene::ISceneNode* layer = AddTextLayer(factory, TEXT_LAYER_NAMES[0])) {
            m_textLayer = static_cast<BCTextSceneNode*>(layer);
            m_textLayer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
            m_textLayer->grab();
        }
        AddTextLayer(factory, TEXT_LAYER_NAMES[1]);
    }

    if (!InitLua())
        return false;

    Game::InitLevelInfo();
    // A layout that puts the menu pages' rows or the HUD off the screen ends
    // the start, not the first visit of the menu or a level.
    if (HasMenuLayout()) {
        ReadMenuLayout();
        UInterface::ReadLayout();
    }
    // A level table that failed, or a level script without one, offers no
    // level to play or to start in.
    if (!IsResourceError() && Game::m_totalLevelNumber < 1)
        SetResourceError(std::string(LEVEL_CONFIG_SCRIPT) + ": `" + Game::LEVEL_COUNT_FUNCTION + "' is not a function");
    if (IsResourceError())
        return false;
    Game::ReadOptionData();
    Game::ReadSaveGameData();
    DistrustDamagedOnlineFiles();
    Game::TellUnreadSaves();

    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LOGO, nullptr, false);

    m_mediaPlayer = new InGameMediaPlayer();
    // The logo's files are the start-up's last: without them no state runs,
    // the one asked for with --state included.
    return !IsResourceError();
}

bool CApplication::DetectUpdate()
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    vuz::io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    if (!fileSystem) {
        GAME_ASSERT(false);
        return false;
    }

    const vuz::core::stringc previous = fileSystem->getWorkingDirectory();
    if (!fileSystem->changeWorkingDirectoryTo(UPDATE_FOLDER))
        return false;
    vuz::io::IFileList* list = fileSystem->createFileList();
    if (!fileSystem->changeWorkingDirectoryTo(previous.c_str())) {
        if (list)
            list->drop();
        return false;
    }
    if (!list)
        return false;

    // The list is sorted: the last name is mounted first and so wins.
    for (vuz::u32 i = list->getFileCount(); i-- > 0;) {
        const char* name = list->getFullFileName(i);
        const char* dot = name ? std::strrchr(name, '.') : nullptr;
        if (!dot)
            continue;
        if (std::strcmp(dot + 1, UPDATE_ARCHIVE_EXTENSION) == 0)
            fileSystem->addZipFileArchive(name, true, false);
    }
    list->drop();
    return true;
}

void CApplication::Update(int interval)
{
    if (gSingleStepEnabled) {
        if (!gStepForward)
            return;
        gStepForward = false;
    } else {
        gStepForward = false;
    }

    m_timer->Tick(interval);

    if (IsResourceError()) {
        Root::GetSingleton()->m_device->closeDevice();
        return;
    }

    CSoundManager::GetSingleton()->Update();
    InputManager::GetSingleton()->Update();
    // A desktop's keys lean its stand-in accelerometer by the frame's time.
    platform::DesktopTouch::Get().AdvanceLean(m_timer->GetIntervalTime());
    if (Game::UpdateTask())
        return;
    GSManager::GetSingleton()->Update();
}

void CApplication::Render()
{
    if (IsResourceError())
        return;

    GSManager::GetSingleton()->Draw();
    Game::RenderTask();
    if (m_textLayer)
        m_textLayer->ClearMeshBuffers();
    if (IGMEditor* editor = GetIGMEditor())
        editor->Render();
    m_fader->draw();

    if (g_bShowFPS)
        DrawFrameCounter();

    if (isInIGP())
        return;
    static const vuz::video::SMaterial s_defaultMaterial;
    Root::GetSingleton()->m_driver->setMaterial(s_defaultMaterial);
}

void CApplication::ShutDown()
{
    SAFE_DELETE(GSManager::Instance());
    SAFE_DELETE(CAttachActorManager::Instance());
    SAFE_DELETE(CAttachActorExManager::Instance());
    ReleaseIGMEditor();
    InstallIGMEditorHooks(false);
    CSoundManager::GetSingleton()->ShutDown();
    LangMgr::SetLangId(LangMgr::LANG_EN);
    g_HelpDialog.Release();
    SAFE_DELETE(Root::GetSingleton()->m_graphics);
    ReleaseLua();
    Game::ReleaseLevelInfo();
    Game::ReleaseAllTasks();
}

void SaveGameOptions()
{
    // A start-up that failed before reading the options has none of the
    // player's settings: saving would put silence over the player's file.
    if (!Game::IsOptionDataRead())
        return;
    OPTION_DATA data = *Game::GetOptionData();
    CSoundManager* sound = CSoundManager::GetSingleton();
    data.sfxVolume = StoredOption(sound->GetSFXVolume() * 1000.0f);
    data.bgmVolume = StoredOption(sound->GetBGMVolume() * 1000.0f);
    data.touchpadMode = static_cast<vuz::s16>(touchpad_mode);
    data.language = static_cast<vuz::s16>(LangMgr::GetLangId());
    data.motionSensor = StoredOption((GetMotionSensor() + 0.5f) * 1000.0f);
    data.reorientation = IsReorientationEnabled() ? 1 : 0;
    data.bannerMessages = IsBannerMessageEnabled() ? 1 : 0;
    Game::SaveOptionData(data);
}

int LanguageOfCode(const char* code)
{
    for (const DeviceLanguage& language : DEVICE_LANGUAGES) {
        if (code && std::strcmp(code, language.code) == 0)
            return language.id;
    }
    return -1;
}
