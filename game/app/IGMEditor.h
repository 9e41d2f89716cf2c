#pragma once

// The in-game debug level editor. It is never shown in this game; its
// windows and tools arrive with the engine GUI.
class IGMEditor
{
public:
    IGMEditor() : m_bShown(false) {}
    virtual ~IGMEditor() {}

    // Draws the editor's debug drawing and GUI while it is shown.
    virtual void Render();

    bool IsShown() const { return m_bShown; }

    IGMEditor(const IGMEditor&) = delete;
    IGMEditor& operator=(const IGMEditor&) = delete;

private:
    bool m_bShown;
};

// The editor when one exists; nothing makes one yet.
IGMEditor* GetIGMEditor();
// Deletes the editor when it exists.
void ReleaseIGMEditor();

extern IGMEditor* g_editor;
