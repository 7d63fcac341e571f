#pragma once
// The IDs a device on the line can have (0 is the broadcast address).
constexpr int LowestId = 1, HighestId = 247;
