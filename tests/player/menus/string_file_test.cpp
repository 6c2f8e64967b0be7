/*
 * Checks how the bytes of a string file become the player's texts. A load reads the count on the
 * first line, with an optional letter for two-byte characters, then splits and decodes the lines
 * after it, and ui_string gives them out by index from a store that outlives the call.
 * load_key_table builds the composition table from three of those strings, so it has to run after
 * a load. Both stores are shared by the tests, which is why the fixture empties them after each
 * one. The last suite needs neither and tests where find_string_file looks, in a scratch directory
 * tree.
 */
#include "player/menus/string_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvo::player {
namespace {

class StringFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        set_ui_strings({});
        set_composition_table({});
    }
};

TEST_F(StringFileTest, CountLineModeAndStringsByLine) {
    ASSERT_TRUE(load_strings_from_bytes("3 J\r\nzero\r\none\r\ntwo\r\n").loaded);
    EXPECT_EQ(ui_string(0), "zero");
    EXPECT_EQ(ui_string(2), "two");
    // The count line is not a string, so a count of 3 gives the indexes 0 to 2. An index outside
    // them yields an empty string, not an error.
    EXPECT_EQ(ui_string(3), "");  // past N
    EXPECT_EQ(ui_string(-1), "");
}

TEST_F(StringFileTest, EscapesAreDecoded) {
    struct Row {
        const char* line;
        // A std::string rather than a C string, because one row decodes to a single zero byte,
        // which would end a C string before it began.
        std::string decoded;
    };
    // Octal 101 is 65, the letter A, and octal 202 is 0x82. In \1234 the escape ends after 123,
    // which is 83 or S, and the 4 stays as text. A backslash before a character without a meaning
    // of its own, such as <, is dropped, while one at the very end is kept.
    const Row rows[] = {
        {"Press \\<Esc\\>\\tnow", "Press <Esc>\tnow"},
        {"a\\101b", "aAb"},
        {"\\202t\\351", "\x82t\xE9"},
        {"\\a\\b\\f\\n\\r\\v\\\\", "\a\b\f\n\r\v\\"},
        {"\\0", std::string(1, '\0')},
        {"\\1234", "S4"},  // at most three octal digits
        {"end\\", "end\\"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(load_strings_from_bytes(std::string("1\r\n") + row.line).loaded);
        EXPECT_EQ(ui_string(0), row.decoded) << row.line;
    }
}

TEST_F(StringFileTest, OnlyCarriageReturnLineFeedEndsAString) {
    ASSERT_TRUE(load_strings_from_bytes("3\r\nfirst\nsecond\rthird\r\nlast").loaded);
    EXPECT_EQ(ui_string(0), "first\nsecond\rthird");
    EXPECT_EQ(ui_string(1), "last");
    // Only two lines follow a count of 3. The load still succeeds and the missing string is empty.
    EXPECT_EQ(ui_string(2), "");
}

TEST_F(StringFileTest, AFileWithLineFeedsOnlyIsOneLongString) {
    // The count line ends at its line feed even without a carriage return.
    ASSERT_TRUE(load_strings_from_bytes("3\na\nb\n").loaded);
    EXPECT_EQ(ui_string(0), "a\nb\n");
    EXPECT_EQ(ui_string(1), "");
}

TEST_F(StringFileTest, LinesBeyondTheCountAreNotStrings) {
    StringFileResult result = load_strings_from_bytes("2\r\na\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(result.strings_found, 2);
    EXPECT_EQ(ui_string(1), "b");
    EXPECT_EQ(ui_string(2), "");
}

TEST_F(StringFileTest, DoubleByteModeCopiesSecondBytesUninterpreted) {
    // 0x8F begins a two-byte character; its second byte 0x5C is no escape, and
    // a second byte 0x0D is no line end.
    ASSERT_TRUE(load_strings_from_bytes("2 j\r\n\x8F\\n\x90\r\n\r\nnext").loaded);
    // The bytes are read as 8F 5C, n, 90 0D, 0A, and then the 0D 0A that ends the string. The
    // first 0A has lost its carriage return to the pair before it, so it is plain text.
    EXPECT_EQ(ui_string(0), "\x8F\\n\x90\r\n");
    EXPECT_EQ(ui_string(1), "next");
    // The same bytes in single-byte mode.
    ASSERT_TRUE(load_strings_from_bytes("2\r\n\x8F\\n\x90\r\n\r\nnext").loaded);
    // Here 5C and n form an escape and become a line feed, and the 0D after 90 ends the string at
    // the first 0D 0A.
    EXPECT_EQ(ui_string(0), "\x8F\n\x90");
}

TEST_F(StringFileTest, BrokenCountLinesAreRefused) {
    for (const char* bytes : {"", "\r\nabc", "abc\r\n", "  \r\n"}) {
        StringFileResult result = load_strings_from_bytes(bytes);
        EXPECT_FALSE(result.loaded) << bytes;
        EXPECT_EQ(result.error, "Cannot read string count");
    }
}

TEST_F(StringFileTest, AMissingFileNamesItsPath) {
    StringFileResult result = load_strings("/nonexistent/userint.ini");
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.error, "Cannot read the string file /nonexistent/userint.ini");
}

TEST_F(StringFileTest, BinaryJunkAndHugeCountsLoadSafely) {
    // The count does not fit in 32 bits. Since 37 is odd, the 4096 junk bytes run through all 256
    // values 16 times, including zero, backslash and both line end characters.
    std::string junk = "99999999999\r\n";
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) & 0xFF);
    EXPECT_TRUE(load_strings_from_bytes(junk).loaded);
    // A negative count is accepted but leaves no strings, so the x is not string 0.
    EXPECT_TRUE(load_strings_from_bytes("-5\r\nx").loaded);
    EXPECT_EQ(ui_string(0), "");
}

