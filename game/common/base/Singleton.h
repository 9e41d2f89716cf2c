#pragma once

#include "common/base/GameAssert.h"

// Base of the game's managers: created on first use, deleted explicitly.
// The reported lines are part of the check report that callers expect.
//
// While T is being built its object does not exist yet, so the constructor
// registers the instance by its base; the first lookup after construction
// converts it to T (with the right offset under multiple inheritance), so
// T's own constructor must not look the singleton up.
template <typename T>
class Singleton
{
public:
    Singleton()
    {
        GAME_ASSERT_TEXT_AT(!msSingleton && !msUnconverted, "!msSingleton", 17);
        msUnconverted = this;
    }

    ~Singleton()
    {
        // Never looked up as T: the registration is all there is to undo.
        if (msUnconverted == this) {
            msUnconverted = nullptr;
            return;
        }
        GAME_ASSERT_AT(msSingleton, 22);
        msSingleton = nullptr;
    }

    static T* GetSingleton()
    {
        if (!Instance())
            new T();
        return Instance();
    }

    static T* GetSingletonPtr() { return GetSingleton(); }

    // The live instance without creating one; deletion goes through this.
    static T*& Instance()
    {
        if (msUnconverted) {
            msSingleton = static_cast<T*>(msUnconverted);
            msUnconverted = nullptr;
        }
        return msSingleton;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static T* msSingleton;
    static Singleton* msUnconverted;
};

template <typename T>
T* Singleton<T>::msSingleton = nullptr;

template <typename T>
Singleton<T>* Singleton<T>::msUnconverted = nullptr;
