/*
 * Drives coroutines across frames. Start runs a routine's first step at once; later ResumeFrame
 * and ResumeEndOfFrame look at the wait each live entry left behind and call Step on those that
 * are due. Step finishes an entry whose chain is done or that was asked to stop, and Finish
 * destroys the coroutine and marks the entry dead. Dead entries stay in m_Entries while
 * m_Iterating is above zero, so loops by index keep their places, and Compact removes them
 * afterwards.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pz {

// The root promise holds the address of chain, so an Entry must not move. The unique_ptr in
// m_Entries keeps it in place while the vector grows.
struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Ref<Component> owner;
    RoutineChain chain;
    Routine::Handle root;
    // Set while the coroutine is inside resume(). Destroying it then would be undefined behaviour,
    // so stops set stopRequested and Step finishes it after the suspension.
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid() || !owner)
        return {};
    if (!owner->GetGameObject().ActiveInHierarchy() || owner->IsDestroying())
        return {};
    auto entry = std::make_unique<Entry>();
    entry->id = m_NextId++;
    entry->owner = Ref<Component>(owner);
    entry->root = routine.Release();
    entry->root.promise().chain = &entry->chain;
    entry->chain.leaf = entry->root;
    Entry& e = *entry;
    m_Entries.push_back(std::move(entry));
    // Copied before Step, which may finish the routine and free e. The returned handle can
    // therefore name a routine that has already ended.
    const RoutineHandle handle{e.id};
    Step(e);
    return handle;
}

void RoutineScheduler::Step(Entry& e) {
    e.running = true;
    // Drops the wait just satisfied, so that the coming suspension starts from a blank one.
    e.chain.wait = {};
    // Resumes the innermost awaited routine, which need not be the root.
    e.chain.leaf.resume();
    e.running = false;
    if (e.chain.done || e.stopRequested)
        Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.dead)
        return;
    // Set before destroy(), which runs destructors of the coroutine's locals: a Finish on the same
    // entry from there returns at once.
    e.dead = true;
    if (e.root)
        e.root.destroy(); // destroys any awaited child routine with it
    e.root = nullptr;
    if (m_Iterating == 0)
        Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(m_Entries, [](const auto& e) { return e->dead; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    for (auto& e : m_Entries) {
        if (e->id != handle.id || e->dead)
            continue;
        if (e->running)
            e->stopRequested = true;
        else
            Finish(*e);
        return;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    ++m_Iterating; // Finish must not compact while this loop walks the list
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = *m_Entries[i];
        if (e.dead || e.owner.Raw() != owner)
            continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(e);
    }
    --m_Iterating;
    if (m_Iterating == 0)
        Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->dead; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::ResumeFrame(uint64_t frame, double gameTime, double realTime) {
    using K = RoutineWait::Kind;
    constexpr double kEpsilon = 1e-7; // accumulated frame times land a hair short of round values
    ++m_Iterating;
    const size_t count = m_Entries.size(); // routines launched meanwhile already ran their first step
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_Entries[i];
        if (e.dead)
            continue;
        Component* owner = e.owner.Get();
        // Deactivating the owner ends the routine here; it doesn't pause it.
        if (!owner || owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        const RoutineWait& w = e.chain.wait;
        // A wait begun in frame 10 is passed over by ResumeFrame(10) and first looked at in frame
        // 11, even for zero seconds or a condition already true.
        if (w.kind == K::EndOfFrame || w.frame >= frame)
            continue;
        bool ready = false;
        switch (w.kind) {
        case K::None:
        case K::NextFrame:
            ready = true;
            break;
        case K::GameSeconds:
            ready = gameTime + kEpsilon >= w.until;
            break;
        case K::RealSeconds:
            ready = realTime + kEpsilon >= w.until;
            break;
        case K::Condition:
            // An empty function counts as met, since calling it would throw.
            ready = !w.condition || w.condition();
            break;
        case K::EndOfFrame:
            break;
        }
        // The condition is user code and may have stopped this very routine, so dead is read
        // again.
        if (ready && !e.dead)
            Step(e);
    }
    --m_Iterating;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    ++m_Iterating;
    m_InEndOfFrame = true;
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_Entries[i];
        if (e.dead || e.chain.wait.kind != RoutineWait::Kind::EndOfFrame)
            continue;
        // A wait flagged as begun during the end-of-frame pass of frame 10 is held back in that
        // frame and resumes in the pass of frame 11.
        if (e.chain.wait.frame == frame && e.chain.wait.duringEndOfFrame)
            continue;
        Component* owner = e.owner.Get();
        if (!owner || owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        Step(e);
    }
    m_InEndOfFrame = false;
    --m_Iterating;
    Compact();
}

void RoutineScheduler::StopEverything() {
    ++m_Iterating;
    // Running entries are left out because an executing coroutine can't be destroyed.
    for (auto& e : m_Entries)
        if (!e->dead && !e->running)
            Finish(*e);
    --m_Iterating;
    Compact();
}

} // namespace pz
