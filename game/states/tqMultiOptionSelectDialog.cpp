/*
 * Turns the level's layer states into one string and draws it under the title. Init and Draw both
 * build the text through LayerList, and Draw does so on each shown frame, so Init's copy lasts
 * only until the first drawing. Showing and hiding are left to the base class, whose m_show flag
 * gates Draw.
 */
#include "states/tqMultiOptionSelectDialog.h"

#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "states/GSLevel.h"
#include "states/Game.h"

namespace {

// Characters of one layer's line with its terminator.
const vuz::u32 LAYER_LINE_SIZE = 128;

const int LAYER_PANEL_TITLE_Y = 54;
const int LAYER_LIST_Y = 150;
// Taken off the screen width as a whole, so the centred list has 100 units left over on each side.
const int LAYER_LIST_MARGIN = 200;

} // namespace

tqMultiOptionSelectDialog::tqMultiOptionSelectDialog() : m_unused{0, 0}
{
}

tqMultiOptionSelectDialog::~tqMultiOptionSelectDialog()
{
}

vuz::core::stringw tqMultiOptionSelectDialog::LayerList(const GSLevel* level)
{
    vuz::core::stringw list;
    if (!level)
        return list;
    const int layers = level->GetForgroundLayerNum();
    for (int i = 0; i < layers; ++i) {
        wchar_t line[LAYER_LINE_SIZE];
        // Layers count from 0: two layers with the second hidden give "Layer 0 ON#Layer 1 OFF#".
        Font::Vswprintf(line, LAYER_LINE_SIZE, L"Layer %d %ls", i, level->GetForgroundLayerViewStatus(i) ? L"ON#" : L"OFF#");
        list += line;
    }
    return list;
}

bool tqMultiOptionSelectDialog::Init(const wchar_t* title)
{
    m_title = title ? title : L"";
    m_text = LayerList(Game::GetCurLevel());
    return true;
}

// Not virtual in the base: through a tqDialogBox pointer the base's Draw runs instead, and the
// same holds for Update.
void tqMultiOptionSelectDialog::Draw()
{
    if (!m_show)
        return;
    m_text = LayerList(Game::GetCurLevel());
    GFX_StartUIRender();
    if (Font* titleFont = LoadedFont(FontManager::FONT_MENU)) {
        // The font is the manager's own, so its colour is put back after the title for whoever
        // draws with it next.
        const vuz::u32 savedColor = titleFont->GetFontColor();
        titleFont->SetFontColor(TITLE_COLOR);
        titleFont->DrawText(m_title.c_str(), SCREEN_WIDTH / 2, LAYER_PANEL_TITLE_Y, Font::ALIGN_CENTER, -1, nullptr,
                            COLOR_INDEX_COUNT);
        titleFont->SetFontColor(savedColor);
    }
    if (Font* font = LoadedFont(FontManager::FONT_TITLE)) {
        int unused = 0;
        font->DrawPage(m_text.c_str(), SCREEN_WIDTH / 2, LAYER_LIST_Y, Font::ALIGN_CENTER, SCREEN_WIDTH - LAYER_LIST_MARGIN, 0,
                       unused);
    }
    GFX_EndUIRender();
}

E_DIALOGBOX tqMultiOptionSelectDialog::Update()
{
    return DIALOGBOX_NONE;
}
