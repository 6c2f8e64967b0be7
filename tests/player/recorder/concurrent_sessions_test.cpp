// Many players signing in within the same second, with ids that share their
// first four characters: each gets a transaction file of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "player/recorder/session_record.h"
#include "tests/player/recorder/recorder_fixture.h"

namespace tarvo::testing {
namespace {

using namespace player;

constexpr int players = 200;

class ConcurrentSessionsTest : public RecorderFixture {};

// Each child process is one player: it waits until every player is started,
// then makes its session record on the real host file system.
TEST_F(ConcurrentSessionsTest, TwoHundredPlayersInOneSecondGetTwoHundredFiles) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < players; ++i) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char byte;
            while (::read(start[0], &byte, 1) < 0) {
            }
            sign_in("SMIT" + std::to_string(i));
            ::_exit(open_session_record(session) && messages.empty() ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // every player starts now
    int succeeded = 0;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    EXPECT_EQ(succeeded, players);

    // 200 files, and the id lines show that none was written twice.
    std::set<std::string> ids;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(host_path("tarvo/transact"))) {
        if (entry.path().extension() != ".REC") continue;
        ++files;
        std::string content = transact(entry.path().filename().string());
        std::string id = content.substr(0, content.find("\r\n"));
        EXPECT_EQ(content, id + "\r\n305419896\r\n") << entry.path().filename();
        ids.insert(id);
    }
    EXPECT_EQ(files, players);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(players));
}

}  // namespace
}  // namespace tarvo::testing
