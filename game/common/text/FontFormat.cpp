// The wide-character formatter the game builds its numbers and labels with.
// Numbers take 32-bit arguments; "%s" and "%ls" both print wide strings.

#include "common/text/Font.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// These bits combine in one unsigned value. ReadFlags sets them from the format text, apart from
// FLAG_SMALL, which Format adds for "%x".
enum FormatFlag : unsigned {
    FLAG_LEFT = 0x01,
    FLAG_PLUS = 0x02,
    FLAG_SPACE = 0x04,
    FLAG_SPECIAL = 0x08,
    FLAG_ZEROPAD = 0x10,
    FLAG_SMALL = 0x20,
};

// A width of -1 acts as no padding, because Repeat ignores negative counts. A precision of -1
// means no limit in strlenW and is raised to the digit count in number.
const int NO_WIDTH = -1;
const int NO_PRECISION = -1;
const int POINTER_DIGITS = 8;
// Enough for 64 binary digits.
const int DIGIT_BUFFER = 66;

// Where the characters go: at most capacity - 1 of them, then a terminator.
class Output
{
public:
    Output(wchar_t* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity), m_written(0) {}

    void Put(wchar_t c)
    {
        // One place stays free for the terminator: with capacity 4 the indices 0 to 2 take
        // characters and index 3 is left for Finish. Characters past that are dropped silently.
        if (m_written + 1 < m_capacity)
            m_buffer[m_written++] = c;
    }

    void Repeat(wchar_t c, int times)
    {
        // Zero or negative times write nothing. The padding code relies on this and passes
        // differences such as width - length without checking them.
        for (int i = 0; i < times; ++i)
            Put(c);
    }

    // Ends the text and returns the number of characters stored, without the terminator. When the
    // buffer was too small this is the cut length, not the length the full text would have had.
    int Finish()
    {
        if (m_capacity > 0)
            m_buffer[m_written] = 0;
        return static_cast<int>(m_written);
    }

    int Written() const { return static_cast<int>(m_written); }

private:
    wchar_t* m_buffer;
    std::size_t m_capacity;
    std::size_t m_written;
};

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads a decimal number and moves the format past it.
int skip_atoi(const wchar_t** format)
{
    int value = 0;
    while (IsDigit(**format)) {
        const int digit = *(*format)++ - L'0';
        // A digit that would overflow int is read but dropped: 2147483647 is kept whole, while
        // 2147483648 loses its last digit and gives 214748364.
        if (value <= (std::numeric_limits<int>::max() - digit) / 10)
            value = value * 10 + digit;
    }
    return value;
}

int strlenW(const wchar_t* text, int limit)
{
    int length = 0;
    // The limit is tested before the character is read, so text printed with a precision needs no
    // terminator within that many characters. A negative limit means none.
    while ((limit < 0 || length < limit) && text[length])
        ++length;
    return length;
}

