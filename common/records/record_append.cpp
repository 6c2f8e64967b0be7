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

AppendResult write_new_record(machine::DosFile& file, std::string_view dos_path,
                              std::string_view text) {
    if (!file || !file.lock_exclusive()) return AppendResult::failed;
    // Checked under the lock: a tool renames before it locks, so from here
    // on the file is either still ours to write or already claimed.
    if (!file.still_named(dos_path)) return AppendResult::missing;
    return write_record_text(file, text) ? AppendResult::written : AppendResult::failed;
}

AppendResult append_to_record(std::string_view dos_path, std::string_view text) {
    machine::DosError error = machine::DosError::none;
    machine::DosFile file =
        machine::DosFile::open(dos_path, machine::OpenMode::append_existing, &error);
    if (!file) {
        return error == machine::DosError::file_not_found ? AppendResult::missing
                                                          : AppendResult::failed;
    }
    return write_new_record(file, dos_path, text);
}

bool append_record_text(std::string_view dos_path, std::string_view text) {
    return append_to_record(dos_path, text) == AppendResult::written;
}

}  // namespace tarvo::records
