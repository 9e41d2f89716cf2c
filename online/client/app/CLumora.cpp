/*
 * Runs the online client one frame at a time. The first Update loads packs, fonts, sprites and
 * texts and pushes either the sign-in screen or the broken-pack screen. Each later frame turns the
 * latest touch into an event, deletes popped screens, pushes pending ones and lets the top screen
 * animate, handle the event and paint. Screens change the stack from inside their own methods, so
 * a normal pop only lowers the top index and leaves the deletion to the next frame. The functions
 * for the profile and trophy files are apart from this and work on local objects without a running
 * client.
 */
#include "client/app/CLumora.h"

#include "client/files/LumoraDataFile.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraImage.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/graphics/PngTexture.h"
#include "client/input/CLumoraTouchpad.h"
#include "client/files/LumoraProfileFile.h"
#include "client/files/LumoraTrophyFile.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/screens/LumoraState.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateBrokenPack.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/text/StringManager.h"

#include "common/text/LangMgr.h"

#include "gui/BuiltInFont.h"
#include "video/IImage.h"

#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/CPhoneSocket.h"
#include "services/korvo/KVApi.h"

#include "client/math/Math.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Set by the constructor and cleared at the very end of the destructor, so screens can still reach
// the client while they are being deleted.
CLumora* g_pLumoraInstance = nullptr;
lumora::CGLImage* g_pAvatarImage = nullptr;

namespace {
// Artwork language of each language index; both English slots share theirs.
const int ZANDU_LANG_MAP[lumora::StringManager::LANGUAGE_COUNT] = {0, 0, 1, 2, 4, 3};
const char FONT_PACK[] = "lmo_font.pak";
const char RESOURCE_PACK[] = "lmo_res.pak";
const char STRING_PACK[] = "lmo_str.pak";
const char FONT_IMAGE[] = "font";
// The position here is the index GetASprite takes; the name serves both to load the sprite and to
// report it when it cannot be read.
const char* const k_sprites_name[CLumora::SPRITE_COUNT] = {"menu", "flag"};
// Extra character spacing of each font.
const int szFontCharSpace[CLumora::FONT_COUNT] = {-2, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, -3, 0, 0};
// Both colours go to SetARGBColor with alpha in the top byte: opaque black here, opaque blue
// below.
const unsigned CLEAR_COLOUR = 0xFF000000u;
const unsigned BUTTON_COLOUR = 0xFF0000FFu;
} // namespace

// Loads nothing yet: m_graphics stays null, which makes the first Update call Initialize. The text
// is kept as a pointer, not copied, so it must outlive the client.
CLumora::CLumora(void* a, void* b, void* c, int languageIndex, char* text, bool leaderBoard)
    : m_strings(new lumora::StringManager()), m_sprites{}, m_pendingInvitation(nullptr),
      m_pendingDisconnect(nullptr), m_popped(false), m_terminated(false), m_resPack(nullptr),
      m_resourceManager(new lumora::CLumoraResourceManager()), m_display(nullptr), m_width(SCREEN_WIDTH),
      m_height(SCREEN_HEIGHT), m_graphics(nullptr), m_fonts{}, m_builtInFont(nullptr), m_touchpad(nullptr), m_stack{}, m_top(0),
      m_creationPointers{a, b, c}, m_languageIndex(languageIndex), m_creationText(text),
      m_leaderBoard(leaderBoard), m_loginText{}, m_inviteToPlay(true), m_dropGameModeChoice(false), m_advert{},
      m_advertImage(nullptr), m_touchX(0), m_touchY(0), m_touchDown(false), m_imageCount(0), m_images{}
{
    // A client made while another still exists takes the pointer over; the destructor of the older
    // one then leaves it alone.
    g_pLumoraInstance = this;
    lumora::CPhoneSocket::Startup();
}

