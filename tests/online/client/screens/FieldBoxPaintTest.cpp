// The text field's box of the generated artwork painted by the pages that
// use it: the sign-in page and the forgotten-password page under their
// fields' titles, the profile's password page under each field's title. Its
// picture must land inside the field it belongs to, whatever place the
// frame's art gives it; and no edge of a panel or a box runs through a
// field's title.

#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"
#include "online/client/graphics/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int FIELD_BOX_FRAME = 83;

// The client reads the generated packs beside the game.
class FieldBoxPaint : public testing::Test
{
protected:
    void SetUp() override
    {
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        client->Update();
    }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // Where the last frame drew a frame of the menu sprite: the frame's own
    // picture, painted alone, tells which drawn regions are its.
    std::vector<lumora::_TouchRect> framesDrawn(int frame)
    {
        CLumoraASprite* sprite = client->GetASprite(0);
        test::RecordingGraphics alone;
        sprite->PaintFrame(&alone, frame, 0, 0, 0);
        EXPECT_EQ(alone.regions.size(), 1u) << frame;
        std::vector<lumora::_TouchRect> drawn;
        if (alone.regions.size() != 1)
            return drawn;
        const test::DrawnRegion& picture = alone.regions[0];
        for (const test::DrawnRegion& r : client->Graphics()->regions)
            if (r.image == picture.image && r.sx == picture.sx && r.sy == picture.sy)
                drawn.push_back(lumora::_TouchRect::Of(r.dx, r.dy, r.w, r.h));
        return drawn;
    }

    std::vector<lumora::_TouchRect> boxesDrawn() { return framesDrawn(FIELD_BOX_FRAME); }

    // The box around the letters the last frame drew with a font whose
    // middles lie in the area; empty (0 x 0) when there are none.
    lumora::_TouchRect lettersIn(int font, const lumora::_TouchRect& area)
    {
        const lumora::CLumoraImage* sheet = client->GetFont(font)->GetImage();
        int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
        for (const test::DrawnRegion& r : client->Graphics()->regions) {
            const int x = r.dx + r.w / 2, y = r.dy + r.h / 2;
            if (r.image != sheet || x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height)
                continue;
            left = std::min(left, r.dx);
            top = std::min(top, r.dy);
            right = std::max(right, r.dx + r.w);
            bottom = std::max(bottom, r.dy + r.h);
        }
        return right > left ? lumora::_TouchRect::Of(left, top, right - left, bottom - top)
                            : lumora::_TouchRect::Of(0, 0, 0, 0);
    }

    void paint()
    {
        client->Graphics()->regions.clear();
        client->Update();
    }

    test::LumoraDataFolder folder;
    std::unique_ptr<test::TestClient> client;
};

