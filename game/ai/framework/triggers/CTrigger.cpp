#include "ai/framework/triggers/CTrigger.h"

#include "ai/framework/triggers/CTriggerLevelEnd.h"

#include <cwchar>

CTrigger* CTrigger::CreateByType(int type)
{
    switch (type) {
    case TRIGGER_TYPE_LEVEL_END:
        return new CTriggerLevelEnd();
    default:
        return nullptr;
    }
}

void CTrigger::Load(vuz::io::IXMLReader* reader)
{
    if (!reader || reader->getNodeType() != vuz::io::XN_ELEMENT)
        return;
    const wchar_t* name = reader->getNodeName();
    if (std::wcscmp(name, L"Box") == 0) {
        m_rect = stringToRect(reader->getAttributeValueSafe(L"data"));
        debug_ResetLinkerPinPos();
        m_id = reader->getAttributeValueAsInt(L"id");
    } else if (std::wcscmp(name, L"Flag") == 0) {
        m_sysFlag = reader->getAttributeValueAsInt(L"flag");
    }
}

void CTrigger::debug_SetLinkerPinPos(int x, int y)
{
    m_pinRect = vuz::core::rect<int>(x - 5, y - 3, x + 5, y + 3);
}

void CTrigger::debug_ResetLinkerPinPos()
{
    const int left = m_rect.UpperLeftCorner.X;
    const int top = m_rect.UpperLeftCorner.Y;
    m_pinRect = vuz::core::rect<int>(left, top - 10, left + 6, top);
}

vuz::core::rect<int> stringToRect(const wchar_t* text)
{
    int fields[4] = {0, 0, 0, 0};
    if (text)
        std::swscanf(text, L"%d,%d,%d,%d", &fields[0], &fields[1], &fields[2], &fields[3]);
    return vuz::core::rect<int>(fields[0], fields[1], fields[2], fields[3]);
}
