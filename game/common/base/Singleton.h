#pragma once

#include "common/base/GameAssert.h"

// Base of the game's managers: created on first use, deleted explicitly.
// The reported lines are part of the check report that callers expect.
template <typename T>
class Singleton
{
public:
    Singleton()
    {
        GAME_ASSERT_AT(!msSingleton, 17);
        msSingleton = static_cast<T*>(this);
    }

    ~Singleton()
    {
        GAME_ASSERT_AT(msSingleton, 22);
        msSingleton = nullptr;
    }

    static T* GetSingleton()
    {
        if (!msSingleton)
            new T();
        return msSingleton;
    }

    static T* GetSingletonPtr() { return GetSingleton(); }

    // The live instance without creating one; deletion goes through this.
    static T*& Instance() { return msSingleton; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static T* msSingleton;
};

template <typename T>
T* Singleton<T>::msSingleton = nullptr;
