#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FileUtil.h"
#include "engine/core/PersistentStorage.h"
#include "tests/support/TempDir.h"

using namespace pz;

namespace {

namespace fs = std::filesystem;

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = test::TempRoot() / "fileutil";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string Write(const char* name, const std::string& bytes) {
        std::ofstream(m_Dir / name, std::ios::binary) << bytes;
        return (m_Dir / name).string();
    }
    fs::path m_Dir;
};

} // namespace

TEST_F(FileUtilTest, ReadsAFileUpToTheBoundAndRefusesOneByteMore) {
    const std::string path = Write("ten.bin", std::string("0123456789"));
    std::string error;
    ASSERT_EQ(FileUtil::ReadAll(path, &error, 10), "0123456789") << error;
    EXPECT_FALSE(FileUtil::ReadAll(path, &error, 9).has_value());
    EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
    EXPECT_EQ(FileUtil::ReadAll(Write("empty.bin", "")), "");
    EXPECT_GE(FileUtil::MaxReadBytes, size_t{16} << 20) << "generous: fonts and content fit with room";
}

// A device in a file's place has no end (a link to /dev/zero would be read until the memory runs
// out); it is refused, whether named directly or through a link.
TEST_F(FileUtilTest, RefusesWhatIsNotARegularFile) {
    fs::create_symlink("/dev/null", m_Dir / "player.dat");
    std::string error;
    for (const std::string& path :
         {std::string("/dev/null"), (m_Dir / "player.dat").string(), m_Dir.string()}) {
        error.clear();
        EXPECT_FALSE(FileUtil::ReadAll(path, &error).has_value()) << path;
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    }
    EXPECT_FALSE(FileUtil::ReadAll((m_Dir / "nothing").string(), &error).has_value());
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// Where the data folder is copied to other storage (a browser's), the copy is asked for once per
// write, only once the file is whole and the temporary is gone, and never for a failed write, so
// a copy can never hold half a save.
TEST_F(FileUtilTest, AsksForTheFolderToBeKeptOnlyOnceAWriteIsWhole) {
    const std::string path = (m_Dir / "player.dat").string();
    std::vector<std::string> seen;
    PersistentStorage::SetFlushHandler([&] {
        seen.push_back(FileUtil::ReadAll(path).value_or("<missing>") +
                       (fs::exists(path + ".tmp") ? " +tmp" : ""));
    });
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string_view("first save")));
    ASSERT_TRUE(FileUtil::WriteAtomic(path, std::string_view("second save")));
    EXPECT_FALSE(FileUtil::WriteAtomic((m_Dir / "missing-dir" / "f").string(), std::string_view("x")));
    PersistentStorage::SetFlushHandler({});
    EXPECT_EQ(seen, (std::vector<std::string>{"first save", "second save"}));
}
