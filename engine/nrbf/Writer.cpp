#include "engine/nrbf/Writer.h"

#include <bit>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/nrbf/RecordType.h"

namespace pz::nrbf {
namespace {

constexpr int MaxInlineDepth = 64;

class Emitter {
public:
    explicit Emitter(const Document& doc) : m_Doc(doc) {}

    Result<std::vector<uint8_t>> Run() {
        if (!m_Doc.Get(m_Doc.Root))
            return Result<std::vector<uint8_t>>::Fail("the document has no root object");
        const int32_t rootId = Schedule(m_Doc.Root);
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        while (!m_Queue.empty() && m_Error.empty()) {
            const ObjectId next = m_Queue.front();
            m_Queue.pop_front();
            WriteObject(*m_Doc.Get(next), m_OutIds.at(next.Id), 0);
        }
        if (!m_Error.empty())
            return Result<std::vector<uint8_t>>::Fail(m_Error);
        Byte(RecordType::MessageEnd);
        return Result<std::vector<uint8_t>>::Ok(std::move(m_Out));
    }

private:
    void Fail(std::string what) {
        if (m_Error.empty())
            m_Error = std::move(what);
    }

    void Byte(RecordType t) { m_Out.push_back(static_cast<uint8_t>(t)); }
    void Byte(uint8_t b) { m_Out.push_back(b); }
    void Bytes(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_Out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Int32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    void String(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
                b |= 0x80;
            m_Out.push_back(b);
        } while (n);
        m_Out.insert(m_Out.end(), s.begin(), s.end());
    }