CLumora::~CLumora()
{
    delete g_pAvatarImage;
    g_pAvatarImage = nullptr;
    delete m_advertImage;
    delete m_resPack;
    delete m_resourceManager;
    // Nulled as well as deleted, because the screens are deleted further down and may still ask
    // the client for it through g_pLumoraInstance. The fonts, sprites and texts are treated the
    // same way.
    m_resourceManager = nullptr;
    delete m_display;
    delete m_graphics;
    for (CLumoraFont*& font : m_fonts) {
        delete font;
        font = nullptr;
    }
    for (CLumoraFont* font : m_setAsideFonts)
        delete font;
    m_setAsideFonts.clear();
    // Several fonts may share this one sprite, so it is deleted once, here, after the fonts that
    // were given it.
    delete m_builtInFont;
    m_builtInFont = nullptr;
    delete m_touchpad;
    delete m_strings;
    m_strings = nullptr;
    for (CLumoraASprite*& sprite : m_sprites) {
        delete sprite;
        sprite = nullptr;
    }
    // The last screen takes the shared services with it.
    for (LumoraState*& screen : m_stack) {
        // The slot is emptied before the delete, so a lookup made from the screen's destructor
        // cannot find the screen that is going away.
        LumoraState* doomed = screen;
        screen = nullptr;
        delete doomed;
    }
    for (LumoraState* doomed : m_displaced)
        delete doomed;
    m_displaced.clear();
    // An invitation screen clears its pending slot when deleted.
    delete m_pendingInvitation;
    // Null once the screen has been pushed, as the stack then owns it; what is left here was never
    // shown.
    delete m_pendingDisconnect;
    lumora::CPhoneSocket::Clearup();
    // Nothing may reach a client that is gone.
    if (g_pLumoraInstance == this)
        g_pLumoraInstance = nullptr;
}

int CLumora::Update()
{
    // SetupGraphics fills m_graphics, so this runs once. It also makes the touch pad, which is
    // used a few lines below without a check.
    if (!m_graphics)
        Initialize();
    // Sign-outs of sessions left behind go on in the client's frames too.
    lumora::BackgroundSignOut::Update();
    lumora::_event event{};
    m_touchpad->Update(m_touchX, m_touchY, m_touchDown);
    m_touchpad->SetTouchEvent(event);
    // Popped screens are deleted here, before this frame calls into a screen, so none is destroyed
    // in the middle of its own animation or event code. The waiting invitation is then given the
    // present top screen, since the one it remembered may just have been deleted.
    if (m_popped) {
        PopLumoraStateAction();
        if (m_pendingInvitation)
            m_pendingInvitation->SetLastState(GetCurState());
    }
    // Popping the last screen is how the client ends: the next frame finds the stack empty, sets
    // the flag and returns it without painting.
    if (!GetCurState()) {
        TerminateGame();
        lumora::KV_DEBUG_FINALIZE();
        return m_terminated;
    }
    PushPendingScreens();
    // The top screen is asked for again before each step, because the step before may have pushed
    // or popped one.
    if (LumoraState* screen = GetCurState())
        screen->UpdateAnimation();
    if (LumoraState* screen = GetCurState())
        screen->HandleEvent(event);
    Paint();
    return m_terminated;
}

void CLumora::handleTouch(float x, float y, bool down)
{
    m_touchX = x;
    m_touchY = y;
    m_touchDown = down;
}

// Needs a screen on the stack, as the top is used without a null check; Update returns earlier
// when there is none.
void CLumora::PushPendingScreens()
{
    // An invitation waits while the top screen reports IsProcess, and is not pushed over an
    // invitation already on top. A disconnect screen does not wait for IsProcess.
    LumoraState* top = GetCurState();
    if (m_pendingInvitation && top->State() != LumoraState::STATE_CHAT_INVITATION && !top->IsProcess()) {
        // The slot keeps pointing at the screen until its destructor clears it.
        if (PushLumoraState(m_pendingInvitation)) {
            m_pendingInvitation->CancelRequest();
            m_pendingInvitation->RegisterOnlineObject();
        }
    }
    // Read again because the invitation may have become the top screen just now; a disconnect
    // screen can then go above it in the same frame.
    top = GetCurState();
    if (m_pendingDisconnect && top->State() != LumoraState::STATE_DISCONNECT) {
        // The slot is emptied only when the push succeeds. With a full stack the screen stays
        // pending and is tried again next frame.
        if (PushLumoraState(m_pendingDisconnect))
            m_pendingDisconnect = nullptr;
    }
}

