/*
 * Lays out the avatar cells in two rows, keeps a picture for each avatar and turns touches into a
 * choice, a refusal or a wish to delete. PickerGrid supplies the scroll, page and flight state
 * that the overrides here read. Cell numbers run one ahead of avatar numbers, so code that goes
 * from a cell to the user's list or the pictures subtracts 1. LoadPictures fills the slots from
 * the cache, then CheckAvatarList and PictureArrived take turns until none is empty. Refusals and
 * deletions wait in m_request until the screen calls TakeRequest.
 */
#include "client/screens/AvatarPicker.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraState.h"
#include "client/ui/ScreenArt.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoUser.h"

namespace {

const int NO_AVATAR_FRAME = 3;
const int STATE_CHECKED_FRAME = 278;
const int STATE_REFUSED_FRAME = 277;
const int DELETE_BADGE_FRAME = 240;
const int ROW_GAP = 10;
// Rows of a tap are this much taller than a cell.
const int TAP_ROW_EXTRA = 5;
// Both scales are a drawn size over PICTURE_SIZE: 56 / 64 = 0.875 and 53 / 64 = 0.828125. Change
// them along with CELL and LANDING_SIZE.
const float REST_SCALE = 0.875f;
const float LANDING_SCALE = 0.828125f;
const int LANDING_SIZE = 53;
const int NAME_FONT = 6;
const int NAME_X = 88;
const int NAME_Y = 60;
const int CLIP_HEIGHT = 170;

// A missing id equals nothing, not even another missing one.
bool sameId(const char* a, const char* b) { return a && b && lumora::KV_API_STRICMP(a, b, -1) == 0; }

} // namespace

AvatarPicker::AvatarPicker()
    : m_loading(-1), m_deleteMode(false), m_leavePending(false), m_cellPressed(false), m_longPressFrames(0),
      m_request(REQUEST_NONE), m_requestState(0)
{
}

AvatarPicker::~AvatarPicker() { FreePictures(); }

void AvatarPicker::SetUpGrid(int avatars)
{
    Layout layout;
    layout.items = avatars + 1;
    layout.cell = CELL;
    layout.gap = GAP;
    layout.perPage = PER_PAGE;
    // Rounds up with the extra cell counted: 9 avatars make 10 cells and 19 / 10 = 1 page, 10
    // avatars make 11 cells and 20 / 10 = 2 pages.
    layout.pages = (avatars + PER_PAGE) / PER_PAGE;
    layout.left = LEFT;
    layout.top = TOP;
    layout.visibleWidth = VISIBLE_WIDTH;
    layout.pageWidth = PAGE_WIDTH;
    layout.dotsX = (486 - layout.pages * DOT_STEP) / 2;
    layout.dotsY = DOTS_Y;
    layout.restScale = REST_SCALE;
    layout.landingScale = LANDING_SCALE;
    SetUp(layout);
    // A new grid starts without the old one's press, delete mode or untaken request.
    m_deleteMode = false;
    m_leavePending = false;
    m_cellPressed = false;
    m_longPressFrames = 0;
    m_request = REQUEST_NONE;
}

// Cells fill downwards, two to a column, and each page adds one more gap. At scroll 0, cell 10
// lies at 60 + 5 * 76 + 20 = 460, which is PAGE_WIDTH to the right of cell 0.
int AvatarPicker::CellX(int i) const
{
    return m_layout.left + m_scroll + (i / 2) * (m_layout.cell + m_layout.gap) + m_layout.gap * (i / m_layout.perPage);
}

// Even cells lie at 101, odd ones at 101 + 66 = 167.
int AvatarPicker::CellY(int i) const { return m_layout.top + (i % 2) * (m_layout.cell + ROW_GAP); }

lumora::_TouchRect AvatarPicker::DragArea() const
{
    return lumora::_TouchRect::Of(m_layout.left, m_layout.top - ROW_GAP, m_layout.visibleWidth, (m_layout.cell + ROW_GAP) * 2);
}

