/*
 * Parses a binary object stream into a Document in one forward pass, or returns the first error
 * met. The parser reads the header, then records until the end record, and last checks that the
 * references and the root point to objects it stored. Objects written inside others are read by
 * recursion, stored under their own ids and replaced in the parent by a reference. Lengths claimed
 * by the stream are compared with the bytes left or with the value limit before storage of that
 * size is set aside.
 */
#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TextEscape.h"
#include "engine/nrbf/RecordType.h"

namespace pz::nrbf {
namespace {

// Serves one stream only: Run moves the finished document out. The bytes and the options are
// referred to, not copied, so both must outlive the parser.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const ReadOptions& options) : m_Bytes(bytes), m_Options(options) {}

    Result<Document> Run() {
        // A record takes a few dozen bytes: room for a save's without regrowing, and no more
        // than a small stream's worth whatever length a stream claims.
        m_Doc.Reserve(std::min<size_t>(m_Bytes.size() / 32, 4096));
        // The order matters: the header supplies the root id, and references can be checked only
        // after the last record, since a record may refer to an object that comes later.
        if (!ReadHeader() || !ReadTopLevel() || !CheckReferences())
            return Result<Document>::Fail(m_Error);
        return Result<Document>::Ok(std::move(m_Doc));
    }

private:
    // Every reader below returns false after Fail() has set the message.
    bool Fail(const std::string& what) {
        // The first message wins, so a caller may fail again on the way out without hiding the
        // cause. The offset is where the most recently started record begins, not the exact byte
        // that was wrong.
        if (m_Error.empty())
            m_Error = what + " at offset " + std::to_string(m_RecordStart);
        return false;
    }
    // Cannot wrap below zero, because m_Pos is advanced only after a check that the bytes are
    // there.
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }

