#pragma once

// Where a socket takes its request from and hands its reply to.

namespace lumora {

class KorvoSocketObserver
{
public:
    virtual const char* GetRequestData() = 0;
    virtual int GetRequestLength() = 0;
    // The reply body without its header, and its length in bytes.
    virtual void SetResponseData(const char* data, int length) = 0;

protected:
    ~KorvoSocketObserver() {}
};

} // namespace lumora
