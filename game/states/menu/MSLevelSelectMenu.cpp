/*
 * Lets the player choose a level from a row of cards in the scene. Enter makes the cards, the back
 * button and the touch listener, and OnClick and OnDrag turn touches into moves. ShiftCards moves
 * the whole row together, and new moves wait until no card is moving. A tap on the unlocked middle
 * card just notes its level in m_nChosenLevelId; the next Update changes the game state. Draw
 * paints the background and texts in 2D, then the cards through a perspective camera.
 */
#include "states/menu/MSLevelSelectMenu.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "core/matrix4.h"
#include "device/VuzDevice.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "states/BackButton.h"
#include "states/GSMainMenu.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/menu/Card.h"
#include "states/menu/LevelSelectMenuTouchEventListener.h"
#include "states/menu/MSMainMenu.h"
#include "states/menu/MenuPageLayout.h"

#include <algorithm>

namespace {

// Logic touch pixels.
const int CARDS_TOP = 45;
const int CARDS_BOTTOM = 215;
// The right edges of the tap columns of slots 0 to 5; slot 6 lies beyond.
const int COLUMN_RIGHT[Card::SLOT_COUNT - 1] = {35, 75, 135, 345, 405, 445};

// Design units.
const int LEVEL_NAME_X = 640;
const int LEVEL_NAME_Y = 120;
const int TIME_Y_BELOW_MIDDLE = 180;
const int TIME_TEXT_SIZE = 128;

// Passed to the scene update: the device clock is not the page's.
const float SCENE_TIME_STEP = -123456.0f;
const float CARD_CAMERA_FOV = 360.0f;

Font* TakeFont(FontManager::FontType type)
{
    FontManager* fonts = FontManager::GetSingleton();
    return LangMgr::IsJapanese() ? fonts->GetFontEn(type) : fonts->GetFont(type);
}

// Puts the shared font's colour and scale back after drawing. A null or unloaded font or a null
// text draws nothing, so callers need no test.
void DrawInColour(Font* font, const wchar_t* text, int x, int y, Font::FontAlign align, vuz::u32 colour)
{
    if (!font || !font->IsLoaded() || !text)
        return;
    const vuz::u32 oldColour = font->GetFontColor();
    const float oldScale = font->GetScale();
    font->SetFontColor(colour);
    font->DrawText(text, x, y, align, -1, nullptr, 0);
    font->SetFontColor(oldColour);
    font->SetScale(oldScale);
}

} // namespace

// Static, so it is shared by all objects of the class. Exit sets it first and Enter clears it
// last, and OnClick drops taps while it is set.
bool MSLevelSelectMenu::sEnterMenuExit = false;

MSLevelSelectMenu::MSLevelSelectMenu()
    : m_pCards{}, m_pBackButton(nullptr), m_pTitleFont(nullptr), m_pLevelNameFont(nullptr), m_pTimeFont(nullptr),
      m_pTouchListener(nullptr), m_nChosenLevelId(-1), m_nCornerTaps(0)
{
}

MSLevelSelectMenu::~MSLevelSelectMenu()
{
    // A page deleted without its Exit still lets go of its nodes and listener.
    Exit();
}

