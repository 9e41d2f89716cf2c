#pragma once

// The player services' thin layer over the C library: string, memory and file
// helpers, the millisecond clock, and the field splitters every reply parser
// uses. Texts are zero-terminated bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumora {

// Field splitting. Fields are numbered from 0 and separated by one character;
// `room` is the size of `out`, terminator included, and longer fields are cut
// between UTF-8 characters.
int getValue(const char* text, char* out, int n, char separator, int room);
// As getValue; returns where field n begins, -1 when it is absent or empty.
int KV_API_PARSE_DATA(const char* text, char* out, int n, char separator, int room);
// As KV_API_PARSE_DATA, with a new copy of the field (freed with delete[]).
int KV_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator);
// As getValue, the field as a string.
std::string fieldOf(const char* text, int n, char separator, int room);
// The whole field n as a string: a record is split whole, so that a long
// field cut later costs none of the fields after it.
std::string wholeFieldOf(const char* text, int n, char separator);
// Field n read whole as KV_API_ATOI and KV_API_ATOI_COUNT read it.
int intFieldOf(const char* text, int n, char separator);
int countFieldOf(const char* text, int n, char separator);
// Whether field n is the whole value: a longer field that begins with it is not.
bool fieldIs(const char* text, int n, char separator, const char* value);
// The room most reply texts are read into, terminator included.
const int TEXT_ROOM_128 = 128;

// Strings and memory.
int KV_API_STRLEN(const char* text);
char* KV_API_STRCPY(char* dest, const char* src);
char* KV_API_STRNCPY(char* dest, const char* src, int n);
char* KV_API_STRCAT(char* dest, const char* src);
int KV_API_STRCMP(const char* a, const char* b);
int KV_API_STRNCMP(const char* a, const char* b, int n);
// -1 when either text is null; whole texts when n is negative.
int KV_API_STRICMP(const char* a, const char* b, int n);
// The first occurrence for mode 1, else the last.
char* KV_API_STRCHR(char* text, int c, int mode);
// Just after the count-th occurrence of c; the text itself for count 0.
char* KV_API_STRCHRFIND(char* text, int c, int count);
char* KV_API_STRSTR(const char* text, const char* sought);
// Removes leading spaces in place; trailing ones stay.
char* KV_API_STRTRIM(char* text);
char* KV_API_STRNSET(char* text, int c, int n);
char* KV_API_STRSET(char* text, int c);
// A new copy, freed with delete[]; null for a null text.
char* KV_API_STRNEW(const char* text);
void* KV_API_MEMCPY(void* dest, const void* src, int n);
void* KV_API_MEMSET(void* dest, int c, int n);
void* KV_API_MALLOC(int size);
void KV_API_FREE(void* p);
// Values past the int's range stop at its ends, never wrap (as a 32-bit
// long's atoi does).
int KV_API_ATOI(const char* text);
// A count or a score: as KV_API_ATOI, and a negative one reads as 0.
int KV_API_ATOI_COUNT(const char* text);
double KV_API_ATOF(const char* text);
// A reputation: as KV_API_ATOF, held between 0 and the int's greatest value
// (nothing that is not a number reads as 0).
double KV_API_ATOF_COUNT(const char* text);
// Base 2 to 36; `out` needs room for 34 characters.
char* KV_API_ITOA(int value, char* out, int base);
// "%f" into `out`, which has `room` bytes.
char* KV_API_FTOA(double value, char* out, int room);
// "%d.%d.%d.%d", the lowest byte first; `out` needs 16 bytes.
char* KV_API_IP_INT2STR(uint32_t value, char* out);
uint32_t KV_API_IP_STR2INT(const char* text);
int KV_API_GET_RANDOM(const char* text);
const char* KV_API_GetNationality(const char* text);
// 16-bit characters (possibly unaligned) to UTF-8; a null `out` asks for the
// size with the terminator, else the bytes written without it.
int ConvertUnicodeToUTF8(char* out, const void* text);

// Files: handles 1 to 8, 0 for failure. A file opened to read ("r", "rb") is a
// regular file of at most 2^31-1 bytes (io/ReadableFile.h, which says why one
// does not open).
int KV_API_FILE_OPEN(const char* path, const char* mode);
int KV_API_FILE_READ(void* buffer, int size, int count, int handle);
int KV_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
int KV_API_FILE_GET_LENGTH(int handle);
void KV_API_FILE_CLOSE(int handle);

// Milliseconds, wrapping at 32 bits; compare as unsigned differences.
uint32_t KV_API_GET_TIME();
// Tests drive the clock; null goes back to the time of day.
using KVTimeSource = uint32_t (*)();
void KV_API_SET_TIME_SOURCE(KVTimeSource source);

// Debug hooks: KV_DEBUG_OUT prints nothing.
void KV_DEBUG_INIT();
void KV_DEBUG_FINALIZE();
void KV_DEBUG_OUT(const char* format, ...);
void KV_DEBUG_OPEN_SENDDATA_LOG();
void KV_DEBUG_OPEN_RECVDATA_LOG();
void KV_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
void KV_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
void KV_DEBUG_CLOSE_SENDDATA_LOG();
void KV_DEBUG_CLOSE_RECVDATA_LOG();

} // namespace lumora
