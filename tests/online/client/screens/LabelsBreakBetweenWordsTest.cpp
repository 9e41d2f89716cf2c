// Every label of the client's screens (its buttons, fields, tick boxes, tabs
// and tiles, each screen built as the client builds it, its sub-pages shown)
// in each of the game's six languages, with the generated string tables and
// fonts: broken into lines for its box as the client draws it, every line
// ends between words. A word wider than the box would be cut in two.

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraFont.h"
#include "client/screens/LumoraStateBrokenPack.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/LumoraStateCompare.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/screens/LumoraStateTrophy.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "common/text/LangMgr.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace labels_break_between_words {

// A screen as the client opens it, and the menus whose labels it shows.
struct Screen
{
    const char* name;
    // Makes a new screen on the client it is given. The client is a parameter rather than a
    // capture because the table outlives each language's client.
    std::function<LumoraState*(CLumora*)> open;
    // Called once the screen is pushed. It may switch the screen's sub-pages, and a null menu in
    // its list is allowed, since `wordsCut` skips it.
    std::function<std::vector<LumoraMenu*>(LumoraState*)> menus;
};

// The cast is unchecked: an entry's `menus` must only be given a state made by the same entry's
// `open`.
template <class S>
S* as(LumoraState* state)
{
    return static_cast<S*>(state);
}

// For screens whose labels all sit in the state's one menu.
std::vector<LumoraMenu*> own(LumoraState* s) { return {s->GetMenu()}; }

// The table is built on the first call and shared by every later one, so a new screen is covered
// by adding an entry here.
const std::vector<Screen>& screens()
{
    // Static, so that the edit page's lambda can use it without a capture and the buffer outlives
    // each page that is handed it.
    static char typed[64] = "";
    static const std::vector<Screen> list = {
        {"the sign-in page and its pages", [](CLumora* c) { return new LumoraStateLogin(c); },
         [](LumoraState* s) {
             auto* login = as<LumoraStateLogin>(s);
             std::vector<LumoraMenu*> menus;
             // Each page is made current before its menu is taken. Only pointers are gathered
             // here; the titles are read after this function returns, so they are those left by
             // the last `SetSubState`.
             for (int page : {LumoraStateLogin::SUB_SIGN_IN, LumoraStateLogin::SUB_CREATE,
                              LumoraStateLogin::SUB_FORGOTTEN, LumoraStateLogin::SUB_TERMS}) {
                 login->SetSubState(page);
                 menus.push_back(login->GetPageMenu(page));
             }
             // The go button's title is the forgotten page's last.
             login->SetSubState(LumoraStateLogin::SUB_FORGOTTEN);
             menus.push_back(login->GetMenu());
             return menus;
         }},
        {"the menu", [](CLumora* c) { return new LumoraStateMenu(c); },
         [](LumoraState* s) { return std::vector<LumoraMenu*>{s->GetMenu(), as<LumoraStateMenu>(s)->GetTileMenu()}; }},
        {"the friends", [](CLumora* c) { return new LumoraStateFriends(c, nullptr); },
         [](LumoraState* s) {
             auto* f = as<LumoraStateFriends>(s);
             return std::vector<LumoraMenu*>{s->GetMenu(), f->GetListMenu(), f->GetDetailMenu(), f->GetModeMenu()};
         }},
        {"the messages", [](CLumora* c) { return new LumoraStateMessage(c); },
         [](LumoraState* s) {
             auto* m = as<LumoraStateMessage>(s);
             return std::vector<LumoraMenu*>{s->GetMenu(), m->GetTabsMenu(), m->GetReadMenu()};
         }},
        {"the profile", [](CLumora* c) { return new LumoraStateProfile(c); },
         [](LumoraState* s) {
             auto* p = as<LumoraStateProfile>(s);
             return std::vector<LumoraMenu*>{s->GetMenu(), p->GetMainMenu(), p->GetPasswordMenu()};
         }},
        {"the trophies", [](CLumora* c) { return new LumoraStateTrophy(c); }, own},
        {"the comparison", [](CLumora* c) { return new LumoraStateCompare(c, "carol", 12, nullptr); }, own},
        {"the chat", [](CLumora* c) { return new LumoraStateChat(c, nullptr); },
         [](LumoraState* s) { return std::vector<LumoraMenu*>{s->GetMenu(), as<LumoraStateChat>(s)->ChatMenu()}; }},
        {"an invitation", [](CLumora* c) { return new LumoraStateChatInvitation(c, nullptr); }, own},
        {"the disconnection", [](CLumora* c) { return new LumoraStateDisconnect(c, nullptr); }, own},
        {"an edit page", [](CLumora* c) { return new LumoraStateEdit(c, "Name", typed, false, 15); }, own},
        {"a broken pack", [](CLumora* c) { return new LumoraStateBrokenPack(c, "lmo_str.pak: cut"); }, own},
    };
    return list;
}

