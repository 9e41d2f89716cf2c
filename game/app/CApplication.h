#pragma once

class UniqueTimer;

// The game's application object: started once, updated and rendered once per
// game frame, shut down once.
class CApplication
{
public:
    CApplication();
    virtual ~CApplication();

    virtual void Update(int interval);
    virtual void Render();
    virtual bool StartUp();
    virtual void ShutDown();

    UniqueTimer* GetTimer() const { return m_timer; }

private:
    UniqueTimer* m_timer;
};

// Defined with the other program globals (common/GameGlobals.h).
extern bool gSingleStepEnabled;
extern bool gStepForward;
