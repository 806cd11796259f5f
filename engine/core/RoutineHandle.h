#pragma once

#include <cstdint>

namespace pz {

// Names one launched routine; empty (id 0) when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace pz
