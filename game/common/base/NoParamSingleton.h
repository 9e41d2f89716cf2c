#pragma once

// A process-wide object built on first use and destroyed at exit. Every actor
// state is one, so states never hold per-actor data.
template <typename T>
class NoParamSingleton
{
public:
    virtual ~NoParamSingleton() {}

    static T* GetSingletonPtr()
    {
        static T s_instance;
        return &s_instance;
    }

protected:
    NoParamSingleton() {}
};
