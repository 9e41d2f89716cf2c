#include "states/MSCreditsMenu.h"

#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/Game.h"

namespace {
const float TEXT_SCALE = 0.8f;
const int LINE_GAP = 5;
// A one-row line this far above the screen's top is passed without drawing.
const int ABOVE_SCREEN = -40;
// Lines wrap at the screen's right edge and this far beyond it.
const int WRAP_EXTRA = 250;
const int CREDITS_ACHIEVEMENT = 19;
const int VERSION_TEXT_SIZE = 256;

bool IsEmpty(const wchar_t* line)
{
    return !line || !*line;
}
} // namespace

MSCreditsMenu::MSCreditsMenu()
    : m_textPosX(0.0f), m_textPosY(static_cast<float>(SCREEN_HEIGHT - EDGE)), m_scrollSpeed(0.0f),
      m_bCreditsEnd(false), m_bShowTrophy(false), m_trophyFrame(0)
{
}

void MSCreditsMenu::UpdateTextPos()
{
    m_textPosY -= static_cast<float>(FrameIntervalTime()) * m_scrollSpeed / 1000.0f;
}

void MSCreditsMenu::Draw(const CMenuStateMachine*)
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    if (!font || !font->IsLoaded())
        return;
    const float scale = font->GetScale();
    font->SetScale(TEXT_SCALE);
    const int h = font->GetCharHeight(L'H') + LINE_GAP;
    const int wrap = SCREEN_WIDTH - static_cast<int>(m_textPosX) + WRAP_EXTRA;
    const int x = static_cast<int>(m_textPosX);
    int y = static_cast<int>(m_textPosY);
    for (int i = FIRST_LINE; i <= LAST_LINE; ++i) {
        const wchar_t* line = LangMgr::GetString(LangMgr::TEXT_MENU, i);
        // Two empty lines in a row take no room.
        if (i != LAST_LINE && IsEmpty(line) && IsEmpty(LangMgr::GetString(LangMgr::TEXT_MENU, i + 1)))
            continue;
        if (i == LAST_LINE && y <= EDGE - h) {
            m_textPosY = static_cast<float>(SCREEN_HEIGHT - EDGE);
            m_bCreditsEnd = true;
            if (Game::HasSaveGameData() && !Game::GetGameAchievement(0, CREDITS_ACHIEVEMENT)) {
                Game::SaveGameAchievement(0, CREDITS_ACHIEVEMENT, -1, -1, true, false);
                m_bShowTrophy = true;
                m_trophyFrame = 0;
            }
            break;
        }
        const int rows = IsEmpty(line) ? 1 : font->GetPageRow(line, wrap);
        if ((rows <= 1 && y < ABOVE_SCREEN) || (rows > 1 && y < -h * rows)) {
            y += h * (rows > 1 ? rows : 1);
            continue;
        }
        if (y > SCREEN_HEIGHT)
            break;
        if (!m_bShowTrophy && !IsEmpty(line)) {
            if (i == VERSION_LINE) {
                wchar_t version[VERSION_TEXT_SIZE];
                Font::Vswprintf(version, VERSION_TEXT_SIZE, L"%ls%ls", line, VERSION);
                font->DrawText(version, x, y, Font::ALIGN_CENTER, -1, nullptr, 0);
            } else {
                int drawn = 0;
                font->DrawPage(line, x, y, Font::ALIGN_CENTER, wrap, 0, drawn);
                if (rows > 1)
                    y += h * (rows - 1);
            }
        }
        y += h;
    }
    font->SetScale(scale);
}
