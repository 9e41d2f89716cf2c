/*
 * Shows a boss's title and texts in a slanted panel with a blinking prompt beneath. SetBossID
 * looks the boss up in a table and hands its strings to Init, which also sizes the box; Draw then
 * paints panel, title, texts and prompt from that state. The layout flag decides which strings are
 * loaded, how wide they wrap and where they stand, so it has to be set before the texts are
 * fetched. Refresh forces a new fetch and lets the next Draw enlarge the box for the title.
 */
#include "states/tqBossHintDialog.h"

#include "common/draw2d/Graphics.h"
#include "common/draw2d/RenderFX.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BlinkingPrompts.h"
#include "video/S3DVertex.h"

namespace {

// Boss class id and the language string of its hint's title; the single
// layout's text follows it, the side layout's two texts after that.
struct BossHint
{
    int bossId;
    int titleString;
};

const BossHint BOSS_HINTS[] = {
    {24, 156}, {25, 160}, {97, 164},  {98, 168},  {30, 172},  {28, 176},  {68, 180},
    {72, 184}, {133, 188}, {138, 190}, {135, 192}, {44, 194}, {26, 198}, {92, 202},
};

const int TEXT_AFTER_TITLE = 1;
const int SIDE_TEXT_AFTER_TITLE = 2;
const int SIDE_TEXT2_AFTER_TITLE = 3;
const int PROMPT_STRING = 35;

// Layout, in design pixels.
const int SINGLE_WIDTH_MARGIN = 400;
const int SIDE_WIDTH_FROM_CENTRE = -100;
const int SIDE_TEXT_LEFT = 200;
const int TITLE_ROW_HEIGHT = 54;
const int RELAYOUT_TOP = 20;
const int RELAYOUT_BOTTOM = 10;
const int HIGHEST_TOP = 50;
const int TITLE_BELOW_TOP = 20;
const int TEXT_BELOW_TITLE = 40;
const int PROMPT_LINES_ABOVE_BOTTOM = 2;
const int BORDER = 15;
const int BORDER_SLANT = 45;
const int BORDER_BOTTOM = 30;

// Colours of the panel's vertices, as SColor numbers.
const vuz::u32 PANEL_COLOR = 0xC0000000;
const vuz::u32 BORDER_COLOR = 0xFFFFFFFF;

// The prompt blinks half a second on, half off; its delay runs down in the
// off half.
const unsigned BLINK_HALF_MS = 500;

// Gives the first entry with this id, or null when there is none, which SetBossID turns into
// false.
const BossHint* FindHint(int id)
{
    for (const BossHint& hint : BOSS_HINTS)
        if (hint.bossId == id)
            return &hint;
    return nullptr;
}

// The corners go round the quad in order, starting where U and V are both 0; listing them
// crosswise would fold the shape.
void RenderQuad(Graphics& graphics, const vuz::core::vector2df (&corners)[4], vuz::u32 color)
{
    static const float U[4] = {0, 1, 1, 0};
    static const float V[4] = {0, 0, 1, 1};
    vuz::video::S3DVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = vuz::video::S3DVertex(corners[i].X, corners[i].Y, 0.0f, 0.0f, 0.0f, 0.0f,
                                            vuz::video::SColor(color), U[i], V[i]);
    RenderFX fx;
    graphics.RenderQuadPerspective(vertices, nullptr, &fx, false);
}

} // namespace

// The id of -1 matches no id SetBossID accepts, so the first valid request loads its texts.
tqBossHintDialog::tqBossHintDialog()
    : m_promptDelay(1000), m_pHintOwner(nullptr), m_bossID(-1), m_relayout(false), m_sideLayout(false)
{
}

tqBossHintDialog::~tqBossHintDialog()
{
}

