/*
 * Stores a graph of objects by id and looks them up, and describes how primitive types map to
 * sizes and C++ types. An id is first tried in one of two arrays, for positive and negative ids,
 * and falls back to a hash map when it lies too far past the array's end. Insert and Add both
 * check through Get, so an id is held in one place only.
 */
#include "engine/nrbf/Document.h"

namespace pz::nrbf {

namespace {

// How far past the last dense slot an id may land and still be stored densely: sequential
// numbering never skips, and a hostile id far away must not make the arrays huge.
constexpr size_t DenseSlack = 1024;

} // namespace

int ClassLayout::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < MemberNames.size(); ++i)
        if (MemberNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

ClassObject::ClassObject(std::string name, std::string library, bool valueType, std::vector<Member> members)
    : ValueType(valueType) {
    auto layout = std::make_shared<ClassLayout>();
    layout->Name = std::move(name);
    layout->Library = std::move(library);
    for (Member& m : members) {
        layout->MemberNames.push_back(std::move(m.Name));
        layout->MemberTypes.push_back(std::move(m.Type));
        Values.push_back(m.Data);
    }
    // The layout becomes const from here on; this constructor shares it with no other object, even
    // one of the same class name.
    Layout = std::move(layout);
}

const Value* ClassObject::Find(std::string_view name) const {
    const int i = Layout->IndexOf(name);
    // The pointer leads into Values and goes stale when that vector is resized.
    return i < 0 ? nullptr : &Values[static_cast<size_t>(i)];
}

// Growing an array can move its objects, so a pointer obtained from Get must not be kept across an
// Add or Insert.
std::optional<Object>* Document::DenseSlot(int32_t id, bool grow) {
    if (id == 0)
        return nullptr;
    auto& slots = id > 0 ? m_Positive : m_Negative;
    // Id 1 maps to index 0 and id -3 to index 2. The negative id is widened to 64 bits first
    // because negating the lowest int32_t would overflow.
    const size_t index =
        id > 0 ? static_cast<size_t>(id) - 1 : static_cast<size_t>(-(static_cast<int64_t>(id))) - 1;
    if (index < slots.size())
        return &slots[index];
    // With an empty array, id 1024 (index 1023) still gets a slot, while id 1025 goes to the map.
    if (!grow || index >= slots.size() + DenseSlack)
        return nullptr;
    slots.resize(index + 1);
    return &slots[index];
}

const std::optional<Object>* Document::DenseSlot(int32_t id) const {
    // Casting const away is sound because without `grow` the lookup changes nothing.
    return const_cast<Document*>(this)->DenseSlot(id, false);
}

ObjectId Document::Add(Object object) {
    // Insert may already have taken ids ahead of the counter, so step over them: with 1 and 2
    // inserted, the first Add returns 3.
    while (Get(ObjectId{m_NextId}))
        ++m_NextId;
    const ObjectId id{m_NextId++};
    Insert(id, std::move(object));
    return id;
}

bool Document::Insert(ObjectId id, Object object) {
    // Nothing is overwritten on a duplicate; the existing object stays and the one passed in is
    // dropped.
    if (id.Id == 0 || Get(id))
        return false;
    if (std::optional<Object>* slot = DenseSlot(id.Id, true))
        slot->emplace(std::move(object));
    else
        m_Sparse.emplace(id.Id, std::move(object));
    ++m_Count;
    return true;
}

const Object* Document::Get(ObjectId id) const {
    // An id stored in the map stays there when the arrays later grow past it.
    if (const std::optional<Object>* slot = DenseSlot(id.Id); slot && *slot)
        return &**slot;
    if (m_Sparse.empty())
        return nullptr;
    const auto it = m_Sparse.find(id.Id);
    return it == m_Sparse.end() ? nullptr : &it->second;
}

int PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
        return 8;
    default:
        return 0;
    }
}

// A value must hold exactly the matching alternative: an int32_t does not count as Int64 although
// it would fit. Types with no C++ counterpart here give false, as does a null value.
bool HoldsPrimitive(const Value& value, PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return std::holds_alternative<bool>(value);
    case PrimitiveType::Byte:
        return std::holds_alternative<uint8_t>(value);
    case PrimitiveType::SByte:
        return std::holds_alternative<int8_t>(value);
    case PrimitiveType::Int16:
        return std::holds_alternative<int16_t>(value);
    case PrimitiveType::UInt16:
        return std::holds_alternative<uint16_t>(value);
    case PrimitiveType::Int32:
        return std::holds_alternative<int32_t>(value);
    case PrimitiveType::UInt32:
        return std::holds_alternative<uint32_t>(value);
    case PrimitiveType::Int64:
        return std::holds_alternative<int64_t>(value);
    case PrimitiveType::UInt64:
        return std::holds_alternative<uint64_t>(value);
    case PrimitiveType::Single:
        return std::holds_alternative<float>(value);
    case PrimitiveType::Double:
        return std::holds_alternative<double>(value);
    default:
        return false;
    }
}

} // namespace pz::nrbf
