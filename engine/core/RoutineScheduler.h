#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class Component;

// Runs launched routines: normal waits after the every-frame hooks, end-of-frame waits after
// those. A routine's owner ending (destroyed or deactivated) ends the routine.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    // Runs the first step now. Returns an empty handle when the owner is inactive or the
    // routine is empty.
    RoutineHandle Start(Routine routine, Component* owner);
    // Safe from inside the routine itself: it then ends at its next suspension.
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void ResumeFrame(uint64_t frame, double gameTime, double realTime);
    void ResumeEndOfFrame(uint64_t frame);
    bool InEndOfFrame() const { return m_InEndOfFrame; }
    void StopEverything();

private:
    struct Entry;
    void Step(Entry& e);
    void Finish(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> m_Entries;
    uint64_t m_NextId = 1;
    bool m_InEndOfFrame = false;
    int m_Iterating = 0;
};

} // namespace pz