// The order matters: packs are opened before the sprites are read from them, and each check
// follows the loading it judges. As CheckPack keeps the first fault, a font problem is reported
// before a picture problem, and that before a text problem.
void CLumora::Initialize()
{
    m_imageCount = 0;
    m_loginText[0] = '\0';
    SetupGraphics();
    OpenPacks();
    m_touchpad = new lumora::CLumoraTouchpad();
    LoadSprites();
    if (m_resPack)
        CheckPack(*m_resPack, true, UnusableSprite());
    else if (m_packFault.empty() && !UnusableSprite().empty())
        // Not opened, with no pictures beside it either: the sign-in page
        // would be drawn without them, so the pack is named with the reason.
        m_packFault = std::string(RESOURCE_PACK) + ": " + m_resPackOpenFailure;
    LoadStrings();
    if (m_packFault.empty()) {
        PushLumoraState(new LumoraStateLogin(this));
        return;
    }
    // A sign-in page without its pictures or texts would be no use.
    std::fprintf(stderr, "online client: %s\n", m_packFault.c_str());
    PushLumoraState(new LumoraStateBrokenPack(this, m_packFault));
}

void CLumora::SetupGraphics()
{
    m_display = new lumora::CLumoraDisplay();
    m_display->InitializeScreen();
    m_graphics = new lumora::CLumoraGraphicsGL();
    // The orientation is set before UpdateOrientation, which reads the display's current mode to
    // choose the screen size.
    m_display->SetDeviceOrientation(0);
    UpdateOrientation();
}

// One pack object serves twice: first for the fonts, then, after Close, for the pictures. Opened
// the second time it stays registered and passes to m_resPack; otherwise it is deleted here.
void CLumora::OpenPacks()
{
    // The fonts come from their own pack, closed once they are read; an
    // unopened pack finds nothing and leaves them to plain files.
    lumora::CLumoraResFile* pack = new lumora::CLumoraResFile();
    const bool fontsOpened = pack->Open(FONT_PACK);
    if (!fontsOpened)
        pack->Close();
    m_resourceManager->AddResFile(pack);
    InitFont();
    m_resourceManager->RemoveResFile(pack);
    // Must come before the built-in font is put in, or UnusableFont would find whole fonts and the
    // fault would go unreported.
    CheckPack(*pack, fontsOpened, UnusableFont());
    UseBuiltInFontWhereUnusable();
    pack->Close();
    if (pack->Open(RESOURCE_PACK)) {
        m_resourceManager->AddResFile(pack);
        m_resPack = pack;
    } else {
        // With opened false only a fault the pack itself recorded counts. The reason it did not
        // open is copied out before the delete, and Initialize uses it if the sprites turn out
        // unusable too.
        CheckPack(*pack, false, std::string());
        m_resPackOpenFailure = pack->GetOpenFailure();
        delete pack;
    }
}

void CLumora::CheckPack(const lumora::CLumoraResFile& pack, bool opened, const std::string& unusable)
{
    // The first fault wins; later ones are usually less telling and are dropped.
    if (!m_packFault.empty())
        return;
    if (!pack.GetFault().empty())
        m_packFault = pack.GetFault();
    else if (opened && !unusable.empty())
        m_packFault = pack.GetName() + ": " + unusable;
}

