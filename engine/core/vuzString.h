#pragma once

#include "core/vuzAllocator.h"
#include "core/vuzTypes.h"

#include <type_traits>

namespace vuz {
namespace core {

// The engine's text: 8-bit for names, wide for GUI and XML. Short strings live
// in the object itself; growth is exact and copies shrink to fit, so memory use
// follows the text rather than its history. No UTF-8 handling on purpose.
template <typename T>
class string
{
    static_assert(std::is_same<T, c8>::value || std::is_same<T, wchar_t>::value,
                  "strings hold c8 or wchar_t");

    template <typename B>
    using IfChar = std::enable_if_t<std::is_same<B, c8>::value || std::is_same<B, wchar_t>::value, int>;
    template <typename B>
    using IfOtherChar = std::enable_if_t<!std::is_same<B, T>::value
                                             && (std::is_same<B, c8>::value || std::is_same<B, wchar_t>::value),
                                         int>;

public:
    string() : data(inlineBuffer), allocated(1), used(1), inlineBuffer(), noFree(0) {}

    string(const string& other) : string() { build(other.data, other.used - 1); }

    template <typename B, IfOtherChar<B> = 0>
    string(const string<B>& other) : string()
    {
        build(other.c_str(), other.size());
    }

    template <typename B, IfChar<B> = 0>
    string(const B* text) : string()
    {
        if (text)
            build(text, textLength(text));
    }

    // Exactly count characters are taken, terminators included.
    template <typename B, IfChar<B> = 0>
    string(const B* text, u32 count) : string()
    {
        if (text)
            build(text, count);
    }

    template <typename U = T, std::enable_if_t<std::is_same<U, wchar_t>::value, int> = 0>
    explicit string(int number) : string()
    {
        // Digits come out least significant first, so fill the scratch area from its end.
        c8 scratch[16];
        u32 pos = 15;
        scratch[pos] = 0;
        const bool negative = number < 0;
        u32 magnitude = negative ? 0u - static_cast<u32>(number) : static_cast<u32>(number);
        do {
            scratch[--pos] = static_cast<c8>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0 && pos > 0);
        if (negative && pos > 0)
            scratch[--pos] = '-';
        *this = scratch + pos;
    }

    ~string()
    {
        if (!noFree)
            release(data);
    }

    string& operator=(const string& other)
    {
        if (this == &other)
            return *this;
        release(data);
        data = inlineBuffer;
        build(other.data, other.used - 1);
        return *this;
    }

    template <typename B, IfOtherChar<B> = 0>
    string& operator=(const string<B>& other)
    {
        release(data);
        data = inlineBuffer;
        build(other.c_str(), other.size());
        return *this;
    }

    template <typename B, IfChar<B> = 0>
    string& operator=(const B* text)
    {
        if (!text) {
            used = 1;
            data[0] = 0;
            return *this;
        }
        if (static_cast<const void*>(text) == static_cast<const void*>(data))
            return *this;

        // The text may lie inside our own buffer: copy first, release after.
        const u32 length = textLength(text);
        T* old = data;
        data = Alloc(length + 1);
        copyChars(data, text, length);
        data[length] = 0;
        allocated = used = length + 1;
        if (old != data)
            release(old);
        return *this;
    }

    string& append(T c)
    {
        if (used + 1 > allocated)
            reallocate(used + 1);
        data[used - 1] = c;
        data[used] = 0;
        ++used;
        return *this;
    }

    template <typename B, IfChar<B> = 0>
    string& append(const B* text)
    {
        if (!text)
            return *this;
        return appendChars(text, textLength(text));
    }

    template <typename B, IfChar<B> = 0>
    string& append(const string<B>& other)
    {
        return appendChars(other.c_str(), other.size());
    }

    // Exactly count characters of the text, which need not end there.
    template <typename B, IfChar<B> = 0>
    string& append(const B* text, u32 count)
    {
        if (!text || count == 0)
            return *this;
        return appendChars(text, count);
    }

    // Keeps the first length characters in the same block.
    void truncate(u32 length)
    {
        if (length >= size())
            return;
        data[length] = 0;
        used = length + 1;
    }

    string& operator+=(T c) { return append(c); }

    template <typename B, IfChar<B> = 0>
    string& operator+=(const B* text)
    {
        return append(text);
    }

    template <typename B, IfChar<B> = 0>
    string& operator+=(const string<B>& other)
    {
        return append(other);
    }

