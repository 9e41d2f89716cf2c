/*
 * Gives C-style helpers for text, memory, files, time and traffic logs. The field readers share
 * one scanner, findField, which locates the nth piece of a separated text; they differ in how they
 * hand it back: in a caller's buffer, as a string, as a number or as a comparison. Files are known
 * by small handles into a fixed table, good from a successful open until the close. The clock can
 * be replaced by a time source, and the two logs take nothing until they are opened.
 */
#include "services/korvo/KVApi.h"
#include "io/ReadableFile.h"

#include "services/korvo/Utf8Text.h"

#include <strings.h>
#include <sys/time.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace lumora {

namespace {

const int FILE_SLOTS = 8;
// Handle h stands for slot h - 1, so 0 is left to mean no file; a null slot is free.
FILE* l_file_list[FILE_SLOTS];
FILE* fp_send;
FILE* fp_recv;
KVTimeSource s_timeSource;

// Where field n of the text begins and how long it is; false when the text
// has fewer fields.
bool findField(const char* text, int n, char separator, int* start, int* length)
{
    if (!text || n < 0)
        return false;
    // Walks past n separators. In "a|b|" field 1 starts at 2 with length 1, and field 2 starts at
    // 4 with length 0: an empty field is still found. Field 3 is not, as the text ends first.
    int field = 0;
    int i = 0;
    while (field < n) {
        if (!text[i])
            return false;
        if (text[i] == separator)
            ++field;
        ++i;
    }
    int end = i;
    while (text[end] && text[end] != separator)
        ++end;
    *start = i;
    *length = end - i;
    return true;
}

FILE* streamOf(int handle)
{
    if (handle < 1 || handle > FILE_SLOTS)
        return nullptr;
    return l_file_list[handle - 1];
}

void closeLog(FILE*& stream)
{
    if (stream)
        std::fclose(stream);
    stream = nullptr;
}

} // namespace

// Copies field n into out and gives the offset where it begins, or -1 when it is missing or empty.
// For field 1 of "ab,cd" the result is 3. The buffer is emptied first, so it holds a valid text
// even when nothing is found; room counts the terminator.
int KV_API_PARSE_DATA(const char* text, char* out, int n, char separator, int room)
{
    if (out && room > 0)
        out[0] = 0;
    int start = 0;
    int length = 0;
    if (!findField(text, n, separator, &start, &length))
        return -1;
    if (out && room > 0) {
        // A field longer than its room loses whole characters only.
        const int copied = length < room - 1 ? length : Utf8CutLength(text + start, room - 1);
        std::memcpy(out, text + start, static_cast<size_t>(copied));
        out[copied] = 0;
    }
    return length > 0 ? start : -1;
}

int getValue(const char* text, char* out, int n, char separator, int room)
{
    KV_API_PARSE_DATA(text, out, n, separator, room);
    return 0;
}

std::string fieldOf(const char* text, int n, char separator, int room)
{
    std::vector<char> out(static_cast<size_t>(room), 0);
    getValue(text, out.data(), n, separator, room);
    return out.data();
}

std::string wholeFieldOf(const char* text, int n, char separator)
{
    int start = 0;
    int length = 0;
    if (!findField(text, n, separator, &start, &length))
        return std::string();
    return std::string(text + start, static_cast<size_t>(length));
}

int intFieldOf(const char* text, int n, char separator)
{
    return KV_API_ATOI(wholeFieldOf(text, n, separator).c_str());
}

int countFieldOf(const char* text, int n, char separator)
{
    return KV_API_ATOI_COUNT(wholeFieldOf(text, n, separator).c_str());
}

// The lengths are compared first, so "ab" does not match "abc". An empty value matches a field
// that is empty but not one that is missing.
bool fieldIs(const char* text, int n, char separator, const char* value)
{
    int start = 0;
    int length = 0;
    if (!value || !findField(text, n, separator, &start, &length))
        return false;
    return static_cast<size_t>(length) == std::strlen(value) && std::strncmp(text + start, value, static_cast<size_t>(length)) == 0;
}

// Allocates even when the field is missing, giving an empty text, so the caller has an array to
// delete[] whenever it passed out. The zero filling of new supplies the terminator.
int KV_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator)
{
    int start = 0;
    int length = 0;
    const bool found = findField(text, n, separator, &start, &length);
    if (!found)
        length = 0;
    if (out) {
        *out = new char[length + 1]();
        if (found)
            std::memcpy(*out, text + start, static_cast<size_t>(length));
    }
    return found && length > 0 ? start : -1;
}

