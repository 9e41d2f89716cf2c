/*
 * Turns a pickup document into records of a BonusManager. The reader is pulled node by node
 * through an XMLDocumentTracker, and each record is gathered, checked and put in a local list. The
 * manager is touched after the whole document has passed, so a broken file leaves it as it was,
 * while a refused record costs only itself.
 */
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
    // Both ends are accepted: 16777216 passes and 16777217 is refused.
    return position >= -BonusFile::POSITION_LIMIT && position <= BonusFile::POSITION_LIMIT;
}

// The texts of a record's three fields as the file has them.
struct FieldTexts
{
    std::string type, x, y;
};

// Why a record is refused; empty when it is a pickup.
std::string RefusalOf(const stBonus& bonus, const FieldTexts& texts)
{
    if (bonus.type < 0 || bonus.type >= EBONUS_TYPE_COUNT)
        return "class " + texts.type + " is none of the game's";
    const std::string reach = " is beyond the level's reach of " + std::to_string(BonusFile::POSITION_LIMIT);
    if (!InReach(bonus.x))
        return "POSX " + texts.x + reach;
    if (!InReach(bonus.y))
        return "POSY " + texts.y + reach;
    return std::string();
}

} // namespace

bool BonusFile::Read(vuz::io::IXMLReader* reader, BonusManager& manager, Faults* faults)
{
    Faults found;
    XMLDocumentTracker document(reader);
    std::vector<stBonus> read;
    int entries = 0;
    bool more = document.Read();
    while (more) {
        if (!IsElement(reader, L"Bonus")) {
            more = document.Read();
            continue;
        }
        ++entries;
        // A field the file leaves out keeps its value from here: kind 0, position 0, available.
        stBonus bonus = {0, 0, 0, 1};
        FieldTexts texts;
        int fields = 0;
        // Any element uses up one of the three places, known name or not, and the order is free.
        // If the document ends first, the count stays short and the record is dropped.
        while (fields < FIELD_COUNT && (more = document.Read())) {
            if (reader->getNodeType() != vuz::io::XN_ELEMENT)
                continue;
            ++fields;
            const wchar_t* name = reader->getNodeName();
            if (std::wcscmp(name, L"CLASS_ID") == 0) {
                bonus.type = DataValue(reader);
                texts.type = XMLDocumentTracker::Quoted(reader->getAttributeValueSafe(L"data"));
            } else if (std::wcscmp(name, L"POSX") == 0) {
                bonus.x = DataValue(reader);
                texts.x = XMLDocumentTracker::Quoted(reader->getAttributeValueSafe(L"data"));
            } else if (std::wcscmp(name, L"POSY") == 0) {
                bonus.y = DataValue(reader);
                texts.y = XMLDocumentTracker::Quoted(reader->getAttributeValueSafe(L"data"));
            }
        }
        if (fields == FIELD_COUNT) {
            const std::string refusal = RefusalOf(bonus, texts);
            if (refusal.empty())
                read.push_back(bonus);
            else if (found.refused++ == 0)
                found.firstRefused = "<Bonus> (entry " + std::to_string(entries) + "): " + refusal;
        }
        // Steps past the third field; after a failed read there is nothing left to step to.
        if (more)
            more = document.Read();
    }
    found.document = document.Fault();
    // Copied before the wholeness test so that the caller learns the reason when the result is
    // false.
    if (faults)
        *faults = found;
    if (!document.IsWhole())
        return false;
    for (const stBonus& bonus : read)
        manager.Add(bonus);
    return true;
}