// The pictures are owned here, so pointers from GetPicture die with this call. Resetting m_loading
// makes a reply still under way find no slot.
void AvatarPicker::FreePictures()
{
    for (lumora::CGLImage* picture : m_pictures)
        delete picture;
    m_pictures.clear();
    m_loading = -1;
}

// Adds one entry per avatar, null where the cache gave nothing, so that picture i stays matched to
// avatar i. Nothing is requested until CheckAvatarList runs.
void AvatarPicker::LoadPictures(const lumora::KorvoUser& user)
{
    FreePictures();
    const int count = user.getNumberAvatarList();
    for (int i = 0; i < count; ++i) {
        // The cache refuses an id that would leave its folder: that
        // picture is fetched and shown, never kept.
        m_pictures.push_back(LumoraState::LoadPicFromLocal(user.getUserAvatarId(i)));
    }
}

bool AvatarPicker::CheckAvatarList(lumora::KorvoUser& user)
{
    for (int i = 0; i < static_cast<int>(m_pictures.size()); ++i) {
        if (!m_pictures[static_cast<size_t>(i)]) {
            // Remembered because the reply is matched to its slot by this index alone, which is
            // why one picture is fetched at a time.
            m_loading = i;
            user.sendDownloadAvatar(user.getUserAvatarId(i));
            return false;
        }
    }
    m_loading = -1;
    return true;
}

void AvatarPicker::PictureArrived(lumora::KorvoUser& user, const char* data, int length)
{
    const int index = m_loading;
    const char* id = user.getUserAvatarId(index);
    lumora::CGLImage* picture = LumoraState::PicFromReply(data, length, LumoraState::IsCacheName(id) ? id : nullptr);
    // The picture is kept if its slot exists and is still empty; otherwise it is deleted, as
    // nobody else would own it.
    if (index >= 0 && index < static_cast<int>(m_pictures.size()) && !m_pictures[static_cast<size_t>(index)])
        m_pictures[static_cast<size_t>(index)] = picture;
    else
        delete picture;
    CheckAvatarList(user);
}

// Takes an avatar number, not a cell. Null means either out of range or not fetched yet.
lumora::CGLImage* AvatarPicker::GetPicture(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pictures.size()) ? m_pictures[static_cast<size_t>(index)]
                                                                      : nullptr;
}

// The state belongs to REQUEST_REFUSED; with other requests it may be left over from an earlier
// tap.
AvatarPicker::Request AvatarPicker::TakeRequest(int& state)
{
    const Request request = m_request;
    state = m_requestState;
    m_request = REQUEST_NONE;
    return request;
}

bool AvatarPicker::IsDeletable(const lumora::KorvoUser& user, int index)
{
    const char* id = user.getUserAvatarId(index);
    return id && !IsStock(id) && !sameId(id, user.getAvatarId());
}

// Leaving delete mode takes a press that starts outside the area and is not seen held inside it
// before the release. A press at x = 10 arms it, since the area starts at 22; a press begun inside
// and dragged out does not.
void AvatarPicker::SeeEvent(const lumora::_event& event)
{
    if (!m_deleteMode)
        return;
    // Braces do not allow narrowing, hence the casts to the fields' own types.
    lumora::_TouchPoint point = {static_cast<decltype(lumora::_TouchPoint::x)>(event.x),
                                 static_cast<decltype(lumora::_TouchPoint::y)>(event.y)};
    const bool in = lumora::_TouchRect::Of(DELETE_AREA_X, DELETE_AREA_Y, DELETE_AREA_WIDTH, DELETE_AREA_HEIGHT).Contain(point);
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
        m_leavePending = !in;
        break;
    case lumora::_event::TYPE_HELD:
        // Going back out does not arm it again; that takes a new press.
        if (in)
            m_leavePending = false;
        break;
    case lumora::_event::TYPE_RELEASE:
        if (m_leavePending) {
            m_leavePending = false;
            m_deleteMode = false;
        }
        break;
    default:
        break;
    }
}