int KV_API_STRLEN(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
char* KV_API_STRCPY(char* dest, const char* src) { return std::strcpy(dest, src); }
char* KV_API_STRNCPY(char* dest, const char* src, int n) { return std::strncpy(dest, src, static_cast<size_t>(n)); }
char* KV_API_STRCAT(char* dest, const char* src) { return std::strcat(dest, src); }
int KV_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
int KV_API_STRNCMP(const char* a, const char* b, int n) { return std::strncmp(a, b, static_cast<size_t>(n)); }

int KV_API_STRICMP(const char* a, const char* b, int n)
{
    if (!a || !b)
        return -1;
    return n < 0 ? strcasecmp(a, b) : strncasecmp(a, b, static_cast<size_t>(n));
}

char* KV_API_STRCHR(char* text, int c, int mode)
{
    if (!text)
        return nullptr;
    return mode == 1 ? std::strchr(text, c) : std::strrchr(text, c);
}

// Gives the text just after the count-th c: for "a,b,c" and count 2 that is "c". A count of 0
// gives the text itself. For c = 0 strchr would find the terminator, and stepping past it would
// leave the text, hence the test on c.
char* KV_API_STRCHRFIND(char* text, int c, int count)
{
    if (!text)
        return nullptr;
    char* at = text;
    for (int i = 0; i < count; ++i) {
        at = std::strchr(at, c);
        if (!at || !c)
            return nullptr;
        ++at;
    }
    return at;
}

char* KV_API_STRSTR(const char* text, const char* sought)
{
    if (!text || !sought)
        return nullptr;
    return const_cast<char*>(std::strstr(text, sought));
}

// Removes leading spaces only, in place; the + 1 below moves the terminator along.
char* KV_API_STRTRIM(char* text)
{
    if (!text)
        return nullptr;
    size_t lead = 0;
    while (text[lead] == ' ')
        ++lead;
    if (lead)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    return text;
}

char* KV_API_STRNSET(char* text, int c, int n)
{
    if (text && n > 0)
        std::memset(text, c, static_cast<size_t>(n));
    return text;
}

char* KV_API_STRSET(char* text, int c)
{
    if (text)
        std::memset(text, c, std::strlen(text));
    return text;
}

char* KV_API_STRNEW(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void* KV_API_MEMCPY(void* dest, const void* src, int n) { return std::memcpy(dest, src, static_cast<size_t>(n)); }
void* KV_API_MEMSET(void* dest, int c, int n) { return std::memset(dest, c, static_cast<size_t>(n)); }
void* KV_API_MALLOC(int size) { return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr; }
void KV_API_FREE(void* p) { std::free(p); }
// Values outside int are held at its ends: "3000000000" gives 2147483647. Text that starts with no
// number gives 0.
int KV_API_ATOI(const char* text)
{
    if (!text)
        return 0;
    // strtoll stops at its own ends too; errno is not needed for that.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int KV_API_ATOI_COUNT(const char* text)
{
    const int value = KV_API_ATOI(text);
    return value > 0 ? value : 0;
}

double KV_API_ATOF(const char* text) { return text ? std::atof(text) : 0.0; }

double KV_API_ATOF_COUNT(const char* text)
{
    const double value = KV_API_ATOF(text);
    // Written as a negation so that NaN, which is not greater than 0 either, also gives 0.
    if (!(value > 0))
        return 0.0;
    return value < INT_MAX ? value : static_cast<double>(INT_MAX);
}

// Digits come out lowest first and are then copied back in reverse: 26 in base 16 yields A, then
// 1, and ends as "1A". In base 2 the most negative int needs 34 bytes: the sign, 32 digits and the
// terminator.
char* KV_API_ITOA(int value, char* out, int base)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (!out)
        return nullptr;
    if (base < 2 || base > 36) {
        out[0] = 0;
        return out;
    }
    // The magnitude of the most negative int does not fit an int.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    char reversed[34];
    int n = 0;
    do {
        reversed[n++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    int at = 0;
    if (value < 0)
        out[at++] = '-';
    while (n)
        out[at++] = reversed[--n];
    out[at] = 0;
    return out;
}

char* KV_API_FTOA(double value, char* out, int room)
{
    if (out && room > 0)
        std::snprintf(out, static_cast<size_t>(room), "%f", value);
    return out;
}

char* KV_API_IP_INT2STR(uint32_t value, char* out)
{
    if (out)
        std::snprintf(out, 16, "%d.%d.%d.%d", static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                      static_cast<int>((value >> 16) & 0xff), static_cast<int>(value >> 24));
    return out;
}

// The reverse of KV_API_IP_INT2STR. Each part keeps its low 8 bits, and parts left out stay 0:
// "10.1" gives 0x0000010A.
uint32_t KV_API_IP_STR2INT(const char* text)
{
    uint32_t value = 0;
    const char* at = text;
    for (int part = 0; at && part < 4; ++part) {
        value |= static_cast<uint32_t>(KV_API_ATOI(at) & 0xff) << (8 * part);
        at = KV_API_STRSTR(at, ".");
        if (at)
            ++at;
    }
    return value;
}

int KV_API_GET_RANDOM(const char* text)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int sum = 0;
    for (const char* c = text; c && *c; ++c)
        sum += static_cast<signed char>(*c);
    return sum + std::rand();
}

const char* KV_API_GetNationality(const char* text) { return text; }

// Reads 16-bit units in the machine's byte order up to a zero unit. A null out only measures, and
// that result counts the terminator; with a buffer the result leaves it out. For the single unit
// 0x20AC measuring gives 4, while writing stores E2 82 AC and gives 3.
int ConvertUnicodeToUTF8(char* out, const void* text)
{
    const unsigned char* in = static_cast<const unsigned char*>(text);
    int written = 0;
    for (;; in += 2) {
        uint16_t c;
        std::memcpy(&c, in, sizeof c);
        if (!c)
            break;
        unsigned char bytes[3];
        int n;
        if (c < 0x80) {
            bytes[0] = static_cast<unsigned char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            n = 2;
        } else {
            bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            n = 3;
        }
        if (out)
            std::memcpy(out + written, bytes, static_cast<size_t>(n));
        written += n;
    }
    if (!out)
        return written + 1;
    out[written] = 0;
    return written;
}

// Takes the first free slot and gives its handle, or 0 when the table is full or the open fails; a
// failed open leaves the slot free.
int KV_API_FILE_OPEN(const char* path, const char* mode)
{
    if (!path || !mode)
        return 0;
    for (int slot = 0; slot < FILE_SLOTS; ++slot) {
        if (l_file_list[slot])
            continue;
        // A file to read must be one: a folder or a pipe is not taken for an empty file.
        const bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
        l_file_list[slot] = reading ? vuz::io::openReadableFile(path) : std::fopen(path, mode);
        return l_file_list[slot] ? slot + 1 : 0;
    }
    return 0;
}

int KV_API_FILE_READ(void* buffer, int size, int count, int handle)
{
    FILE* stream = streamOf(handle);
    if (!stream || !buffer || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), stream));
}

int KV_API_FILE_WRITE(const void* buffer, int size, int count, int handle)
{
    FILE* stream = streamOf(handle);
    if (!stream || !buffer || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fwrite(buffer, static_cast<size_t>(size), static_cast<size_t>(count), stream));
}

// Leaves the file at its start, so an earlier read position is lost. An empty file, a handle with
// no file and a length too large for the result all give 0.
int KV_API_FILE_GET_LENGTH(int handle)
{
    FILE* stream = streamOf(handle);
    if (!stream)
        return 0;
    std::fseek(stream, 0, SEEK_SET);
    std::fseek(stream, 0, SEEK_END);
    const long length = std::ftell(stream);
    std::fseek(stream, 0, SEEK_SET);
    return length > 0 && length < 0x7fffffff ? static_cast<int>(length) : 0;
}

void KV_API_FILE_CLOSE(int handle)
{
    FILE* stream = streamOf(handle);
    if (!stream)
        return;
    std::fclose(stream);
    l_file_list[handle - 1] = nullptr;
}

uint32_t KV_API_GET_TIME()
{
    if (s_timeSource)
        return s_timeSource();
    timeval now;
    gettimeofday(&now, nullptr);
    // Milliseconds cut to 32 bits, so the count starts over about every 49.7 days; an unsigned
    // difference of two times stays right across that for shorter spans.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u);
}

void KV_API_SET_TIME_SOURCE(KVTimeSource source) { s_timeSource = source; }

void KV_DEBUG_INIT() {}
void KV_DEBUG_FINALIZE() {}
void KV_DEBUG_OUT(const char*, ...) {}

// Opening empties the file left by an earlier run, and a log still open is closed first.
void KV_DEBUG_OPEN_SENDDATA_LOG()
{
    closeLog(fp_send);
    fp_send = std::fopen("log_send.txt", "wt");
}

void KV_DEBUG_OPEN_RECVDATA_LOG()
{
    closeLog(fp_recv);
    fp_recv = std::fopen("log_recv.txt", "wt");
}

void KV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length)
{
    if (fp_send && data && length > 0)
        std::fwrite(data, 1, static_cast<size_t>(length), fp_send);
}

void KV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length)
{
    if (fp_recv && data && length > 0)
        std::fwrite(data, 1, static_cast<size_t>(length), fp_recv);
}

void KV_DEBUG_CLOSE_SENDDATA_LOG() { closeLog(fp_send); }
void KV_DEBUG_CLOSE_RECVDATA_LOG() { closeLog(fp_recv); }

} // namespace lumora
