#pragma once
// A laboratory tree for the batch tools: the record directories under O:,
// local time in UTC, and the tool's streams captured.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>

#include "tests/harness/lab_fixture.h"
#include "tests/tools/utc_zone.h"

namespace tarvo::testing {

// Sets or clears a file's immutable flag (nobody, root included, may change,
// rename or delete it); false where the file system or the user cannot.
inline bool set_immutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

class ToolsFixture : public LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        utc_zone_.emplace();
        for (const char* directory :
             {"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS", "TARVO/CAPTURE"}) {
            make_directory(directory);
        }
    }
    void TearDown() override {
        utc_zone_.reset();
        LabFixture::TearDown();
    }

    // DOS text of a file in the lab with CR LF turned back into "\n"; a
    // lone "\n" in the file shows as "<LF>" so a wrong line end is seen.
    std::string read_dos_text(std::string_view relative) const {
        std::string bytes = read_file(relative);
        std::string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                text += '\n';
                ++i;
            } else if (bytes[i] == '\n') {
                text += "<LF>";
            } else {
                text += bytes[i];
            }
        }
        return text;
    }
    // Gives a file of the lab the time it was last written: `age` seconds
    // before now by the clock of the disk that holds it (negative: after).
    // The tools' own clock is years away from it.
    void set_file_age(std::string_view relative, std::int64_t age) {
        std::int64_t written = ::time(nullptr) - age;
        struct timespec times[2] = {{written, 0}, {written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, host_path(relative).c_str(), times, 0), 0) << relative;
    }
    bool exists(std::string_view relative) const {
        std::error_code ignored;
        return std::filesystem::exists(
            std::filesystem::symlink_status(host_path(relative), ignored));
    }

private:
    std::optional<UtcZone> utc_zone_;
};

}  // namespace tarvo::testing
