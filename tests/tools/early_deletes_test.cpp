// The answers file that makes a capture file safe to delete before its pass
// is committed: what a stopped write leaves of it is read up to the last
// whole entry, and nothing foreign is taken for an entry.
#include "tools/capupdate/early_deletes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/records/journal.h"
#include "common/records/record_paths.h"
#include "tests/tools/tools_fixture.h"

namespace tarvo::tools::capupdate {
namespace {

SavedAnswers saved(std::string claimed, std::string_view bytes) {
    return {std::move(claimed), records::content_fingerprint(bytes), bytes};
}

std::string answers_text(const std::vector<SavedAnswers>& files) {
    std::string text = std::string(answers_file_title) + "\r\n";
    for (const SavedAnswers& file : files) append_saved_answers(text, file);
    return text;
}

// Every prefix of a file of two entries (a write stopped after any byte)
// reads as the entries wholly in it; the bytes, odd line ends and a Ctrl-Z
// included, come back as written.
TEST(EarlyDeletesTest, AnAnswersFileCutAnywhereReadsAsItsWholeEntries) {
    const std::string first = "AB\r\n1700000100:\\TARVO\\C1\\L1\r\nT1:+:a:b\r\n";
    const std::string second = "CD\n1700000200:\\TARVO\\C1\\L1\r\nT2:-:\x1a\r\r\n";
    std::string text = answers_text({saved("A.CPK", first), saved("B12F.CPK", second)});
    std::size_t first_end = text.find("B12F.CPK");
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<SavedAnswers> read =
            read_saved_answers(std::string_view(text).substr(0, length));
        std::size_t whole = length == text.size() ? 2 : length >= first_end ? 1 : 0;
        ASSERT_EQ(read.size(), whole);
        if (whole >= 1) {
            EXPECT_EQ(read[0].bytes, first);
        }
        if (whole == 2) {
            EXPECT_EQ(read[1].claimed, "B12F.CPK");
            EXPECT_EQ(read[1].bytes, second);
            EXPECT_EQ(read[1].fingerprint, records::content_fingerprint(second));
        }
    }
}

// An entry that is not what the tool wrote ends the file there: a name that
// is not a claimed capture file's, bytes that do not match their
// fingerprint, another title.
TEST(EarlyDeletesTest, NoForeignEntryIsTakenForAFileToWriteBack) {
    const std::string bytes = "AB\r\n";
    const SavedAnswers good = saved("A.CPK", bytes);
    struct Case {
        const char* what;
        std::string text;
        std::size_t read;
    };
    std::string foreign_bytes = answers_text({good});
    foreign_bytes.replace(foreign_bytes.rfind("AB"), 2, "XY");
    const std::vector<Case> cases = {
        {"the files as written", answers_text({good, good}), 2},
        {"another title", "TARVO CAPUPDATE JOURNAL\r\n" + answers_text({good}).substr(25), 0},
        {"a player's name", answers_text({good, saved("B.CAP", bytes)}), 1},
        {"a path", answers_text({saved("..\\ROLL.CPK", bytes), good}), 0},
        {"a temporary name", answers_text({saved("A.$$$", bytes)}), 0},
        {"bytes changed", foreign_bytes, 0},
        {"a size that is no number", answers_text({good}) + "B.CPK x 4\r\nAB\r\n\r\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_saved_answers(c.text).size(), c.read) << c.what;
    }
}

class EarlyDeletesLabTest : public testing::ToolsFixture {};

// Many claimed files whose names share their first four characters, added
// while the delete threads work: each one deleted is in the answers file,
// whole; the ones not deleted are still there. Where the answers file cannot
// be written (a directory has its name), no file is deleted at all.
TEST_F(EarlyDeletesLabTest, AFileIsDeletedOnlyOnceItIsWholeInTheAnswersFile) {
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "answers file written" : "answers file cannot be written");
        constexpr int files = 300;
        std::vector<std::string> names, bytes;
        for (int i = 0; i < files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "ST00%X.CPK", i);
            names.emplace_back(name);
            bytes.push_back("ST00" + std::to_string(i) + "\r\n1700000000:\\TARVO\\C1\\L1\r\nT1:+:" +
                            std::string(i % 50, 'x') + "\r\n");
            write_file("TARVO/TRANSACT/" + names.back(), bytes.back());
        }
        if (!writable) make_directory("TARVO/TRANSACT/CAPUPDAT.ANS");
        auto left = [&] {
            int count = 0;
            for (const std::string& name : names) count += exists("TARVO/TRANSACT/" + name);
            return count;
        };
        EarlyDeletes::Outcome outcome;
        {
            std::vector<machine::DosDirectory> deleting;
            for (int t = 0; t < 4; ++t)
                deleting.push_back(machine::DosDirectory::open(records::transaction_directory));
            EarlyDeletes early(machine::DosDirectory::open(records::transaction_directory),
                               std::move(deleting), 8);
            for (int i = 0; i < files; ++i)
                early.add(names[i], records::content_fingerprint(bytes[i]), bytes[i]);
            // Fewer than a piece may wait for a flush that never comes.
            for (int wait = 0; wait < (writable ? 5000 : 50) && left() >= 8; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            outcome = early.finish();
        }
        std::string answers = writable ? read_file("TARVO/TRANSACT/CAPUPDAT.ANS") : "";
        std::vector<SavedAnswers> saved = read_saved_answers(answers);
        int deleted = 0;
        for (int i = 0; i < files; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(exists("TARVO/TRANSACT/" + names[i]), !outcome.deleted[i]);
            if (!outcome.deleted[i]) continue;
            ++deleted;
            EXPECT_TRUE(outcome.saved[i]);
            // Pieces are written in the order the files came.
            ASSERT_LT(static_cast<std::size_t>(i), saved.size());
            EXPECT_EQ(saved[i].claimed, names[i]);
            EXPECT_EQ(saved[i].bytes, bytes[i]);
        }
        EXPECT_EQ(deleted > files - 8, writable) << deleted;
        if (!writable) {
            EXPECT_EQ(deleted, 0);
        }
        for (const std::string& name : names)
            std::filesystem::remove(host_path("TARVO/TRANSACT/" + name));
        std::filesystem::remove_all(host_path("TARVO/TRANSACT/CAPUPDAT.ANS"));
    }
}

}  // namespace
}  // namespace tarvo::tools::capupdate