void MSLevelSelectMenu::Enter(bool)
{
    // The test keeps a second Enter without an Exit from registering another listener.
    if (!m_pTouchListener) {
        m_pTouchListener = new LevelSelectMenuTouchEventListener(this);
        if (TouchPad* pad = Root::GetSingleton()->GetTouchPad())
            pad->AddListener(m_pTouchListener);
    }
    m_pTitleFont = TakeFont(FontManager::FONT_MENU);
    m_pLevelNameFont = TakeFont(FontManager::FONT_TITLE);
    m_pTimeFont = TakeFont(FontManager::FONT_TITLE);
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    if (vuz::scene::ISceneManager* manager = DeviceSceneManager())
        manager->getRootSceneNode()->setPosition(vuz::core::vector3df(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < CARD_COUNT; ++i) {
        if (!m_pCards[i])
            m_pCards[i] = new Card();
        // Card 0 starts in the middle slot and the others follow to its right, so card 2 starts
        // two slots from the middle.
        m_pCards[i]->Init(i, i + Card::MIDDLE_SLOT);
    }
    m_nChosenLevelId = -1;
    m_nCornerTaps = 0;
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    sEnterMenuExit = false;
}

// The destructor runs this again after a normal Exit, so the pointers must be null once freed; a
// second call then finds nothing to delete.
void MSLevelSelectMenu::Exit()
{
    sEnterMenuExit = true;
    SAFE_DELETE(m_pBackButton);
    if (m_pTouchListener) {
        // The listener comes off the pad before it is deleted, or the pad would be left with a
        // dangling pointer.
        if (TouchPad* pad = Root::GetSingleton()->GetTouchPad())
            pad->RemoveListener(m_pTouchListener);
        SAFE_DELETE(m_pTouchListener);
    }
    for (Card*& card : m_pCards)
        SAFE_DELETE(card);
}

void MSLevelSelectMenu::Update()
{
    // Level id 0 is a valid choice, so -1 stands for none. The next level and the cleaned data
    // must be in place before ChangeGameState, and the page does nothing more after it.
    if (m_nChosenLevelId >= 0) {
        // The saved difficulty and the player count stay as they are.
        Game::m_nextLevelId = m_nChosenLevelId;
        Game::CleanLevelData();
        Game::CleanStartPosition();
        Game::m_continueTimes = 1;
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
        return;
    }
    if (vuz::scene::ISceneManager* manager = DeviceSceneManager())
        manager->update(SCENE_TIME_STEP, false);
    const float interval = static_cast<float>(FrameIntervalTime());
    for (Card* card : m_pCards)
        if (card)
            card->Update(interval);
    if (m_pBackButton)
        m_pBackButton->Update();
    UpdateCheat();
}

// Counts releases in the corner that follow one another; a release elsewhere sets the count back
// to 0. Reaching UNLOCK_TAPS flips the flag, so the same taps also switch it off again.
void MSLevelSelectMenu::UpdateCheat()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse || !mouse->WasButtonReleased(0))
        return;
    const bool inCorner = mouse->m_cursorX <= CORNER_RIGHT && mouse->m_cursorY >= 0 && mouse->m_cursorY <= CORNER_BOTTOM;
    m_nCornerTaps = inCorner ? m_nCornerTaps + 1 : 0;
    if (m_nCornerTaps < UNLOCK_TAPS)
        return;
    g_bUnlockAllLevel = !g_bUnlockAllLevel;
    for (Card* card : m_pCards) {
        if (!card)
            continue;
        // Switching off locks just the cards whose level Game does not report as unlocked, so the
        // flag has to be flipped before this loop asks.
        if (g_bUnlockAllLevel)
            card->Unlock();
        else if (!Game::IsLevelUnlocked(card->m_nIndex))
            card->Lock();
    }
    m_nCornerTaps = 0;
    PlayMenuSound(UNLOCK_SOUND);
}

void MSLevelSelectMenu::Draw(const CMenuStateMachine*) const
{
    GFX_StartUIRender();
    DrawTexts();
    GFX_EndUIRender();
    // Comes after the 2D pass, which moves the same camera, and before drawAll, which needs it in
    // place for the cards.
    SetUpCardCamera();
    if (vuz::scene::ISceneManager* manager = DeviceSceneManager())
        manager->drawAll();
}

