/*
 * Tests module path resolution, path and text helpers, ListFiles, DebugLog and the byte-per-value
 * write of CSkarvelFile records. Module file name and debug log path are replaced through platform
 * testing hooks, and each is reset with an empty string so the real module and log come back.
 */
#include "platform/module_paths.h"
#include "platform/platform.h"
#include "runtime/skarvel_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

TEST(ModulePaths, RelativeToThePluginFolder) {
    platform::SetModuleFileNameForTesting("D:\\Plugins\\x.dll");
    EXPECT_EQ(ModuleDirectory(), "D:\\Plugins\\");
    // One leading separator of either kind is dropped, so "//a.png" keeps its second slash.
    for (const char* path : {"tmx5_gfx\\bg.png", "\\tmx5_gfx\\bg.png", "/tmx5_gfx\\bg.png"})
        EXPECT_EQ(ModuleRelativePath(path), "D:\\Plugins\\tmx5_gfx\\bg.png") << path;
    EXPECT_EQ(ModuleRelativePath("//a.png"), "D:\\Plugins\\/a.png");
    EXPECT_EQ(ModuleRelativePath(""), "D:\\Plugins\\");
    platform::SetModuleFileNameForTesting("/usr/lib/vst/TMX-5.so");
    EXPECT_EQ(ModuleDirectory(), "/usr/lib/vst/");
    platform::SetModuleFileNameForTesting("plain.so");
    EXPECT_EQ(ModuleDirectory(), "");
    platform::SetModuleFileNameForTesting(std::string(400, 'a') + "/x.so");
    // A 400-character name is cut to 259 characters.
    EXPECT_EQ(ModuleFilePath(platform::ModuleHandle()).size(), 259u);
    platform::SetModuleFileNameForTesting("");
    // The real module: this test program, by its absolute name.
    const std::string own = ModuleFilePath(platform::ModuleHandle());
    EXPECT_TRUE(fs::path(own).is_absolute()) << own;
    EXPECT_TRUE(fs::exists(own)) << own;
}

TEST(ModulePaths, TextHelpers) {
    EXPECT_TRUE(SameTextNoCase("Arial", "ARIAL"));
    EXPECT_FALSE(SameText("Arial", "ARIAL"));
    // The first argument is the prefix or suffix sought in the second, so "" starts anything.
    EXPECT_TRUE(StartsWith("", "abc"));
    EXPECT_FALSE(StartsWith("abcd", "abc"));
    EXPECT_TRUE(EndsWith("bc", "abc"));
    EXPECT_FALSE(EndsWith("xabc", "abc"));
    // The extension runs from the last dot even past a separator.
    EXPECT_EQ(PathExtension("dir.old\\file"), ".old\\file");
    EXPECT_EQ(PathExtension("file"), "");
    EXPECT_EQ(PathFileName("a\\b/c"), "c");
    EXPECT_EQ(PathFileName("abc"), "abc");
    EXPECT_EQ(LastSeparatorPos("abc"), -1);
    EXPECT_EQ(PathDirectory("abc"), "");
    EXPECT_EQ(PathDirectory("a\\b/c"), "a\\b/");
    // The added separator is a backslash.
    EXPECT_EQ(AddTrailingSeparator(""), "\\");
    EXPECT_EQ(AddTrailingSeparator("a/"), "a/");
    EXPECT_EQ(AddLeadingSeparator("a"), "\\a");
    EXPECT_EQ(StripLeadingSeparator("//a"), "/a");
    EXPECT_FALSE(HasLeadingSeparator(""));
    EXPECT_FALSE(HasTrailingSeparator(""));
}

TEST(ListFiles, PlainFilesOnlyAndBackslashesReachTheFileSystem) {
    const fs::path root = fs::temp_directory_path() / "tmx_list_files_test";
    fs::remove_all(root);
    fs::create_directories(root / "dir" / "sub");
    std::ofstream(root / "dir" / "a.txt") << "a";
    std::ofstream(root / "dir" / "b.txt") << "b";
    std::ofstream(root / "dir" / ".hidden") << "h";

    std::vector<std::string> names{"kept"};
    // ListFiles appends to names, keeping "kept", lists neither the subdirectory nor the dot-file,
    // and reads backslashes as separators.
    EXPECT_EQ(ListFiles(root.string() + "\\dir\\", names), 0);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"kept", "a.txt", "b.txt"}));

    std::vector<std::string> none;
    ListFiles((root / "dir").string(), none); // no trailing separator: no status query succeeds
    ListFiles((root / "missing/").string(), none);
    EXPECT_TRUE(none.empty());
    fs::remove_all(root);
}

TEST(DebugLog, AppendsLinesOrFailsQuietly) {
    const fs::path log = fs::temp_directory_path() / "tmx_debug_log_test.txt";
    fs::remove(log);
    platform::SetDebugLogPathForTesting(log.string());
    DebugLog("Unable to load: /x/bg.png");
    DebugLog("second");
    std::ifstream in(log);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    in.close(); // Windows removes no open file
    EXPECT_EQ(first, "Unable to load: /x/bg.png");
    EXPECT_EQ(second, "second");
    platform::SetDebugLogPathForTesting("/nonexistent-folder/lorq.log.txt");
    // A log that cannot be opened is reported with 0, not an exception.
    EXPECT_EQ(DebugLog("lost"), 0);
    platform::SetDebugLogPathForTesting("");
#if defined(_WIN32)
    // An empty path leaves the file name behind a bare separator.
    EXPECT_EQ(platform::DebugLogPath(), "\\lorq.log.txt");
#else
    EXPECT_EQ(platform::DebugLogPath(), "/lorq.log.txt");
#endif
    fs::remove(log);
}

TEST(FileRecord, NamedWriteRecordIsWrittenOneBytePerValue) {
    const fs::path root = fs::temp_directory_path() / "tmx_record_test";
    fs::remove_all(root);
    fs::create_directories(root / "out");
    platform::SetModuleFileNameForTesting((root / "p.so").string());
    {
        CSkarvelFile record;
        record.name = "out\\rec.bin";
        record.mode = CSkarvelFile::kWrite;
        // Each value is kept as its low eight bits: 65 is 0x41, 300 is 0x2C and -1 is 0xFF.
        for (double v : {65.0, 300.0, -1.0})
            record.TransferValue(v);
    } // destruction writes it
    {
        CSkarvelFile unnamed;
        unnamed.mode = CSkarvelFile::kWrite;
        double v = 1.0;
        unnamed.TransferValue(v);
    }
    platform::SetModuleFileNameForTesting("");
    std::ifstream in(root / "out" / "rec.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close(); // Windows removes no open file
    EXPECT_EQ(bytes, std::string("\x41\x2C\xFF", 3));
    // The unnamed record writes nothing, so root holds only "out".
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    fs::remove_all(root);
}
