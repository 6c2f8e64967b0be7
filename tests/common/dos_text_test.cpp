// DOS text read piece by piece gives the text read whole, wherever the
// pieces split a CR LF, a lone CR or a Ctrl-Z.
#include "common/records/dos_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/lab_fixture.h"

namespace tarvo::records {
namespace {

// Reads each sample whole with read_dos_text and again through DosTextPieces at several piece
// sizes, and requires the joined pieces to equal the whole.
class DosTextTest : public testing::LabFixture {};

TEST_F(DosTextTest, PiecesMakeTheWholeText) {
    const std::string files[] = {
        "",
        "one\r\ntwo\r\n",
        "a\rb\r\r\nc\r",
        "\r\n\r\n\r",
        "lines\nwithout\ncr\n",
        "text\r\n\x1a"
        "after the end\r\n",
        "cr before the end\r\x1a",
        std::string(70000, 'x') + "\r\n" + std::string(10, 'y'),
    };
    for (const std::string& content : files) {
        write_file("T.TXT", content);
        machine::DosFile whole_file = machine::DosFile::open("T.TXT", machine::OpenMode::read);
        ASSERT_TRUE(whole_file);
        std::string whole;
        ASSERT_TRUE(read_dos_text(whole_file, whole));
        // Size 1 splits between each CR and its LF. The largest, 65536, is still below the 70000
        // characters of the long sample, so that text cannot fit in one piece.
        for (std::size_t piece_size : {1, 2, 3, 7, 1 << 16}) {
            machine::DosFile file = machine::DosFile::open("T.TXT", machine::OpenMode::read);
            DosTextPieces pieces(file, piece_size);
            std::string joined;
            // next appends to joined, and each true return must add at least one byte, so a
            // caller's loop cannot spin without progress.
            for (std::size_t before = 0; pieces.next(joined); before = joined.size()) {
                EXPECT_GT(joined.size(), before);
            }
            EXPECT_FALSE(pieces.failed());
            EXPECT_EQ(joined, whole)
                << "pieces of " << piece_size << " of \"" << content.substr(0, 40) << "\"";
        }
    }
}

}  // namespace
}  // namespace tarvo::records