std::string describe(const lumora::_TouchRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

bool inside(const lumora::_TouchRect& box, const lumora::_TouchRect& field)
{
    return box.x >= field.x && box.y >= field.y && box.x + box.width <= field.x + field.width &&
           box.y + box.height <= field.y + field.height;
}

bool overlap(const lumora::_TouchRect& a, const lumora::_TouchRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The bands a picture's outline is drawn in, along its four edges.
std::vector<lumora::_TouchRect> edgesOf(const lumora::_TouchRect& r)
{
    const int band = 4;
    return {lumora::_TouchRect::Of(r.x, r.y, r.width, band),
            lumora::_TouchRect::Of(r.x, r.y + r.height - band, r.width, band),
            lumora::_TouchRect::Of(r.x, r.y, band, r.height),
            lumora::_TouchRect::Of(r.x + r.width - band, r.y, band, r.height)};
}

TEST_F(FieldBoxPaint, TheForgottenPagesBoxLiesUnderItsNameField)
{
    auto* login = static_cast<LumoraStateLogin*>(client->GetCurState());
    ASSERT_EQ(login->State(), LumoraState::STATE_LOGIN);
    login->OnMenuItemClicked(LumoraStateLogin::ID_FORGOTTEN);
    ASSERT_EQ(login->GetSubState(), LumoraStateLogin::SUB_FORGOTTEN);
    paint();
    const lumora::_TouchRect field = lumora::_TouchRect::Of(55, 120, 366, 53);
    const std::vector<lumora::_TouchRect> boxes = boxesDrawn();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(inside(boxes[0], field)) << describe(boxes[0]);
    EXPECT_GE(boxes[0].width, field.width - 10) << "the box spans the field";
}

// On the sign-in, account and forgotten-password pages each field's title
// lies in the field's top, and its box, where the page has boxes, under the
// title; no edge of the panels behind the fields or of a box runs through a
// title's letters.
TEST_F(FieldBoxPaint, EveryFieldsTitleLiesInItsFieldClearOfThePanelsAndBoxesEdges)
{
    const int FIELD_FONT = 3;
    const int SIGN_IN_PANEL = 108, ACCOUNT_PANEL = 15;
    struct Page
    {
        int subState;
        std::vector<lumora::_TouchRect> fields;
        bool boxed;
    };
    const Page pages[] = {
        {LumoraStateLogin::SUB_SIGN_IN, {lumora::_TouchRect::Of(58, 92, 366, 53), lumora::_TouchRect::Of(58, 149, 366, 53)},
         true},
        {LumoraStateLogin::SUB_CREATE,
         {lumora::_TouchRect::Of(36, 98, 200, 48), lumora::_TouchRect::Of(243, 98, 200, 48),
          lumora::_TouchRect::Of(35, 155, 200, 48), lumora::_TouchRect::Of(243, 155, 200, 48)},
         false},
        {LumoraStateLogin::SUB_FORGOTTEN, {lumora::_TouchRect::Of(55, 120, 366, 53)}, true},
    };
    auto* login = static_cast<LumoraStateLogin*>(client->GetCurState());
    ASSERT_EQ(login->State(), LumoraState::STATE_LOGIN);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.subState);
        login->SetSubState(page.subState);
        ASSERT_EQ(login->GetSubState(), page.subState);
        paint();
        std::vector<lumora::_TouchRect> pictures = boxesDrawn();
        EXPECT_EQ(pictures.size(), page.boxed ? page.fields.size() : 0u);
        for (int panel : {SIGN_IN_PANEL, ACCOUNT_PANEL})
            for (const lumora::_TouchRect& drawn : framesDrawn(panel))
                pictures.push_back(drawn);
        for (const lumora::_TouchRect& field : page.fields) {
            // The field's title, wherever it lies from a little above the field to its bottom.
            const lumora::_TouchRect title =
                lettersIn(FIELD_FONT, lumora::_TouchRect::Of(field.x, field.y - 20, field.width, field.height + 20));
            ASSERT_GT(title.width, 0) << describe(field);
            EXPECT_TRUE(inside(title, field)) << describe(title) << " in " << describe(field);
            for (const lumora::_TouchRect& picture : pictures) {
                if (inside(picture, field)) {
                    EXPECT_GE(picture.y, title.y + title.height) << "the box under the title " << describe(title);
                }
                for (const lumora::_TouchRect& edge : edgesOf(picture))
                    EXPECT_FALSE(overlap(edge, title))
                        << "an edge of " << describe(picture) << " runs through the title " << describe(title);
            }
        }
    }
}

TEST_F(FieldBoxPaint, TheProfilesPasswordFieldsEachHaveTheirBoxUnderTheirTitle)
{
    auto* profile = new LumoraStateProfile(client.get());
    ASSERT_TRUE(client->PushLumoraState(profile));
    profile->OnMenuItemClicked(LumoraStateProfile::ID_PASSWORD);
    ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_PASSWORD);
    paint();
    const std::vector<lumora::_TouchRect> boxes = boxesDrawn();
    ASSERT_EQ(boxes.size(), 3u);
    const int fieldTops[] = {74, 130, 186};
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Each field is 368 x 54 with its title in the top 22 pixels.
        const lumora::_TouchRect underTitle = lumora::_TouchRect::Of(56, fieldTops[i] + 22, 368, 32);
        EXPECT_TRUE(inside(boxes[i], underTitle)) << i << ": " << describe(boxes[i]);
        EXPECT_GE(boxes[i].width, 358) << i;
    }
}

} // namespace
