/*
 * Feeds script text to InputScript::Parse and checks the commands, the end time and the logged
 * errors that come out. Parsing does not stop at a bad line: it is counted, logged as an error
 * with the script's name and line number, and left out of the commands. ExtraArgs is a separate
 * path that looks only at the first line of the text. The last test takes both paths through real
 * files by way of ScriptedInputSource.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

using Kind = InputScript::Command::Kind;

TEST(InputScriptTest, ParsesEveryCommand) {
    test::LogCapture log;
    // The text mixes CRLF and LF endings, a blank line, a trailing comment, indentation and a last
    // line without a newline, none of which may count as an error.
    const InputScript script = InputScript::Parse("# args: --level 3\r\n"
                                                  "\n"
                                                  "at 1.0 press 270 400   # finger down\r\n"
                                                  "at 1.2 move 50% 25%\n"
                                                  "at 1.5 release\n"
                                                  "at 1.6 release 10 20\n"
                                                  "  at 2 tap Play Button  \n"
                                                  "drag 3 3.5 270 400 270 600\n"
                                                  "end 8.0",
                                                  "demo.txt");
    EXPECT_EQ(script.ErrorCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
    // Six and not seven, because `end` is kept as the script's end time and not as a command.
    ASSERT_EQ(script.Commands().size(), 6u);
    const auto& c = script.Commands();

    EXPECT_EQ(c[0].kind, Kind::Press);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].time, 1.0);
    EXPECT_FLOAT_EQ(c[0].x.value, 270);
    EXPECT_FLOAT_EQ(c[0].y.value, 400);
    EXPECT_FALSE(c[0].x.percent);

    EXPECT_EQ(c[1].kind, Kind::Move);
    EXPECT_TRUE(c[1].x.percent && c[1].y.percent);
    // A percentage stays unresolved until the screen extent is given: 50% of 720 is 360, and 25%
    // of 1280 is 320.
    EXPECT_FLOAT_EQ(c[1].x.Resolve(720), 360);
    EXPECT_FLOAT_EQ(c[1].y.Resolve(1280), 320);

    EXPECT_EQ(c[2].kind, Kind::Release);
    // A release may leave out its position; hasPosition tells this apart from a release at 0, 0.
    EXPECT_FALSE(c[2].hasPosition);
    EXPECT_EQ(c[3].kind, Kind::Release);
    EXPECT_TRUE(c[3].hasPosition);
    EXPECT_FLOAT_EQ(c[3].y.value, 20);

    EXPECT_EQ(c[4].kind, Kind::Tap);
    // The element name is the rest of the line with the outer spaces trimmed, so it may contain
    // spaces itself.
    EXPECT_EQ(c[4].element, "Play Button");
    EXPECT_EQ(c[4].line, 7);

    EXPECT_EQ(c[5].kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(c[5].time, 3);
    EXPECT_DOUBLE_EQ(c[5].endTime, 3.5);
    // x and y hold the start of a drag, x1 and y1 its end.
    EXPECT_FLOAT_EQ(c[5].x1.value, 270);
    EXPECT_FLOAT_EQ(c[5].y1.value, 600);

    ASSERT_TRUE(script.EndTime().has_value());
    EXPECT_DOUBLE_EQ(*script.EndTime(), 8.0);
}

TEST(InputScriptTest, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    // Each message is what follows the script name and line number. A bad percentage is quoted
    // without its sign. 1e38 fits a float, but 1e38% of a 720 pixel width is 7.2e38, beyond the
    // float limit of about 3.4e38.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"at soon press 1 2", "bad time \"soon\""},
        {"at -1 press 1 2", "bad time \"-1\""},
        {"at nan press 1 2", "bad time \"nan\""},
        {"at 1", "missing values"},
        {"at 1 press 1", "missing values"},
        {"at 1 press 1 2 3", "unexpected text"},
        {"at 1 press 1 abc", "bad coordinate \"abc\""},
        {"at 1 move 1e999 2", "bad coordinate \"1e999\""},
        // Finite as a double but not as a float, or not once resolved against the screen.
        {"at 1 move 1e300 2", "bad coordinate \"1e300\""},
        {"at 1 move 1e38% 2", "bad coordinate \"1e38\""},
        {"drag 1 2 0 0 -1e39% 1", "bad coordinate \"-1e39\""},
        {"at 1 release 5", "missing values"},
        {"at 1 fly 1 2", "unknown action \"fly\""},
        {"at 1 tap", "missing values"},
        {"drag 2 1 0 0 1 1", "drag ends before it starts"},
        {"drag 1 2 0 0 1", "missing values"},
        {"end later", "bad time \"later\""},
        {"at 1 key", "missing values"},
        {"at 1 key F1 F2", "unexpected text"},
        {"at 1 key F13", "unknown key \"F13\""},
        {"at 1 key Tab", "unknown key \"Tab\""},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        test::LogCapture log;
        const std::string text = std::string("at 0 press 1 1\n") + line + "\nat 1 release\n";
        const InputScript script = InputScript::Parse(text, "bad.txt");
        EXPECT_EQ(script.ErrorCount(), 1);
        EXPECT_EQ(script.Commands().size(), 2u) << "the good lines around it stay";
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("bad.txt line 2: ") + message))
            << log.Lines().size();
    }
}

// A script of nothing but bad lines (a binary file, a generator gone wrong) names the first
// few and counts the rest in one line, instead of writing one log line per line of input.
TEST(InputScriptTest, ManyBadLinesNameTheFirstFewAndCountTheRestInOneLine) {
    // The expected counts put the naming limit at 10: 11 bad lines leave 1 unnamed and 200000
    // leave 199990. The summary adds one log line, and it is null where the bad lines do not
    // exceed the limit.
    const struct {
        int bad;
        size_t lines;
        const char* summary;
    } cases[] = {{3, 3, nullptr},
                 {static_cast<int>(InputScript::kNamedErrors), InputScript::kNamedErrors, nullptr},
                 {11, InputScript::kNamedErrors + 1, "flood.txt: 1 more skipped line not shown"},
                 {200000, InputScript::kNamedErrors + 1, "flood.txt: 199990 more skipped lines not shown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        test::LogCapture log;
        std::string text = "at 0 press 1 1\n";
        for (int i = 0; i < c.bad; ++i)
            text += "jump\n";
        text += "at 1 release\n";
        const InputScript script = InputScript::Parse(text, "flood.txt");
        // ErrorCount covers the unnamed lines as well; only the logging is capped.
        EXPECT_EQ(script.ErrorCount(), c.bad);
        EXPECT_EQ(script.Commands().size(), 2u);
        EXPECT_EQ(log.Lines().size(), c.lines);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "flood.txt line 2: unknown command"));
        if (c.summary) {
            // The summary is checked as the last entry, since the total is known only when the
            // whole text has been parsed.
            EXPECT_EQ(log.Lines().back().first, LogLevel::Error);
            EXPECT_EQ(log.Lines().back().second, c.summary);
        }
    }
    // A second script is counted afresh.
    test::LogCapture log;
    EXPECT_EQ(InputScript::Parse("jump\n", "again.txt").ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "again.txt line 1: unknown command"));
}

TEST(InputScriptTest, KeyCommandsNameAFunctionKeyInAnyCase) {
    test::LogCapture log;
    const InputScript script = InputScript::Parse("at 0.5 key F1\nat 1 key f12\n", "keys.txt");
    EXPECT_EQ(script.ErrorCount(), 0);
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].kind, Kind::Key);
    EXPECT_DOUBLE_EQ(script.Commands()[0].time, 0.5);
    EXPECT_EQ(script.Commands()[0].key, Key::F1);
    EXPECT_EQ(script.Commands()[1].key, Key::F12);
    // KeyName gives the upper-case spelling, even though the script wrote f12.
    EXPECT_STREQ(KeyName(Key::F12), "F12");
}

TEST(InputScriptTest, ASecondEndIsAnErrorAndTheFirstStands) {
    test::LogCapture log;
    const InputScript script = InputScript::Parse("end 5\nend 6\n", "ends.txt");
    EXPECT_EQ(script.ErrorCount(), 1);
    // value_or keeps the check from dereferencing an empty optional: a lost end time would read as
    // -1 and fail.
    EXPECT_DOUBLE_EQ(script.EndTime().value_or(-1), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ends.txt line 2: the run already ends on line 1"));
}

TEST(InputScriptTest, ExtraArgsComeOnlyFromAnArgsCommentOnTheFirstLine) {
    // A byte order mark before the # is skipped, and the space after the # is optional. Spaces and
    // tabs separate arguments, while double quotes keep "my saves" together and are dropped from
    // the result. An args comment on the second line is ignored, whether a note or a command
    // stands above it.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"# args: --level 3\nat 1 press 1 1", {"--level", "3"}},
        {"\xEF\xBB\xBF#args:  --seed 7\t--scene Game", {"--seed", "7", "--scene", "Game"}},
        {"# args: --data-dir \"my saves\" --frames 10", {"--data-dir", "my saves", "--frames", "10"}},
        {"# args:", {}},
        {"# just a note\n# args: --level 3", {}},
        {"at 1 press 1 1\n# args: --level 3", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(InputScript::ExtraArgs(text), expected);
    }
}

TEST(InputScriptTest, FilesAreReadOrReportedByPath) {
    const std::string path = ::testing::TempDir() + "pz_input_script.txt";
    // The temporary stream closes the file at the end of this statement, before the reads below.
    std::ofstream(path) << "# args: --level 2\nat 0.5 press 1 2\nend 3\n";
    EXPECT_EQ(ScriptedInputSource::ExtraArgs(path), (std::vector<std::string>{"--level", "2"}));
    const auto source = ScriptedInputSource::FromFile(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Script().Commands().size(), 1u);
    // The path serves as the script's name, so errors logged for its lines point to the file.
    EXPECT_EQ(source->Script().Name(), path);
    EXPECT_DOUBLE_EQ(source->EndTime().value_or(-1), 3);

    test::LogCapture log;
    const std::string missing = ::testing::TempDir() + "pz_no_such_script.txt";
    // A file that cannot be read gives a null source, so callers have to check the result before
    // using it.
    EXPECT_EQ(ScriptedInputSource::FromFile(missing), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing));
    EXPECT_TRUE(ScriptedInputSource::ExtraArgs(missing).empty());
}

} // namespace
} // namespace pz
