#pragma once

#include "states/tqDialogBox.h"

class GSLevel;

// A tool's panel listing the current level's foreground layers, each as
// shown or hidden, one a line under a title. Nothing in the game opens it;
// it offers no choice, so Update never answers.
class tqMultiOptionSelectDialog : public tqDialogBox
{
public:
    tqMultiOptionSelectDialog();
    ~tqMultiOptionSelectDialog() override;

    using tqDialogBox::Init;
    // Takes the title (null: none) and lists the layers; always true.
    bool Init(const wchar_t* title);
    // Lists the layers anew, for their view may have changed, and draws
    // the title and the list in a UI pass of its own; nothing while hidden.
    void Draw();
    // 0: there is nothing to choose.
    E_DIALOGBOX Update();

    // "Layer N ON" or "Layer N OFF" for each layer of the level, each line
    // ended by the fonts' newline mark; empty without a level.
    static vuz::core::stringw LayerList(const GSLevel* level);

    // Nothing reads them.
    vuz::s32 m_unused[2];
};
