/*
 * Turns a Document into stream bytes in one pass over a growing queue of objects. Run schedules
 * the root, then writes queued objects in order; writing one may reach others through Reference,
 * which either writes them in place or schedules them for later. Objects, strings and libraries
 * draw ids from one shared counter, so the order in which things are first met fixes their
 * numbers. The first failure is kept, stops the queue and discards the bytes written so far.
 */
#include "engine/nrbf/Writer.h"

#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/TextEscape.h"
#include "engine/nrbf/RecordType.h"

namespace pz::nrbf {
namespace {

constexpr int MaxInlineDepth = 64;

// Stream ids of the document's objects. Documents number their objects from 1 upwards, so an
// array serves them; other ids fall back to a map.
class IdTable {
public:
    explicit IdTable(size_t expected) { m_Dense.reserve(expected + 1); }
    int32_t Find(int32_t id) const {
        if (id > 0 && static_cast<size_t>(id) < m_Dense.size())
            return m_Dense[static_cast<size_t>(id)];
        const auto it = m_Sparse.find(id);
        return it == m_Sparse.end() ? 0 : it->second;
    }
    void Set(int32_t id, int32_t out) {
        // The slack of 1024 bounds how far one id can stretch the array: in a small document an id
        // of two billion goes to the map instead of forcing a huge allocation. Zero and negative
        // ids go there too.
        if (id > 0 && static_cast<size_t>(id) < m_Dense.capacity() + 1024) {
            if (static_cast<size_t>(id) >= m_Dense.size())
                m_Dense.resize(static_cast<size_t>(id) + 1, 0);
            m_Dense[static_cast<size_t>(id)] = out;
        } else {
            m_Sparse[id] = out;
        }
    }

private:
    std::vector<int32_t> m_Dense; // 0: not yet scheduled (stream ids start at 1)
    std::unordered_map<int32_t, int32_t> m_Sparse;
};

class Emitter {
public:
    explicit Emitter(const Document& doc) : m_Doc(doc), m_OutIds(doc.Size()) {
        // The reserved sizes are only estimates to cut down reallocation; the buffers still grow
        // when they fall short.
        m_Out.reserve(4096 + doc.Size() * 48);
        m_Queue.reserve(doc.Size());
        m_Strings.reserve(doc.Size());
    }

    Result<std::vector<uint8_t>> Run() {
        if (!m_Doc.Get(m_Doc.Root))
            return Result<std::vector<uint8_t>>::Fail("the document has no root object");
        // The root is scheduled before anything else, so it takes id 1, which the header then
        // names.
        const int32_t rootId = Schedule(m_Doc.Root);
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        // The queue grows while it is walked, so its size is read again on each pass and the id is
        // copied out instead of held by reference. Get can be dereferenced here because the root
        // was checked above and Reference checks a target before scheduling it.
        for (size_t next = 0; next < m_Queue.size() && m_Error.empty(); ++next) {
            const ObjectId id = m_Queue[next];
            WriteObject(*m_Doc.Get(id), m_OutIds.Find(id.Id), 0);
        }
        if (!m_Error.empty())
            return Result<std::vector<uint8_t>>::Fail(m_Error);
        Byte(RecordType::MessageEnd);
        return Result<std::vector<uint8_t>>::Ok(std::move(m_Out));
    }

private:
    // Keeps the first message only. Callers of Reference do not test for failure, so the rest of
    // the current object may still be written and fail again before Run stops.
    void Fail(std::string what) {
        if (m_Error.empty())
            m_Error = std::move(what);
    }

    void Byte(RecordType t) { m_Out.push_back(static_cast<uint8_t>(t)); }
    void Byte(uint8_t b) { m_Out.push_back(b); }
    // Low byte first, whatever the host's byte order: Bytes(0x1234, 2) appends 34 then 12.
    void Bytes(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_Out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Int32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    // The length in bytes goes first, seven bits at a time from the low end, with the high bit set
    // while more follow. A length of 300 becomes AC 02, and an empty string is a single 00.
    void String(std::string_view s) {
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

    // The width comes from the type the value holds, not from the declared one, so callers check
    // HoldsPrimitive first. Null and object ids would append nothing.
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
        // Zero from Find means not seen yet, which works because ids handed out here start at 1.
        if (const int32_t known = m_OutIds.Find(id.Id))
            return known;
        const int32_t out = m_NextId++;
        // Recorded before the object is written, so a cycle leading back to it finds this id and
        // does not queue it twice.
        m_OutIds.Set(id.Id, out);
        m_Queue.push_back(id);
        return out;
    }

    // A stream holds a handful of libraries: a list beats a map.
    const int32_t* FindLibrary(std::string_view name) const {
        for (const auto& [known, id] : m_Libraries)
            if (known == name)
                return &id;
        return nullptr;
    }
    // A new library's record is appended at once, so this must run before the first byte of the
    // record that needs it; otherwise the two would interleave. A root with id 1 whose class lives
    // in a library gives that library id 2.
    int32_t Library(std::string_view name) {
        if (const int32_t* known = FindLibrary(name))
            return *known;
        const int32_t id = m_NextId++;
        m_Libraries.emplace_back(name, id);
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
            // Dereferenced without a check: WriteClass and WriteArray both pass their types
            // through LibrariesOf before coming here.
            Int32(*FindLibrary(t.Library));
            break;
        default:
            break;
        }
    }

