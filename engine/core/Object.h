#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pz {

// Base of everything the engine owns and game code refers to: scene objects, components and
// settings assets. Not copyable. Other code holds a Ref<T>, which reads as empty once the
// object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return m_InstanceId; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // The token a Ref watches: it points at this object until the object is freed.
    const std::shared_ptr<Object*>& LifeToken() const { return m_Life; }

private:
    std::shared_ptr<Object*> m_Life;
    uint64_t m_InstanceId;
    std::string m_Name;
};

// A non-owning reference that reads as empty once its target is freed (destroyed objects are
// freed at the end of the frame). T may be any type the target derives from.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <typename U> Ref(U* target) {
        if (target) {
            m_Life = target->LifeToken();
            m_Ptr = target;
        }
    }
    template <typename U> Ref(const Ref<U>& other) : m_Life(other.Token()), m_Ptr(other.Raw()) {}

    T* Get() const { return (m_Life && *m_Life) ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_Life.reset();
        m_Ptr = nullptr;
    }

    const std::shared_ptr<Object*>& Token() const { return m_Life; }
    T* Raw() const { return m_Ptr; }

private:
    std::shared_ptr<Object*> m_Life;
    T* m_Ptr = nullptr;
};

} // namespace pz