// One number: sign, prefix, zeros to the precision, digits, padded to width.
void number(Output& out, std::uint64_t value, bool negative, int base, int width, int precision, unsigned flags)
{
    const wchar_t* digits = (flags & FLAG_SMALL) ? L"0123456789abcdef" : L"0123456789ABCDEF";
    // Zeros after the digits would change the number, so left-justifying cancels zero padding.
    if (flags & FLAG_LEFT)
        flags &= ~static_cast<unsigned>(FLAG_ZEROPAD);

    wchar_t sign = 0;
    if (negative)
        sign = L'-';
    else if (flags & FLAG_PLUS)
        sign = L'+';
    else if (flags & FLAG_SPACE)
        sign = L' ';
    // The sign, the prefix and the digits are taken off the width in turn; what remains is the
    // padding. It may go negative, which pads nothing.
    if (sign)
        --width;
    if (flags & FLAG_SPECIAL)
        width -= base == 16 ? 2 : base == 8 ? 1 : 0;

    wchar_t reversed[DIGIT_BUFFER];
    int count = 0;
    // Digits come out lowest first and are printed backwards below. The loop runs at least once,
    // so zero still gives one digit.
    do {
        reversed[count++] = digits[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value != 0);

    // From here precision is the number of digit columns printed. For 42 with width 6 and
    // precision 4, two columns of padding remain and the result is two spaces followed by 0042.
    if (precision < count)
        precision = count;
    width -= precision;
    // The padding is spent in one of three places: spaces before the sign, zeros after the sign
    // and prefix, or spaces at the end. Setting width to 0 keeps the later places from padding
    // again. For -42 with "%05d" the sign and digits leave 2, which gives -0042.
    if (!(flags & (FLAG_ZEROPAD | FLAG_LEFT))) {
        out.Repeat(L' ', width);
        width = 0;
    }
    if (sign)
        out.Put(sign);
    if (flags & FLAG_SPECIAL) {
        if (base == 8) {
            out.Put(L'0');
        } else if (base == 16) {
            out.Put(L'0');
            out.Put((flags & FLAG_SMALL) ? L'x' : L'X');
        }
    }
    if (!(flags & FLAG_LEFT)) {
        out.Repeat(L'0', width);
        width = 0;
    }
    // Zeros for the precision go straight to the output, so a large precision needs no room in the
    // digit buffer.
    out.Repeat(L'0', precision - count);
    while (count > 0)
        out.Put(reversed[--count]);
    // Left-justified: what is left of the width follows.
    out.Repeat(L' ', width);
}

// Pads text to the width on the side the flags choose. Text longer than the width is printed
// whole, as the width is a minimum.
void PaddedText(Output& out, const wchar_t* text, int length, int width, unsigned flags)
{
    if (!(flags & FLAG_LEFT))
        out.Repeat(L' ', width - length);
    for (int i = 0; i < length; ++i)
        out.Put(text[i]);
    if (flags & FLAG_LEFT)
        out.Repeat(L' ', width - length);
}

unsigned ReadFlags(const wchar_t** format)
{
    unsigned flags = 0;
    // Flags may come in any order and may repeat. A leading zero is taken here, before the width
    // is read, so "%08d" gives FLAG_ZEROPAD and a width of 8. The format is left on the first
    // character that is no flag, which may be the terminator.
    for (;; ++*format) {
        switch (**format) {
        case L'-':
            flags |= FLAG_LEFT;
            break;
        case L'+':
            flags |= FLAG_PLUS;
            break;
        case L' ':
            flags |= FLAG_SPACE;
            break;
        case L'#':
            flags |= FLAG_SPECIAL;
            break;
        case L'0':
            flags |= FLAG_ZEROPAD;
            break;
        default:
            return flags;
        }
    }
}

// A 32-bit integer argument; a long one ("%ld") is read as long and cut to 32 bits.
std::uint32_t UnsignedArgument(bool isLong, va_list* args)
{
    // The argument must be fetched with the type it was passed as, since long can be wider than
    // int; a wrong type would also misplace the arguments after it.
    return isLong ? static_cast<std::uint32_t>(va_arg(*args, long)) : va_arg(*args, unsigned int);
}

std::int32_t SignedArgument(bool isLong, va_list* args)
{
    return isLong ? static_cast<std::int32_t>(va_arg(*args, long)) : va_arg(*args, int);
}

// The arguments by pointer: a va_list parameter cannot be passed on by reference.
int Format(Output& out, const wchar_t* format, va_list* args)
{
    // Each conversion is read in a fixed order: flags, width, precision, size letter, type.
    // Arguments for '*' are therefore taken before the value itself. The cases leave format on the
    // type character and the loop steps past it.
    for (; *format; ++format) {
        if (*format != L'%') {
            out.Put(*format);
            continue;
        }
        ++format;
        unsigned flags = ReadFlags(&format);

        int width = NO_WIDTH;
        if (IsDigit(*format)) {
            width = skip_atoi(&format);
        } else if (*format == L'*') {
            ++format;
            width = va_arg(*args, int);
            if (width < 0) {
                // The lowest int has no positive counterpart, so it becomes the largest int
                // instead of being negated.
                width = width == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -width;
                flags |= FLAG_LEFT;
            }
        }

        int precision = NO_PRECISION;
        if (*format == L'.') {
            ++format;
            if (IsDigit(*format)) {
                precision = skip_atoi(&format);
            } else if (*format == L'*') {
                ++format;
                precision = va_arg(*args, int);
            }
            // A point with no number after it means precision 0, so "%.s" prints no characters.
            if (precision < 0)
                precision = 0;
        }

        bool isLong = false;
        // At most one size letter is taken. Only 'l' changes how an integer argument is read; 'h'
        // and 'L' are just stepped over.
        if (*format == L'h' || *format == L'l' || *format == L'L') {
            isLong = *format == L'l';
            ++format;
        }

        switch (*format) {
        case L'c': {
            // Small integer types are widened to int in a variadic call, so the character is
            // fetched as int and narrowed.
            const wchar_t c = static_cast<wchar_t>(va_arg(*args, int));
            PaddedText(out, &c, 1, width, flags);
            break;
        }
        case L's': {
            const wchar_t* text = va_arg(*args, const wchar_t*);
            if (!text)
                text = L"(null)";
            PaddedText(out, text, strlenW(text, precision), width, flags);
            break;
        }
        case L'p': {
            // Without a width, a pointer is filled with zeros to POINTER_DIGITS: 1A2B prints as
            // 00001A2B. Longer values are not cut.
            if (width == NO_WIDTH) {
                width = POINTER_DIGITS;
                flags |= FLAG_ZEROPAD;
            }
            const std::uintptr_t pointer = reinterpret_cast<std::uintptr_t>(va_arg(*args, void*));
            number(out, pointer, false, 16, width, precision, flags);
            break;
        }
        case L'n':
            if (int* written = va_arg(*args, int*))
                *written = out.Written();
            break;
        case L'%':
            out.Put(L'%');
            break;
        case L'o':
            number(out, UnsignedArgument(isLong, args), false, 8, width, precision, flags);
            break;
        case L'x':
            number(out, UnsignedArgument(isLong, args), false, 16, width, precision, flags | FLAG_SMALL);
            break;
        case L'X':
            number(out, UnsignedArgument(isLong, args), false, 16, width, precision, flags);
            break;
        case L'u':
            number(out, UnsignedArgument(isLong, args), false, 10, width, precision, flags);
            break;
        case L'd':
        case L'i': {
            // Widened to 64 bits before the sign is removed, because -2147483648 has no positive
            // form in 32 bits.
            const std::int64_t value = SignedArgument(isLong, args);
            number(out, static_cast<std::uint64_t>(value < 0 ? -value : value), value < 0, 10, width, precision,
                   flags);
            break;
        }
        // Must return here: the loop would otherwise step past the terminator and read on behind
        // the format.
        case 0:
            // A format that ends right after '%'.
            out.Put(L'%');
            return out.Finish();
        default:
            // An unknown type is printed back after its '%' and takes no argument for a value.
            out.Put(L'%');
            out.Put(*format);
            break;
        }
    }
    return out.Finish();
}

// At most capacity characters with the terminator.
int FormatInto(wchar_t* buffer, std::size_t capacity, const wchar_t* format, va_list args)
{
    if (!buffer || capacity == 0)
        return 0;
    Output out(buffer, capacity);
    // A null format still leaves a terminated, empty text in the buffer.
    if (!format)
        return out.Finish();
    // A local copy is a true va_list object, so its address has the type Format expects even where
    // va_list is an array type. The caller's args is not advanced.
    va_list copy;
    va_copy(copy, args);
    const int written = Format(out, format, &copy);
    va_end(copy);
    return written;
}

} // namespace

int GL_vsprintf(wchar_t* buffer, const wchar_t* format, va_list args)
{
    // This capacity sets no practical bound, so the caller must provide room for the whole text
    // and its terminator.
    return FormatInto(buffer, std::numeric_limits<std::size_t>::max(), format, args);
}

int sprintfW(wchar_t* buffer, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = GL_vsprintf(buffer, format, args);
    va_end(args);
    return written;
}

// The size is honoured and the text always ends: callers format into small
// local buffers.
int Font::Vswprintf(wchar_t* buffer, vuz::u32 size, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // The size counts wide characters, not bytes.
    const int written = FormatInto(buffer, size, format, args);
    va_end(args);
    return written;
}
