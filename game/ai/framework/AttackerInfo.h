#pragma once

class CActor;

// The attack an actor suffered in the current update interval.
struct AttackerInfo
{
    // Null: no attack.
    CActor* attacker = nullptr;
    int damage = 0;
    // An attack kind; -1 for none.
    int kind = -1;
};
