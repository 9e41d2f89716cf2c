#include "states/BonusFile.h"

#include "ai/framework/BonusType.h"
#include "common/files/XMLDocumentTracker.h"
#include "common/text/TextForms.h"
#include "states/BonusManager.h"

#include <cwchar>
#include <vector>

namespace {

// Each record names its three fields by their own elements.
const int FIELD_COUNT = 3;

bool IsElement(vuz::io::IXMLReader* reader, const wchar_t* name)
{
    return reader->getNodeType() == vuz::io::XN_ELEMENT && std::wcscmp(reader->getNodeName(), name) == 0;
}

// The "data" attribute read with "%d"; 0 when it cannot be read.
int DataValue(vuz::io::IXMLReader* reader)
{
    return stringToInt(reader->getAttributeValueSafe(L"data"));
}

bool InReach(int position)
{
    return position >= -BonusFile::POSITION_LIMIT && position <= BonusFile::POSITION_LIMIT;
}

bool IsPickup(const stBonus& bonus)
{
    return bonus.type >= 0 && bonus.type < EBONUS_TYPE_COUNT && InReach(bonus.x) && InReach(bonus.y);
}

} // namespace

bool BonusFile::Read(vuz::io::IXMLReader* reader, BonusManager& manager, Faults* faults)
{
    Faults found;
    XMLDocumentTracker document(reader);
    std::vector<stBonus> read;
    bool more = document.Read();
    while (more) {
        if (!IsElement(reader, L"Bonus")) {
            more = document.Read();
            continue;
        }
        stBonus bonus = {0, 0, 0, 1};
        int fields = 0;
        while (fields < FIELD_COUNT && (more = document.Read())) {
            if (reader->getNodeType() != vuz::io::XN_ELEMENT)
                continue;
            ++fields;
            const wchar_t* name = reader->getNodeName();
            if (std::wcscmp(name, L"CLASS_ID") == 0)
                bonus.type = DataValue(reader);
            else if (std::wcscmp(name, L"POSX") == 0)
                bonus.x = DataValue(reader);
            else if (std::wcscmp(name, L"POSY") == 0)
                bonus.y = DataValue(reader);
        }
        if (fields == FIELD_COUNT) {
            if (IsPickup(bonus))
                read.push_back(bonus);
            else
                ++found.refused;
        }
        if (more)
            more = document.Read();
    }
    found.document = document.Fault();
    if (faults)
        *faults = found;
    if (!document.IsWhole())
        return false;
    for (const stBonus& bonus : read)
        manager.Add(bonus);
    return true;
}
