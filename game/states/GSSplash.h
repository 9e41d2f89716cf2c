#pragma once

#include "states/GSPictureState.h"

class AnimObject2D;

// The title splash: the title picture with a blinking prompt, waiting for a
// tap that fades to black into the main menu. On the first launch of a
// device whose language the game lacks, a page of six flags comes first.
class GSSplash : public GSPictureState
{
public:
    // ms before a tap counts.
    static constexpr int TAP_WAIT = 300;
    // Inclusive, in the 480 x 320 touch space.
    struct LanguageButton
    {
        int language;
        int left, right, top, bottom;
        // Of the menu sprite.
        int pressedFrame;
    };
    static constexpr int LANGUAGE_BUTTON_COUNT = 6;
    static const LanguageButton LANGUAGE_BUTTONS[LANGUAGE_BUTTON_COUNT];

    GSSplash();
    ~GSSplash() override;

    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // The first button holding the touch point, in table order; null for none.
    static const LanguageButton* LanguageButtonAt(int x, int y);

    // ms; taps count once it is at most 0.
    int m_waitTime;
    bool m_bFirstLaunch;
    // Set while the language page is shown.
    bool m_bLanguagePage;
    // Owned; only while the language page was shown.
    AnimObject2D* m_languageSprite;

private:
    void UpdateLanguagePage();
    void DrawLanguagePage() const;
    void DrawTapPrompt() const;
};
