#include "app/IGMEditor.h"

#include "common/base/SafeDelete.h"

IGMEditor* g_editor = nullptr;

void IGMEditor::Render()
{
    if (!m_bShown)
        return;
}

IGMEditor* GetIGMEditor() { return g_editor; }

void ReleaseIGMEditor() { SAFE_DELETE(g_editor); }
