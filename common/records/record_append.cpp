#include "common/records/record_append.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/records/dos_text.h"

namespace tarvo::records {

namespace {

// The bytes go to the system in one write where it takes them whole, so
// another program appending to the same file never lands inside a line.
bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool write_record_text(machine::DosFile& file, std::string_view text) {
    if (!file) return false;
    int fd = ::fileno(file.stream());
    bool written =
        std::fflush(file.stream()) == 0 && write_all(fd, to_dos_text(text)) && ::fsync(fd) == 0;
    return file.close() && written;
}

bool append_record_text(std::string_view dos_path, std::string_view text) {
    if (!machine::file_exists(dos_path)) return false;
    machine::DosFile file = machine::DosFile::open(dos_path, machine::OpenMode::append);
    return write_record_text(file, text);
}

}  // namespace tarvo::records
