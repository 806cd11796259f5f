#pragma once

#include <cstdint>

namespace pz {

// The arithmetic of the record's counters (coins, keys, levels, displays, videos, days,
// completions). Every counter stays within Min .. Max: additions saturate instead of wrapping,
// and the save check brings a loaded value outside back in. Max leaves room below the int limit
// for the sums the game forms from a counter (a level plus its key countdown, the numbers of
// the progression meter's nodes), and nine digits fit every label that shows one.
class Counter {
public:
    static constexpr int Max = 999'999'999;

    // value + delta, held within [min, Max].
    static int Add(int value, int64_t delta, int min = 0) { return Clamp(int64_t{value} + delta, min); }
    // value held within [min, Max].
    static int Clamp(int64_t value, int min = 0) {
        return value < min ? min : value > Max ? Max : static_cast<int>(value);
    }
};

} // namespace pz
