#pragma once

#include <cstddef>

namespace vuz {
namespace core {

namespace detail {

// Exchanges by copy, as the element types only promise copying and <.
template <class T>
inline void heapswap(T& a, T& b)
{
    if (&a == &b)
        return;
    T t(a);
    a = b;
    b = t;
}

// The heap is 1-based: heap position p lives at array[p - 1]. Indexing with the
// offset (rather than a pointer to array - 1) keeps every pointer inside the block.
template <class T>
inline void heapsink(T* array, std::size_t element, std::size_t max)
{
    while (element * 2 < max) {
        std::size_t j = element * 2;
        if (j + 1 < max && array[j - 1] < array[j])
            j = j + 1;

        if (!(array[element - 1] < array[j - 1]))
            return;
        heapswap(array[j - 1], array[element - 1]);
        element = j;
    }
}

} // namespace detail

// In-place heap sort by the element type's <. Not stable.
template <class T>
inline void heapsort(T* array, std::size_t size)
{
    if (size < 2)
        return;

    for (std::size_t i = (size - 1) / 2 + 1; i-- > 0;)
        detail::heapsink(array, i + 1, size + 1);

    for (std::size_t i = size; i-- > 0;) {
        detail::heapswap(array[0], array[i]);
        detail::heapsink(array, 1, i + 1);
    }
}

} // namespace core
} // namespace vuz
