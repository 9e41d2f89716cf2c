#pragma once

// The level's pickup file: a "Bonuses" root holding one "Bonus" element per
// static pickup, each followed by three elements whose "data" gives the
// kind (CLASS_ID) and the position (POSX, POSY).

#include "io/IXMLReader.h"

#include <string>

class BonusManager;

class BonusFile
{
public:
    // Positions beyond this, px, are refused: a float no longer holds every
    // whole number past it, and the kind's box moved there could overflow.
    static constexpr int POSITION_LIMIT = 1 << 24;

    // What a read found wrong with a document.
    struct Faults
    {
        // Why the document was refused; empty when it was whole.
        const char* document = "";
        // Records of no kind or beyond the position limit: not added.
        int refused = 0;
        // The first of them, its place among the file's records and why, as
        // <Bonus> (entry 3): class 99999 is none of the game's
        std::string firstRefused;
    };

    // Adds every record to the manager's static list in file order. A
    // document that is empty or cut short adds nothing and gives false.
    static bool Read(vuz::io::IXMLReader* reader, BonusManager& manager, Faults* faults = nullptr);
};