void MSLevelSelectMenu::DrawTexts() const
{
    if (g_gsMainMenu) {
        if (g_gsMainMenu->m_pBackground)
            g_gsMainMenu->m_pBackground->PaintFrame(GSMainMenu::BACKGROUND_FRAME, 0.0f, 0.0f, 0);
        if (g_gsMainMenu->m_pHintIconA)
            g_gsMainMenu->m_pHintIconA->PaintFrame(GSMainMenu::HINT_OVERLAY_FRAME, 0.0f, 0.0f, 0);
    }
    DrawInColour(m_pTitleFont, m_pTitle, TITLE_X, TITLE_Y, Font::ALIGN_LEFT, TITLE_COLOR);
    if (m_pBackButton)
        m_pBackButton->Draw(false);

    // With no card in the middle slot, level id 0 is used for the name and time.
    const int middle = GetCardInSlot(Card::MIDDLE_SLOT);
    const int levelId = middle >= 0 ? GetLevelIDByIndex(middle) : 0;
    // A card past the table's main levels has no name or time to show.
    if (levelId < 0)
        return;
    if (m_pLevelNameFont && m_pLevelNameFont->IsLoaded())
        m_pLevelNameFont->DrawText(Game::GetLevelMenuTitle(levelId), LEVEL_NAME_X, LEVEL_NAME_Y, Font::ALIGN_CENTER,
                                   -1, nullptr, 0);
    wchar_t line[TIME_TEXT_SIZE];
    // Best times are looked up by main level id, so the level id is converted first; the title
    // above takes it unconverted.
    FormatBestTime(Game::GetLevelBestTime(Game::GetMainLevelIdByLevel(levelId)), line, TIME_TEXT_SIZE);
    if (m_pTimeFont && m_pTimeFont->IsLoaded())
        m_pTimeFont->DrawText(line, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + TIME_Y_BELOW_MIDDLE, Font::ALIGN_CENTER, -1,
                              nullptr, 0);
}

// The projection is rebuilt by the FOV: the identity only switches the
// camera back to a perspective one.
void MSLevelSelectMenu::SetUpCardCamera() const
{
    vuz::scene::ISceneManager* manager = DeviceSceneManager();
    vuz::scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    if (!camera)
        return;
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    const float focalLength = graphics ? graphics->GetFocalLength(manager) : 0.0f;
    // This has to stay ahead of setFOV, or the identity would remain as the projection.
    camera->setProjectionMatrix(vuz::core::matrix4(), false);
    // The camera stands on the z axis at the focal length and looks at the origin, where Enter put
    // the scene's root node.
    camera->setPosition(vuz::core::vector3df(0.0f, 0.0f, focalLength));
    camera->setFOV(CARD_CAMERA_FOV);
    camera->setTarget(vuz::core::vector3df(0.0f, 0.0f, 0.0f));
    // The 2D pass moved the camera since the scene's last update: the view is
    // built from where it stands now.
    camera->updateAbsolutePosition(false);
}

// A time of 0 means none is recorded and shows the NO_TIME_TEXT string. Otherwise 125999 ms gives
// 2 minutes and 125 - 120 = 5 seconds, shown as 02:05; the part of a second left over is dropped.
void MSLevelSelectMenu::FormatBestTime(int timeMs, wchar_t* out, int size)
{
    // A missing text becomes an empty string, because %ls must not be given a null pointer.
    const wchar_t* label = LangMgr::GetString(LangMgr::TEXT_MENU, BEST_TIME_TEXT);
    if (!label)
        label = L"";
    if (timeMs != 0) {
        const int minutes = timeMs / 60000;
        const int seconds = timeMs / 1000 - 60 * minutes;
        Font::Vswprintf(out, size, L"%ls %02d:%02d", label, minutes, seconds);
    } else {
        const wchar_t* none = LangMgr::GetString(LangMgr::TEXT_MENU, NO_TIME_TEXT);
        Font::Vswprintf(out, size, L"%ls %ls", label, none ? none : L"");
    }
}

