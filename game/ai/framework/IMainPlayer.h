#pragma once

class CTrigger;

// A hero that plays for one of the level's main players. The triggers reach
// the heroes through it; a hero kind without a mailbox takes no trigger.
class IMainPlayer
{
public:
    virtual ~IMainPlayer() {}

    // The hero's index among the level's main players.
    virtual int GetPlayerIndex() const = 0;
    // The player that scores and achievements count for.
    virtual int GetStatPlayer() const = 0;
    // What an enemy attack of that kind (an attack kind against heroes)
    // costs this hero by the game's damage rules.
    virtual int GetDamageFrom(int) { return 0; }

    // A trigger's message into the mailbox; dropped while the hero is inactive.
    virtual void AddTrigger(CTrigger*) {}
    // The point lies on the side the hero faces.
    virtual bool IsFaceToThis(float, float) { return false; }
    // The hero stands on ground this frame.
    virtual bool IsStandingOnGround() const { return false; }
    // The hero hangs by its hands.
    virtual bool IsHanging() const { return false; }
    // A platform under the hero carries it along this frame.
    virtual void MarkCarried() {}
    // The hero is in its bare state (without the suit).
    virtual bool IsBare() const { return false; }
    // The hero waits, runs or squats: the states a transfer waits for.
    virtual bool IsIdleOnGround() const { return false; }
    // The hero is in the space race's win state (the race was won); only
    // the race's rocket ever is.
    virtual bool IsInRaceWinState() const { return false; }
    // Out of play the hero is neither updated nor drawn and takes no input,
    // message or damage, yet the level still counts him in play.
    virtual void SetOutOfPlay(bool) {}
    virtual bool IsOutOfPlay() const { return false; }
};
