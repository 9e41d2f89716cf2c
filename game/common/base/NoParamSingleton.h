#pragma once

// A process-wide object built on first use and destroyed at exit. Every actor
// state is one, so states never hold per-actor data. T's Init() runs once,
// when the object is built.
template <typename T>
class NoParamSingleton
{
public:
    virtual ~NoParamSingleton() {}

    static T* GetSingletonPtr()
    {
        static T* const s_instance = Create();
        return s_instance;
    }

protected:
    NoParamSingleton() {}

private:
    static T* Create()
    {
        static T s_object;
        s_object.Init();
        return &s_object;
    }
};
