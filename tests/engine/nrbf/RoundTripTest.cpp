/*
 * Checks that the NRBF writer and reader agree and that the writer's exact bytes stay as expected.
 * Documents are built in memory, passed to Write, and then either read back and compared as text
 * through Describe, or compared byte for byte with a stream put together by StreamBuilder. The
 * text covers shape and values but not ids or record layout, so the byte test pins those on a
 * small graph. The last test feeds in documents that cannot be written and expects errors.
 */
#include <deque>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace pz::nrbf {
namespace {

// The graph reachable from the root, objects numbered in visiting order, so two documents with
// different ids but the same shape describe alike. Strings print by value (sharing is a layout
// choice); the ValueType flag is a writing hint the stream does not keep.
std::string Describe(const Document& doc) {
    std::ostringstream out;
    std::map<int32_t, int> number;
    std::deque<ObjectId> queue;
    auto ref = [&](ObjectId id) {
        // Strings return before a number is given out, so one shared string or two equal ones
        // leave the numbers of later objects unchanged.
        if (const auto* s = doc.GetAs<StringObject>(id))
            return "\"" + s->Text + "\"";
        // The size is taken before the insertion, so the root gets 0 and the next new object 1. An
        // id seen before keeps its number and is not queued again, which is what ends the walk on
        // a cycle.
        auto [it, fresh] = number.emplace(id.Id, static_cast<int>(number.size()));
        if (fresh)
            queue.push_back(id);
        return "#" + std::to_string(it->second);
    };
    // The unary plus turns bool and the 8-bit types into int so that they print as numbers. The
    // variant index after the colon keeps integer types apart: an int32 5 and an int64 5 give
    // different text.
    auto value = [&](const Value& v) {
        return std::visit(
            [&](const auto& x) -> std::string {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return "null";
                else if constexpr (std::is_same_v<T, ObjectId>)
                    return ref(x);
                else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                    return std::to_string(x);
                else
                    return std::to_string(+x) + ":" + std::to_string(v.index());
            },
            v);
    };
    auto type = [](const TypeInfo& t) {
        return std::to_string(static_cast<int>(t.Kind)) + "/" +
               std::to_string(static_cast<int>(t.Primitive)) + "/" + t.ClassName + "/" + t.Library;
    };
    // Called for its effect: it numbers the root and fills the queue. The returned text is
    // dropped.
    ref(doc.Root);
    while (!queue.empty()) {
        const ObjectId id = queue.front();
        queue.pop_front();
        out << "#" << number.at(id.Id) << " ";
        if (const auto* c = doc.GetAs<ClassObject>(id)) {
            out << c->Name() << " @" << c->Library() << "\n";
            for (size_t i = 0; i < c->MemberCount(); ++i)
                out << "  " << c->MemberName(i) << " " << type(c->MemberType(i)) << " = "
                    << value(c->Values[i]) << "\n";
        } else if (const auto* a = doc.GetAs<ArrayObject>(id)) {
            out << "array " << type(a->ElementType) << "\n";
            for (const Value& e : a->Elements)
                out << "  " << value(e) << "\n";
        }
    }
    return out.str();
}

// The declared type and the value are not checked against each other, so a test can make them
// disagree on purpose.
Member Prim(const char* name, PrimitiveType t, Value v) {
    return {name, TypeInfo::Of(t), v};
}

// Every primitive the library reads, shared and repeated strings, null, a reference cycle,
// value types written in place (the second by metadata id), null runs of 1, 2 and 300.
Document RichDocument() {
    Document doc;
    const ObjectId node =
        doc.Add(ClassObject{"Node", "", false, {Prim("v", PrimitiveType::Int32, int32_t{1})}});
    auto pair = [&](const char* key, int32_t v) {
        const ObjectId k = doc.Add(StringObject{key});
        return doc.Add(ClassObject{
            "Pair", "", true, {{"key", TypeInfo::String(), k}, Prim("value", PrimitiveType::Int32, v)}});
    };
    ArrayObject nodes{TypeInfo::System("Node"), {}};
    // Element 0 is null, 1 is the node, 2 to 303 are null, then come two Pairs and the node again:
    // 307 in all. The 302 nulls in a row are more than a one-byte count can hold, and the repeated
    // node must come back as the same object.
    nodes.Elements = {std::monostate{}, node, std::monostate{}, std::monostate{}};
    nodes.Elements.insert(nodes.Elements.end(), 300, std::monostate{});
    nodes.Elements.push_back(pair("k", 2));
    nodes.Elements.push_back(pair("k2", 3));
    nodes.Elements.push_back(node);
    const ObjectId array = doc.Add(std::move(nodes));
    const ObjectId numbers =
        doc.Add(ArrayObject{TypeInfo::Of(PrimitiveType::Int32), {int32_t{1}, int32_t{-2}, int32_t{3}}});
    const ObjectId hello = doc.Add(StringObject{"hello ✓"});
    const ObjectId hello2 = doc.Add(StringObject{"hello ✓"});

    // The cycle: the root refers to itself, under an id chosen ahead.
    const ObjectId rootId{1000};
    // Several values would change if read with the wrong sign or width: 200, 60000 and 4000000000
    // turn negative as signed numbers of their size, and -1000000000000000 needs more than 32
    // bits. 1.5 and -2.25 are exact in binary and fit the six decimals Describe prints.
    ClassObject root{"Game.Root",
                     "Lib, Version=1.0.0.0",
                     false,
                     {

                         Prim("b", PrimitiveType::Boolean, true),
                         Prim("u8", PrimitiveType::Byte, uint8_t{200}),
                         Prim("i8", PrimitiveType::SByte, int8_t{-5}),
                         Prim("i16", PrimitiveType::Int16, int16_t{-300}),
                         Prim("u16", PrimitiveType::UInt16, uint16_t{60000}),
                         Prim("i32", PrimitiveType::Int32, int32_t{-7}),
                         Prim("u32", PrimitiveType::UInt32, uint32_t{4000000000u}),
                         Prim("i64", PrimitiveType::Int64, int64_t{-1000000000000000}),
                         Prim("u64", PrimitiveType::UInt64, ~uint64_t{0}),
                         Prim("f", PrimitiveType::Single, 1.5f),
                         Prim("d", PrimitiveType::Double, -2.25),
                         {"s", TypeInfo::String(), hello},
                         {"s2", TypeInfo::String(), hello2},
                         {"none", TypeInfo::String(), std::monostate{}},
                         {"nodes", TypeInfo::System("Node[]"), array},
                         {"numbers", TypeInfo::ArrayOf(PrimitiveType::Int32), numbers},
                         {"self", TypeInfo::Class("Game.Root", "Lib, Version=1.0.0.0"), rootId},
                     }};
    // The self member already holds this id, so the root has to go in under exactly that one; Add
    // would choose the id itself.
    EXPECT_TRUE(doc.Insert(rootId, std::move(root)));
    doc.Root = rootId;
    return doc;
}

TEST(NrbfRoundTrip, ReadsBackEverythingItWrites) {
    const Document doc = RichDocument();
    auto bytes = Write(doc);
    ASSERT_TRUE(bytes) << bytes.Error();
    auto read = Read(std::span<const uint8_t>(bytes.Value()));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(Describe(doc), Describe(read.Value()));
}

// Pins the stock layout on a small graph: header, library before first use, string in place
// then shared by reference, breadth-first ids, metadata reuse by id, null.
TEST(NrbfRoundTrip, WritesTheStockLayout) {
    Document doc;
    const std::string lib = "L";
    // Each call adds its own string object "x". The expected stream holds the text once, so the
    // writer has to merge equal strings.
    auto members = [&](int32_t a, Value next) {
        return std::vector<Member>{Prim("a", PrimitiveType::Int32, a),
                                   {"s", TypeInfo::String(), doc.Add(StringObject{"x"})},
                                   {"o", TypeInfo::Class("C", lib), next}};
    };
    // Added before the root because the root's member needs its id. Stream ids follow the writer's
    // visit instead: root 1, library 2, string 3, this object 4.
    const ObjectId second = doc.Add(ClassObject{"C", lib, false, members(6, std::monostate{})});
    doc.Root = doc.Add(ClassObject{"C", lib, false, members(5, second)});

    test::StreamBuilder expected;
    expected.Header(1).Rec(RecordType::BinaryLibrary).I32(2).Str("L");
    expected.Rec(RecordType::ClassWithMembersAndTypes).I32(1).Str("C").I32(3).Str("a").Str("s").Str("o");
    // The kinds of all three members come first, then their details: Int32 for a, nothing for s,
    // class name and library id 2 for o. The final 2 is the library of the class itself.
    expected.Type(BinaryType::Primitive).Type(BinaryType::String).Type(BinaryType::Class);
    expected.Prim(PrimitiveType::Int32).Str("C").I32(2).I32(2);
    // A primitive value has no record byte in front, so 5 stands bare. The reference to 4 points
    // forward to an object not yet written.
    expected.I32(5)
        .Rec(RecordType::BinaryObjectString)
        .I32(3)
        .Str("x")
        .Rec(RecordType::MemberReference)
        .I32(4);
    // Names and types are taken from object 1, so only the values follow: 6, the string by
    // reference, and null.
    expected.Rec(RecordType::ClassWithId).I32(4).I32(1).I32(6).Rec(RecordType::MemberReference).I32(3);
    expected.Rec(RecordType::ObjectNull).End();

    auto bytes = Write(doc);
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_EQ(bytes.Value(), expected.Bytes());
}

TEST(NrbfRoundTrip, WriterRefusesInconsistentDocuments) {
    Document dangling;
    dangling.Root = dangling.Add(ClassObject{"C", "", false, {{"o", TypeInfo::System("C"), ObjectId{42}}}});
    EXPECT_NE(Write(dangling).Error().find("missing object 42"), std::string::npos);

    Document mistyped;
    mistyped.Root = mistyped.Add(ClassObject{"C", "", false, {Prim("a", PrimitiveType::Int32, 1.5f)}});
    EXPECT_NE(Write(mistyped).Error().find("C.a"), std::string::npos);

    Document loop; // a value type containing itself can only be written forever
    // A value type is written inside its holder, so a self reference nests without end. The self
    // member in RichDocument is harmless because a class instance is written as a reference.
    const ObjectId v{7};
    ASSERT_TRUE(loop.Insert(v, ClassObject{"V", "", true, {{"v", TypeInfo::System("V"), v}}}));
    loop.Root = loop.Add(ClassObject{"C", "", false, {{"v", TypeInfo::System("V"), v}}});
    EXPECT_NE(Write(loop).Error().find("too deeply"), std::string::npos);

    EXPECT_FALSE(Write(Document{}));
}

} // namespace
} // namespace pz::nrbf
