#pragma once

// A main player's head-up display, and the level's loading screen (statics).
// The HUD's icons and gauges arrive with the heroes; the loading screen so
// far is a black screen with a progress bar.
class UInterface
{
public:
    explicit UInterface(int id) : m_id(id) {}
    virtual ~UInterface() {}

    // Loads the display's sprites for the level type.
    bool Load();
    int GetId() const { return m_id; }
    // One frame of the display; its gauges arrive with the heroes.
    void Update(float) {}
    void Draw() const {}

    // Reads the layout table once per run.
    static void RefreshLua();
    // The loading screen: made when a level is entered, updated and drawn
    // while it loads, released when loading is over.
    static bool InitLoading();
    static void UpdateLoading();
    // Progress 0..1 of the loading steps; sets ms_bDrawLoadingOver once the
    // screen has been drawn.
    static void DrawLoading(float progress);
    static void ReleaseLoading();

    // The death sequence, run and drawn while the level's heroes are down;
    // UpdateQelDie is true once it has finished. The sequence's animation
    // comes with the full display: until then it finishes at once and
    // draws nothing.
    static bool UpdateQelDie(float ms);
    static void DrawQelDie();

    // The boss hint's text that the display shows; -1 for none.
    static void SetHintTextId(int id) { ms_hintTextId = id; }
    static int GetHintTextId() { return ms_hintTextId; }

    // The loading screen has been drawn since InitLoading.
    static bool ms_bDrawLoadingOver;
    static int ms_hintTextId;

private:
    int m_id;
};
