#pragma once

// Pointer-deleting helpers: each leaves the pointer null.

template <typename T>
void SAFE_DELETE(T*& p)
{
    if (p) {
        delete p;
        p = nullptr;
    }
}

template <typename T>
void SAFE_DELETE_ARRAY(T*& p)
{
    if (p) {
        delete[] p;
        p = nullptr;
    }
}

// Drops one engine reference.
template <typename T>
void SAFE_DROP(T*& p)
{
    if (p)
        p->drop();
    p = nullptr;
}
