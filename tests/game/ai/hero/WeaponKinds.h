#pragma once

// The hero's weapons, as the kind a hit or an auto-aim asks about.

namespace test {

const int WHIP = 0;
const int GUN = 1;
const int PLASMA = 2;
const int BODY = 3;

} // namespace test
