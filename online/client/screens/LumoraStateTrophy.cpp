/*
 * Shows one card per game of the signed-in user, with its score and a scrollable grid of trophies,
 * and fills the cards while they are already on screen. Loading is a chain of single requests:
 * game icons, the user's own trophy lists, the games' full lists, then icons for the trophies
 * owned. m_phase names the step that is waiting, and each reply or failure moves an index on and
 * starts the next request. The arrays built by the constructor share one game index. Touch
 * handling changes only the card position, the grid scroll and the selection, which the painting
 * methods read on each frame.
 */
#include "client/screens/LumoraStateTrophy.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/IconCache.h"
#include "client/screens/LumoraGameInfo.h"
#include "client/screens/LineShare.h"
#include "client/screens/PageBeside.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/screens/TrophyInfo.h"
#include "client/text/Base64.h"
#include "client/text/GameIconReply.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoUser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int REQUEST_FULL_LIST = 86;
const int REQUEST_OWNED_LIST = 87;

// Frame numbers in the MENU_SPRITE sheet.
const int FRAME_CARD = 147;
const int FRAME_SELECTION = 148;
const int FRAME_GRID_BAR = 149;
const int FRAME_LOCKED = 258;

// Slots from the far cards to the centre one.
const int SLOT_ORDER[] = {-3, 3, -2, 2, -1, 1, 0};
// A touch moving this many pixels is no longer a tap.
const int TAP_SLOP = 2;
// The grid: its clip on a card, its visible height and the scroll bar's track.
const int GRID_TOP = 130;
// The scroll limits and the thumb position are both worked out from this height, so it has to
// match the clip set while painting.
const int GRID_HEIGHT = 148;
// The distance the thumb travels: ThumbY runs from 126 at the top of the list to 260 at its end.
const int GRID_TRACK = 134;
// With more trophies than this the bar and thumb are painted. HandleEvent has its own test for
// dragging, more than two lines, so the two limits have to be kept in step.
const int GRID_VISIBLE_CELLS = 8;
// Every card's score is shown out of this.
const char* const SCORE_LIMIT = "2000";
const int NAME_WIDTH = 125;
const int TROPHY_NAME_WIDTH = 190;
const int DESCRIPTION_WIDTH = 315;
const int DESCRIPTION_LINES = 2;
// The least a name keeps beside its number; the figures a long number
// comes in.
const int CARD_NAME_LEAST_WIDTH = 60;
const int CARD_SMALL_NUMBER_FONT = 12;

// To the nearest multiple of the step, halves away from zero.
int roundToStep(int value, int step)
{
    // Integer division cuts towards zero, so negative values are mirrored first. With a step of
    // 10, -17 becomes -(22 / 10 * 10) = -20, where the positive formula would give -12 / 10 * 10 =
    // -10.
    const int half = step / 2;
    return value >= 0 ? (value + half) / step * step : -((-value + half) / step * step);
}

} // namespace

LumoraStateTrophy::LumoraStateTrophy(LumoraStateHandler* handler)
    : LumoraState(handler, true), m_startX(0), m_sideways(false), m_dragOffset(0), m_position(0), m_thumbHeld(false),
      m_lastY(0), m_gridDrag(false), m_gridScroll(nullptr), m_currentGame(0), m_selectedTrophy(nullptr),
      m_armed(false), m_owned(nullptr), m_full(nullptr), m_listGame(0), m_iconGame(0), m_iconTrophy(0),
      m_iconsStarted(false), m_gameCount(0), m_phase(PHASE_IDLE), m_errorShown(false)
{
    EnableGo(false);
    if (LumoraMenuItem* back = m_menu->GetItemById(ID_BACK))
        back->SetTitle("");
    // ListsFailed writes into this box without a null check, so it has to exist from here on.
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    // Without a user the count is 0, and that alone keeps the loop below and the whole loading
    // chain from touching the null pointer.
    m_gameCount = m_gl_user ? m_gl_user->getNumberUserGameList() : 0;
    // At least one element, so that index 0, the initial m_currentGame, exists even for a user
    // without games.
    const int room = m_gameCount > 0 ? m_gameCount : 1;
    // The parentheses zero the arrays: each grid starts at its top and each card starts with
    // trophy 0 selected, which shows once the full list is there.
    m_gridScroll = new int[room]();
    m_selectedTrophy = new int[room]();
    m_owned = new LumoraGameInfo[room];
    m_full = new LumoraGameInfo[room];
    for (int i = 0; i < m_gameCount; ++i) {
        m_owned[i].SetName(m_gl_user->getUserGameName(i));
        // Kept: an id that is not a number reads 0.
        m_owned[i].productId = lumora::KV_API_ATOI(m_gl_user->getUserGamePID(i));
        m_owned[i].trophyFigure = m_gl_user->getUserGameTrophy(i);
    }
}

