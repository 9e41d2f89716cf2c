#pragma once

// A message's creation time ("2009-03-07 08:05:09", local time) written the
// way the client's language writes dates.

class MessageDate
{
public:
    // Languages whose dates read month/day/year, day.month.year and
    // day/month/year, by client language index.
    static constexpr int LAST_ENGLISH = 1;
    static constexpr int GERMAN = 2;
    static constexpr int FIRST_ROMANCE = 3;
    static constexpr int LAST_ROMANCE = 5;
    // Six values of up to six characters each (with the "0" in front) and
    // the five separators: the room a date can ever take, with its NUL.
    static constexpr int LONGEST = 6 * 7 + 5 + 1;

    // Writes the date into out, never more than size bytes with the NUL;
    // nothing for a null or empty time, a null out, a size of 0 or an
    // unknown language. Language -1 is the client's.
    static void Format(const char* time, char* out, int size, int language);
};
