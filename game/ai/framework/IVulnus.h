#pragma once

// A wound: the hero's weapons hit it only while it is open.
class IVulnus
{
public:
    virtual ~IVulnus() {}

    virtual bool IsVulnerable() const = 0;
};