bool tqBossHintDialog::SetBossID(int id)
{
    if (id < 0)
        return false;
    // The layout is not part of this test: after m_sideLayout changes, only Refresh brings in the
    // other layout's texts for the same boss.
    if (id == m_bossID)
        return true;
    const BossHint* hint = FindHint(id);
    if (!hint)
        return false;
    // Boss 24 has its title at 156, the single layout's text at 157 and the side layout's two at
    // 158 and 159.
    const int t = hint->titleString;
    // Kept: the side texts of some bosses are the next bosses' titles.
    if (m_sideLayout)
        Init(MenuString(t), MenuString(t + SIDE_TEXT_AFTER_TITLE), MenuString(t + SIDE_TEXT2_AFTER_TITLE), 0, 0);
    else
        Init(MenuString(t), MenuString(t + TEXT_AFTER_TITLE), 0, 0);
    m_bossID = id;
    return true;
}

void tqBossHintDialog::Refresh()
{
    const int id = m_bossID;
    void* owner = m_pHintOwner;
    // Forgetting the id gets past SetBossID's early return for an unchanged boss. If the id has no
    // hint, it stays -1.
    m_bossID = -1;
    m_pHintOwner = nullptr;
    SetBossID(id);
    m_pHintOwner = owner;
    m_relayout = true;
}

// Eight points around the box; the panel and four border quads.
void tqBossHintDialog::DrawPanel()
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics)
        return;
    const float l = static_cast<float>(m_boxRect.UpperLeftCorner.X);
    const float t = static_cast<float>(m_boxRect.UpperLeftCorner.Y);
    const float r = static_cast<float>(m_boxRect.LowerRightCorner.X);
    const float b = static_cast<float>(m_boxRect.LowerRightCorner.Y);
    typedef vuz::core::vector2df P;
    // The inner points are shared by the panel and the border, so the two meet without a gap. For
    // a box from (100, 100) to (500, 300), p0 is (85, 100) and p1 is (515, 85), while the outer p4
    // is (55, 85) and p5 is (545, 55).
    const P p0(l - BORDER, t), p1(r + BORDER, t - BORDER), p2(r, b + BORDER), p3(l, b);
    const P p4(l - BORDER_SLANT, t - BORDER), p5(r + BORDER_SLANT, t - BORDER_SLANT), p6(r + BORDER, b + BORDER_BOTTOM),
        p7(l - BORDER, b + BORDER);
    RenderQuad(*graphics, {p0, p1, p2, p3}, PANEL_COLOR);
    RenderQuad(*graphics, {p4, p5, p1, p0}, BORDER_COLOR);
    RenderQuad(*graphics, {p1, p5, p6, p2}, BORDER_COLOR);
    RenderQuad(*graphics, {p3, p2, p6, p7}, BORDER_COLOR);
    RenderQuad(*graphics, {p4, p0, p3, p7}, BORDER_COLOR);
}

// These are the widths tqDialogBox::SetText counts rows with when it sizes the box; changing one
// alone would let the text and the panel disagree. A 960 wide screen gives 380 for the side layout
// and 560 for the single one.
int tqBossHintDialog::WrapWidth() const
{
    return m_sideLayout ? SCREEN_WIDTH / 2 + SIDE_WIDTH_FROM_CENTRE : SCREEN_WIDTH - SINGLE_WIDTH_MARGIN;
}

int tqBossHintDialog::DrawTexts(int titleRows)
{
    Font* font = LoadedFont(FontManager::FONT_TITLE);
    if (!font)
        return TITLE_ROW_HEIGHT;
    const int top = m_boxRect.UpperLeftCorner.Y;
    // The texts start below the whole title: one title row and a box top of 200 give 54 + 200 + 40
    // = 294.
    const int y = titleRows * TITLE_ROW_HEIGHT + top + TEXT_BELOW_TITLE;
    int unused = 0;
    const int width = WrapWidth();
    if (!m_sideLayout) {
        font->DrawPage(m_text.c_str(), SIDE_TEXT_LEFT, y, Font::ALIGN_LEFT, width, 0, unused);
        return TITLE_ROW_HEIGHT;
    }
    const int lineHeight = font->GetCharHeight(L'H');
    font->DrawPage(m_text.c_str(), SIDE_TEXT_LEFT, y, Font::ALIGN_LEFT, width, 0, unused);
    // The second text goes under the first, so it needs the first one's wrapped row count: 3 rows
    // of 30 move it down by 90.
    const int textRows = font->GetPageRow(m_text.c_str(), width);
    font->DrawPage(m_text2.c_str(), SIDE_TEXT_LEFT, y + lineHeight * textRows, Font::ALIGN_LEFT, width, 0, unused);
    return lineHeight;
}

