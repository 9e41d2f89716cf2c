#pragma once

class BCTextSceneNode;
class CMemoryStream;
class ExampleEventReceiver;
class FadeInOut;
class InGameMediaPlayer;
class UniqueTimer;
class tqDialogBox;

// What the promotion screen reports; nothing fills it on this platform.
struct IGPSendInfo
{
};

// The game's application object: started once, updated and rendered once per
// game frame, shut down once. It knows the order in which the game's managers
// come up and go down.
class CApplication
{
public:
    CApplication();
    virtual ~CApplication();

    // One game update; the argument is the measured time since the last frame.
    virtual void Update(int interval);
    // One frame between the driver's beginScene and endScene.
    virtual void Render();
    // False as soon as one step fails; what was made until then is released
    // by the normal shut-down.
    virtual bool StartUp();
    // Releases the game side before the singletons are deleted.
    virtual void ShutDown();
    // Mounts the archives of data/update, later names first; false when
    // there is no such folder.
    virtual bool DetectUpdate();

    // Nothing calls them.
    void UpdateDebugInfo() {}
    void PaintDebugInfo() {}

    UniqueTimer* GetTimer() const { return m_timer; }
    FadeInOut* GetFader() const { return m_fader; }
    ExampleEventReceiver* GetEventReceiver() const { return m_eventReceiver; }
    BCTextSceneNode* GetTextLayer() const { return m_textLayer; }

    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    UniqueTimer* m_timer;
    FadeInOut* m_fader;
    // Read and set by the promotion screen.
    bool m_igpFlags[3];
    IGPSendInfo* m_igpSendInfo;
    bool m_unused;
    ExampleEventReceiver* m_eventReceiver;
    // The world text layer that 2D drawing caches its quads into.
    BCTextSceneNode* m_textLayer;
    // Freed with the other singletons, not here.
    InGameMediaPlayer* m_mediaPlayer;
    CMemoryStream* m_stream;
};

// Writes the live settings to the option file; called first at exit.
void SaveGameOptions();

// Draws the frame counter; nothing sets it.
extern bool g_bShowFPS;
// The language of a device's two-letter code ("ja"); -1 for one the game
// does not have.
int LanguageOfCode(const char* code);
// The shell's help dialog, released at shut-down; nothing shows it.
extern tqDialogBox g_HelpDialog;