LumoraStateTrophy::~LumoraStateTrophy()
{
    delete[] m_gridScroll;
    delete[] m_selectedTrophy;
    delete[] m_owned;
    delete[] m_full;
}

// The index is not checked: callers keep it within the game count.
const LumoraGameInfo& LumoraStateTrophy::GetOwned(int game) const { return m_owned[game]; }

const LumoraGameInfo& LumoraStateTrophy::GetFull(int game) const { return m_full[game]; }

int LumoraStateTrophy::GetPageLines(int game) const
{
    // Rounds up, so a partly filled last line counts. If there were 4 columns, 9 trophies would
    // give 12 / 4 = 3 lines. The full list decides, so the result is 0 and the grid cannot be
    // dragged until that list has arrived.
    return (m_full[game].trophyCount + GRID_COLUMNS - 1) / GRID_COLUMNS;
}

// Loading

void LumoraStateTrophy::UpdateAnimation()
{
    // Starts the chain once, on the first frame. A count above 0 also proves that m_gl_user was
    // there in the constructor, and LoadGameIcons relies on both when it asks for the list of game
    // 0.
    if (m_gameCount > 0 && !m_iconsStarted) {
        m_iconsStarted = true;
        m_phase = PHASE_GAME_ICONS;
        m_iconGame = 0;
        LoadGameIcons();
    }
    LumoraState::UpdateAnimation();
}

// Takes cached icons in a row and stops at the first one missing, after sending its request.
// m_iconGame then stays on the awaited game; the reply or the failure moves it on and calls this
// again. Past the last game it starts the owned lists.
void LumoraStateTrophy::LoadGameIcons()
{
    for (; m_iconGame < m_gameCount; ++m_iconGame) {
        if (lumora::CGLImage* icon = cachedIcon("Game-%d", m_owned[m_iconGame].productId)) {
            m_owned[m_iconGame].SetIcon(icon);
            continue;
        }
        m_gl_user->sendGetGameIcon(m_owned[m_iconGame].productId);
        return;
    }
    // Back to 0 because the trophy icons reuse this index, and PaintCard reads it to decide which
    // side cards show their grid.
    m_iconGame = 0;
    m_listGame = 0;
    m_phase = PHASE_OWNED_LISTS;
    m_gl_user->sendGetUserGameTrophyList(m_owned[0].productId, m_gl_user->getUserName());
}

void LumoraStateTrophy::GameIconArrived(const char* text, int length)
{
    // A reply that comes after the loading has moved on or stopped is dropped; otherwise it would
    // advance an index that belongs to another step.
    if (m_phase != PHASE_GAME_ICONS)
        return;
    unsigned char* bytes = nullptr;
    int size = 0;
    // A reply without a readable picture leaves the loading animation.
    if (lumora::ReadGameIconReply(text, length, bytes, size))
        m_owned[m_iconGame].SetIcon(iconOf(bytes, size, "Game-%d", m_owned[m_iconGame].productId));
    delete[] bytes;
    // Moves on even when the picture could not be read, so one bad icon is passed over instead of
    // being asked for again.
    ++m_iconGame;
    LoadGameIcons();
}

// The reply is stored under m_listGame without looking for a game id in it. That works because the
// next list is requested only after this one has arrived.
void LumoraStateTrophy::OwnedListArrived(const char* text, int length)
{
    if (m_phase != PHASE_OWNED_LISTS)
        return;
    int count = 0;
    TrophyInfo* trophies = processTrophyList(text, length, count);
    m_owned[m_listGame].SetTrophies(trophies, count);
    if (++m_listGame < m_gameCount) {
        m_gl_user->sendGetUserGameTrophyList(m_owned[m_listGame].productId, m_gl_user->getUserName());
        return;
    }
    // The same index now runs through the full lists, beginning again at game 0.
    m_listGame = 0;
    m_phase = PHASE_FULL_LISTS;
    m_gl_user->sendGetGameTrophyList(m_owned[0].productId);
}