// Notes whether the press began on a cell or in a gap. The column pitch is 76, so x = 116 leaves
// 56 and counts, while x = 120 leaves 60 and falls in the gap.
void AvatarPicker::DragStarted(int x, int y)
{
    const int pitch = m_layout.cell + m_layout.gap;
    m_cellPressed = (x - m_layout.left) % pitch <= m_layout.cell &&
                    (y - m_layout.top) % (m_layout.cell + TAP_ROW_EXTRA) <= m_layout.cell;
    m_longPressFrames = 0;
}

// Counts the frames of an unmoved press on a cell. DragStarted and DragMoved zero the count, so
// the hold must be unbroken.
void AvatarPicker::DragFrame()
{
    if (!m_cellPressed || m_moved)
        return;
    if (++m_longPressFrames > LONG_PRESS_FRAMES) {
        StopDrag();
        m_deleteMode = true;
    }
}

void AvatarPicker::Tap(int x, int y)
{
    if (!m_cellPressed)
        return;
    const int c = ColumnOf(x);
    const int row = (y - m_layout.top) / (m_layout.cell + TAP_ROW_EXTRA);
    // Rows add 1, columns 2 and pages 10: row 1 in column 2 of page 1 is 1 + 10 + 4 = cell 15.
    const int i = row + m_page * m_layout.perPage + c * 2;
    // A release above or left of the grid would name no cell.
    if (row < 0 || c < 0 || i >= m_layout.items || i == m_picked)
        return;
    const lumora::KorvoUser* user = LumoraState::m_gl_user;
    // The "no avatar" cell and avatars whose picture has not arrived do not react to a tap.
    if (i == 0 || !GetPicture(i - 1) || !user)
        return;
    // In this mode a tap does not choose an avatar. It marks the cell and leaves the request; the
    // deletion itself is up to the screen.
    if (m_deleteMode) {
        if (IsDeletable(*user, i - 1)) {
            m_picked = i;
            m_request = REQUEST_DELETE;
        }
        return;
    }
    const int state = user->getUserAvatarState(i - 1);
    // These two states are reported to the screen in place of a flight; any other state lets the
    // avatar fly.
    if (state == 1 || state == 2) {
        m_request = REQUEST_REFUSED;
        m_requestState = state;
        return;
    }
    Fly(i, c, m_layout.top + (i % 2) * (m_layout.cell + ROW_GAP));
}

// Records the choice once the flight is over, so the corner picture and the picked id change
// together.
void AvatarPicker::Landed(int i)
{
    m_selection = i;
    const char* id = LumoraState::m_gl_user ? LumoraState::m_gl_user->getUserAvatarId(i - 1) : nullptr;
    m_pickedId = id ? id : "";
}

void AvatarPicker::PaintListAvatar(LumoraState& screen, int i, int x, int y, int w, int h) const
{
    if (i < 0)
        return;
    LumoraStateHandler* handler = screen.GetHandler();
    lumora::CLumoraGraphics* g = handler ? handler->GetGraphics() : nullptr;
    CLumoraASprite* sprite = handler ? handler->GetASprite(MENU_SPRITE) : nullptr;
    if (!g)
        return;
    // Paint passes 0 x 0 when it has already begun a scale of its own, so that the picture is not
    // scaled twice.
    const bool scaled = w >= 1 && h >= 1;
    // Divided as float: the integers 56 / 64 would give 0.
    if (scaled)
        g->BeginScale(static_cast<float>(w) / PICTURE_SIZE, static_cast<float>(h) / PICTURE_SIZE, x, y);
    if (i == 0) {
        if (sprite)
            sprite->PaintFrame(g, NO_AVATAR_FRAME, x, y, 0);
    } else {
        screen.PaintAvatar(GetPicture(i - 1), x, y, 0, 0);
        const int state = LumoraState::m_gl_user ? LumoraState::m_gl_user->getUserAvatarState(i - 1) : 0;
        if (sprite && state == 1)
            sprite->PaintFrame(g, STATE_CHECKED_FRAME, x, y, 0);
        else if (sprite && state == 2)
            sprite->PaintFrame(g, STATE_REFUSED_FRAME, x, y, 0);
    }
    if (scaled)
        g->EndScale();
}

