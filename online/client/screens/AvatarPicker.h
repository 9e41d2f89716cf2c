#pragma once

// The profile's avatar grid: cell 0 is "no avatar", cell i the account's
// avatar i - 1. It holds the pictures of the account's avatars, fetching the
// missing ones one after the other, and has a delete mode, entered by holding
// a cell, in which the player's own (custom) avatars tremble under a badge.

#include "client/screens/PickerGrid.h"

#include <string>
#include <vector>

class LumoraState;

namespace lumora {
class CGLImage;
class KorvoUser;
} // namespace lumora

class AvatarPicker : public PickerGrid
{
public:
    static constexpr int CELL = 56;
    static constexpr int GAP = 20;
    static constexpr int PER_PAGE = 10;
    static constexpr int LEFT = 60;
    static constexpr int TOP = 101;
    static constexpr int VISIBLE_WIDTH = 360;
    static constexpr int PAGE_WIDTH = 400;
    static constexpr int DOTS_Y = 255;
    // Frames a cell is held before delete mode starts: one more than this.
    static constexpr int LONG_PRESS_FRAMES = 20;
    // Pressing outside it in delete mode and releasing there leaves the mode.
    static constexpr int DELETE_AREA_X = 22;
    static constexpr int DELETE_AREA_Y = 86;
    static constexpr int DELETE_AREA_WIDTH = 437;
    static constexpr int DELETE_AREA_HEIGHT = 158;
    static constexpr int PICTURE_SIZE = 64;
    // Stock avatars' ids start with 's'; the others are the player's own pictures.
    static bool IsStock(const char* id) { return id && id[0] == 's'; }

    // What a tap asked of the screen.
    enum Request
    {
        REQUEST_NONE,
        // The avatar cannot be chosen: its state (1 still checked, 2 refused).
        REQUEST_REFUSED,
        // Delete the picked custom avatar?
        REQUEST_DELETE
    };

    AvatarPicker();
    ~AvatarPicker() override;

    // The grid for `avatars` avatars of the account.
    void SetUpGrid(int avatars);
    int CellX(int i) const override;
    int CellY(int i) const override;

    // Drops the pictures and loads those in the cache for the user's list.
    void LoadPictures(const lumora::KorvoUser& user);
    void FreePictures();
    // The first avatar without a picture is requested (false); true when
    // every picture is there.
    bool CheckAvatarList(lumora::KorvoUser& user);
    // A picture reply for the avatar being fetched; the next fetch starts.
    void PictureArrived(lumora::KorvoUser& user, const char* data, int length);
    // A failed fetch: the next fetch asks for the same avatar again.
    void PictureFailed(lumora::KorvoUser& user) { CheckAvatarList(user); }
    lumora::CGLImage* GetPicture(int index) const;
    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    int GetLoading() const { return m_loading; }

    // The id of the last avatar landed at the corner.
    const std::string& GetPickedId() const { return m_pickedId; }
    void SetPickedId(const char* id) { m_pickedId = id ? id : ""; }
    bool IsDeleteMode() const { return m_deleteMode; }
    void SetDeleteMode(bool on) { m_deleteMode = on; }
    int GetLongPressFrames() const { return m_longPressFrames; }
    // The tap's request once, then REQUEST_NONE.
    Request TakeRequest(int& state);
    // A custom avatar (not stock, "s...") other than the account's current one.
    static bool IsDeletable(const lumora::KorvoUser& user, int index);

    // The picker view; the screen paints its title, menu and boxes.
    void Paint(LumoraState& screen, lumora::CGLImage* current, const char* userName) const;
    // Cell i at (x, y), scaled to w x h when both are at least 1: frame 3 of
    // the menu sprite for cell 0, else the avatar and its state's mark.
    void PaintListAvatar(LumoraState& screen, int i, int x, int y, int w, int h) const;

protected:
    lumora::_TouchRect DragArea() const override;
    // Delete mode's leave rule.
    void SeeEvent(const lumora::_event& event) override;
    void DragStarted(int x, int y) override;
    void DragMoved() override { m_longPressFrames = 0; }
    void BeforeDragStep() override { m_lastScroll = m_scroll; }
    void DragFrame() override;
    void DragEndedMoving() override { m_cellPressed = false; }
    void Tap(int x, int y) override;
    bool ArrowsTakePress() const override { return true; }
    void Landed(int i) override;

private:
    std::vector<lumora::CGLImage*> m_pictures;
    int m_loading;
    std::string m_pickedId;
    bool m_deleteMode;
    bool m_leavePending;
    bool m_cellPressed;
    int m_longPressFrames;
    Request m_request;
    int m_requestState;
};
