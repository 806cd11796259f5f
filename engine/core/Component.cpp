#include "engine/core/Component.h"

#include <algorithm>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace pz {
namespace detail {
namespace {
// The storage AddComponent is building a component in, innermost first. Main thread in practice;
// thread-local so a worker that builds its own objects could never see another thread's.
thread_local ComponentStorage* t_Building = nullptr;

bool OverAligned(size_t alignment) {
    return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}
} // namespace

// Allocated the way a plain new-expression of the component would be, so the unique_ptr that
// owns it later frees it with a plain delete.
ComponentStorage::ComponentStorage(size_t size, size_t alignment) : m_Size(size), m_Alignment(alignment) {
    m_Begin = static_cast<std::byte*>(
        OverAligned(alignment) ? ::operator new(size, std::align_val_t(alignment)) : ::operator new(size));
    m_Outer = t_Building;
    t_Building = this;
}

ComponentStorage::~ComponentStorage() {
    t_Building = m_Outer;
    if (m_Kept)
        return;
    if (OverAligned(m_Alignment))
        ::operator delete(m_Begin, std::align_val_t(m_Alignment));
    else
        ::operator delete(m_Begin);
}

bool ComponentStorage::Holds(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    return b >= m_Begin && b < m_Begin + m_Size;
}

SubscriptionAnchor::SubscriptionAnchor() {
    ComponentStorage* building = t_Building;
    if (!building || !building->m_Owner || !building->Holds(this))
        return;
    m_Owner = building->m_Owner;
    m_Owner->m_Anchors.push_back(this);
}

SubscriptionAnchor::~SubscriptionAnchor() {
    // Members go before their component's base, so its list is still there.
    if (m_Owner)
        std::erase(m_Owner->m_Anchors, this);
}

bool SubscriptionAnchor::OwnerGone() const {
    return m_Owner && m_Owner->m_SubscriptionsEnded;
}
} // namespace detail

Component::Component() {
    // The base is built first, so the members built after it can find it.
    if (detail::ComponentStorage* building = detail::t_Building;
        building && !building->m_Owner && building->Holds(this))
        building->m_Owner = this;
}

Component::~Component() {
    if (m_InUpdatePass || m_InFixedUpdatePass)
        if (Engine* engine = Engine::TryCurrent())
            engine->LeavePasses(*this);
}

void Component::EndSubscriptions() {
    if (m_SubscriptionsEnded)
        return;
    m_SubscriptionsEnded = true;
    // Ending one may end others (a holder that owns holders); walk a copy.
    const std::vector<detail::SubscriptionAnchor*> anchors = m_Anchors;
    for (detail::SubscriptionAnchor* anchor : anchors)
        if (std::find(m_Anchors.begin(), m_Anchors.end(), anchor) != m_Anchors.end())
            anchor->EndForOwner();
}

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (!m_Created || m_Destroying || !m_GameObject->ActiveInHierarchy())
        return;
    Engine& engine = Engine::Current();
    if (enabled && !m_EnableCalled) {
        m_EnableCalled = true;
        engine.SyncPasses(*this);
        OnEnable();
        if (!m_Started)
            engine.QueueStart(this);
    } else if (!enabled && m_EnableCalled) {
        m_EnableCalled = false;
        engine.SyncPasses(*this);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroying && m_GameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

} // namespace pz