void tqBossHintDialog::DrawPrompt(int lineHeight)
{
    // The prompt blinks by the application's clock; without one it stands at 0.
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    const unsigned now = timer ? timer->GetCurrentTime() : 0;
    // Only the side layout counts the delay down here. In the single layout the prompt stays
    // hidden until m_promptDelay is set to 0 from outside.
    if (m_sideLayout && m_promptDelay > 0 && now % BLINK_PERIOD_MS > BLINK_HALF_MS) {
        m_promptDelay -= static_cast<vuz::s32>(timer ? timer->GetIntervalTime() : 0);
        // The test below wants exactly 0, so an overshoot must be cut: 10 left and a frame of 16
        // would otherwise leave -6 and hide the prompt for good.
        if (m_promptDelay < 0)
            m_promptDelay = 0;
    }
    if (now % BLINK_PERIOD_MS >= BLINK_HALF_MS || m_promptDelay != 0)
        return;
    if (Font* font = LoadedFont(FontManager::FONT_TITLE))
        font->DrawText(MenuString(PROMPT_STRING), SCREEN_WIDTH / 2, SCREEN_HEIGHT - PROMPT_LINES_ABOVE_BOTTOM * lineHeight,
                       Font::ALIGN_CENTER, -1, nullptr, COLOR_INDEX_COUNT);
}

void tqBossHintDialog::Draw()
{
    Font* titleFont = LoadedFont(FontManager::FONT_MENU);
    GFX_StartUIRender();
    const int width = WrapWidth();
    int titleRows = titleFont ? titleFont->GetPageRow(m_title.c_str(), width) : 0;
    if (m_relayout) {
        // SetText sized the box without the title, so its rows are added here, half above and half
        // below. Two rows give 54: the top rises by 74 and the bottom drops by 64, though a top of
        // 100 stops at 50 instead of reaching 26.
        const int grow = titleRows * TITLE_ROW_HEIGHT / 2;
        int top = m_boxRect.UpperLeftCorner.Y - RELAYOUT_TOP - grow;
        if (top < HIGHEST_TOP)
            top = HIGHEST_TOP;
        m_boxRect.UpperLeftCorner.Y = top;
        m_boxRect.LowerRightCorner.Y += RELAYOUT_BOTTOM + grow;
        // Cleared at once, or the box would grow again on each frame.
        m_relayout = false;
    }
    // Queued before the glyphs, so the texts lie over the panel.
    DrawPanel();

    if (titleFont) {
        // The font is shared through FontManager, so its colour is put back for whoever draws with
        // it next.
        const vuz::u32 savedColor = titleFont->GetFontColor();
        titleFont->SetFontColor(TITLE_COLOR);
        // The title is centred on x, so the side layout takes the middle of the text column that
        // starts at SIDE_TEXT_LEFT.
        const int x = m_sideLayout ? width / 2 + SIDE_TEXT_LEFT : SCREEN_WIDTH / 2;
        int unused = 0;
        titleFont->DrawPage(m_title.c_str(), x, m_boxRect.UpperLeftCorner.Y + TITLE_BELOW_TOP, Font::ALIGN_CENTER,
                            width, 0, unused);
        titleFont->SetFontColor(savedColor);
        titleRows = titleFont->GetPageRow(m_title.c_str(), width);
    }
    // The texts are drawn first because their line height places the prompt, two such lines above
    // the screen's bottom.
    DrawPrompt(DrawTexts(titleRows));
    GFX_EndUIRender();
}