namespace {

bool IsUsable(const CLumoraASprite* sprite)
{
    return sprite && !sprite->IsEmpty() && sprite->GetImage() && sprite->GetImage()->GetWidth() > 0;
}

// The engine's built-in GUI font as the glyph sprite of a client font; null
// when it cannot be made.
CLumoraASprite* BuiltInFontSprite()
{
    vuz::core::array<vuz::core::rect<vuz::s32>> glyphs;
    vuz::video::IImage* picture = vuz::gui::createBuiltInFontImage(glyphs);
    if (!picture)
        return nullptr;
    const int width = picture->getDimension().Width;
    const int height = picture->getDimension().Height;
    // The texture is square, so it can be larger than the picture; the part not covered stays
    // zero, which is fully transparent.
    const int side = lumora::PngTexture::SideFor(width, height);
    // RGBA, rows bottom first as the sprites' textures lie.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
    // If lock gives null the loop below ends at once and the whole sheet stays transparent.
    const auto* rows = static_cast<const std::uint8_t*>(picture->lock());
    for (int y = 0; rows && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            // Rows are stepped by the pitch, which may be more than width * 4. The copy through
            // memcpy avoids reading a 32-bit value from a byte pointer that may not be aligned for
            // it.
            std::memcpy(&argb, rows + static_cast<std::size_t>(y) * picture->getPitch() + x * 4u, sizeof argb);
            // Turns the picture upside down: with side 256, picture row 0 goes to texture row 255
            // and row 10 to row 245.
            std::uint8_t* texel = &rgba[(static_cast<std::size_t>(side - 1 - y) * side + x) * 4];
            // Reorders ARGB to RGBA: 0x80FF4020 becomes the bytes FF, 40, 20, 80.
            texel[0] = static_cast<std::uint8_t>(argb >> 16);
            texel[1] = static_cast<std::uint8_t>(argb >> 8);
            texel[2] = static_cast<std::uint8_t>(argb);
            texel[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    picture->unlock();
    picture->drop();
    // The boxes keep the picture's own coordinates, counted from its upper left corner, although
    // the texture rows were turned over.
    std::vector<CLumoraASprite::Box> boxes;
    for (vuz::u32 i = 0; i < glyphs.size(); ++i)
        boxes.push_back({glyphs[i].UpperLeftCorner.X, glyphs[i].UpperLeftCorner.Y, glyphs[i].getWidth(),
                         glyphs[i].getHeight()});
    CLumoraASprite* sprite = new CLumoraASprite();
    sprite->MakeGlyphs(new lumora::CGLImage(rgba.data(), side), boxes);
    return sprite;
}

} // namespace

void CLumora::UseBuiltInFontWhereUnusable()
{
    for (CLumoraFont*& font : m_fonts) {
        if (font && IsUsable(font->GetSprite()))
            continue;
        // Made at the first unusable font and shared by the later ones. If it cannot be made, the
        // remaining fonts are left as they are.
        if (!m_builtInFont)
            m_builtInFont = BuiltInFontSprite();
        if (!m_builtInFont)
            return;
        // Set aside, not deleted: its sprite may own the picture that the
        // fonts still whole share.
        if (font)
            m_setAsideFonts.push_back(font);
        font = new CLumoraFont();
        font->SetSprite(m_builtInFont);
        // Its glyph boxes hold their own spacing.
        font->SetCharSpacing(0);
    }
}

// Names count from 1 as in InitFont, so a bad m_fonts[2] gives "font3 cannot be read". Only the
// first bad font is named.
std::string CLumora::UnusableFont() const
{
    for (int i = 0; i < FONT_COUNT; ++i)
        if (!m_fonts[i] || !IsUsable(m_fonts[i]->GetSprite()))
            return "font" + std::to_string(i + 1) + " cannot be read";
    return std::string();
}

std::string CLumora::UnusableSprite() const
{
    for (int i = 0; i < SPRITE_COUNT; ++i)
        if (!IsUsable(m_sprites[i]))
            return std::string(k_sprites_name[i]) + " cannot be read";
    return std::string();
}

// Loads "font1" to "font14", all with the same picture name. It needs the font pack registered
// with the resource manager at that moment, or the records come from plain files.
void CLumora::InitFont()
{
    for (int i = 0; i < FONT_COUNT; ++i) {
        delete m_fonts[i];
        m_fonts[i] = new CLumoraFont();
        m_fonts[i]->Load(("font" + std::to_string(i + 1)).c_str(), FONT_IMAGE);
        m_fonts[i]->SetCharSpacing(szFontCharSpace[i]);
    }
}

void CLumora::LoadSprites()
{
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        delete m_sprites[i];
        m_sprites[i] = new CLumoraASprite(k_sprites_name[i], nullptr, 1, false);
    }
}

void CLumora::Paint()
{
    m_graphics->BeginDraw2D(320, 480);
    m_graphics->ResetClip();
    // The event just handled may have popped the last screen; the frame is then begun and ended
    // with nothing drawn.
    if (LumoraState* screen = GetCurState())
        screen->Paint();
    m_graphics->EndDraw2D();
}

bool CLumora::PushLumoraState(LumoraState* state)
{
    // Slots 1 to 19 are used: with m_top at 19 the push fails. The screen then still belongs to
    // the caller.
    if (m_top + 1 >= STACK_SLOTS) {
        std::printf("Too more game state! Push failed!\n");
        std::fflush(stdout);
        return false;
    }
    ++m_top;
    // A screen popped this frame may still be running: it leaves its slot
    // but is deleted at the next frame's start like the others.
    if (m_stack[m_top] && m_stack[m_top] != state)
        m_displaced.push_back(m_stack[m_top]);
    // A screen popped and pushed again in the same frame returns to its own slot. It is not queued
    // as displaced, and since it is no longer above the top, the clean-up leaves it alive.
    m_stack[m_top] = state;
    return true;
}

// Leaves the popped screen's pointer in its slot: with m_top 3 it becomes 2 and slot 3 keeps the
// old screen until PopLumoraStateAction. A screen may therefore pop itself and go on running to
// the end of its method.
bool CLumora::PopLumoraState(bool refresh)
{
    if (m_top < 1)
        return false;
    m_popped = true;
    --m_top;
    // Null when the last screen was popped; there is then no screen to hand over to, and the next
    // Update ends the client.
    if (LumoraState* screen = GetCurState()) {
        screen->CancelRequest();
        screen->RegisterOnlineObject();
        if (refresh)
            screen->SwitchState();
    }
    return true;
}

LumoraState* CLumora::GetCurState() { return m_top > 0 ? m_stack[m_top] : nullptr; }

LumoraState* CLumora::GetStackSlot(int slot) const
{
    return slot >= 0 && slot < STACK_SLOTS ? m_stack[slot] : nullptr;
}

void CLumora::PopLumoraStateAction()
{
    // Whatever lies above the top was popped. The slot is emptied first so that the destructor
    // cannot find its own screen there.
    for (int slot = m_top + 1; slot < STACK_SLOTS; ++slot) {
        LumoraState* doomed = m_stack[slot];
        m_stack[slot] = nullptr;
        delete doomed;
    }
    std::vector<LumoraState*> displaced;
    // Swapped into a local list, so a destructor that adds to m_displaced cannot disturb the loop.
    displaced.swap(m_displaced);
    for (LumoraState* doomed : displaced)
        delete doomed;
    m_popped = false;
}

LumoraStateChat* CLumora::GetChatState()
{
    for (LumoraState* screen : m_stack) {
        if (screen && screen->State() == LumoraState::STATE_CHAT)
            return static_cast<LumoraStateChat*>(screen);
    }
    return nullptr;
}

// Unlike PopLumoraState this deletes at once, so it must not be called from a method of a screen
// above the chat screen that still uses its members afterwards. With the chat in slot 2 and the
// top at 5, slots 5, 4 and 3 are deleted and the chat becomes current.
bool CLumora::PopToStateChat()
{
    if (!GetChatState())
        return false;
    // A chat screen found above the top was popped already: the walk would
    // delete every live screen without reaching it, so nothing is touched.
    int chatSlot = m_top;
    while (chatSlot > 0 && m_stack[chatSlot]->State() != LumoraState::STATE_CHAT)
        --chatSlot;
    if (chatSlot == 0)
        return false;
    while (m_top > chatSlot) {
        // The slot and the top are changed before the delete, so the destructor sees the screen
        // below as the current one.
        LumoraState* doomed = m_stack[m_top];
        m_stack[m_top] = nullptr;
        --m_top;
        delete doomed;
    }
    LumoraState* screen = GetCurState();
    screen->CancelRequest();
    screen->RegisterOnlineObject();
    return true;
}

void CLumora::SetPendingDisconnect(LumoraStateDisconnect* screen)
{
    // Handing in the screen already pending keeps it; without the comparison it would be deleted
    // and then stored.
    if (m_pendingDisconnect && m_pendingDisconnect != screen)
        delete m_pendingDisconnect;
    m_pendingDisconnect = screen;
}

void CLumora::SetAdvertImage(lumora::CGLImage* image)
{
    // Setting the same image again keeps it, and null just drops the old one.
    if (m_advertImage != image)
        delete m_advertImage;
    m_advertImage = image;
}

void CLumora::ClearScreen()
{
    // The clip is widened first, or the fill would reach only the area left by earlier drawing. It
    // stays at the full screen afterwards.
    m_graphics->SetClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    m_graphics->SetARGBColor(CLEAR_COLOUR);
    m_graphics->FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

CLumoraFont* CLumora::GetFont(int index) { return index >= 0 && index < FONT_COUNT ? m_fonts[index] : nullptr; }

CLumoraASprite* CLumora::GetASprite(int index)
{
    return index >= 0 && index < SPRITE_COUNT ? m_sprites[index] : nullptr;
}

void CLumora::DrawButton(lumora::_TouchRect rect)
{
    m_graphics->SetARGBColor(BUTTON_COLOUR);
    m_graphics->FillRect(rect.x, rect.y, rect.width, rect.height);
}

void CLumora::DrawImage(lumora::CLumoraImage* image, int x, int y, int anchor)
{
    m_graphics->DrawImage(image, x, y, anchor);
}

// The mode is used as an index into kScreenSize without a check, so it must be a valid one. The
// camera is set up before the renderer, which is given its address.
void CLumora::SetupScreen(lumora::DisplayMode mode)
{
    m_width = lumora::kScreenSize[mode].width;
    m_height = lumora::kScreenSize[mode].height;
    m_camera.Init(this, false);
    m_renderer.SetCamera(&m_camera);
    m_renderer.Init(this, nullptr);
}

void CLumora::UpdateOrientation()
{
    SetupScreen(static_cast<lumora::DisplayMode>(GetCurrentDisplayMode()));
}

void CLumora::SetupLandscape(int orientation)
{
    // Before the display exists the orientation is not kept; UpdateOrientation then works with
    // mode 0.
    if (m_display)
        m_display->SetDeviceOrientation(orientation);
    UpdateOrientation();
}

int CLumora::GetCurrentDisplayMode() const { return m_display ? m_display->GetCurrentMode() : 0; }

unsigned CLumora::GetCurMTime() { return lumora::KV_API_GET_TIME(); }

int CLumora::Random(int n) { return lumora::Math::Random(0, n); }

int CLumora::Random(int a, int b) { return lumora::Math::Random(a, b); }

// Text and artwork languages are numbered differently: text index 4, Italian, gives 4, but 5,
// Spanish, gives 3. SetLanguageIndex stores what it is given, so an index outside the table is
// caught here and gives 0.
int CLumora::getLang() const
{
    const bool known = m_languageIndex >= 0 && m_languageIndex < lumora::StringManager::LANGUAGE_COUNT;
    return known ? ZANDU_LANG_MAP[m_languageIndex] : 0;
}

// Gives a text language index, not an artwork one: French is 3 here, which getLang turns into 2.
int CLumora::LanguageIndexForGame(int gameLanguage)
{
    switch (gameLanguage) {
    case LangMgr::LANG_FR:
        return 3;
    case LangMgr::LANG_IT:
        return 4;
    case LangMgr::LANG_DE:
        return 2;
    case LangMgr::LANG_ES:
        return 5;
    default:
        // English, and Japanese, which the client does not have.
        return 0;
    }
}

void CLumora::LoadStrings()
{
    lumora::CLumoraResFile pack;
    const bool opened = pack.Open(STRING_PACK);
    // The pack is a local object, so it has to be taken out of the manager again before this
    // method returns, or the manager would keep a pointer to a dead object.
    m_resourceManager->AddResFile(&pack);
    m_strings->load();
    m_resourceManager->RemoveResFile(&pack);
    std::string incomplete;
    for (int language = 0; language < lumora::StringManager::LANGUAGE_COUNT && incomplete.empty(); ++language)
        if (!m_strings->IsComplete(language))
            incomplete = std::string("the ") + lumora::StringManager::GetStem(language) + " table cannot be read";
    // A pack that does not open leaves the tables to plain files; without
    // them too every label would read "?", so the pack is named with why.
    if (!opened && pack.GetFault().empty() && !incomplete.empty())
        pack.NoteFault(pack.GetOpenFailure());
    // CheckPack looks at the incomplete table only for an opened pack, which is why the failure to
    // open was noted as the pack's own fault above. An unopened pack with whole plain tables gives
    // no fault.
    CheckPack(pack, opened, incomplete);
    pack.Close();
}

// Stores the pointer only; the registry never deletes an image. A name already present is added
// again, but the lookup keeps finding the earlier entry.
bool CLumora::RegisterImage(const char* name, lumora::CLumoraImage* image)
{
    if (!name || m_imageCount >= IMAGE_REGISTRY_SIZE)
        return false;
    RegisteredImage& entry = m_images[m_imageCount++];
    // Copied by length: strncpy's cut is reported as a truncation wherever this is inlined.
    std::memset(entry.name, 0, sizeof entry.name);
    // At most 19 characters are copied, and the zeroed slot supplies the ending null.
    std::memcpy(entry.name, name, strnlen(name, IMAGE_NAME_SIZE - 1));
    entry.image = image;
    return true;
}

lumora::CLumoraImage* CLumora::GetImageByName(const char* name) const
{
    if (!name)
        return nullptr;
    // Two names that agree in their first 19 characters count as the same, because the rest was
    // cut when they were registered.
    for (int i = 0; i < m_imageCount; ++i) {
        // Names are kept cut to the slot, and compared so.
        if (std::strncmp(m_images[i].name, name, IMAGE_NAME_SIZE - 1) == 0)
            return m_images[i].image;
    }
    return nullptr;
}

int CLumora::SaveUserInfo(bool remember, const char* name, const char* password, int timeStamp)
{
    using lumora::LumoraProfileFile;
    unsigned char bytes[LumoraProfileFile::MAX_SIZE];
    const int size = LumoraProfileFile::Encode(remember, name, password, timeStamp, bytes);
    if (lumora::LumoraDataFile::Replace(LumoraProfileFile::NAME, bytes, size))
        return 1;
    lumora::KV_DEBUG_OUT("SaveProfile(), Error   file %s \n", LumoraProfileFile::NAME);
    return 0;
}

int CLumora::ReadUserInfo(char* name, int nameSize, char* password, int passwordSize, int* timeStamp)
{
    using lumora::LumoraProfileFile;
    // On this return and the next the caller's buffers are left untouched, so they must not be
    // read unless the result is 1.
    if (!name || !password || nameSize <= 0 || passwordSize <= 0)
        return 0;
    // A longer file is read as far as its fields go.
    unsigned char bytes[LumoraProfileFile::MAX_SIZE];
    const int size = lumora::LumoraDataFile::Read(LumoraProfileFile::NAME, bytes, sizeof bytes);
    if (size < 0) {
        lumora::KV_DEBUG_OUT("LoadProfile(), File %s not found \n", LumoraProfileFile::NAME);
        return 0;
    }
    return LumoraProfileFile::Decode(bytes, size, name, nameSize, password, passwordSize, timeStamp) ? 1 : 0;
}

int CLumora::ReadTrophyAccount()
{
    lumora::LumoraTrophyFile file;
    // UNBOUND stands both for no readable file and for a file bound to no one; a caller cannot
    // tell these apart.
    if (!file.Load())
        return lumora::LumoraTrophyFile::UNBOUND;
    // The header is not looked at here.
    return file.LoadedSize() >= lumora::LumoraTrophyFile::FLAGS_OFFSET ? file.Account() : 0;
}

int CLumora::BindTrophyAccount(int account)
{
    lumora::LumoraTrophyFile file;
    // The result is not checked: without a file to load, Bind and Save go on and make one.
    file.Load();
    // The old binding has to be looked at before Bind overwrites it. A file that is still unbound
    // keeps its flags, so trophies earned before binding are not lost.
    if (file.HasHeader() && file.Account() != lumora::LumoraTrophyFile::UNBOUND)
        file.ClearFlags();
    file.Bind(account);
    if (file.Save())
        return 1;
    lumora::KV_DEBUG_OUT("BindTrophyAccount(), Error creating file %s \n", lumora::LumoraTrophyFile::NAME);
    return 0;
}

unsigned char* CLumora::LoadTrophyData(int account)
{
    using lumora::LumoraTrophyFile;
    LumoraTrophyFile file;
    if (!file.Load() || !file.HoldsAccount() || file.Account() != account)
        return nullptr;
    // Copied into a block of its own because the file object, and the flags in it, end with this
    // function.
    unsigned char* flags = new unsigned char[LumoraTrophyFile::FLAG_COUNT];
    std::memcpy(flags, file.Flags(), LumoraTrophyFile::FLAG_COUNT);
    return flags;
}

// Loads the file, sets one flag and writes it back, so a trophy survives without any client
// running. Marking one that is already set simply saves it again.
int CLumora::NotifyTrophy(int index)
{
    using lumora::LumoraTrophyFile;
    if (index < 0 || index >= LumoraTrophyFile::FLAG_COUNT)
        return 0;
    LumoraTrophyFile file;
    if (!file.Load())
        lumora::KV_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
    // A file cut inside its account is bound to no one.
    if (!file.HoldsAccount()) {
        lumora::KV_DEBUG_OUT("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
        file.Reset(LumoraTrophyFile::UNBOUND);
    }
    // Set after the possible Reset, which would otherwise wipe it.
    file.SetFlag(index);
    if (file.Save())
        return 1;
    lumora::KV_DEBUG_OUT("SaveTrophyData(), Error creating file %s \n", LumoraTrophyFile::NAME);
    return 0;
}

lumora::CLumoraResourceManager* GetResourceManager()
{
    // Also null while a client is deleting its screens, since its destructor has by then cleared
    // the member; callers must be ready for that.
    return g_pLumoraInstance ? g_pLumoraInstance->GetResourceManager() : nullptr;
}