void MSLevelSelectMenu::OnClick(int x, int y)
{
    if (sEnterMenuExit || !m_pBackButton)
        return;
    // Tested before the cards' readiness, so the way back works even while they are moving.
    if (BackButton::IsInTapCorner(x, y)) {
        m_pBackButton->OnClick();
        return;
    }
    if (!AreAllCardsReady() || y < CARDS_TOP || y > CARDS_BOTTOM)
        return;
    // Finds the first right edge greater than x, so an edge belongs to the column on its right: 34
    // gives column 0, 35 gives 1, 200 gives 3 and 500 gives 6. The table must stay in ascending
    // order.
    const int column = static_cast<int>(std::upper_bound(std::begin(COLUMN_RIGHT), std::end(COLUMN_RIGHT), x)
                                        - std::begin(COLUMN_RIGHT));
    const int card = GetCardInSlot(column);
    if (card < 0)
        return;
    // A card beside the middle is brought there: one slot to the right gives a shift of -1. A
    // locked middle card gives a shift of 0, so it starts moving towards its own place and no
    // level is entered.
    if (column != Card::MIDDLE_SLOT || m_pCards[card]->m_bLocked)
        ShiftCards(Card::MIDDLE_SLOT - column);
    else
        EnterLevel(GetLevelIDByIndex(card));
}

// The sign is the direction and the size the number of slots; both helpers receive a positive
// count, and 0 does nothing.
void MSLevelSelectMenu::OnDrag(int n)
{
    if (n > 0)
        OnDragRightward(n);
    else if (n < 0)
        OnDragLeftward(-n);
}

void MSLevelSelectMenu::OnDragRightward(int n)
{
    // Played before the tests, so a drag is heard even when the row cannot move.
    PlayMenuSound(BROWSE_SOUND);
    if (!m_pCards[0] || m_pCards[0]->m_nPos == Card::MIDDLE_SLOT || !AreAllCardsReady())
        return;
    // Card 0 may not pass the middle: if it stands two slots to the left, a drag of 5 is cut to 2.
    ShiftCards(std::min(n, Card::MIDDLE_SLOT - m_pCards[0]->m_nPos));
}

void MSLevelSelectMenu::OnDragLeftward(int n)
{
    PlayMenuSound(BROWSE_SOUND);
    Card* last = m_pCards[CARD_COUNT - 1];
    if (!last || last->m_nPos == Card::MIDDLE_SLOT || !AreAllCardsReady())
        return;
    // The last card may not pass the middle either: if it stands one slot to the right, a drag of
    // 3 becomes a shift of -1.
    ShiftCards(-std::min(n, last->m_nPos - Card::MIDDLE_SLOT));
}

// Positive shifts go right. Targets are reckoned from m_nPos, so callers check AreAllCardsReady
// first; a shift begun in mid-move would start from an unsettled place.
void MSLevelSelectMenu::ShiftCards(int shift)
{
    for (Card* card : m_pCards) {
        if (!card)
            continue;
        card->m_nTargetPos = card->m_nPos + shift;
        card->StartMoving();
    }
}

void MSLevelSelectMenu::EnterLevel(int levelId)
{
    // A negative id, as for a card past the main levels, counts as no choice in Update, so the
    // page stays open.
    m_nChosenLevelId = levelId;
}

// Card i shows main level i, wherever the table starts it.
int MSLevelSelectMenu::GetLevelIDByIndex(int index) const
{
    // An index outside the cards is treated as card 0. The result may be negative, which DrawTexts
    // and Update both allow for.
    return Game::GetMainLevelStartIndex(index >= 0 && index < CARD_COUNT ? index : 0);
}

bool MSLevelSelectMenu::AreAllCardsReady() const
{
    for (const Card* card : m_pCards)
        if (card && card->m_bMoving)
            return false;
    return true;
}

int MSLevelSelectMenu::GetCardInSlot(int slot) const
{
    for (int i = 0; i < CARD_COUNT; ++i)
        if (m_pCards[i] && m_pCards[i]->m_nPos == slot)
            return i;
    // Slots can be empty at the ends of the row: with card 0 in the middle, those to its left give
    // -1, and OnClick ignores a tap there.
    return -1;
}
