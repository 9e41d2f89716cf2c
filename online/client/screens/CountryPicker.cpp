/*
 * Lays out and paints the country grid, two flags to a column and four columns to a page, along
 * with the chosen flag and its name. SetUpGrid has to run first, since positions, taps and
 * painting all read m_layout. A tap becomes a flag index that goes to Fly, and Landed stores the
 * result as the selection Paint shows. Grid indices start at 0 and countries at 1, so cell i shows
 * frame i + 1.
 */
#include "client/screens/CountryPicker.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraState.h"
#include "client/text/StringManager.h"
#include "client/ui/ScreenArt.h"

namespace {

const float FLAG_LANDING_SCALE = 53.0f / 78.0f;
// The chosen flag at the landing place: 54 x 36 of the 78 x 53 flag.
const float CURRENT_SCALE_X = 0.6923077f;
const float CURRENT_SCALE_Y = 0.6792453f;
// Added to the 1-based country: country 1 has string 52 and country 83 string 134.
const int FIRST_COUNTRY_NAME = 51;
const int COUNTRY_NAME_FONT = 6;
const int COUNTRY_NAME_X = 28;
const int COUNTRY_NAME_Y = 60;

} // namespace

void CountryPicker::SetUpGrid(int country)
{
    Layout layout;
    layout.items = LumoraState::COUNTRY_COUNT;
    layout.cell = CELL;
    layout.gap = GAP;
    layout.perPage = PER_PAGE;
    layout.pages = PAGES;
    layout.left = LEFT;
    layout.top = TOP;
    layout.visibleWidth = VISIBLE_WIDTH;
    layout.pageWidth = PAGE_WIDTH;
    layout.dotsX = DOTS_X;
    layout.dotsY = DOTS_Y;
    layout.restScale = 1.0f;
    layout.landingScale = FLAG_LANDING_SCALE;
    SetUp(layout);
    m_selection = country;
}

// Flags run down a column first, then to the right, and each page adds three more gaps. With no
// scroll, flag 8 stands at 57 + 4 * 96 + 54 = 495, which is PAGE_WIDTH (438) right of flag 0, so a
// change to CELL or GAP must change PAGE_WIDTH too.
int CountryPicker::CellX(int i) const
{
    return m_layout.left + m_scroll + (i / 2) * (m_layout.cell + m_layout.gap) +
           (i / m_layout.perPage) * m_layout.gap * 3;
}

int CountryPicker::CellY(int i) const { return m_layout.top + (i % 2) * m_layout.cell; }

lumora::_TouchRect CountryPicker::DragArea() const
{
    return lumora::_TouchRect::Of(m_layout.left, m_layout.top, m_layout.visibleWidth, m_layout.cell * 2);
}

void CountryPicker::Tap(int x, int y)
{
    lumora::_TouchPoint point = {static_cast<decltype(lumora::_TouchPoint::x)>(x),
                                 static_cast<decltype(lumora::_TouchPoint::y)>(y)};
    if (!DragArea().Contain(point))
        return;
    const int c = ColumnOf(x);
    const int row = (y - m_layout.top) / m_layout.cell;
    const int i = row + m_page * m_layout.perPage + c * 2;
    // The last page is not full: it starts at flag 80, so its slots 83 to 87 hold nothing. A tap
    // on the flag already picked is ignored as well.
    if (i >= m_layout.items || i == m_picked)
        return;
    Fly(i, c, m_layout.top + (i % 2) * m_layout.cell);
}

void CountryPicker::Paint(LumoraState& screen) const
{
    LumoraStateHandler* handler = screen.GetHandler();
    lumora::CLumoraGraphics* g = handler ? handler->GetGraphics() : nullptr;
    if (!g)
        return;
    CLumoraASprite* flags = handler->GetASprite(FLAG_SPRITE);
    CLumoraASprite* menu = handler->GetASprite(MENU_SPRITE);
    if (flags) {
        g->BeginScale(CURRENT_SCALE_X, CURRENT_SCALE_Y, LANDING_X, LANDING_Y);
        flags->PaintFrame(g, m_selection, LANDING_X, LANDING_Y, 0);
        g->EndScale();
    }
    // Selection 0 means no country and has no name, though frame 0 is still painted above.
    if (m_selection > 0)
        if (CLumoraFont* font = handler->GetFont(COUNTRY_NAME_FONT)) {
            const int language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
            font->DrawString(g, lumora::GetString(m_selection + FIRST_COUNTRY_NAME, language), COUNTRY_NAME_X,
                             COUNTRY_NAME_Y, ANCHOR_TOP_LEFT);
        }

    g->SetClip(m_layout.left, m_layout.top, m_layout.visibleWidth, m_layout.cell * 2);
    for (int i = 0; flags && i < m_layout.items; ++i) {
        const int x = CellX(i);
        const int y = CellY(i);
        if (x < m_layout.left - m_layout.cell || x > m_layout.left + m_layout.visibleWidth)
            continue;
        // The flying flag is painted after the loop, outside the grid's clip.
        if (i == m_picked && m_flying)
            continue;
        if (i == m_picked && m_growing) {
            g->BeginScale(m_pickScale, m_pickScale, x + m_layout.cell / 2, y + m_layout.cell / 2);
            flags->PaintFrame(g, i + 1, x, y, 0);
            g->EndScale();
        } else {
            flags->PaintFrame(g, i + 1, x, y, 0);
        }
    }
    // Without this the dots, the flying flag and the arrows would be cut to the grid's area.
    g->SetClip(0, 0, lumora::_TouchRect::SCREEN_WIDTH, lumora::_TouchRect::SCREEN_HEIGHT);
    PaintDots(g, menu);
    if (m_flying && flags) {
        const int fx = static_cast<int>(m_flyX);
        const int fy = static_cast<int>(m_flyY);
        g->BeginScale(m_pickScale, m_pickScale, fx, fy);
        flags->PaintFrame(g, m_picked + 1, fx, fy, 0);
        g->EndScale();
    }
    PaintArrows(g, menu);
}