    template <typename U = T, std::enable_if_t<std::is_same<U, c8>::value, int> = 0>
    string& operator+=(u32 number)
    {
        c8 digits[11];
        u32 pos = 10;
        digits[pos] = 0;
        do {
            digits[--pos] = static_cast<c8>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        return append(digits + pos);
    }

    template <typename B, IfChar<B> = 0>
    string operator+(const B* text) const
    {
        string result(*this);
        result.append(text);
        return result;
    }

    template <typename B, IfChar<B> = 0>
    string operator+(const string<B>& other) const
    {
        string result(*this);
        result.append(other);
        return result;
    }

    // Capacity becomes exactly n elements. Shrinking below the text cuts it and
    // re-terminates it, so the string stays usable.
    void reallocate(u32 n)
    {
        if (n < 1)
            n = 1;
        T* old = data;
        T* fresh = Alloc(n);
        if (fresh != old)
            copyChars(fresh, old, used < n ? used : n);
        data = fresh;
        allocated = n;
        if (used > n) {
            used = n;
            data[n - 1] = 0;
        }
        if (old != fresh)
            release(old);
    }

    bool operator==(const T* text) const
    {
        if (!text)
            return false;
        for (u32 i = 0; i < used; ++i) {
            if (data[i] != text[i])
                return false;
            if (text[i] == 0)
                return i == used - 1;
        }
        return true;
    }

    bool operator==(const string& other) const
    {
        for (u32 i = 0; data[i] && other.data[i]; ++i)
            if (data[i] != other.data[i])
                return false;
        return used == other.used;
    }

    bool operator!=(const T* text) const { return !(*this == text); }
    bool operator!=(const string& other) const { return !(*this == other); }

    // Only ASCII letters fold; accented letters stay distinct.
    bool equals_ignore_case(const string& other) const
    {
        for (u32 i = 0; data[i] && other.data[i]; ++i)
            if (lowerAscii(data[i]) != lowerAscii(other.data[i]))
                return false;
        return used == other.used;
    }

    // 8-bit text orders by signed bytes, so bytes 0x80-0xFF sort before ASCII;
    // widened text keeps that order because widening sign-extends.
    bool operator<(const string& other) const
    {
        for (u32 i = 0; data[i] && other.data[i]; ++i) {
            const s32 a = orderKey(data[i]);
            const s32 b = orderKey(other.data[i]);
            if (a != b)
                return a < b;
        }
        return used < other.used;
    }

    void make_lower()
    {
        for (u32 i = 0; i + 1 < used; ++i)
            data[i] = lowerAscii(data[i]);
    }

    s32 findFirst(T c) const { return findNext(c, 0); }

    s32 findNext(T c, u32 startPos) const
    {
        for (u32 i = startPos; i < used; ++i)
            if (data[i] == c)
                return static_cast<s32>(i);
        return -1;
    }

    s32 findLast(T c) const
    {
        for (u32 i = used; i-- > 0;)
            if (data[i] == c)
                return static_cast<s32>(i);
        return -1;
    }

    string subString(u32 begin, s32 length) const
    {
        const u32 count = size();
        if (length <= 0 || begin >= count)
            return string();
        u32 taken = count - begin;
        if (static_cast<u32>(length) < taken)
            taken = static_cast<u32>(length);
        return string(data + begin, taken);
    }

    u32 size() const { return used - 1; }
    bool empty() const { return used <= 1; }
    const T* c_str() const { return data; }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    // Capacity in elements, terminator included.
    u32 allocated_size() const { return allocated; }
    bool is_inline() const { return data == inlineBuffer; }

private:
    // One slot of the inline buffer is never used.
    static constexpr u32 INLINE_LIMIT = 15;

    T* Alloc(u32 count) { return count <= INLINE_LIMIT ? inlineBuffer : allocator.allocate(count); }

    void release(T* buffer)
    {
        if (buffer != inlineBuffer)
            allocator.deallocate(buffer);
    }

    static T toChar(c8 c)
    {
        // Sign extension is intended: byte 0xE9 widens to -23.
        return static_cast<T>(static_cast<s8>(c));
    }

    static T toChar(wchar_t c)
    {
        if constexpr (std::is_same<T, c8>::value)
            return static_cast<c8>(static_cast<u8>(static_cast<u32>(c) & 0xFFu));
        else
            return c;
    }

    template <typename B>
    static u32 textLength(const B* text)
    {
        u32 length = 0;
        while (text[length])
            ++length;
        return length;
    }

    // Forward copy: safe when dest does not lie after source within one buffer.
    template <typename B>
    static void copyChars(T* dest, const B* source, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            dest[i] = toChar(source[i]);
    }

    static T lowerAscii(T c) { return (c >= 'A' && c <= 'Z') ? static_cast<T>(c + ('a' - 'A')) : c; }

    static s32 orderKey(T c)
    {
        if constexpr (std::is_same<T, c8>::value)
            return static_cast<s8>(c);
        else
            return static_cast<s32>(c);
    }

    // Fills a string whose current buffer is the inline one and holds nothing.
    template <typename B>
    void build(const B* text, u32 count)
    {
        data = Alloc(count + 1);
        copyChars(data, text, count);
        data[count] = 0;
        allocated = used = count + 1;
    }

    template <typename B>
    string& appendChars(const B* text, u32 length)
    {
        const u32 needed = used + length;
        // The old buffer outlives the copy: the text may be our own.
        T* old = data;
        if (needed > allocated) {
            T* fresh = Alloc(needed);
            if (fresh != old)
                copyChars(fresh, old, used);
            data = fresh;
            allocated = needed;
        }
        copyChars(data + used - 1, text, length);
        data[needed - 1] = 0;
        used = needed;
        if (old != data)
            release(old);
        return *this;
    }

    T* data;
    u32 allocated;
    u32 used;
    vuzAllocator<T> allocator;
    T inlineBuffer[16];
    u8 noFree;
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;

} // namespace core

namespace scene {
namespace bspshader {

// Each unit that includes this header gets its own copy.
static const core::stringc vuzEmptyStringc;

} // namespace bspshader
} // namespace scene
} // namespace vuz
