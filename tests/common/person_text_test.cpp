// Text files a person writes in UTF-8 become screen bytes of the edition.
#include "common/machine/person_text.h"

#include <gtest/gtest.h>

#include "common/machine/dos_files.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::machine {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    CharacterSet set;
    std::string expected;
};

TEST(PersonTextTest, Utf8BecomesTheEditionsBytesAndOtherBytesStay) {
    const Case cases[] = {
        // é ö ü are 82, 94, 81 in code page 437.
        {"accents", "caf\xC3\xA9 sch\xC3\xB6n \xC3\xBC", CharacterSet::cp437,
         "caf\x82 sch\x94n \x81"},
        // o followed by a combining diaeresis is ö.
        {"decomposed", "scho\xCC\x88n", CharacterSet::cp437, "sch\x94n"},
        {"bom dropped",
         "\xEF\xBB\xBF"
         "abc",
         CharacterSet::cp437, "abc"},
        {"box drawing", "\xE2\x94\x80\xE2\x95\x90", CharacterSet::cp437, "\xC4\xCD"},
        // A character the set has no byte for is marked.
        {"cyrillic in 437", "\xD0\xB4\xD0\xB0", CharacterSet::cp437, "??"},
        // д and а of the Russian screen font; а with a combining acute is
        // the font's stressed а.
        {"cyrillic font", "\xD0\xB4\xD0\xB0", CharacterSet::cyrillic, "\x9B\x98"},
        {"stressed vowel", "\xD0\xB0\xCC\x81", CharacterSet::cyrillic, "\xF1"},
        // Already in code page 437: 0x94 alone is no UTF-8, the file stays.
        {"cp437 file", "sch\x94n", CharacterSet::cp437, "sch\x94n"},
        // One malformed sequence anywhere keeps the whole file as it is.
        {"mixed", "caf\xC3\xA9 sch\x94n", CharacterSet::cp437, "caf\xC3\xA9 sch\x94n"},
        {"overlong", "\xC0\xAF\xC3\xA9", CharacterSet::cp437, "\xC0\xAF\xC3\xA9"},
        {"ascii", "plain\r\n", CharacterSet::cp437, "plain\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(person_text_in(c.bytes, c.set), c.expected) << c.name;
    }
}

TEST(PersonTextTest, UnshowableCharactersAreListedWithTheirOffsets) {
    std::vector<UnshowableCharacter> missing;
    std::string out = utf8_to_screen_bytes(
        "a\xE2\x82\xAC"
        "b\xD0\xB4",
        CharacterSet::cp437, &missing);
    EXPECT_EQ(out, "a?b?");
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].offset, 1u);
    EXPECT_EQ(missing[0].character, U'€');
    EXPECT_EQ(missing[1].offset, 5u);
    EXPECT_EQ(missing[1].character, U'д');
}

class PersonTextFileTest : public testing::LabFixture {};

TEST_F(PersonTextFileTest, ReadLineServesTheConvertedText) {
    write_file("NOTES.TXT",
               "sch\xC3\xB6n\r\nzw\xC3\xB6lf\r\n\x1A"
               "after");
    DosFile file = DosFile::open_person_text("NOTES.TXT");
    ASSERT_TRUE(file);
    DosFile moved = std::move(file);  // the converted text moves with it
    std::string line;
    ASSERT_TRUE(moved.read_line(line));
    EXPECT_EQ(line, "sch\x94n");
    ASSERT_TRUE(moved.read_line(line));
    EXPECT_EQ(line, "zw\x94lf");
    EXPECT_FALSE(moved.read_line(line));
}

}  // namespace
}  // namespace tarvo::machine