TEST_F(StringFileTest, TheShippedFileHasEveryStringThePlayerUses) {
    StringFileResult result = load_strings(TARVO_SOURCE_DIR "/player/userint.ini");
    ASSERT_TRUE(result.loaded) << result.error;
    // Indexes start at 0, so the count is one more than the last index. A string added to the file
    // or to the player has to move both together.
    EXPECT_EQ(result.strings_found, last_used_string + 1);
    EXPECT_EQ(ui_string(71), "TARVO User");
    EXPECT_EQ(ui_string(52), "y");
    EXPECT_EQ(ui_string(62).size(), 43u);  // fills the score summary box
}

// Builds a string file whose strings 83 to 85 are the given lines.
std::string with_composition(const std::string& bases, const std::string& digits,
                             const std::string& composed) {
    std::string bytes = "86\r\n";
    for (int i = 0; i < 83; ++i) bytes += "\r\n";
    return bytes + bases + "\r\n" + digits + "\r\n" + composed + "\r\n";
}

std::string captured_stdout(void (*action)()) {
    // Output still in the buffer would otherwise be written after the redirection and be counted
    // as the action's own.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(StringFileTest, KeyTableFromTheCompositionLines) {
    load_strings_from_bytes(with_composition("aeiou", "33373", "\\240\\202\\241\\242\\243"));
    EXPECT_EQ(captured_stdout(load_key_table), "");
    const CompositionTable& table = composition_table();
    EXPECT_EQ(table.positions, 5);
    // The three lines are read column by column: position 1 joins e, the digit 3 and the byte
    // 0x82. Scan codes of the function keys start at 0x3B for F1, so F3 is 0x3D and F5 is 0x3F.
    EXPECT_EQ(table.scan_codes[1], 0x3D);  // e with F3
    // A char may be signed, and 0x82 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(table.composed_letters[1]), 0x82);
    EXPECT_EQ(table.scan_codes[3], 0x3F);  // the digit 7 answers to F5
}

TEST_F(StringFileTest, KeyTableWarnings) {
    load_strings_from_bytes(with_composition("aeiou", "11111", "abcd"));
    EXPECT_EQ(captured_stdout(load_key_table), "Error in lines 85-87 in file userint.ini\n");
    // Four composed letters against five bases: the warning does not stop the load, and the table
    // keeps the four complete positions.
    EXPECT_EQ(composition_table().positions, 4);

    std::string sixty_one(61, 'a');
    load_strings_from_bytes(with_composition(sixty_one, std::string(61, '2'), sixty_one));
    EXPECT_EQ(captured_stdout(load_key_table), "Only 60 values are allowed in userint.key file\n");
    EXPECT_EQ(composition_table().positions, 60);
}

}  // namespace
}  // namespace tarvo::player

namespace tarvo::player {
namespace {

TEST(FindStringFileTest, BesideTheProgramOrInTheInstalledDataDirectory) {
    if (std::filesystem::exists("userint.ini"))
        GTEST_SKIP() << "a userint.ini in the test's directory";
    auto root = std::filesystem::temp_directory_path() / "tarvo-find-string-file";
    // The directory has a fixed name, so whatever an interrupted run left there is cleared first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share/tarvo");
    const std::string bin = (root / "bin").string();
    EXPECT_EQ(find_string_file(bin), bin + "/userint.ini");  // neither: the name beside it
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next search.
    std::ofstream(root / "share/tarvo/userint.ini") << "1\r\nx";
    EXPECT_EQ(find_string_file(bin), bin + "/../share/tarvo/userint.ini");
    std::ofstream(root / "bin/userint.ini") << "1\r\nx";
    EXPECT_EQ(find_string_file(bin), bin + "/userint.ini");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tarvo::player
