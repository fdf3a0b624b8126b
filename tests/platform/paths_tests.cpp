/*
 * Checks how paths written with backslashes and in any letter case are matched to real names on a
 * case-sensitive file system. ResolvePath goes through the path name by name, takes the spelling
 * found in the folder and keeps the rest as written once a name is missing. PathExists and
 * ExecutableFolder are tried on their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "paths.h"
#include "temp_dir.h"

namespace {

TEST(Paths, ExecutableFolderHoldsThisTest) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // Tied to the name of the test program: renaming the build target breaks this line.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "platform_tests"));
}

TEST(Paths, ResolvesNamesWithoutRegardToCase) {
    TempDir dir;
    dir.Write("Language/kor_lang_calculator.ini", "x");
    dir.Write("Language/Option.ini", "x");
    const std::string root = dir.path();
    struct {
        std::string written;
        std::string resolved;
    } const cases[] = {
        {root + "\\language\\KOR_LANG_CALCULATOR.INI", root + "/Language/kor_lang_calculator.ini"},
        {root + "\\Language\\Option.ini", root + "/Language/Option.ini"},
        {root + "/LANGUAGE/option.INI", root + "/Language/Option.ini"},
        // Missing names are kept as written, and so is everything below them.
        {root + "\\language\\jpn_lang_calculator.ini", root + "/Language/jpn_lang_calculator.ini"},
        {root + "\\Missing\\Language\\Option.ini", root + "/Missing/Language/Option.ini"},
        // Below a file nothing can be found.
        {root + "\\language\\option.ini\\x", root + "/Language/Option.ini/x"},
        {root + "\\language\\.\\..\\LANGUAGE", root + "/Language/./../Language"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.written), c.resolved) << c.written;
}

TEST(Paths, ExactNamePreferredAmongSeveral) {
    // Three names that differ only in case, which needs a file system that tells them apart. For
    // "lANG.ini" none is exact, and LANG.ini sorts first because capitals precede small letters in
    // byte order.
    TempDir dir;
    dir.Write("a/LANG.ini", "upper");
    dir.Write("a/lang.ini", "lower");
    dir.Write("a/Lang.ini", "mixed");
    EXPECT_EQ(ResolvePath(dir.path() + "/a/Lang.ini"), dir.path() + "/a/Lang.ini");
    EXPECT_EQ(ResolvePath(dir.path() + "/a/lang.ini"), dir.path() + "/a/lang.ini");
    // No exact match: the first in byte order, so the choice does not depend on the folder's order.
    EXPECT_EQ(ResolvePath(dir.path() + "/a/lANG.ini"), dir.path() + "/a/LANG.ini");
}

TEST(Paths, RelativePathsStayRelative) {
    TempDir dir;
    dir.Write("Sub/File.txt", "x");
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back below for the tests
    // that follow.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(ResolvePath("sub\\file.TXT"), "Sub/File.txt");
    EXPECT_EQ(ResolvePath(".\\SUB\\file.txt"), "./Sub/File.txt");
    std::filesystem::current_path(previous);
}

TEST(Paths, VeryLongPathsDoNotFault) {
    TempDir dir;
    std::string longPath = dir.path();
    // Adds 4390 characters: 10 parts of 8, 90 of 9 and 350 of 10. That alone exceeds the 4096
    // bytes Linux allows for a path.
    for (int i = 0; i < 450; ++i) longPath += "\\Folder" + std::to_string(i);
    ASSERT_GT(longPath.size(), 4000u);
    std::string expected = longPath;
    for (char& c : expected)
        if (c == '\\') c = '/';
    EXPECT_EQ(ResolvePath(longPath), expected);
    EXPECT_FALSE(PathExists(expected));
    // One name longer than any file system allows.
    const std::string longName = dir.path() + "/" + std::string(5000, 'n');
    EXPECT_EQ(ResolvePath(longName), longName);
}

TEST(Paths, ExistsForFilesAndFolders) {
    TempDir dir;
    const std::string file = dir.Write("f.ini", "x");
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(PathExists(dir.path()));
    EXPECT_FALSE(PathExists(dir.path() + "/none"));
    EXPECT_FALSE(PathExists(""));
}

}  // namespace