void LumoraStateTrophy::FullListArrived(const char* text, int length)
{
    if (m_phase != PHASE_FULL_LISTS)
        return;
    int count = 0;
    TrophyInfo* trophies = processTrophyList(text, length, count);
    m_full[m_listGame].SetTrophies(trophies, count);
    if (++m_listGame < m_gameCount) {
        // The id comes from m_owned, because the constructor fills in product ids only there and
        // m_full receives nothing but trophies.
        m_gl_user->sendGetGameTrophyList(m_owned[m_listGame].productId);
        return;
    }
    m_phase = PHASE_TROPHY_ICONS;
    m_iconGame = 0;
    m_iconTrophy = 0;
    LoadTrophyIcons();
}

// Walks game by game and trophy by trophy through the owned lists only, since trophies not owned
// are painted with the locked frame. On return after a request, m_iconGame and m_iconTrophy point
// at the trophy whose icon is awaited.
void LumoraStateTrophy::LoadTrophyIcons()
{
    while (m_iconGame < m_gameCount) {
        LumoraGameInfo& owned = m_owned[m_iconGame];
        // Also passes over a game without any owned trophies, before its array is indexed.
        if (m_iconTrophy >= owned.trophyCount) {
            ++m_iconGame;
            m_iconTrophy = 0;
            continue;
        }
        TrophyInfo& trophy = owned.trophies[m_iconTrophy];
        if (lumora::CGLImage* icon = cachedIcon("Trophy-%d", trophy.id)) {
            // The trophy owns its picture, so the previous one is released before the pointer is
            // replaced.
            delete trophy.icon;
            trophy.icon = icon;
            ++m_iconTrophy;
            continue;
        }
        m_gl_user->sendGetTrophyIcon(trophy.id);
        return;
    }
    // m_iconGame now equals the game count, so PaintCard draws the grid on every card.
    m_phase = PHASE_DONE;
}

void LumoraStateTrophy::TrophyIconArrived(const char* text, int length)
{
    if (m_phase != PHASE_TROPHY_ICONS || m_iconGame >= m_gameCount)
        return;
    LumoraGameInfo& owned = m_owned[m_iconGame];
    unsigned char* bytes = nullptr;
    int size = 0;
    if (text && length > 0)
        lumora::base64_decode(text, length, bytes, size);
    // An empty or undecodable reply leaves the icon as it was, and the index still moves on below.
    if (bytes && size > 0 && m_iconTrophy < owned.trophyCount) {
        TrophyInfo& trophy = owned.trophies[m_iconTrophy];
        delete trophy.icon;
        trophy.icon = iconOf(bytes, size, "Trophy-%d", trophy.id);
    }
    delete[] bytes;
    ++m_iconTrophy;
    LoadTrophyIcons();
}

void LumoraStateTrophy::OnRequestSuccess(int requestId, const char* text, int length)
{
    switch (requestId) {
    case REQUEST_GAME_ICON:
        GameIconArrived(text, length);
        break;
    case REQUEST_OWNED_LIST:
        OwnedListArrived(text, length);
        break;
    case REQUEST_FULL_LIST:
        FullListArrived(text, length);
        break;
    case REQUEST_TROPHY_ICON:
        TrophyIconArrived(text, length);
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, text, length);
        break;
    }
}

