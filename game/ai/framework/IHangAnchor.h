#pragma once

// Something a hero takes hold of and hangs on (the pulley).
class IHangAnchor
{
public:
    virtual ~IHangAnchor() {}

    // Free to be taken: not busy and held by no other hero.
    virtual bool IsCanHang() = 0;
};
