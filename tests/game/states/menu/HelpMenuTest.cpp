// The help page: the tutorial pictures 01 and 03 to 08 turned with its
// arrows, the arrows shown only where there is a page to turn to, and a
// picture that cannot be read left out; the pictures numbered as its pages,
// and nothing they draw hidden under its buttons.

#include "InfoPagesFixture.h"

#include "states/menu/MSHelpMenu.h"
#include "video/ITexture.h"

#include "TutorialRecipes.h"

#include <string>
#include <vector>

namespace {

using test::InfoPagesTest;

class HelpPage : public InfoPagesTest
{
protected:
    // Logic points on the arrows and the back button.
    static constexpr Point ON_PREVIOUS = {117, 285};
    static constexpr Point ON_NEXT = {197, 285};
    static constexpr Point ON_BACK = {37, 285};

    MSHelpMenu* help() const { return static_cast<MSHelpMenu*>(page()); }

    std::string pictureName() const
    {
        return help()->m_pPicture ? help()->m_pPicture->getName().c_str() : "none";
    }

    // The arrows drawn: frames 1, 36 and 37 of the menu sprite.
    std::vector<int> arrows() { return menuFrames(drawFrame(), {1, 36, 37}); }
};

TEST_F(HelpPage, StartsAtPicture01AndStepsThrough03To08AndBack)
{
    addHelpPictures();
    openFromInfoPage(HELP_ROW);
    ASSERT_EQ(pageName(), "MSHelpMenu");
    EXPECT_EQ(help()->m_nPage, 0);
    EXPECT_EQ(pictureName(), "data/2d/tutorial_01.png");
    Played.clear();
    const char* const forward[] = {"03", "04", "05", "06", "07", "08"};
    for (const char* number : forward) {
        tap(ON_NEXT);
        EXPECT_EQ(pictureName(), std::string("data/2d/tutorial_") + number + ".png");
    }
    EXPECT_EQ(played("SFX/BROWSE"), 6);
    // Nothing past the last page, nothing before the first.
    tap(ON_NEXT);
    EXPECT_EQ(help()->m_nPage, 6);
    EXPECT_EQ(played("SFX/BROWSE"), 6);
    // A page turned away lets the driver forget its picture; the game reads
    // the file again, here the pictures are handed in again.
    EXPECT_EQ(Driver->findTexture("data/2d/tutorial_01.png"), nullptr);
    addHelpPictures();
    for (int i = 0; i < 7; ++i)
        tap(ON_PREVIOUS);
    EXPECT_EQ(help()->m_nPage, 0);
    EXPECT_EQ(pictureName(), "data/2d/tutorial_01.png");
    EXPECT_EQ(played("SFX/BROWSE"), 12);
    EXPECT_EQ(pageName(), "MSHelpMenu");
}

TEST_F(HelpPage, TheArrowsShowOnlyWhereThereIsAPageToTurnTo)
{
    addHelpPictures();
    openFromInfoPage(HELP_ROW);
    EXPECT_EQ(arrows(), (std::vector<int>{36})) << "no previous arrow on the first picture";
    tap(ON_NEXT);
    EXPECT_EQ(arrows(), (std::vector<int>{37, 36}));
    // A finger held on an arrow shows it pressed.
    press(ON_NEXT);
    EXPECT_EQ(arrows(), (std::vector<int>{37, 1}));
    release(ON_PREVIOUS); // a release away from where it went down counts where it is
    EXPECT_EQ(help()->m_nPage, 0);
    press(ON_PREVIOUS);
    EXPECT_EQ(arrows(), (std::vector<int>{36})) << "nothing to press on the first picture";
    release(ON_PREVIOUS);
    for (int i = 0; i < 6; ++i)
        tap(ON_NEXT);
    EXPECT_EQ(arrows(), (std::vector<int>{37})) << "no next arrow on the last picture";
}

TEST_F(HelpPage, APictureThatCannotBeReadIsLeftOutAndThePageGoesOn)
{
    addHelpPictures(2);
    openFromInfoPage(HELP_ROW);
    Played.clear();
    tap(ON_NEXT);
    tap(ON_NEXT);
    ASSERT_EQ(help()->m_nPage, 2);
    EXPECT_EQ(help()->m_pPicture, nullptr) << "tutorial_04.png";
    // The page draws its arrows and back button without it.
    EXPECT_EQ(arrows(), (std::vector<int>{37, 36}));
    EXPECT_EQ(menuFrames(drawFrame(), {0}), (std::vector<int>{0}));
    tap(ON_NEXT);
    EXPECT_EQ(pictureName(), "data/2d/tutorial_05.png");
    EXPECT_EQ(played("SFX/BROWSE"), 3) << "a turn to a missing picture is a turn too";
}

TEST_F(HelpPage, TheBackButtonLeavesAndTheDriverForgetsThePicture)
{
    addHelpPictures();
    openFromInfoPage(HELP_ROW);
    tap(ON_NEXT);
    tap(ON_BACK);
    frames(2);
    EXPECT_EQ(pageName(), "MSInfoMenu");
    EXPECT_EQ(Driver->findTexture("data/2d/tutorial_03.png"), nullptr);
}

// Each picture numbers itself as the page it is, from 1 without a gap, in
// its badge: its one text of digits alone.
TEST_F(HelpPage, ThePicturesAreNumberedFromOneWithoutAGap)
{
    for (int page = 0; page < MSHelpMenu::PAGE_COUNT; ++page) {
        SCOPED_TRACE(MSHelpMenu::k_TUTORAL_NAME[page]);
        const test::TutorialPicture* picture = test::tutorialPictureOf(MSHelpMenu::k_TUTORAL_NAME[page]);
        ASSERT_NE(picture, nullptr);
        std::vector<std::string> numbers;
        for (const std::string& text : picture->texts())
            if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(text);
        EXPECT_EQ(numbers, std::vector<std::string>{std::to_string(page + 1)});
    }
}

// The back button and the arrows the page paints over each picture, where
// they are painted, lie over nothing the picture draws but its ground and
// frame: no control, figure or word of it is hidden under them.
TEST_F(HelpPage, TheBackButtonAndTheArrowsLieClearOfWhatEachPictureDraws)
{
    addHelpPictures();
    openFromInfoPage(HELP_ROW);
    const float screenArea = 480.0f * 320.0f;
    for (int page = 0; page < MSHelpMenu::PAGE_COUNT; ++page) {
        SCOPED_TRACE(MSHelpMenu::k_TUTORAL_NAME[page]);
        if (page > 0)
            tap(ON_NEXT);
        ASSERT_EQ(help()->m_nPage, page);
        // The menu sprite's quads drawn, in the picture's pixels.
        std::vector<test::PaintedQuad> buttons = withTexture(drawFrame(), MENU_SHEET);
        ASSERT_EQ(buttons.size(), page == 0 || page == MSHelpMenu::PAGE_COUNT - 1 ? 2u : 3u);
        const test::TutorialPicture* picture = test::tutorialPictureOf(MSHelpMenu::k_TUTORAL_NAME[page]);
        ASSERT_NE(picture, nullptr);
        picture->forEachShapeDrawn([&](const contentgen::PlacedShape& shape, const contentgen::RgbaImage& alone,
                                       int density) {
            int hidden = 0;
            float painted = 0;
            for (std::uint32_t y = 0; y < alone.Height; ++y)
                for (std::uint32_t x = 0; x < alone.Width; ++x) {
                    if (alone.Pixels[(std::size_t(y) * alone.Width + x) * 4 + 3] == 0)
                        continue;
                    painted += 1.0f / float(density * density);
                    const float px = (float(x) + 0.5f) / float(density), py = (float(y) + 0.5f) / float(density);
                    for (const test::PaintedQuad& quad : buttons)
                        if (px >= test::logicX(quad.left()) && px <= test::logicX(quad.right())
                            && py >= test::logicY(quad.top()) && py <= test::logicY(quad.bottom()))
                            ++hidden;
                }
            // The ground and the frame lie under everything.
            if (painted > screenArea / 2)
                return;
            EXPECT_EQ(hidden, 0) << (shape.Form.Text.empty() ? "a drawing" : "\"" + shape.Form.Text + "\"")
                                 << " at " << shape.Where.X << " " << shape.Where.Y << " lies under a button";
        });
    }
}

TEST_F(HelpPage, WithoutAMenuTheProgramStops)
{
    MSHelpMenu help;
    EXPECT_DEATH(help.Enter(false), "m_pCurrentMenuStateMachine");
}

} // namespace