// A missing icon is tolerated: its index is stepped over and the chain goes on. A missing list
// ends the loading, because the later steps depend on it.
void LumoraStateTrophy::OnRequestFailure(int requestId, int code)
{
    switch (requestId) {
    case REQUEST_GAME_ICON:
        if (m_phase == PHASE_GAME_ICONS) {
            ++m_iconGame;
            LoadGameIcons();
        }
        break;
    case REQUEST_TROPHY_ICON:
        if (m_phase == PHASE_TROPHY_ICONS) {
            ++m_iconTrophy;
            LoadTrophyIcons();
        }
        break;
    case REQUEST_OWNED_LIST:
        ListsFailed(code);
        break;
    case REQUEST_NETWORK:
        // This failure does not say which loading request it ended, so the waiting step is worked
        // out from m_phase.
        LoadingRequestFailed(code);
        LumoraState::OnRequestFailure(requestId, code);
        break;
    default:
        if (requestId == REQUEST_FULL_LIST)
            ListsFailed(code);
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

void LumoraStateTrophy::ListsFailed(int code)
{
    // Read before the phase is overwritten: the error box appears only if a list was being waited
    // for. PHASE_STOPPED then makes all later replies of the chain fall through their phase
    // checks.
    const bool loadingLists = m_phase == PHASE_OWNED_LISTS || m_phase == PHASE_FULL_LISTS;
    m_phase = PHASE_STOPPED;
    if (!loadingLists)
        return;
    m_messageBox->SetTitle(text(STRING_ERROR_TITLE));
    m_messageBox->SetText(GetErrorString(code));
    m_errorShown = true;
}

void LumoraStateTrophy::LoadingRequestFailed(int code)
{
    // Every step of the loading waits on the user component: while it is
    // still busy, the error was another component's.
    if (!m_gl_user || m_gl_user->IsBusy())
        return;
    // Turns the failure into that of the request the phase was waiting for. During the icon steps
    // it costs one icon and the next is requested; in the idle, finished or stopped phases nothing
    // happens.
    switch (m_phase) {
    case PHASE_GAME_ICONS:
        OnRequestFailure(REQUEST_GAME_ICON, code);
        break;
    case PHASE_TROPHY_ICONS:
        OnRequestFailure(REQUEST_TROPHY_ICON, code);
        break;
    case PHASE_OWNED_LISTS:
    case PHASE_FULL_LISTS:
        ListsFailed(code);
        break;
    default:
        break;
    }
}

// Touch

bool LumoraStateTrophy::PressOnThumb(int x, int y) const
{
    // A zone of 30 by 30 that starts 5 above the thumb, so it follows the thumb as the grid
    // scrolls.
    return inside(x, y, 375, ThumbY(m_currentGame) - 5, 30, 30);
}

void LumoraStateTrophy::ClampGridScroll(int game)
{
    // Scroll runs from 0 at the top down to this negative value at the end. For a grid shorter
    // than the view it is positive: 100 pixels of lines give 48, the first test lifts scroll to 48
    // and the second brings it back to 0. The order of the tests therefore matters.
    const int lowest = GRID_HEIGHT - GetPageLines(game) * GRID_CELL;
    int& scroll = m_gridScroll[game];
    if (scroll < lowest)
        scroll = lowest;
    if (scroll > 0)
        scroll = 0;
}

// A press only arms a tap. The first movement beyond TAP_SLOP turns it into one gesture, sideways,
// thumb or grid, which then holds until release; a release while still armed is the tap. What no
// gesture claims goes to the base class.
void LumoraStateTrophy::HandleEvent(lumora::_event event)
{
    // While the error is shown it swallows every event, and the release that closes it does
    // nothing else.
    if (m_errorShown) {
        if (event.type == lumora::_event::TYPE_RELEASE)
            m_errorShown = false;
        return;
    }
    const int x = event.x;
    const int y = event.y;
    const bool haveGame = m_currentGame >= 0 && m_currentGame < m_gameCount;
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
        // Covers 480 by 320 except the lower left 70 by 70, where presses are left to the base
        // class.
        if (inside(x, y, 0, 0, 480, 250) || inside(x, y, 70, 250, 410, 70)) {
            m_startX = x;
            m_lastY = y;
            m_armed = true;
            return;
        }
        break;
    case lumora::_event::TYPE_HELD:
        if (m_armed && (std::abs(x - m_startX) > TAP_SLOP || std::abs(y - m_lastY) > TAP_SLOP)) {
            m_armed = false;
            // Decided once per touch, and a tie counts as vertical: 3 across and 3 down is not
            // sideways.
            m_sideways = std::abs(x - m_startX) > std::abs(y - m_lastY);
            if (!m_sideways && haveGame && GetPageLines(m_currentGame) > 2) {
                if (PressOnThumb(m_startX, m_lastY))
                    m_thumbHeld = true;
                else if (inside(m_startX, m_lastY, 80, 130, 300, 150))
                    m_gridDrag = true;
            }
        }
        if (m_sideways) {
            // Measured from the press, not from the last event. m_position stays untouched until
            // release, so painting adds the two.
            m_dragOffset = x - m_startX;
        } else if (haveGame && (m_thumbHeld || m_gridDrag)) {
            // The thumb sets the scroll from the finger's height: y 136 gives 0 and y 270 the full
            // range. With 100 pixels to scroll, y 203 gives -67 * 100 / 134 = -50. A drag on the
            // grid instead adds the movement since the last event, which is why m_lastY is updated
            // below.
            if (m_thumbHeld)
                m_gridScroll[m_currentGame] = (136 - y) * (GetPageLines(m_currentGame) * GRID_CELL - GRID_HEIGHT) /
                                              GRID_TRACK;
            else
                m_gridScroll[m_currentGame] += y - m_lastY;
            m_lastY = y;
            ClampGridScroll(m_currentGame);
        }
        if (m_armed || m_sideways || m_thumbHeld || m_gridDrag)
            return;
        break;
    case lumora::_event::TYPE_RELEASE:
        if (m_armed) {
            m_armed = false;
            // Subtracting the scroll finds the line under the finger: at scroll -50 a tap at y 140
            // lies 60 pixels into the list. The index may exceed the number of trophies, and
            // PaintCardTexts checks for that. A tap outside the grid clears the selection with -1.
            if (haveGame) {
                if (x > 90 && x < 400 && y > 130 && y < 280)
                    m_selectedTrophy[m_currentGame] =
                        (x - 90) / GRID_CELL + ((y - m_gridScroll[m_currentGame] - 130) / GRID_CELL) * GRID_COLUMNS;
                else
                    m_selectedTrophy[m_currentGame] = -1;
            }
            return;
        }
        if (m_thumbHeld || m_gridDrag) {
            m_thumbHeld = false;
            m_gridDrag = false;
            return;
        }
        if (m_sideways) {
            m_sideways = false;
            // Gives as many resting places as there are games: 5 games span -2 to 2 steps, 4 games
            // -2 to 1. With none, both limits are 0.
            const int lowest = -(m_gameCount / 2) * CARD_STEP;
            const int highest = ((m_gameCount - 1) / 2) * CARD_STEP;
            int position = roundToStep(m_position + m_dragOffset, CARD_STEP);
            if (position < lowest)
                position = lowest;
            if (position > highest)
                position = highest;
            // Always a whole multiple of CARD_STEP at rest, so the division that finds the current
            // game is exact.
            m_position = position;
            m_dragOffset = 0;
            m_startX = x;
            m_currentGame = GameOfPosition(m_position / CARD_STEP);
            return;
        }
        break;
    default:
        break;
    }
    LumoraState::HandleEvent(event);
}

// Painting

void LumoraStateTrophy::Paint()
{
    m_handler->ClearScreen();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
    // Splits the shift into the nearest slot q and a rest r of at most half a step either way. If
    // the step were 100, a shift of 170 would first give 1 and 70, then 2 and -30.
    const int c = m_dragOffset + m_position;
    int q = c / CARD_STEP;
    int r = c % CARD_STEP;
    if (r < -CARD_STEP / 2) {
        --q;
        r += CARD_STEP;
    } else if (r > CARD_STEP / 2) {
        ++q;
        r -= CARD_STEP;
    }
    // The centre card comes last, so it covers its neighbours.
    for (int b : SLOT_ORDER) {
        const int game = GameOfPosition(b + q);
        // Slots beyond the ends of the row map to no game and stay empty.
        if (game >= m_gameCount)
            continue;
        PaintCard(game, r - CARD_STEP * b, b == 0);
    }
    // Each card leaves its own clip behind, which would cut off the menu and the error box painted
    // next.
    g->SetClip(0, 0, CLumora::SCREEN_WIDTH, CLumora::SCREEN_HEIGHT);
    LumoraState::Paint();
    if (m_errorShown)
        m_messageBox->Repaint(m_handler);
}

int LumoraStateTrophy::ThumbY(int game) const
{
    const int range = GetPageLines(game) * GRID_CELL - GRID_HEIGHT;
    // The inverse of the thumb drag: scroll -50 of a range of 100 gives 67 + 126 = 193, ten above
    // the finger that set it. The test also avoids dividing by 0 when the grid just fits.
    return range > 0 ? m_gridScroll[game] * -GRID_TRACK / range + 126 : 126;
}

// Draws one card at distance d from the centre. The farther out, the deeper it lies: d = 400 gives
// a depth of about 682 against 415.68 for the centre, and a left edge of -326 against -163.
void LumoraStateTrophy::PaintCard(int game, int d, bool centre)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    const int a = std::abs(d);
    g->BeginDraw3D();
    g->Translate3D(static_cast<float>(d), static_cast<float>(-160 - a / 20), a / 1.5f + 415.68f);
    const float hx = -(163.0f * d) / 400.0f - 163.0f;
    const int m = static_cast<int>(hx);
    g->SetClip(m, 0, CLumora::SCREEN_WIDTH, CLumora::SCREEN_HEIGHT);
    if (sprite)
        sprite->PaintFrame(g, FRAME_CARD, m, 20, 0);
    lumora::CGLImage* icon = m_owned[game].icon;
    const int iconX = static_cast<int>(hx + 8);
    if (isLoaded(icon)) {
        g->DrawRegion(icon, 0, 0, GAME_ICON_SIZE, GAME_ICON_SIZE, 1, iconX, 30, 0);
    } else if (sprite) {
        g->BeginScaleIn3D(0.890625f, 0.890625f, iconX, 30);
        sprite->PaintFrame(g, FRAME_LOADING + m_frameCount % LOADING_FRAMES, iconX, 30, 0);
        g->EndScaleIn3D();
    }
    // Painted before the grid because it also draws the selection frame, which then lies beneath
    // the icons.
    PaintCardTexts(game, hx, m);
    // A side card gets its grid only once the icon loading has passed its game. During the game
    // icons the index passes cards too, but their full lists are still empty and nothing is drawn.
    if (centre || game < m_iconGame)
        PaintGrid(game, hx, m);
    g->EndDraw3D();
}