// The order matters: the cells are painted under a clip, and the dots, the flying picture and the
// arrows after it is lifted, so that they lie on top and are not cut off.
void AvatarPicker::Paint(LumoraState& screen, lumora::CGLImage* current, const char* userName) const
{
    LumoraStateHandler* handler = screen.GetHandler();
    lumora::CLumoraGraphics* g = handler ? handler->GetGraphics() : nullptr;
    CLumoraASprite* sprite = handler ? handler->GetASprite(MENU_SPRITE) : nullptr;
    if (!g)
        return;
    // Both no selection and cell 0 show the picture passed in.
    screen.PaintAvatar(m_selection < 1 ? current : GetPicture(m_selection - 1), LANDING_X, LANDING_Y, LANDING_SIZE,
                       LANDING_SIZE);
    // The handler needs no test here, since g could not be set without one.
    if (m_selection >= 0)
        if (CLumoraFont* font = handler->GetFont(NAME_FONT))
            font->DrawString(g, userName ? userName : "", NAME_X, NAME_Y, ANCHOR_TOP_LEFT);

    // Starts 8 pixels left of the grid, as far as a delete badge sticks out of its cell.
    g->SetClip(m_layout.left - 8, m_layout.top - ROW_GAP, m_layout.visibleWidth + 10, CLIP_HEIGHT);
    const lumora::KorvoUser* user = LumoraState::m_gl_user;
    for (int i = 0; i < m_layout.items; ++i) {
        const int x = CellX(i);
        const int y = CellY(i);
        // Skips cells wholly outside the view: x below 4 or above 419. At scroll 0, cell 10 at 460
        // is left out.
        if (x < m_layout.left - m_layout.cell || x > m_layout.left + m_layout.visibleWidth - 1)
            continue;
        if (m_deleteMode) {
            // The cells tremble by a pixel.
            const int shake = i + LumoraState::m_frameCount;
            // Over four frames (j, k) runs through (0, 0), (0, 1), (1, 0) and (1, 1). Adding i to
            // the frame count puts neighbours out of step.
            const int j = (shake % 4) / 2;
            const int k = shake % 2;
            PaintListAvatar(screen, i, x + j, y + k, m_layout.cell, m_layout.cell);
            if (sprite && i > 0 && user && IsDeletable(*user, i - 1))
                sprite->PaintFrame(g, DELETE_BADGE_FRAME, x - 8 + j, y - 8 + k, 0);
        } else if (m_growing && i == m_picked) {
            // Grows about the cell's centre. The unscaled picture is 64 wide over a cell of 56, so
            // it starts (64 - 56) / 2 = 4 pixels up and left to share that centre.
            g->BeginScale(m_pickScale, m_pickScale, x + m_layout.cell / 2, y + m_layout.cell / 2);
            PaintListAvatar(screen, i, x - 4, y - 4, 0, 0);
            g->EndScale();
        } else if (m_growing || i != m_picked) {
            // The picked cell stays empty once it has stopped growing, as its picture is then
            // drawn in flight or at the corner.
            PaintListAvatar(screen, i, x, y, m_layout.cell, m_layout.cell);
        }
    }
    // The whole screen is opened again, because the flight to the corner leaves the grid's clip.
    g->SetClip(0, 0, lumora::_TouchRect::SCREEN_WIDTH, lumora::_TouchRect::SCREEN_HEIGHT);
    PaintDots(g, sprite);
    if (m_flying) {
        const int fx = static_cast<int>(m_flyX);
        const int fy = static_cast<int>(m_flyY);
        g->BeginScale(m_pickScale, m_pickScale, fx, fy);
        PaintListAvatar(screen, m_picked, fx, fy, 0, 0);
        g->EndScale();
    }
    PaintArrows(g, sprite);
}
