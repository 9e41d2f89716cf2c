#include "ai/framework/triggers/CTriggerFile.h"

#include "ai/framework/triggers/CTrigger.h"
#include "core/vuzString.h"
#include "io/IXMLWriter.h"

#include <cwchar>

namespace {

bool IsNode(vuz::io::IXMLReader* reader, vuz::io::EXML_NODE type, const wchar_t* name)
{
    return reader->getNodeType() == type && std::wcscmp(reader->getNodeName(), name) == 0;
}

} // namespace

void CTriggerFile::Read(vuz::io::IXMLReader* reader, vuz::core::array<CTrigger*>& triggers, int* maxId)
{
    if (maxId)
        *maxId = 0;
    if (!reader)
        return;
    bool more = reader->read();
    while (more) {
        if (!IsNode(reader, vuz::io::XN_ELEMENT, L"Trigger")) {
            more = reader->read();
            continue;
        }
        CTrigger* trigger = CTrigger::CreateByType(reader->getAttributeValueAsInt(L"Type"));
        const bool empty = reader->isEmptyElement();
        more = reader->read();
        // Every element up to the end tag is the trigger's, nested or not.
        while (more && !empty) {
            if (IsNode(reader, vuz::io::XN_ELEMENT_END, L"Trigger"))
                break;
            if (trigger && reader->getNodeType() == vuz::io::XN_ELEMENT) {
                trigger->Load(reader);
                if (maxId && trigger->m_id > *maxId)
                    *maxId = trigger->m_id;
            }
            more = reader->read();
        }
        if (trigger)
            triggers.push_back(trigger);
        if (more && !empty)
            more = reader->read();
    }
}

void CTriggerFile::Write(vuz::io::IXMLWriter* writer, const vuz::core::array<CTrigger*>& triggers)
{
    if (!writer)
        return;
    writer->writeXMLHeader();
    writer->writeLineBreak();
    writer->writeElement(L"Triggers");
    writer->writeLineBreak();
    for (unsigned i = 0; i < triggers.size(); ++i) {
        CTrigger* trigger = triggers[i];
        if (!trigger)
            continue;
        writer->writeElement(L"Trigger", false, L"Type", vuz::core::stringw(trigger->GetFileType()).c_str());
        writer->writeLineBreak();
        trigger->Save(writer);
        writer->writeClosingTag(L"Trigger");
        writer->writeLineBreak();
    }
    // The editor's layout: an empty line before the closing tag, none after it.
    writer->writeLineBreak();
    writer->writeClosingTag(L"Triggers");
}