    void Primitive(const Value& v) {
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>)
                    Byte(static_cast<uint8_t>(x ? 1 : 0));
                else if constexpr (std::is_same_v<T, float>)
                    Bytes(std::bit_cast<uint32_t>(x), 4);
                else if constexpr (std::is_same_v<T, double>)
                    Bytes(std::bit_cast<uint64_t>(x), 8);
                else if constexpr (std::is_integral_v<T>)
                    Bytes(static_cast<uint64_t>(x), sizeof(T));
            },
            v);
    }

    // The stream id of an object written later by reference; queues it on first sight.
    int32_t Schedule(ObjectId id) {
        const auto it = m_OutIds.find(id.Id);
        if (it != m_OutIds.end())
            return it->second;
        const int32_t out = m_NextId++;
        m_OutIds.emplace(id.Id, out);
        m_Queue.push_back(id);
        return out;
    }

    int32_t Library(const std::string& name) {
        const auto it = m_Libraries.find(name);
        if (it != m_Libraries.end())
            return it->second;
        const int32_t id = m_NextId++;
        m_Libraries.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }
    void LibrariesOf(const TypeInfo& t) {
        if (t.Kind == BinaryType::Class)
            Library(t.Library);
    }
    void TypeDetail(const TypeInfo& t) {
        switch (t.Kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<uint8_t>(t.Primitive));
            break;
        case BinaryType::SystemClass:
            String(t.ClassName);
            break;
        case BinaryType::Class:
            String(t.ClassName);
            Int32(m_Libraries.at(t.Library));
            break;
        default:
            break;
        }
    }

    void WriteObject(const Object& object, int32_t id, int depth) {
        if (const auto* s = std::get_if<StringObject>(&object)) {
            Byte(RecordType::BinaryObjectString);
            Int32(id);
            String(s->Text);
        } else if (const auto* c = std::get_if<ClassObject>(&object)) {
            WriteClass(*c, id, depth);
        } else {
            WriteArray(std::get<ArrayObject>(object), id, depth);
        }
    }

    static std::string MetaKey(const ClassObject& c) {
        std::string key = c.Name + '\n' + c.Library;
        for (const Member& m : c.Members) {
            key += '\n' + m.Name + '\t' + std::to_string(static_cast<int>(m.Type.Kind)) + '\t' +
                   std::to_string(static_cast<int>(m.Type.Primitive)) + '\t' + m.Type.ClassName + '\t' +
                   m.Type.Library;
        }
        return key;
    }

    void WriteClass(const ClassObject& c, int32_t id, int depth) {
        const std::string key = MetaKey(c);
        const auto seen = m_Metas.find(key);
        if (seen != m_Metas.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(seen->second);
        } else {
            m_Metas.emplace(key, id);
            const bool system = c.Library.empty();
            const int32_t library = system ? 0 : Library(c.Library);
            for (const Member& m : c.Members)
                LibrariesOf(m.Type);
            Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(c.Name);
            Int32(static_cast<int32_t>(c.Members.size()));
            for (const Member& m : c.Members)
                String(m.Name);
            for (const Member& m : c.Members)
                Byte(static_cast<uint8_t>(m.Type.Kind));
            for (const Member& m : c.Members)
                TypeDetail(m.Type);
            if (!system)
                Int32(library);
        }
        for (const Member& m : c.Members) {
            if (m.Type.Kind == BinaryType::Primitive) {
                if (!HoldsPrimitive(m.Data, m.Type.Primitive))
                    return Fail("member " + c.Name + "." + m.Name +
                                " does not hold its declared primitive type");
                Primitive(m.Data);
            } else {
                Reference(m.Data, depth);
            }
        }
    }

    void WriteArray(const ArrayObject& a, int32_t id, int depth) {
        const TypeInfo& t = a.ElementType;
        if (t.Kind == BinaryType::Primitive) {
            if (PrimitiveSize(t.Primitive) == 0)
                return Fail("array of an unsupported primitive type");
            Byte(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(static_cast<int32_t>(a.Elements.size()));
            Byte(static_cast<uint8_t>(t.Primitive));
            for (const Value& v : a.Elements) {
                if (!HoldsPrimitive(v, t.Primitive))
                    return Fail("array element does not hold the array's type");
                Primitive(v);
            }
            return;
        }
        LibrariesOf(t);
        Byte(RecordType::BinaryArray);
        Int32(id);
        Byte(static_cast<uint8_t>(0)); // single dimension, zero-based
        Int32(1);
        Int32(static_cast<int32_t>(a.Elements.size()));
        Byte(static_cast<uint8_t>(t.Kind));
        TypeDetail(t);
        for (size_t i = 0; i < a.Elements.size();) {
            size_t nulls = 0;
            while (i + nulls < a.Elements.size() &&
                   std::holds_alternative<std::monostate>(a.Elements[i + nulls]))
                ++nulls;
            if (nulls == 0) {
                Reference(a.Elements[i++], depth);
                continue;
            }
            if (nulls == 1) {
                Byte(RecordType::ObjectNull);
            } else if (nulls < 256) {
                Byte(RecordType::ObjectNullMultiple256);
                Byte(static_cast<uint8_t>(nulls));
            } else {
                Byte(RecordType::ObjectNullMultiple);
                Int32(static_cast<int32_t>(nulls));
            }
            i += nulls;
        }
    }

    // A value in a non-primitive slot: null, a reference, or the object in place.
    void Reference(const Value& v, int depth) {
        if (std::holds_alternative<std::monostate>(v))
            return Byte(RecordType::ObjectNull);
        const auto* id = std::get_if<ObjectId>(&v);
        if (!id)
            return Fail("a primitive value in a slot typed as an object");
        const Object* target = m_Doc.Get(*id);
        if (!target)
            return Fail("reference to missing object " + std::to_string(id->Id));

        if (const auto* s = std::get_if<StringObject>(target)) {
            const auto known = m_Strings.find(s->Text);
            if (known != m_Strings.end()) {
                Byte(RecordType::MemberReference);
                return Int32(known->second);
            }
            const int32_t out = m_NextId++;
            m_Strings.emplace(s->Text, out);
            return WriteObject(*target, out, depth);
        }
        if (const auto* c = std::get_if<ClassObject>(target); c && c->ValueType) {
            if (depth >= MaxInlineDepth)
                return Fail("value types nested too deeply");
            return WriteObject(*target, m_NextValueId--, depth + 1);
        }
        Byte(RecordType::MemberReference);
        Int32(Schedule(*id));
    }

    const Document& m_Doc;
    std::vector<uint8_t> m_Out;
    std::string m_Error;
    std::deque<ObjectId> m_Queue;
    std::unordered_map<int32_t, int32_t> m_OutIds;
    std::unordered_map<std::string, int32_t> m_Libraries;
    std::unordered_map<std::string, int32_t> m_Metas;
    std::unordered_map<std::string, int32_t> m_Strings;
    int32_t m_NextId = 1;
    int32_t m_NextValueId = -1;
};

} // namespace

Result<std::vector<uint8_t>> Write(const Document& document) {
    return Emitter(document).Run();
}

} // namespace pz::nrbf
