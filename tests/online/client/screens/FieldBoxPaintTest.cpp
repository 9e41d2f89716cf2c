// The text field's box of the generated artwork painted by the pages that
// use it: the forgotten-password page under its name field, the profile's
// password page under each field's title. Its picture must land inside the
// field it belongs to, whatever place the frame's art gives it.

#include "client/graphics/CLumoraASprite.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"
#include "online/client/graphics/RecordingGraphics.h"

#include <gtest/gtest.h>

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

    // Where the last frame drew the box: the box's own picture, painted
    // alone, tells which drawn regions are its.
    std::vector<lumora::_TouchRect> boxesDrawn()
    {
        CLumoraASprite* sprite = client->GetASprite(0);
        test::RecordingGraphics alone;
        sprite->PaintFrame(&alone, FIELD_BOX_FRAME, 0, 0, 0);
        EXPECT_EQ(alone.regions.size(), 1u);
        std::vector<lumora::_TouchRect> boxes;
        if (alone.regions.size() != 1)
            return boxes;
        const test::DrawnRegion& box = alone.regions[0];
        for (const test::DrawnRegion& r : client->Graphics()->regions)
            if (r.image == box.image && r.sx == box.sx && r.sy == box.sy)
                boxes.push_back(lumora::_TouchRect::Of(r.dx, r.dy, r.w, r.h));
        return boxes;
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

    // The other pages have panels of their own.
    login->OnMenuItemClicked(LumoraState::ID_BACK);
    ASSERT_EQ(login->GetSubState(), LumoraStateLogin::SUB_SIGN_IN);
    paint();
    EXPECT_TRUE(boxesDrawn().empty());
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
