#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/JsonReader.h"

namespace pz::test {
namespace {

// Every outside JSON goes through this reader: what the library would abort on, or would spend
// gigabytes on, is one short reason instead.
TEST(JsonReaderTest, RefusesWhatWouldAbortOrExhaustMemory) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason; // null: read
    };
    const std::string deepArrays(size_t{1} << 20, '[');
    const std::vector<Case> cases = {
        {"object", R"({"a": [1, {"b": "[[[["}]})", nullptr},
        {"64 deep", std::string(64, '[') + std::string(64, ']'), nullptr},
        {"brackets in strings do not count", "[\"" + std::string(1000, '[') + "\\\"[\"]", nullptr},
        {"65 deep", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels (at byte 64)"},
        {"a megabyte of [", deepArrays, "nested deeper than 64 levels"},
        {"objects", std::string(100, '{'), "nested deeper than 64 levels"},
        {"beyond a double", R"({"coin_mult": 1e400})", "number overflow"},
        {"cut short", R"({"a": )", "parse error"},
        {"empty", "", "parse error"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto json = JsonReader::Parse(c.text, &error);
        EXPECT_EQ(json.has_value(), c.reason == nullptr) << c.name << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
            EXPECT_LE(error.size(), JsonReader::MaxReasonLength + 3) << c.name;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        }
    }
}

// The library's message quotes the token it stopped at, which can be as long as the file.
TEST(JsonReaderTest, AReasonNeverEchoesALongValue) {
    std::string error;
    EXPECT_FALSE(JsonReader::Parse("[\"" + std::string(100000, 'x'), &error));
    EXPECT_LE(error.size(), JsonReader::MaxReasonLength + 3);
}

} // namespace
} // namespace pz::test
