/*
 * Builds NRBF streams, the binary serialization format of .NET, record by record and checks how
 * Read deals with the unusual ones. A table pairs each damaged or oversized stream with part of
 * the error text it must produce. Further tests cover the limits a caller can set through
 * ReadOptions and a legal stream whose records come in an uncommon order. The last one checks
 * SimplifyTypeName on its own, which works on plain strings.
 */
#include <gtest/gtest.h>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace pz::nrbf {
namespace {

using test::StreamBuilder;

struct HostileCase {
    // Printed through SCOPED_TRACE, so a failure names its case.
    const char* Name;
    StreamBuilder Stream;
    const char* Error; // part of the expected failure text
};

// Starts from a valid header, so that a case breaks only what it appends. Each call returns a
// fresh builder.
StreamBuilder H() {
    return StreamBuilder().Header();
}

// Many streams stop right after the bad field, with no end record. The reader has to refuse that
// field when it meets it; reading on would run out of bytes and give a different error.
std::vector<HostileCase> Cases() {
    std::vector<HostileCase> c;
    c.push_back({"empty", StreamBuilder(), "missing stream header"});
    // The four numbers are the root id, the header id and the major and minor version. The major
    // version is 2 here, where the format has 1.
    c.push_back({"foreign version",
                 StreamBuilder().Rec(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0),
                 "unsupported format version"});
    c.push_back({"no end record", H().IntBox(1, 5), "stream ends before its end record"});
    // The member is declared as Int64 and needs 8 bytes, but only the 4 bytes of an I32 follow.
    c.push_back({"cut inside a value",
                 [] {
                     StreamBuilder s = H();
                     s.Rec(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("Box").I32(1).Str("v");
                     s.Type(BinaryType::Primitive).Prim(PrimitiveType::Int64).I32(7);
                     return s;
                 }(),
                 "stream ends inside a value"});
    // This record type and the next two belong to the format but are not supported by the reader.
    // The error gives the type's number: 8, 21 and 16.
    c.push_back({"primitive typed member record",
                 H().Rec(RecordType::MemberPrimitiveTyped).Prim(PrimitiveType::Int32).I32(1),
                 "unsupported record type 8"});
    c.push_back({"method call", H().Rec(RecordType::MethodCall), "unsupported record type 21"});
    c.push_back(
        {"object array", H().Rec(RecordType::ArraySingleObject).I32(1).I32(0), "unsupported record type 16"});
    // 0x7fffffff Int32 values would take about 8 GB, while 4 bytes are left. The length is
    // compared with the bytes remaining, so a short stream cannot ask for a huge array.
    c.push_back(
        {"absurd primitive array",
         H().Rec(RecordType::ArraySinglePrimitive).I32(1).I32(0x7fffffff).Prim(PrimitiveType::Int32).I32(1),
         "exceeds the bytes left"});
    c.push_back({"negative array length", H().Rec(RecordType::ArraySinglePrimitive).I32(1).I32(-1),
                 "negative array length"});
    // The text has three characters, but its length field claims 1 << 30.
    c.push_back({"absurd string length", H().Rec(RecordType::BinaryObjectString).I32(1).Str("abc", 1 << 30),
                 "string length"});
    // A string length is stored 7 bits to a byte, lowest first, with the high bit meaning that
    // more follows. These five bytes give 35 one bits, more than a 31-bit length can hold.
    c.push_back({"string length over 31 bits",
                 H().Rec(RecordType::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
                 "bad string length"});
    c.push_back({"absurd member count",
                 H().Rec(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("X").I32(0x7fffffff),
                 "member count"});
    // A reference may point to an object that comes later, so a missing target is only certain
    // once the stream has ended. That is why this case needs its end record.
    c.push_back({"dangling reference", H().RefBoxHead(1).Rec(RecordType::MemberReference).I32(99).End(),
                 "reference to missing object 99"});
    // The header names object 5 as the root, but the stream defines object 1 alone.
    c.push_back({"missing root", StreamBuilder().Header(5).IntBox(1, 0).End(), "missing root object"});
    // ClassWithId reuses the class layout of an earlier object, here id 7, which was never
    // defined.
    c.push_back(
        {"unknown metadata", H().Rec(RecordType::ClassWithId).I32(1).I32(7), "unknown metadata id 7"});
    c.push_back({"unknown library",
                 H().Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("C").I32(0).I32(9),
                 "unknown library id 9"});
    c.push_back(
        {"library defined twice",
         H().Rec(RecordType::BinaryLibrary).I32(2).Str("a").Rec(RecordType::BinaryLibrary).I32(2).Str("b"),
         "library id defined twice"});
    c.push_back({"object id reused", H().IntBox(1, 0).IntBox(1, 0).End(), "object id 1 reused"});
    c.push_back({"object id 0", H().IntBox(0, 0).End(), "reused or 0"});
    // Each RefBoxHead leaves its one member open, so the next box becomes that member's value and
    // 40 boxes sit inside each other. The limit keeps a small stream from driving the reader
    // arbitrarily deep.
    c.push_back({"nesting beyond the limit",
                 [] {
                     StreamBuilder s = H();
                     for (int i = 1; i <= 40; ++i)
                         s.RefBoxHead(i);
                     return s.Rec(RecordType::ObjectNull);
                 }(),
                 "nested too deeply"});
    // After the object id come the array kind, 0 for a single dimension, the rank and the length.
    // The array has 2 slots and the run would fill 5.
    c.push_back({"null run longer than its array",
                 H().Rec(RecordType::BinaryArray)
                     .I32(1)
                     .U8(0)
                     .I32(1)
                     .I32(2)
                     .Type(BinaryType::Object)
                     .Rec(RecordType::ObjectNullMultiple256)
                     .U8(5),
                 "null run longer than the array"});
    // A member takes exactly one value, so a run of nulls has no place there, whatever its count.
    c.push_back({"null run outside an array", H().RefBoxHead(1).Rec(RecordType::ObjectNullMultiple256).U8(3),
                 "null run outside an array"});
    // A run of 0 fills no slot, so it is refused instead of passed over.
    c.push_back({"empty null run",
                 H().Rec(RecordType::BinaryArray)
                     .I32(1)
                     .U8(0)
                     .I32(1)
                     .I32(2)
                     .Type(BinaryType::Object)
                     .Rec(RecordType::ObjectNullMultiple)
                     .I32(0),
                 "empty null run"});
    // Two billion nulls take 5 bytes; the value limit stops them before any allocation.
    c.push_back({"null run bomb",
                 H().Rec(RecordType::BinaryArray)
                     .I32(1)
                     .U8(0)
                     .I32(1)
                     .I32(0x7fffffff)
                     .Type(BinaryType::Object)
                     .Rec(RecordType::ObjectNullMultiple)
                     .I32(0x7fffffff),
                 "too many values"});
    // Array kind 2 is the rectangular one, here of rank 2 with both lengths 1. It is refused for
    // its shape, however small it is.
    c.push_back({"rectangular array", H().Rec(RecordType::BinaryArray).I32(1).U8(2).I32(2).I32(1).I32(1),
                 "single-dimension"});
    c.push_back({"decimal member",
                 H().Rec(RecordType::SystemClassWithMembersAndTypes)
                     .I32(1)
                     .Str("X")
                     .I32(1)
                     .Str("m")
                     .Type(BinaryType::Primitive)
                     .Prim(PrimitiveType::Decimal),
                 "unsupported primitive type 5"});
    c.push_back({"bad member type",
                 H().Rec(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("X").I32(1).Str("m").U8(9),
                 "bad member type 9"});
    return c;
}

TEST(NrbfHostileStream, EveryDamagedStreamFailsWithItsReason) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        auto result = Read(std::span<const uint8_t>(c.Stream.Bytes()));
        // A stream that is read without an error ends the whole test here, since there would be no
        // error text to search.
        ASSERT_FALSE(result);
        EXPECT_NE(result.Error().find(c.Error), std::string::npos) << result.Error();
    }
}

TEST(NrbfHostileStream, OptionsLimitClassesAndValues) {
    const auto stream = StreamBuilder().Header().IntBox(1, 3, "Evil.Gadget").End();
    ReadOptions onlyBoxes;
    // The filter is asked with the class name from the stream. One refused class fails the whole
    // read; the object is not just left out.
    onlyBoxes.AcceptClass = [](std::string_view name) { return name == "Box"; };
    auto rejected = Read(std::span<const uint8_t>(stream.Bytes()), onlyBoxes);
    ASSERT_FALSE(rejected);
    EXPECT_NE(rejected.Error().find("'Evil.Gadget' is not accepted"), std::string::npos);

    StreamBuilder twenty = StreamBuilder()
                               .Header()
                               .Rec(RecordType::ArraySinglePrimitive)
                               .I32(1)
                               .I32(20)
                               .Prim(PrimitiveType::Byte);
    for (int i = 0; i < 20; ++i)
        twenty.U8(0);
    twenty.End();
    ReadOptions few;
    few.MaxValues = 10;
    // The same bytes pass under the default options and fail with MaxValues at 10, so the limit
    // alone makes the difference. The elements of a primitive array count as values: 20 is over
    // 10.
    EXPECT_TRUE(Read(std::span<const uint8_t>(twenty.Bytes())));
    EXPECT_NE(Read(std::span<const uint8_t>(twenty.Bytes()), few).Error().find("too many values"),
              std::string::npos);
}

TEST(NrbfHostileStream, ReadsRecordsTheStockFormatterMayAdd) {
    // Libraries between member values, forward references and a reference back to the root.
    const auto stream = StreamBuilder()
                            .Header()
                            .RefBoxHead(1)
                            .Rec(RecordType::BinaryLibrary)
                            .I32(5)
                            .Str("Other")
                            .Rec(RecordType::MemberReference)
                            .I32(2)
                            .RefBoxHead(2)
                            .Rec(RecordType::MemberReference)
                            .I32(1)
                            .End();
    auto doc = Read(std::span<const uint8_t>(stream.Bytes()));
    ASSERT_TRUE(doc) << doc.Error();
    const ClassObject* root = doc.Value().GetAs<ClassObject>(doc.Value().Root);
    ASSERT_NE(root, nullptr);
    // Object 1 refers ahead to object 2, which refers back to object 1. Resolve can follow the
    // forward reference because the whole stream has been read by now.
    const ClassObject* next = doc.Value().Resolve<ClassObject>(root->Values[0]);
    ASSERT_NE(next, nullptr);
    // The way back is checked as a plain id. References are stored as ids and not as nested
    // objects, so a circle like this one can be represented.
    EXPECT_EQ(std::get<ObjectId>(next->Values[0]), ObjectId{1});
}

TEST(NrbfTypeName, DropsAssemblyQualificationsOnly) {
    const std::string corlib =
        ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // Out is empty where the name has to be refused.
    struct Case {
        std::string In;
        std::optional<std::string> Out;
    };
    // The text from a comma to the end of its argument goes, at each depth: in the nested A and B
    // case both x and y disappear. The comma between two bracketed arguments stays, and so do
    // array suffixes. Refused are an empty name, brackets left open or closed once too often, the
    // rectangular [,] and, in the last case, generic arguments nested many levels deep.
    const Case cases[] = {
        {"PlayerData+ChestRoomProgress", "PlayerData+ChestRoomProgress"},
        {"System.Collections.Generic.List`1[[System.Int32" + corlib + "]][]",
         "System.Collections.Generic.List`1[[System.Int32]][]"},
        {"D`2[[System.String" + corlib + "],[PlayerObjective, Pawzolla, Version=1.0.0.0]]",
         "D`2[[System.String],[PlayerObjective]]"},
        {"A`1[[B`1[[C, x]], y]]", "A`1[[B`1[[C]]]]"},
        {"System.Int32[][]", "System.Int32[][]"},
        {"", std::nullopt},
        {"A`1[[B", std::nullopt},
        {"A[,]", std::nullopt},
        {"A`1[[B, x]]]", std::nullopt},
        {std::string(20, 'A') + std::string("`1[[") +
             "A`1[[A`1[[A`1[[A`1[[A`1[[A`1[[A`1[[A`1[[A]]]]]]]]]]]]]]]]]]",
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimplifyTypeName(c.In), c.Out) << c.In;
}

} // namespace
} // namespace pz::nrbf