void LumoraStateTrophy::PaintCardTexts(int game, float hx, int m)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    const int sx = static_cast<int>(hx + 298);
    CLumoraFont* numbers = m_handler->GetFont(13);
    CLumoraFont* small = m_handler->GetFont(CARD_SMALL_NUMBER_FONT);
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_owned[game].trophyFigure);
    const std::string score = std::string(number) + "/" + SCORE_LIMIT;
    // The score keeps its room and the name gives way, down to a few letters.
    const int nameX = static_cast<int>(hx + 95);
    const LineShare line(numbers, small, score.c_str(), sx - nameX, NAME_WIDTH, CARD_NAME_LEAST_WIDTH);
    if (CLumoraFont* font = m_handler->GetFont(1))
        font->DrawString(g, m_owned[game].name, nameX, 35, ANCHOR_TOP_LEFT, line.NameWidth());
    if (line.NumberFont())
        line.NumberFont()->DrawString(g, score.c_str(), sx, 37, ANCHOR_TOP_RIGHT, line.NumberWidth());
    if (sprite)
        sprite->PaintFrame(g, FRAME_TROPHY_MARK, static_cast<int>(hx + 301), 29, 0);

    // The selection indexes the full list, so trophies not owned can be read about too. With -1,
    // an index past the end or a list not yet loaded, the card keeps only its heading.
    const int selected = m_selectedTrophy[game];
    const LumoraGameInfo& full = m_full[game];
    if (selected < 0 || selected >= full.trophyCount)
        return;
    const TrophyInfo& trophy = full.trophies[selected];
    const char* name = trophy.name ? trophy.name : "";
    // The buffer can be used again here because the score was copied into its own string.
    std::snprintf(number, sizeof number, "%d", trophy.value);
    const int trophyX = static_cast<int>(hx + 72);
    const LineShare trophyLine(numbers, small, number, sx - trophyX, TROPHY_NAME_WIDTH, CARD_NAME_LEAST_WIDTH);
    const int trophyWidth = trophyLine.NameWidth();
    if (CLumoraFont* font = m_handler->GetFont(5)) {
        // GetStringSize reports the last string measured, so the name has to be measured first. A
        // name too wide for its share scrolls instead of running into the number.
        font->UpdateStringSizeEN(name);
        if (font->GetStringSize() > trophyWidth)
            font->DrawScrollString(g, name, trophyX, 70, trophyWidth);
        else
            font->DrawString(g, name, trophyX, 70, ANCHOR_TOP_LEFT);
    }
    // The figure with its mark: the description's lines keep clear of both.
    PageBeside::Box figure{sx, 64, 64};
    if (CLumoraFont* font = trophyLine.NumberFont()) {
        font->DrawString(g, number, sx, 72, ANCHOR_TOP_RIGHT, trophyLine.NumberWidth());
        font->UpdateStringSizeEN(number);
        figure.left = sx - std::min(font->GetStringSize(), trophyLine.NumberWidth());
        figure.top = std::min(figure.top, 72);
        figure.bottom = std::max(figure.bottom, 72 + font->GetFontHeight());
    }
    if (sprite) {
        const int markX = static_cast<int>(hx + 301);
        sprite->PaintFrame(g, FRAME_TROPHY_MARK, markX, 64, 0);
        int mark[4];
        sprite->GetFrameRect(FRAME_TROPHY_MARK, mark);
        // The frame rectangle is in 1/256 pixel, hence the shifts. Top and height are added before
        // shifting, so their fractions are not lost separately.
        figure.left = std::min(figure.left, markX + (mark[0] >> 8));
        figure.top = std::min(figure.top, 64 + (mark[1] >> 8));
        figure.bottom = std::max(figure.bottom, 64 + ((mark[1] + mark[3]) >> 8));
    }
    if (CLumoraFont* font = m_handler->GetFont(3)) {
        const char* description = trophy.description ? trophy.description : "";
        PageBeside(font, description, static_cast<int>(hx + 10), 106, DESCRIPTION_WIDTH, DESCRIPTION_LINES, figure)
            .Draw(g);
    }
    // Cuts the selection frame at the edges of the grid when its line is partly or wholly scrolled
    // out. The clip is opened again afterwards.
    g->SetClip(m, GRID_TOP, CLumora::SCREEN_WIDTH, GRID_HEIGHT);
    if (sprite)
        sprite->PaintFrame(g, FRAME_SELECTION, static_cast<int>(hx + 14 + (selected % GRID_COLUMNS) * GRID_CELL),
                           (selected / GRID_COLUMNS) * GRID_CELL + m_gridScroll[game] + 138, 0);
    g->SetClip(m, 0, CLumora::SCREEN_WIDTH, CLumora::SCREEN_HEIGHT);
}

