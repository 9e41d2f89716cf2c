#pragma once

// The Lua table the lab's actors read their tuning from.
const char* const LAB_TUNING_TABLE = "lab_params";