    bool ReadBytes(size_t n, uint64_t& out) {
        if (Remaining() < n)
            return Fail("stream ends inside a value");
        // Clearing all eight bytes first leaves the upper ones zero when n is smaller: bytes 34 12
        // with n = 2 give 0x1234.
        out = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&out, m_Bytes.data() + m_Pos, n); // n <= 8: the stream is little-endian too
        } else {
            for (size_t i = 0; i < n; ++i)
                out |= static_cast<uint64_t>(m_Bytes[m_Pos + i]) << (8 * i);
        }
        m_Pos += n;
        return true;
    }
    bool ReadByte(uint8_t& out) {
        uint64_t v;
        if (!ReadBytes(1, v))
            return false;
        out = static_cast<uint8_t>(v);
        return true;
    }
    bool ReadInt32(int32_t& out) {
        uint64_t v;
        if (!ReadBytes(4, v))
            return false;
        // Going through uint32_t keeps the 32-bit pattern, so FF FF FF FF becomes -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    // A count or length: never negative, and each unit needs at least `unitBytes` bytes.
    bool ReadCount(int32_t& out, size_t unitBytes, const char* what) {
        if (!ReadInt32(out))
            return false;
        if (out < 0)
            return Fail(std::string("negative ") + what);
        // The product is formed in 64 bits so that a large count cannot wrap past the test. A unit
        // of 0 skips it, for array lengths: null runs let an array be longer than its bytes, and
        // primitive arrays are checked in ReadPrimitiveRun.
        if (unitBytes > 0 && static_cast<uint64_t>(out) * unitBytes > Remaining())
            return Fail(std::string(what) + " " + std::to_string(out) + " exceeds the bytes left");
        return true;
    }
    // The length comes first, seven bits per byte with the lowest group first, and a set top bit
    // means another byte follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    bool ReadString(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            if (!ReadByte(b))
                return false;
            // The fifth byte may add only three bits, 28 + 3 = 31, so the length fits a positive
            // int32_t. The mask also covers the continuation bit, which ends the loop after five
            // bytes at the latest.
            if (shift == 28 && (b & 0xF8) != 0)
                return Fail("bad string length");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                break;
        }
        // Tested before the copy, so a false length neither reads past the end nor allocates
        // memory.
        if (length > Remaining())
            return Fail("string length " + std::to_string(length) + " exceeds the bytes left");
        out.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Pos), length);
        m_Pos += length;
        return true;
    }
    // Keeps one total of class members and array elements for the whole stream, so many small
    // objects count as much as one large array.
    bool CountValues(size_t n) {
        // Written as a subtraction because m_Values + n could overflow; m_Values never exceeds the
        // limit, so the difference cannot wrap.
        if (n > m_Options.MaxValues - m_Values)
            return Fail("too many values");
        m_Values += n;
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out) {
        uint8_t b;
        if (!ReadByte(b))
            return false;
        out = static_cast<PrimitiveType>(b);
        // The byte may be any number at this point. PrimitiveSize gives 0 for unknown codes as
        // well as for known types that are not supported, so one test rejects both.
        if (PrimitiveSize(out) == 0)
            return Fail("unsupported primitive type " + std::to_string(b));
        return true;
    }
    bool ReadPrimitive(PrimitiveType type, Value& out) {
        uint64_t v;
        // The type has already passed ReadPrimitiveType, so the size is between 1 and 8 and fits
        // ReadBytes.
        if (!ReadBytes(static_cast<size_t>(PrimitiveSize(type)), v))
            return false;
        switch (type) {
        case PrimitiveType::Boolean:
            // Any non-zero byte counts as true.
            out = v != 0;
            break;
        case PrimitiveType::Byte:
            out = static_cast<uint8_t>(v);
            break;
        case PrimitiveType::SByte:
            // The cast to uint8_t and then int8_t restores the sign: FE is 254 unsigned and
            // becomes -2.
            out = static_cast<int8_t>(static_cast<uint8_t>(v));
            break;
        case PrimitiveType::Int16:
            out = static_cast<int16_t>(static_cast<uint16_t>(v));
            break;
        case PrimitiveType::UInt16:
            out = static_cast<uint16_t>(v);
            break;
        case PrimitiveType::Int32:
            out = static_cast<int32_t>(static_cast<uint32_t>(v));
            break;
        case PrimitiveType::UInt32:
            out = static_cast<uint32_t>(v);
            break;
        case PrimitiveType::Int64:
            out = static_cast<int64_t>(v);
            break;
        case PrimitiveType::UInt64:
            out = v;
            break;
        case PrimitiveType::Single:
            // Takes the low 32 bits as the float's bit pattern; a plain conversion would turn the
            // pattern into a number instead.
            out = std::bit_cast<float>(static_cast<uint32_t>(v));
            break;
        case PrimitiveType::Double:
            out = std::bit_cast<double>(v);
            break;
        default:
            return Fail("unsupported primitive type");
        }
        return true;
    }
    // Reads elements packed back to back with no record byte between them. `length` must not be
    // negative, which ReadCount has ensured for both callers.
    bool ReadPrimitiveRun(PrimitiveType type, int32_t length, std::vector<Value>& out) {
        const size_t size = static_cast<size_t>(PrimitiveSize(type));
        // Both limits are tested before the resize, as a Value takes more memory than the bytes it
        // comes from. 1000 Int32 elements need 4000 bytes left.
        if (static_cast<uint64_t>(length) * size > Remaining())
            return Fail("array length exceeds the bytes left");
        if (!CountValues(static_cast<size_t>(length)))
            return false;
        out.resize(static_cast<size_t>(length));
        for (Value& v : out)
            if (!ReadPrimitive(type, v))
                return false;
        return true;
    }

    bool ReadTypeKind(BinaryType& out) {
        uint8_t b;
        if (!ReadByte(b))
            return false;
        // PrimitiveArray is the highest kind and the values from 0 up to it have no gaps, so one
        // comparison validates the byte.
        if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            return Fail("bad member type " + std::to_string(b));
        out = static_cast<BinaryType>(b);
        return true;
    }
    // The additional information that follows a type kind.
    bool ReadTypeDetail(TypeInfo& type) {
        switch (type.Kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveType(type.Primitive);
        case BinaryType::SystemClass:
            return ReadString(type.ClassName);
        case BinaryType::Class: {
            int32_t library;
            if (!ReadString(type.ClassName) || !ReadInt32(library))
                return false;
            // The library must have been defined earlier in the stream; unlike object references,
            // library ids are resolved at once.
            return LibraryName(library, type.Library);
        }
        // The remaining kinds (strings, plain objects and arrays of those) carry no extra
        // information in the stream.
        default:
            return true;
        }
    }
    bool LibraryName(int32_t id, std::string& out) {
        const auto it = m_Libraries.find(id);
        if (it == m_Libraries.end())
            return Fail("unknown library id " + std::to_string(id));
        out = it->second;
        return true;
    }

    bool ReadHeader() {
        int32_t root, header, major, minor;
        // Tests the first byte without consuming it, after making sure there is one.
        if (Remaining() == 0 || m_Bytes[0] != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            return Fail("missing stream header");
        ++m_Pos;
        if (!ReadInt32(root) || !ReadInt32(header) || !ReadInt32(major) || !ReadInt32(minor))
            return false;
        if (major != 1 || minor != 0)
            return Fail("unsupported format version");
        // The root is only noted here, as its object has not been read yet; CheckReferences
        // confirms that it exists.
        m_Doc.Root = ObjectId{root};
        return true;
    }

    // Runs until the end record, which is required: running out of bytes first is an error. Bytes
    // after the end record are not looked at.
    bool ReadTopLevel() {
        for (;;) {
            m_RecordStart = m_Pos;
            uint8_t b;
            if (Remaining() == 0)
                return Fail("stream ends before its end record");
            if (!ReadByte(b))
                return false;
            const auto type = static_cast<RecordType>(b);
            if (type == RecordType::MessageEnd)
                return true;
            if (type == RecordType::BinaryLibrary) {
                if (!ReadLibrary())
                    return false;
                continue;
            }
            // The id is not needed here, because ReadObjectRecord has already put the object into
            // the document.
            ObjectId id;
            if (!ReadObjectRecord(type, 1, id))
                return false;
        }
    }

    bool ReadLibrary() {
        int32_t id;
        std::string name;
        if (!ReadInt32(id) || !ReadString(name))
            return false;
        // Redefining an id is refused, since types read before and after would otherwise get
        // different names for the same library.
        if (!m_Libraries.emplace(id, std::move(name)).second)
            return Fail("library id defined twice");
        return true;
    }

    // A value that is itself a record: null, a reference, or an object written in place.
    // `nulls` receives the count of a null run (only where a run is allowed: array elements).
    bool ReadValueRecord(int depth, Value& out, int32_t* nulls) {
        // A library record may stand in front of a value without being one, so it is read and the
        // loop goes on to the next record.
        for (;;) {
            m_RecordStart = m_Pos;
            uint8_t b;
            if (!ReadByte(b))
                return false;
            const auto type = static_cast<RecordType>(b);
            switch (type) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
                continue;
            case RecordType::ObjectNull:
                out = std::monostate{};
                return true;
            case RecordType::MemberReference: {
                int32_t id;
                if (!ReadInt32(id))
                    return false;
                out = ObjectId{id};
                // The target may come later in the stream or be the object now being read, so the
                // id is only collected here and checked at the end.
                m_References.push_back(id);
                return true;
            }
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // Class members pass no `nulls`, because each member needs a record of its own.
                if (!nulls)
                    return Fail("null run outside an array");
                // The short form has a one-byte count, the long one an Int32 that may be negative.
                if (type == RecordType::ObjectNullMultiple256) {
                    uint8_t n;
                    if (!ReadByte(n))
                        return false;
                    *nulls = n;
                } else if (!ReadInt32(*nulls)) {
                    return false;
                }
                // A run of at least one lets the array loop tell a run from a single value, for
                // which the count stays 0, and guarantees that the loop advances.
                if (*nulls <= 0)
                    return Fail("empty null run");
                out = std::monostate{};
                return true;
            }
            default: {
                // An object written in place ends up in the document like a top-level one, and the
                // parent gets its id. Consumers thus see no difference between an inline object
                // and a referenced one.
                ObjectId id;
                if (!ReadObjectRecord(type, depth + 1, id))
                    return false;
                out = id;
                return true;
            }
            }
        }
    }

    bool ReadObjectRecord(RecordType type, int depth, ObjectId& id) {
        // Nested objects recurse through ReadValueRecord and back here, so this limit bounds the
        // use of the call stack.
        if (depth > m_Options.MaxDepth)
            return Fail("records nested too deeply");
        Object object;
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            if (!ReadClass(type, depth, id, object))
                return false;
            break;
        case RecordType::BinaryObjectString: {
            StringObject s;
            if (!ReadInt32(id.Id) || !ReadString(s.Text))
                return false;
            object = std::move(s);
            break;
        }
        case RecordType::ArraySinglePrimitive: {
            ArrayObject a;
            int32_t length;
            // The length precedes the element type, so it cannot be compared with the bytes left
            // until the element size is known.
            if (!ReadInt32(id.Id) || !ReadCount(length, 0, "array length"))
                return false;
            if (!ReadPrimitiveType(a.ElementType.Primitive))
                return false;
            a.ElementType.Kind = BinaryType::Primitive;
            if (!ReadPrimitiveRun(a.ElementType.Primitive, length, a.Elements))
                return false;
            object = std::move(a);
            break;
        }
        case RecordType::BinaryArray:
            if (!ReadBinaryArray(depth, id, object))
                return false;
            break;
        default:
            return Fail("unsupported record type " + std::to_string(static_cast<int>(type)));
        }
        // Stored once its contents are complete, so nested objects enter the document before the
        // one that holds them.
        if (!m_Doc.Insert(id, std::move(object)))
            return Fail("object id " + std::to_string(id.Id) + " reused or 0");
        return true;
    }

    // Reads a class record in two parts: the layout, either spelled out or taken from an earlier
    // object by id, and then one value per member. Objects that name an earlier layout share it
    // instead of copying the names.
    bool ReadClass(RecordType type, int depth, ObjectId& id, Object& out) {
        std::shared_ptr<const ClassLayout> meta;
        if (!ReadInt32(id.Id))
            return false;
        if (type == RecordType::ClassWithId) {
            int32_t metaId;
            if (!ReadInt32(metaId))
                return false;
            // Layouts that were spelled out are in m_Metas. An id not found there may still belong
            // to a finished object that borrowed its layout, and that one can be passed on.
            const auto it = m_Metas.find(metaId);
            const ClassObject* earlier =
                it == m_Metas.end() ? m_Doc.GetAs<ClassObject>(ObjectId{metaId}) : nullptr;
            if (it != m_Metas.end())
                meta = it->second;
            else if (earlier) // an object that itself named its class by id
                meta = earlier->Layout;
            else
                return Fail("unknown metadata id " + std::to_string(metaId));
        } else {
            auto fresh = std::make_shared<ClassLayout>();
            int32_t count;
            // A name takes at least its length byte, so a count above the bytes left cannot be
            // valid.
            if (!ReadString(fresh->Name) || !ReadCount(count, 1, "member count"))
                return false;
            fresh->MemberNames.resize(static_cast<size_t>(count));
            for (std::string& name : fresh->MemberNames)
                if (!ReadString(name))
                    return false;
            // The names have used up bytes since the count was checked, and each member still
            // needs one byte for its kind.
            if (static_cast<size_t>(count) > Remaining())
                return Fail("member types exceed the bytes left");
            fresh->MemberTypes.resize(static_cast<size_t>(count));
            // The stream lists the kinds of all members first and their details afterwards, so two
            // passes are needed; merging the loops would misread classes with more than one
            // member.
            for (TypeInfo& t : fresh->MemberTypes)
                if (!ReadTypeKind(t.Kind))
                    return false;
            for (TypeInfo& t : fresh->MemberTypes)
                if (!ReadTypeDetail(t))
                    return false;
            if (type == RecordType::ClassWithMembersAndTypes) {
                int32_t library;
                if (!ReadInt32(library) || !LibraryName(library, fresh->Library))
                    return false;
            }
            // Asked before any member value is read, and only for layouts spelled out, because
            // later objects can borrow only a layout that got past this point. With no callback
            // set, every class is accepted.
            if (m_Options.AcceptClass && !m_Options.AcceptClass(fresh->Name))
                return Fail("class '" + EscapeForLog(fresh->Name, 120) + "' is not accepted");
            // Registered before the values are read, so that an object nested in this one can name
            // it as the source of its layout; the document does not hold this object until it is
            // complete.
            meta = std::move(fresh);
            // Only records that spell their metadata out are kept here; the others are found
            // through the document.
            m_Metas[id.Id] = meta;
        }

        // A record that borrows its layout is 9 bytes before its values, yet may ask for as many
        // slots as the layout has members, so the total is checked before the resize.
        if (!CountValues(meta->MemberNames.size()))
            return false;
        ClassObject c(meta, false, {});
        c.Values.resize(meta->MemberNames.size());
        for (size_t i = 0; i < c.Values.size(); ++i) {
            const TypeInfo& type = meta->MemberTypes[i];
            // Primitive members are raw bytes whose type is known from the layout; every other
            // kind starts with a record byte, even a null.
            const bool ok = type.Kind == BinaryType::Primitive ? ReadPrimitive(type.Primitive, c.Values[i])
                                                               : ReadValueRecord(depth, c.Values[i], nullptr);
            if (!ok)
                return false;
        }
        out = std::move(c);
        return true;
    }

    bool ReadBinaryArray(int depth, ObjectId& id, Object& out) {
        uint8_t shape;
        int32_t rank, length;
        if (!ReadInt32(id.Id) || !ReadByte(shape) || !ReadInt32(rank))
            return false;
        // Any other shape or rank would be followed by different length and bound fields, so
        // reading on would misplace everything after it.
        if (shape != 0 || rank != 1)
            return Fail("only single-dimension arrays are supported");
        if (!ReadCount(length, 0, "array length"))
            return false;
        ArrayObject a;
        if (!ReadTypeKind(a.ElementType.Kind) || !ReadTypeDetail(a.ElementType))
            return false;
        if (a.ElementType.Kind == BinaryType::Primitive) {
            if (!ReadPrimitiveRun(a.ElementType.Primitive, length, a.Elements))
                return false;
        } else {
            // The bytes left say nothing about this length because of null runs, so the value
            // limit is what bounds it.
            if (!CountValues(static_cast<size_t>(length)))
                return false;
            // Null runs let few bytes stand for many elements, so grow as elements arrive.
            a.Elements.reserve(std::min(static_cast<size_t>(length), Remaining()));
            // For length 5, a reference, a run of 3 nulls and another reference bring the size to
            // 1, 4 and 5, and the loop ends.
            while (a.Elements.size() < static_cast<size_t>(length)) {
                Value v;
                int32_t nulls = 0;
                if (!ReadValueRecord(depth, v, &nulls))
                    return false;
                if (nulls > 0) {
                    // The loop condition keeps the size below the length, so the subtraction
                    // cannot wrap. A run may end exactly at the array's end but not pass it.
                    if (static_cast<size_t>(nulls) > static_cast<size_t>(length) - a.Elements.size())
                        return Fail("null run longer than the array");
                    // New elements are null by default, since std::monostate is the first
                    // alternative of Value.
                    a.Elements.resize(a.Elements.size() + static_cast<size_t>(nulls));
                } else {
                    a.Elements.push_back(v);
                }
            }
        }
        out = std::move(a);
        return true;
    }

    bool CheckReferences() {
        // Errors found here belong to no single record, so they report the position after the end
        // record.
        m_RecordStart = m_Pos;
        for (int32_t id : m_References)
            if (!m_Doc.Get(ObjectId{id}))
                return Fail("reference to missing object " + std::to_string(id));
        if (!m_Doc.Get(m_Doc.Root))
            return Fail("missing root object");
        return true;
    }

    std::span<const uint8_t> m_Bytes;
    const ReadOptions& m_Options;
    size_t m_Pos = 0;
    // Set as each record begins; used only for the offset in error messages.
    size_t m_RecordStart = 0;
    size_t m_Values = 0;
    std::string m_Error;
    Document m_Doc;
    std::unordered_map<int32_t, std::string> m_Libraries;
    // Keyed by the id of the object whose record spelled the layout out, not by class name.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> m_Metas;
    std::vector<int32_t> m_References;
};

} // namespace

// The document owns copies of all its text and values, so the bytes may be released once this
// returns.
Result<Document> Read(std::span<const uint8_t> bytes, const ReadOptions& options) {
    return Parser(bytes, options).Run();
}

// Views the same memory as bytes without copying it; embedded zero bytes are kept because the size
// is passed along.
Result<Document> Read(std::string_view bytes, const ReadOptions& options) {
    return Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                options);
}

} // namespace pz::nrbf
