// Text files a person writes in UTF-8 become screen bytes of the edition.
#include "common/machine/person_text.h"

#include <gtest/gtest.h>

#include "common/machine/dos_files.h"
#include "common/machine/machine.h"
#include "common/machine/person_text_file.h"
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
    PersonTextFile file = PersonTextFile::open("NOTES.TXT");
    ASSERT_TRUE(file);
    PersonTextFile moved = std::move(file);  // the decision moves with it
    std::string line;
    ASSERT_TRUE(moved.read_line(line));
    EXPECT_EQ(line, "sch\x94n");
    ASSERT_TRUE(moved.read_line(line));
    EXPECT_EQ(line, "zw\x94lf");
    EXPECT_FALSE(moved.read_line(line));
}

// A UTF-8 line and the same line in code page 437 read alike into a room
// of characters: a cut falls between characters, a longer line is dropped
// whole or cut as asked, and the lines after it are read as usual.
TEST_F(PersonTextFileTest, LinesFitTheirRoomInCharactersWhateverTheFilesBytes) {
    struct Edition {
        const char* name;
        std::string long_line;  // "Núñez López": 11 characters
        std::string fitting;    // "María"
    };
    const Edition editions[] = {
        {"utf-8",
         "N\xC3\xBA\xC3\xB1"
         "ez L\xC3\xB3pez",
         "Mar\xC3\xAD"
         "a"},
        {"code page",
         "N\xA3\xA4"
         "ez L\xA2pez",
         "Mar\xA1"
         "a"},
    };
    for (const Edition& edition : editions) {
        write_file("ROLL", edition.long_line + "\r\n" + edition.fitting + "\r\nend");
        struct Read {
            std::size_t room;
            LongLine long_lines;
            LineRead first;
            std::string first_line;
        };
        const Read reads[] = {
            {11, LongLine::drop, LineRead::line,
             "N\xA3\xA4"
             "ez L\xA2pez"},
            {10, LongLine::drop, LineRead::too_long, ""},
            {4, LongLine::cut, LineRead::line,
             "N\xA3\xA4"
             "e"},
            {2, LongLine::cut, LineRead::line, "N\xA3"},
        };
        for (const Read& read : reads) {
            SCOPED_TRACE(std::string(edition.name) + " room " + std::to_string(read.room));
            PersonTextFile file = PersonTextFile::open("ROLL", CharacterSet::cp437);
            ASSERT_TRUE(file);
            std::string line;
            bool ended = false;
            EXPECT_EQ(file.next(line, read.room, read.long_lines, &ended), read.first);
            EXPECT_EQ(line, read.first_line);
            EXPECT_TRUE(ended);
            EXPECT_EQ(file.next(line, 5, LongLine::drop, &ended), LineRead::line);
            EXPECT_EQ(line,
                      "Mar\xA1"
                      "a");
            EXPECT_EQ(file.line_number(), 2u);
            EXPECT_EQ(file.next(line, 5, LongLine::drop, &ended), LineRead::line);
            EXPECT_EQ(line, "end");
            EXPECT_FALSE(ended);
            EXPECT_EQ(file.next(line, 5), LineRead::end);
        }
    }
}

// The file is judged UTF-8 or not as a whole, also when a character or a
// malformed byte lies across the pieces it is read in.
TEST_F(PersonTextFileTest, TheWholeFileDecidesAcrossThePiecesItIsReadIn) {
    const std::string filler(65535, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"é across the pieces", filler + "\xC3\xA9", true},
        {"€ across the pieces", filler + "\xE2\x82\xAC", true},
        {"a cut sequence at the end", filler + "\xE2\x82", false},
        {"code page after UTF-8", "\xC3\xA9" + filler + "\x82", false},
        {"ascii", filler, false},
    };
    for (const Case& c : cases) {
        write_file("BIG.TXT", c.bytes);
        EXPECT_EQ(PersonTextFile::open("BIG.TXT").utf8(), c.utf8) << c.name;
        Utf8Check whole;
        whole.feed(c.bytes);
        EXPECT_EQ(whole.is_utf8_text(), c.utf8) << c.name;
        EXPECT_EQ(is_utf8_text(c.bytes), c.utf8) << c.name;
    }
}

// A batch tool has no edition: a UTF-8 file is read in the set that shows
// its letters, so a Russian laboratory's names and task names come out in
// the bytes rplayer uses; a player keeps its own set.
TEST_F(PersonTextFileTest, AToolReadsEachUtf8FileInTheSetThatShowsItsLetters) {
    struct Case {
        const char* name;
        std::string bytes;
        bool per_file;
        std::string expected;
    };
    const Case cases[] = {
        // д and а of the Russian screen font.
        {"russian, tool", "\xD0\xB4\xD0\xB0", true, "\x9B\x98"},
        {"russian, general player", "\xD0\xB4\xD0\xB0", false, "??"},
        {"french, tool", "caf\xC3\xA9", true, "caf\x82"},
        {"code page, tool", "caf\x82", true, "caf\x82"},
    };
    Machine& machine = the_machine();
    for (const Case& c : cases) {
        write_file("ROLL", c.bytes);
        machine.character_set_per_file = c.per_file;
        std::string whole;
        EXPECT_TRUE(read_person_text("ROLL", whole)) << c.name;
        std::string line;
        PersonTextFile file = PersonTextFile::open("ROLL");
        EXPECT_EQ(file.next(line, 79), LineRead::line) << c.name;
        machine.character_set_per_file = false;
        EXPECT_EQ(whole, c.expected) << c.name;
        EXPECT_EQ(line, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tarvo::machine