    // The caller chooses the id: a scheduled one from Run, a fresh one for a string, a negative
    // one for a value type. Depth counts only value types nested in place and starts again at 0
    // for each queued object.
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

    // The stream id of the record that first wrote this class's metadata, or 0. Layouts are
    // shared by objects of a class, so the pointer settles nearly every lookup; equal layouts
    // built apart are matched by content, once per layout.
    int32_t KnownMeta(const ClassLayout* layout) {
        for (const auto& [known, id] : m_MetaByLayout)
            if (known == layout)
                return id;
        for (size_t i = 0; i < m_MetaByLayout.size(); ++i)
            if (*m_MetaByLayout[i].first == *layout) {
                // Copied out before emplace_back, which may move the list's storage. The added
                // entry lets the next lookup of this layout succeed by pointer.
                const int32_t id = m_MetaByLayout[i].second;
                m_MetaByLayout.emplace_back(layout, id);
                return id;
            }
        return 0;
    }

    void WriteClass(const ClassObject& c, int32_t id, int depth) {
        const ClassLayout& layout = *c.Layout;
        const size_t count = c.Values.size();
        // Checked before any output because the loops below index names, types and values with the
        // same count.
        if (layout.MemberNames.size() != count || layout.MemberTypes.size() != count)
            return Fail("class " + EscapeForLog(layout.Name, 120) +
                        " has values that do not match its members");
        // The id may be negative when a value type was the first of its class, so the test is
        // against zero, not for a positive number.
        if (const int32_t meta = KnownMeta(&layout)) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(meta);
        } else {
            // Registered before the members are written, so a value type of the same layout nested
            // among them refers back to this record instead of repeating the metadata.
            m_MetaByLayout.emplace_back(&layout, id);
            const bool system = layout.Library.empty();
            // Library records for the class and its member types have to come out ahead of the
            // class record that uses their ids.
            const int32_t library = system ? 0 : Library(layout.Library);
            for (const TypeInfo& t : layout.MemberTypes)
                LibrariesOf(t);
            Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(layout.Name);
            Int32(static_cast<int32_t>(count));
            for (const std::string& name : layout.MemberNames)
                String(name);
            // Kinds and details are separate runs, not pairs. For a primitive member followed by a
            // class member the bytes are both kinds, then the primitive's code, then the class
            // name and library id.
            for (const TypeInfo& t : layout.MemberTypes)
                Byte(static_cast<uint8_t>(t.Kind));
            for (const TypeInfo& t : layout.MemberTypes)
                TypeDetail(t);
            if (!system)
                Int32(library);
        }
        for (size_t i = 0; i < count; ++i) {
            const TypeInfo& type = layout.MemberTypes[i];
            const Value& data = c.Values[i];
            if (type.Kind == BinaryType::Primitive) {
                // Primitives are written bare, with no record byte before them, so a value of
                // another width would shift everything a reader takes after it.
                if (!HoldsPrimitive(data, type.Primitive))
                    return Fail("member " + EscapeForLog(layout.Name, 120) + "." +
                                EscapeForLog(layout.MemberNames[i], 120) +
                                " does not hold its declared primitive type");
                Primitive(data);
            } else {
                Reference(data, depth);
            }
        }
    }

    void WriteArray(const ArrayObject& a, int32_t id, int depth) {
        const TypeInfo& t = a.ElementType;
        if (t.Kind == BinaryType::Primitive) {
            // Tested first so that an unsupported type fails even when the array is empty.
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
        // The body advances the index, by one for a value or by a whole run of nulls. For a, null,
        // null, null, b it writes a, one record with count 3, then b.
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

        // Strings are matched by text, not by object id, so two string objects with equal text
        // become one in the stream. The first use writes the text in place and later uses refer to
        // its id.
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
        // Value types bypass Schedule, so one reached from two slots is written twice, under two
        // ids. The depth limit also ends the recursion if value types form a cycle.
        if (const auto* c = std::get_if<ClassObject>(target); c && c->ValueType) {
            if (depth >= MaxInlineDepth)
                return Fail("value types nested too deeply");
            return WriteObject(*target, m_NextValueId--, depth + 1);
        }
        Byte(RecordType::MemberReference);
        // The target may not be written yet; the reference carries the id it will have when its
        // turn in the queue comes.
        Int32(Schedule(*id));
    }

    // Views into the document, which outlives the emitter.
    const Document& m_Doc;
    std::vector<uint8_t> m_Out;
    std::string m_Error;
    std::vector<ObjectId> m_Queue;
    IdTable m_OutIds;
    std::vector<std::pair<std::string_view, int32_t>> m_Libraries;
    std::vector<std::pair<const ClassLayout*, int32_t>> m_MetaByLayout;
    // Keys view the text of the document's own strings, so the document must not change while the
    // emitter runs.
    std::unordered_map<std::string_view, int32_t> m_Strings;
    int32_t m_NextId = 1;
    int32_t m_NextValueId = -1;
};

} // namespace

Result<std::vector<uint8_t>> Write(const Document& document) {
    return Emitter(document).Run();
}

} // namespace pz::nrbf
