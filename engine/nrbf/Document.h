#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pz::nrbf {

// Primitive type codes of the binary format.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// How a member or array element is typed in the stream.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType Kind = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    std::string ClassName;                         // SystemClass and Class
    std::string Library;                           // Class: the library's full name

    static TypeInfo Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static TypeInfo System(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static TypeInfo Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    bool operator==(const TypeInfo&) const = default;
};

// The id of an object of a Document.
struct ObjectId {
    int32_t Id = 0;
    bool operator==(const ObjectId&) const = default;
};

// A member or element: null, a primitive, or a reference to an object of the document.
using Value = std::variant<std::monostate, bool, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t,
                           int64_t, uint64_t, float, double, ObjectId>;

// A member as handed to ClassObject's building constructor.
struct Member {
    std::string Name;
    TypeInfo Type;
    Value Data;
};

// Name, library and member names and types of a class: what the stream's metadata records
// hold. Objects of one class share one layout, so a document holds the names once per class.
struct ClassLayout {
    std::string Name;
    std::string Library; // empty for classes of the system library
    std::vector<std::string> MemberNames;
    std::vector<TypeInfo> MemberTypes;

    // Position of the member with that name, or -1.
    int IndexOf(std::string_view name) const;
    bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
    std::shared_ptr<const ClassLayout> Layout;
    bool ValueType = false;    // written inline where referenced (structs have no identity)
    std::vector<Value> Values; // one per member of the layout, in its order

    ClassObject() = default;
    ClassObject(std::shared_ptr<const ClassLayout> layout, bool valueType, std::vector<Value> values)
        : Layout(std::move(layout)), ValueType(valueType), Values(std::move(values)) {}
    // A class with a layout of its own, for code that builds a few objects by hand.
    ClassObject(std::string name, std::string library, bool valueType, std::vector<Member> members);

    const std::string& Name() const { return Layout->Name; }
    const std::string& Library() const { return Layout->Library; }
    size_t MemberCount() const { return Values.size(); }
    const std::string& MemberName(size_t i) const { return Layout->MemberNames[i]; }
    const TypeInfo& MemberType(size_t i) const { return Layout->MemberTypes[i]; }

    // The value of the member with that name, or null.
    const Value* Find(std::string_view name) const;
};

struct ArrayObject {
    TypeInfo ElementType;
    std::vector<Value> Elements;
};

struct StringObject {
    std::string Text;
};

using Object = std::variant<StringObject, ClassObject, ArrayObject>;

// Bytes of a primitive in the stream; 0 for the types this library does not read or write
// (Char, Decimal, TimeSpan, DateTime, Null, String).
int PrimitiveSize(PrimitiveType type);
// True when `value` holds the C++ type that stands for `type` (Int32 -> int32_t, Single -> float...).
bool HoldsPrimitive(const Value& value, PrimitiveType type);

// An object graph as the stream holds it: objects by id and the root. References may form
// cycles, so consumers walk it by id, never by recursion over references.
class Document {
public:
    // Adds an object under the next free positive id.
    ObjectId Add(Object object);
    // Adds an object under a given id; false when the id is taken or 0.
    bool Insert(ObjectId id, Object object);

    const Object* Get(ObjectId id) const;
    template <typename T> const T* GetAs(ObjectId id) const {
        const Object* o = Get(id);
        return o ? std::get_if<T>(o) : nullptr;
    }
    // The object a value refers to as T, or null (also for null and primitive values).
    template <typename T> const T* Resolve(const Value& v) const {
        const auto* id = std::get_if<ObjectId>(&v);
        return id ? GetAs<T>(*id) : nullptr;
    }
    size_t Size() const { return m_Count; }
    // Room for `count` objects under ids 1..count.
    void Reserve(size_t count) { m_Positive.reserve(count); }

    ObjectId Root;

private:
    // Streams number objects upwards from 1 and value types downwards from -1, so ids near the
    // ends in use live in plain arrays; any other id (a hostile stream's) goes to the map.
    std::optional<Object>* DenseSlot(int32_t id, bool grow);
    const std::optional<Object>* DenseSlot(int32_t id) const;

    std::vector<std::optional<Object>> m_Positive; // id i at i - 1
    std::vector<std::optional<Object>> m_Negative; // id -i at i - 1
    std::unordered_map<int32_t, Object> m_Sparse;
    size_t m_Count = 0;
    int32_t m_NextId = 1;
};

} // namespace pz::nrbf
