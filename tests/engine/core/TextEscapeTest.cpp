#include <string>

#include <gtest/gtest.h>

#include "engine/core/TextEscape.h"

namespace pz {
namespace {

TEST(TextEscape, ControlBytesAndBadUtf8BecomeEscapes) {
    struct Case {
        std::string In, Out;
    };
    const Case cases[] = {
        {"PlayerData", "PlayerData"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"}, // ESC, BEL
        {"line\rover", "line\\x0Dover"},                           // CR
        {"line\nnext\t", "line\\x0Anext\\x09"},
        {std::string("a\0b", 3), "a\\x00b"}, // NUL
        {"\x7f", "\\x7F"},
        {"back\\slash", "back\\\\slash"},             // an escape in the input cannot pass for one of ours
        {"\xff\xfe", "\\xFF\\xFE"},                   // never UTF-8
        {"\xc3(", "\\xC3("},                          // a lead byte without its continuation
        {"\xc0\xaf", "\\xC0\\xAF"},                   // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xe2\x82", "\\xE2\\x82"},                   // cut short at the end
        {"\xc2\x9b"
         "31m",
         "\\u009B31m"}, // C1 control sequence introducer
        {"abc\xe2\x80\xae"
         "cba",
         "abc\\u202Ecba"},              // right-to-left override
        {"Ünïcödé ✓ 😺", "Ünïcödé ✓ 😺"}, // well-formed text passes as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeForLog(c.In), c.Out) << c.Out;
}

TEST(TextEscape, LongTextIsCutAtACharacterWithItsLengthNoted) {
    EXPECT_EQ(EscapeForLog(std::string(300, 'a'), 10), "aaaaaaaaaa...(290 more bytes)");
    // "é" is two bytes: a cut inside it moves before it.
    EXPECT_EQ(EscapeForLog("abcé", 4), "abc...(2 more bytes)");
    EXPECT_EQ(EscapeForLog("abc", 3), "abc");
}

} // namespace
} // namespace pz
