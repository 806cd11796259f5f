#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/RecordType.h"

namespace pz::nrbf::test {

// Writes raw stream bytes by hand, for streams the writer would never produce.
class StreamBuilder {
public:
    StreamBuilder& U8(uint8_t v) {
        m_Bytes.push_back(v);
        return *this;
    }
    StreamBuilder& Rec(RecordType t) { return U8(static_cast<uint8_t>(t)); }
    StreamBuilder& Type(BinaryType t) { return U8(static_cast<uint8_t>(t)); }
    StreamBuilder& Prim(PrimitiveType t) { return U8(static_cast<uint8_t>(t)); }
    StreamBuilder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Length-prefixed; `length` overrides the prefix to lie about it.
    StreamBuilder& Str(const std::string& s, int64_t length = -1) {
        uint64_t n = length < 0 ? s.size() : static_cast<uint64_t>(length);
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n)
                b |= 0x80;
            U8(b);
        } while (n);
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(int32_t root = 1) {
        Rec(RecordType::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0);
        return *this;
    }
    StreamBuilder& End() { return Rec(RecordType::MessageEnd); }
    // A system class record with one Int32 member "v" = value.
    StreamBuilder& IntBox(int32_t id, int32_t value, const std::string& name = "Box") {
        Rec(RecordType::SystemClassWithMembersAndTypes).I32(id).Str(name).I32(1).Str("v");
        return Type(BinaryType::Primitive).Prim(PrimitiveType::Int32).I32(value);
    }
    // A system class record whose one member "next" is an object; the value record follows.
    StreamBuilder& RefBoxHead(int32_t id, const std::string& name = "Node") {
        return Rec(RecordType::SystemClassWithMembersAndTypes)
            .I32(id)
            .Str(name)
            .I32(1)
            .Str("next")
            .Type(BinaryType::Object);
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace pz::nrbf::test