// The full list sets the order and the cells; the owned list, matched by trophy id, decides
// whether a cell is locked and supplies its icon. Positions in the two lists need not agree.
void LumoraStateTrophy::PaintGrid(int game, float hx, int m)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    g->SetClip(m, GRID_TOP, CLumora::SCREEN_WIDTH, GRID_HEIGHT);
    const LumoraGameInfo& full = m_full[game];
    const LumoraGameInfo& owned = m_owned[game];
    for (int i = 0; i < full.trophyCount; ++i) {
        const int x = static_cast<int>(hx + 8) + (i % GRID_COLUMNS) * GRID_CELL;
        const int y = (i / GRID_COLUMNS) * GRID_CELL + GRID_TOP + m_gridScroll[game];
        const int id = full.trophies[i].id;
        if (!HasTheTrophy(owned.trophies, owned.trophyCount, id)) {
            if (sprite)
                sprite->PaintFrame(g, FRAME_LOCKED, x + 10, y + 13, 0);
            continue;
        }
        lumora::CGLImage* icon = nullptr;
        for (int t = 0; t < owned.trophyCount && !icon; ++t) {
            if (owned.trophies[t].id == id)
                icon = owned.trophies[t].icon;
        }
        // An owned trophy whose icon is still missing, or failed to load, shows the loading
        // animation.
        if (isLoaded(icon)) {
            g->DrawRegion(icon, 0, 0, TROPHY_ICON_SIZE, TROPHY_ICON_SIZE, 1, x + 13, y + 13, 0);
        } else if (sprite) {
            g->BeginScaleIn3D(0.75f, 0.75f, x + 13, y + 13);
            sprite->PaintFrame(g, FRAME_LOADING + m_frameCount % LOADING_FRAMES, x + 13, y + 13, 0);
            g->EndScaleIn3D();
        }
    }
    if (full.trophyCount > GRID_VISIBLE_CELLS && sprite) {
        sprite->PaintFrame(g, FRAME_GRID_BAR, static_cast<int>(hx + 308), 132, 0);
        sprite->PaintFrame(g, FRAME_THUMB, static_cast<int>(hx + 302), ThumbY(game), 0);
    }
    // Restores the card's clip, since the one above would cut whatever is drawn outside the grid.
    g->SetClip(m, 0, CLumora::SCREEN_WIDTH, CLumora::SCREEN_HEIGHT);
}
