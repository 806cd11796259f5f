/*
 * Starts the game's executable with faulty options, files and folders, and checks the exit code
 * and the text it prints. The fixture gives each test a scratch folder, the test fills it with the
 * bad input, and RunPawzolla returns the exit code and hands back the output. Most refusals must
 * be exactly one line, which Lines counts; where the game is meant to play on, the tests look for
 * the message alone. Tests that depend on permission bits run the game as another user when the
 * suite itself runs as root.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable, bounded (tests/support/GameProcess.h). `prefix` goes before the
// executable (setpriv ...).
int RunPawzolla(const std::string& args, std::string* output = nullptr, const std::string& prefix = "") {
    // The result is compared with the game's exit codes throughout. The bound matters because
    // several inputs here, such as a FIFO without a writer, could otherwise hold the test for
    // ever.
    return pz::test::RunBounded(pz::test::PawzollaCommand(args, true, prefix), output);
}

// Counts line ends, not lines: text without a closing newline counts one less, so a result of 1
// also demands that the message is terminated.
long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps the folders of different tests apart.
        m_Dir = pz::test::TempRoot() /
                ("pz-bad-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed may have left its folder behind, and mkfifo fails on a name that
        // exists, so start empty.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        // The error code keeps both calls from throwing: most tests make no "locked" folder, and
        // its absence is no failure.
        std::error_code ec;
        // Must come before the removal. A folder without permissions cannot be listed by an
        // ordinary user, so its contents would stay on disk.
        fs::permissions(m_Dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(m_Dir, ec);
    }
    // Begins with a space so that it can be appended straight to other arguments. SetUp does not
    // make this folder, so finding it afterwards shows that a run got far enough to create it.
    std::string DataArg() const { return " --data-dir " + (m_Dir / "data").string(); }
    fs::path m_Dir;
};

// The arguments are placed between --headless and the data folder option.
struct CommandLineCase {
    const char* args;
    const char* message; // a part of the one line that must be printed
};

} // namespace

// Each bad value is refused before anything runs, in one line naming the option, with exit code 2;
// none of them may start a run that never ends.
TEST_F(BadInputTest, BadCommandLineValuesAreRefusedInOneLine) {
    // The values sit on different edges: 99999999999999999999 is beyond 64 bits, 1e400 is beyond a
    // double, and -2147483648 is the lowest 32-bit integer, which cannot be negated in that type.
    // 2025 is no leap year, so its 29 February is refused, while the same day of 2024 passes
    // below.
    const CommandLineCase cases[] = {
        {"--frames -5", "--frames wants a whole number"},
        {"--frames 99999999999999999999", "--frames wants a whole number"},
        {"--frames 1000000001", "--frames wants a whole number"},
        {"--frames 1.5", "--frames wants a whole number"},
        {"--frames ''", "--frames wants a whole number"},
        {"--seconds -1", "--seconds wants a number"},
        {"--seconds nan", "--seconds wants a number"},
        {"--seconds inf", "--seconds wants a number"},
        {"--seconds 1e400", "--seconds wants a number"},
        {"--seconds 3s", "--seconds wants a number"},
        {"--clock 2026-02-30T12:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock 2025-02-29T12:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock 2026-04-31", "--clock wants a local time in ISO 8601"},
        {"--clock 2026-01-01T24:00:00", "--clock wants a local time in ISO 8601"},
        {"--clock yesterday", "--clock wants a local time in ISO 8601"},
        {"--level -1", "--level wants a raw level from 0 to 999999999, not -1"},
        {"--level -2147483648", "--level wants a raw level from 0 to 999999999, not -2147483648"},
        {"--screen 0x0", "--screen wants WIDTHxHEIGHT"},
        {"--screen abc", "--screen wants WIDTHxHEIGHT"},
        {"--screen 720x", "--screen wants WIDTHxHEIGHT"},
        {"--screen 100000x1280", "--screen wants WIDTHxHEIGHT"},
        {"--screen -720x1280", "--screen wants WIDTHxHEIGHT"},
        {"--frames 3 --seconds 2", "excludes"},
        {"--quality ultra", "--quality"},
        {"--quality LOW", "--quality"},
        {"--quality ''", "--quality"},
        {"--no-such-option", "--no-such-option"},
    };
    // The refused values go first: they share one data folder with the accepted ones below, and
    // the check that it does not exist would fail once a sound run had made it.
    for (const CommandLineCase& c : cases) {
        std::string out;
        // EXPECT rather than ASSERT, so one wrong case does not hide the results of the rest.
        EXPECT_EQ(RunPawzolla(std::string("--headless ") + c.args + DataArg(), &out), 2)
            << c.args << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
        EXPECT_EQ(Lines(out), 1) << c.args << ": one line, not " << out;
        EXPECT_FALSE(fs::exists(m_Dir / "data")) << c.args << ": refused before anything ran";
    }
    // Their sound neighbours run and end.
    for (const char* args : {"--frames 0", "--frames 2", "--seconds 0", "--seconds 0.05",
                             "--frames 1 --clock 2024-02-29T23:59:59", "--frames 1 --clock 2026-12-31",
                             "--frames 1 --level 0", "--frames 1 --level 500",
                             "--frames 1 --quality low", "--frames 1 --quality auto"}) {
        std::string out;
        EXPECT_EQ(RunPawzolla(std::string("--headless ") + args + DataArg(), &out), 0) << args << ": " << out;
    }
}

// A FIFO in the save's place would block the boot and the dump for ever, and a link to /dev/zero
// would be read until the memory runs out. Both are refused at once: the game boots on a fresh
// record and says why; the dump fails in one line.
TEST_F(BadInputTest, ASaveThatIsNotAFileIsRefusedWithoutBlocking) {
    const fs::path fifoDir = m_Dir / "fifo", zeroDir = m_Dir / "zero";
    fs::create_directories(fifoDir);
    fs::create_directories(zeroDir);
    // Nobody opens the writing end, so a plain blocking open for reading would wait without end.
    ASSERT_EQ(::mkfifo((fifoDir / "player.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zeroDir / "player.dat");
    for (const fs::path& dir : {fifoDir, zeroDir}) {
        const std::string save = (dir / "player.dat").string();
        std::string out;
        // The dump goes before the boot, while the save's place still holds exactly what the test
        // put there.
        EXPECT_EQ(RunPawzolla("save dump " + save, &out), 1) << out;
        EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;

        // Exit code 0 here, against 1 for the dump: the same file is fatal to a command that
        // exists to read it, but not to the game.
        EXPECT_EQ(RunPawzolla("--headless --frames 3 --data-dir " + dir.string(), &out), 0) << out;
        EXPECT_NE(out.find("'" + save + "' is not a regular file"), std::string::npos) << out;
    }
}

// The throwing folder checks ended the process with an uncaught exception when a parent folder
// of --data-dir or --content could not be searched.
TEST_F(BadInputTest, AnUnreadableParentFolderIsOneLineAndExitCodeTwo) {
    const fs::path locked = m_Dir / "locked";
    // The inner folders have to be made before the permissions go, since afterwards an ordinary
    // user could not create them. JSON is there so that the content case has a proper folder
    // behind the locked one.
    fs::create_directories(locked / "inner" / "JSON");
    fs::permissions(locked, fs::perms::none);
    // Root reads through permission bits: run the game as nobody instead, where that can be done.
    std::string prefix;
    if (::geteuid() == 0) {
        // Tries the tool with a harmless call first; a missing setpriv would otherwise look like a
        // wrong exit code from the game.
        if (std::system("setpriv --help > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv: permission bits cannot stop a read here";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        fs::permissions(m_Dir, fs::perms::all); // nobody may write the sound data folder
    }
    struct Case {
        std::string args;
        std::string message;
    };
    // Each case has one fault only. The second names a usable data folder, so the refusal can come
    // only from the content path.
    const Case cases[] = {
        {"--data-dir " + (locked / "inner" / "data").string(), "cannot use data folder"},
        {"--data-dir " + (m_Dir / "data").string() + " --content " + (locked / "inner").string(),
         "cannot read content folder"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunPawzolla("--headless --frames 1 " + c.args, &out, prefix), 2) << c.args << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("Permission denied"), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;
    }
}

// Each bad file or folder is one line that gives the true reason, with the exit code of its kind:
// 2 for a bad start, 1 for a file the run could not use, 0 where the game plays on.
TEST_F(BadInputTest, EachBadFileIsOneLineWithItsTrueReason) {
    const fs::path fifo = m_Dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(m_Dir / "empty");
    const fs::path content = m_Dir / "content";
    fs::create_directories(content / "JSON");
    // Copies the real content, so that the file replaced below is the only thing wrong with the
    // folder.
    for (const auto& entry : fs::directory_iterator(fs::path(PAWZOLLA_SOURCE_DIR) / "content" / "JSON"))
        fs::copy_file(entry.path(), content / "JSON" / entry.path().filename());
    // mkfifo does not replace an existing file, so the copy has to go first.
    fs::remove(content / "JSON" / "LevelSettings.json");
    ASSERT_EQ(::mkfifo((content / "JSON" / "LevelSettings.json").c_str(), 0644), 0);
    // Makes a data folder of its own for a case, lets `make` put something odd at
    // preferences.json, and returns the matching argument with its leading space. It runs while
    // the table is built, so the folders are ready before the first start.
    const auto prefsIn = [&](const char* name, const std::function<void(const fs::path&)>& make) {
        const fs::path dir = m_Dir / name;
        fs::create_directories(dir);
        make(dir / "preferences.json");
        return " --data-dir " + dir.string();
    };
    struct Case {
        std::string args;
        int exit;
        std::string says;
    };
    const std::string data = DataArg();
    // The two event log cases fail at different points. Opening a FIFO for writing without waiting
    // fails when it has no reader, with the system's "No such device or address"; /dev/full does
    // open, so it has to be refused for its kind.
    const std::vector<Case> cases = {
        {"--headless --frames 1 --input " + fifo.string() + data, 1,
         "cannot read the input script: '" + fifo.string() + "' is not a regular file"},
        {"--headless --frames 1 --input /dev/zero" + data, 1, "'/dev/zero' is not a regular file"},
        {"--headless --frames 1 --remote-config " + fifo.string() + data, 1,
         "cannot read the remote configuration: '" + fifo.string() + "' is not a regular file"},
        {"--headless --frames 1 --events " + fifo.string() + data, 1, "No such device or address"},
        {"--headless --frames 1 --events /dev/full" + data, 1, "/dev/full': not a regular file"},
        {"--headless --frames 1 --content " + (m_Dir / "none").string() + data, 2,
         "cannot read content folder '" + (m_Dir / "none").string() + "': No such file or directory"},
        {"--headless --frames 1 --content " + (m_Dir / "empty").string() + data, 2,
         "'" + (m_Dir / "empty").string() + "' holds no JSON/ folder"},
        {"--headless --frames 1 --content " + content.string() + data, 2,
         "cannot read content file '" + (content / "JSON" / "LevelSettings.json").string() +
             "' is not a regular file"},
        {"content check " + (m_Dir / "none").string(), 2, "cannot read content folder"},
        {"notifications --data-dir " + fifo.string(), 1, "'" + fifo.string() + "' is not a folder"},
        {"--headless --frames 1" +
             prefsIn("prefs-fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }),
         0, "Preferences: '"},
        {"--headless --frames 1" +
             prefsIn("prefs-zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }),
         0, "preferences.json' is not a regular file"},
        {"--headless --frames 1" + prefsIn("prefs-dir", [](const fs::path& p) { fs::create_directory(p); }),
         0, "preferences.json' is not a regular file"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunPawzolla(c.args, &out), c.exit) << c.args << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << ": " << out;
        // A refusal must be the whole output. A run that plays on may print other lines, so there
        // the first and last match must be the same place, which means the text appears once; the
        // check above rules out that both searches found nothing.
        if (c.exit != 0)
            EXPECT_EQ(Lines(out), 1) << c.args << ": one line, not " << out;
        else
            EXPECT_EQ(out.find(c.says), out.rfind(c.says)) << c.args << ": said once, " << out;
    }
}

// A level the content check refuses is refused by --level too, in one line naming the fault,
// while its clean neighbours still start.
TEST_F(BadInputTest, ALevelWithAContentFaultIsNotStarted) {
    const fs::path content = m_Dir / "content";
    fs::create_directories(content / "JSON");
    for (const auto& entry : fs::directory_iterator(fs::path(PAWZOLLA_SOURCE_DIR) / "content" / "JSON"))
        fs::copy_file(entry.path(), content / "JSON" / entry.path().filename());
    const fs::path levels = content / "JSON" / "LevelSettings.json";
    // The ordered type keeps the keys in the file's order when it is written back.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(std::ifstream(levels));
    // Emptying the list first makes the count exactly 500, however many hoops the level has of its
    // own; the expected message quotes that number.
    for (auto& level : json["Entries"])
        if (level["LevelID"] == "K05") // raw level 9
            level["casketballHoops"] = nlohmann::ordered_json::array();
    for (auto& level : json["Entries"])
        if (level["LevelID"] == "K05")
            for (int i = 0; i < 500; ++i)
                level["casketballHoops"].push_back({{"location", {{"x", 1.0}, {"y", 0.5}}}});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(levels) << json.dump(2);
    const std::string fault =
        "JSON/LevelSettings.json: level \"K05\": casketballHoops: 500 hoops; a level holds at most 10";
    struct Case {
        int level;
        int exit;
        std::string says; // in the terminal's output; empty when it must not refuse
    };
    // Raw levels 8 and 10 lie on either side of the faulty 9 and use the same content folder,
    // which shows that the fault stops its own level and not the whole folder.
    const Case cases[] = {
        {9, 2, "pawzolla: --level 9: level \"K05\" has a content fault: " + fault},
        {8, 0, ""},
        {10, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string args = "--headless --frames 1 --content " + content.string() + " --level " +
                                 std::to_string(c.level) + DataArg();
        std::string out;
        EXPECT_EQ(RunPawzolla(args, &out), c.exit) << args << ": " << out;
        if (c.says.empty()) {
            EXPECT_EQ(out.find("has a content fault"), std::string::npos) << args << ": " << out;
            continue;
        }
        // Has to be an ASSERT: the next search starts at this position and means nothing without
        // it. Starting there also demands that the hint comes after the fault, and its newline
        // that it ends the line.
        const size_t at = out.find(c.says);
        ASSERT_NE(at, std::string::npos) << args << ": " << out;
        EXPECT_NE(out.find("; run pawzolla content check\n", at), std::string::npos) << out;
        EXPECT_EQ(out.find("has a content fault"), out.rfind("has a content fault"))
            << "one refusal: " << out;
    }
}

// A data folder that cannot be made names its real cause, and one the game cannot write is
// refused before the run instead of saving nothing all along.
TEST_F(BadInputTest, ADataFolderThatCannotBeMadeOrWrittenSaysWhy) {
    std::string prefix;
    if (::geteuid() == 0) {
        if (std::system("setpriv --help > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv: permission bits cannot stop a write here";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const fs::path readOnly = m_Dir / "read-only";
    fs::create_directories(readOnly);
    // The other user must be able to pass through this folder and write in it, so that the
    // read-only folder alone is the obstacle.
    fs::permissions(m_Dir, fs::perms::all);
    // Read and search for all, write for none: the folder can be entered and listed, but nothing
    // can be created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        fs::path dir;
        std::string says;
    };
    // Two ways to fail on the same folder: "data" below it does not exist and cannot be made, so
    // the folder cannot be used; the folder itself exists and only writing fails. The messages
    // must tell these apart.
    for (const Case& c :
         {Case{readOnly / "data",
               "cannot use data folder '" + (readOnly / "data").string() + "': Permission denied"},
          Case{readOnly, "cannot write data folder '" + readOnly.string() + "': Permission denied"}}) {
        std::string out;
        EXPECT_EQ(RunPawzolla("--headless --frames 1 --data-dir " + c.dir.string(), &out, prefix), 2) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(Lines(out), 1) << out;
    }
}
