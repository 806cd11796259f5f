#include "engine/nrbf/Document.h"

namespace pz::nrbf {

const Member* ClassObject::Find(std::string_view name) const {
    for (const Member& m : Members)
        if (m.Name == name)
            return &m;
    return nullptr;
}

ObjectId Document::Add(Object object) {
    while (m_Objects.count(m_NextId))
        ++m_NextId;
    const ObjectId id{m_NextId++};
    m_Objects.emplace(id.Id, std::move(object));
    return id;
}

bool Document::Insert(ObjectId id, Object object) {
    if (id.Id == 0)
        return false;
    return m_Objects.emplace(id.Id, std::move(object)).second;
}

const Object* Document::Get(ObjectId id) const {
    const auto it = m_Objects.find(id.Id);
    return it == m_Objects.end() ? nullptr : &it->second;
}

} // namespace pz::nrbf

namespace pz::nrbf {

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
