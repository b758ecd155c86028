#include "frame/desktop/DesktopFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Paths go to the code under test as UTF-8, as the program holds them.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path fromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

Bytes contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A folder of its own per test, removed with everything in it.
class Folder {
public:
    explicit Folder(const std::u8string& leaf = u8"") {
        static std::atomic<int> count{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() /
                ("desktop-files-" + std::to_string(stamp) + "-" + std::to_string(count++));
        if (!leaf.empty()) path_ /= fs::path(leaf);
        fs::create_directories(path_);
        root_ = leaf.empty() ? path_ : path_.parent_path();
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    fs::path root_;
};

std::string numbered(int number) { return number == 1 ? "pic.png" : "pic-" + std::to_string(number) + ".png"; }

const Bytes PICTURE = {0x89, 'P', 'N', 'G', 0, 1, 2, 3, 255};

TEST(SaveInFolder, TakesTheFirstFreeNameAndLeavesTakenOnesAlone) {
    Folder folder;
    const SaveOutcome first = desktopFiles::saveInFolder(utf8(folder.path()), numbered, PICTURE);
    ASSERT_TRUE(first.saved) << first.error;
    EXPECT_EQ(fromUtf8(first.where), folder.path() / "pic.png");
    EXPECT_EQ(contentsOf(folder.path() / "pic.png"), PICTURE);

    // Another program has taken the second name in the meantime.
    const Bytes theirs = {'k', 'e', 'e', 'p'};
    std::ofstream(folder.path() / "pic-2.png", std::ios::binary).write("keep", 4);
    const SaveOutcome third = desktopFiles::saveInFolder(utf8(folder.path()), numbered, PICTURE);
    ASSERT_TRUE(third.saved) << third.error;
    EXPECT_EQ(fromUtf8(third.where), folder.path() / "pic-3.png");
    EXPECT_EQ(contentsOf(folder.path() / "pic-3.png"), PICTURE);
    EXPECT_EQ(contentsOf(folder.path() / "pic-2.png"), theirs);
    EXPECT_EQ(contentsOf(folder.path() / "pic.png"), PICTURE);
}

TEST(SaveInFolder, GivesUpWhenEveryNameIsTaken) {
    Folder folder;
    std::ofstream(folder.path() / "same.png", std::ios::binary).write("keep", 4);
    const SaveOutcome outcome =
        desktopFiles::saveInFolder(utf8(folder.path()), [](int) { return std::string("same.png"); }, PICTURE);
    EXPECT_FALSE(outcome.saved);
    EXPECT_NE(outcome.error.find("all taken"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(utf8(folder.path())), std::string::npos) << outcome.error;
    EXPECT_EQ(contentsOf(folder.path() / "same.png"), (Bytes{'k', 'e', 'e', 'p'}));
}

TEST(SaveInFolder, AFolderItCannotWriteToGivesThePathAndWritesNothing) {
    Folder folder;
    std::ofstream(folder.path() / "a-file", std::ios::binary).write("x", 1);
    struct Case {
        const char* what;
        fs::path folder;
    };
    const Case cases[] = {
        {"a folder that is not there", folder.path() / "missing"},
        {"a file, not a folder", folder.path() / "a-file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SaveOutcome outcome = desktopFiles::saveInFolder(utf8(c.folder), numbered, PICTURE);
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(outcome.where.empty());
        // The path tried, then the system's reason.
        EXPECT_EQ(outcome.error.rfind(utf8(c.folder / "pic.png") + ": ", 0), 0u) << outcome.error;
        EXPECT_GT(outcome.error.size(), utf8(c.folder / "pic.png").size() + 2) << outcome.error;
    }
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{folder.path() / "a-file"});
}

TEST(SaveInFolder, KeepsAFolderNameBeyondAscii) {
    Folder folder(u8"Bilder \u00FC \u56FE");
    const SaveOutcome outcome = desktopFiles::saveInFolder(utf8(folder.path()), numbered, PICTURE);
    ASSERT_TRUE(outcome.saved) << outcome.error;
    EXPECT_EQ(fromUtf8(outcome.where), folder.path() / "pic.png");
    EXPECT_EQ(contentsOf(folder.path() / "pic.png"), PICTURE);
}

TEST(PicturesFolder, IsAFolderThatExists) {
    std::string why;
    const std::string folder = desktopFiles::picturesFolder(why);
    ASSERT_FALSE(folder.empty()) << why;
    EXPECT_TRUE(fs::is_directory(fromUtf8(folder))) << folder;
}

}  // namespace
