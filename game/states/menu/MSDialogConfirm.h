#pragma once

#include "states/menu/CMenuState.h"

class tqDialogBox;

// A yes/no question as a menu page: the dialog box over the level (in the
// pause menu) or over the page below. A yes (result 3) runs the kind's
// action; anything else is a no and leaves the page.
class MSDialogConfirm : public CMenuState
{
public:
    static const char* m_szClassName;
    // The dialog box's yes/no kind, whose cancel keys answer nothing, and
    // its text alignment.
    static constexpr unsigned DIALOG_TYPE = 5;
    static constexpr int DIALOG_ALIGN = 2;
    // Dialog answers.
    static constexpr int RESULT_YES = 3;
    static constexpr int RESULT_NO = 4;

    MSDialogConfirm();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDialogConfirm() override;
    // Called with the dialog's answer and flags -1.
    void DoAction(int result, int flags) override;
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    // Pops this page from the main menu's machine, or else the pause menu's.
    void OnBack() override;

    virtual void Init() {}
    // Creates the dialog box on first use; 1 when it accepted the texts, 0
    // (and the resource error) otherwise.
    virtual int InitDialog(const wchar_t* title, const wchar_t* text, unsigned type, int align);

    // Owned; null until InitDialog.
    tqDialogBox* m_pDialog;
};