// The words of a title: what lies between spaces and line breaks.
std::vector<std::string> wordsOf(const char* title)
{
    // Runs of separators give no empty words: "Sign  in\nnow" gives "Sign", "in" and "now".
    std::vector<std::string> words;
    std::string word;
    // The loop has no condition of its own because the terminator must pass through the body: it
    // closes the last word like a space does, and only then ends the loop.
    for (const char* c = title; ; ++c) {
        if (*c == ' ' || *c == '\n' || *c == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (*c == '\0')
                break;
        } else {
            word += *c;
        }
    }
    return words;
}

class LabelsBreakBetweenWords : public testing::Test
{
protected:
    // The flag is static and would otherwise keep whatever an earlier test left in it.
    void SetUp() override { LumoraState::m_bAutoLogin = false; }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // The client on its sign-in page in the game's language, with the
    // generated packs.
    void start(int language)
    {
        // The old client goes first; assigning over it would build the new one while the old one
        // still lives.
        client.reset();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        // The loop counts in the game's language numbers, so the number is mapped to the client's
        // own index. This comes before the first `Update`, so that frame already runs in the
        // language.
        client->SetLanguageIndex(CLumora::LanguageIndexForGame(language));
        client->Update();
    }

    // Each label of the menus whose line breaks for its width fall inside a
    // word, one line each.
    std::string wordsCut(const std::vector<LumoraMenu*>& menus, int& labels)
    {
        // Stays empty when every word fits, which the caller takes as a pass. `labels` is added
        // to, not reset, so it runs on across screens and languages.
        std::ostringstream cut;
        for (const LumoraMenu* menu : menus) {
            if (!menu)
                continue;
            for (int slot = 0; slot < LumoraMenu::SLOT_COUNT; ++slot) {
                const LumoraMenuItem* item = menu->GetItem(slot);
                if (!item || !item->GetTitle() || !item->GetTitle()[0])
                    continue;
                // Counted before the font is looked up, so a label without a font still counts as
                // looked at.
                ++labels;
                const int fontIndex = item->TitleFont(client.get());
                CLumoraFont* font = client->GetFont(fontIndex);
                // A missing font is reported as a finding, which fails the test at its end while
                // the other labels are still checked.
                if (!font) {
                    cut << "\n    item " << item->GetId() << " \"" << item->GetTitle() << "\": no font " << fontIndex;
                    continue;
                }
                // Each word is laid out alone in the label's full width. It holds no space or line
                // break, so more than one line means it was cut: in "Sign out", "Sign" and "out"
                // must each fit on one line, while the two together may take two.
                for (const std::string& word : wordsOf(item->GetTitle()))
                    if (font->InitPage(word.c_str(), item->GetTitleWidth()) > 1) {
                        // `GetStringSize` takes no text, so the word is measured just before its
                        // width is reported.
                        font->UpdateStringSizeEN(word.c_str());
                        cut << "\n    item " << item->GetId() << " \"" << item->GetTitle() << "\": \"" << word
                            << "\" is " << font->GetStringSize() << " px wide in font " << fontIndex
                            << ", its box " << item->GetTitleWidth();
                    }
            }
        }
        return cut.str();
    }

    // Declared before the client, so it is made earlier and destroyed later.
    test::LumoraDataFolder folder;
    std::unique_ptr<test::TestClient> client;
};

TEST_F(LabelsBreakBetweenWords, EveryLabelOfEveryScreenBreaksOnlyBetweenWordsInEveryLanguage)
{
    // Findings are gathered over all languages and screens, so one run lists every label that
    // needs a shorter text or a wider box.
    std::string found;
    int labels = 0;
    for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
        start(language);
        ASSERT_NE(client->GetFont(0), nullptr) << "the generated fonts are read";
        for (const Screen& screen : screens()) {
            LumoraState* state = screen.open(client.get());
            client->PushLumoraState(state);
            // The menus are asked for after the push, with the screen current on the client. The
            // result is a string of its own and stays valid after the pop.
            const std::string cut = wordsCut(screen.menus(state), labels);
            if (!cut.empty())
                found += "\n  " + std::string(screen.name) + " in language " + std::to_string(language) + ":" + cut;
            client->PopLumoraState(false);
        }
    }
    // Without this floor, a run that found no menus or titles would pass with nothing checked.
    EXPECT_GT(labels, 100) << "the labels looked at";
    EXPECT_TRUE(found.empty()) << found;
}

} // namespace labels_break_between_words
