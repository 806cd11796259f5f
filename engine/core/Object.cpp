/*
 * Gives each object an id from an atomic counter and a shared life token, which the destructor
 * sets to null so that outstanding Refs read as empty.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace pz {
namespace {
std::atomic<uint64_t> g_NextInstanceId{1};
}

Object::Object() : m_Life(std::make_shared<Object*>(this)), m_InstanceId(g_NextInstanceId++) {}

Object::~Object() {
    *m_Life = nullptr;
}

} // namespace pz
