#include "common/records/record_append.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "common/records/claimed_files.h"
#include "common/records/dos_text.h"
#include "common/records/record_paths.h"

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

namespace {

// What the open file begins with, read without moving its end.
bool begins_with(machine::DosFile& file, std::string_view head) {
    if (head.empty()) return true;
    std::string bytes(head.size(), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::pread(::fileno(file.stream()), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return bytes == head;
}

constexpr std::size_t temporary_digits = 16;
constexpr std::string_view temporary_extension = ".TMP";

// The temporary file, written whole and flushed; none when it cannot be.
std::optional<std::string> write_temporary(std::string_view directory, std::string_view text) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string path = path_in(directory, make_temporary_record_name());
        machine::DosError error = machine::DosError::none;
        machine::DosFile file =
            machine::DosFile::open(path, machine::OpenMode::exclusive_create, &error);
        if (!file) {
            // A FUSE SMB client answers EIO for a while after another
            // handle of a name closed: another random name is tried.
            if (error == machine::DosError::file_exists || error == machine::DosError::io_error) {
                continue;
            }
            return std::nullopt;
        }
        if (write_record_text(file, text)) return path;
        machine::remove_file(path);
        return std::nullopt;
    }
    return std::nullopt;
}

// A tool's claimed file of this name waits to be merged: the name is not
// given again until it is gone.
bool claim_waits(std::string_view directory, const std::string& name) {
    std::string claimed = claimed_name_of(name);
    return !claimed.empty() && machine::file_exists(path_in(directory, claimed));
}

// `unsure`: made and written here, but it did not read back as written, so
// it is taken for another's, though it may hold this text.
enum class ExclusiveResult { made, taken, unsure, failed };

// Where the server can neither link nor rename without replacing: the
// exclusive create, whose loser hears EEXIST or EPERM.
ExclusiveResult create_exclusively(std::string_view directory, const std::string& path,
                                   std::string_view text) {
    machine::DosError error = machine::DosError::none;
    machine::DosFile file =
        machine::DosFile::open(path, machine::OpenMode::exclusive_create, &error);
    if (!file) {
        // EIO from such a client says nothing of the next name; nor does
        // ENOENT, which a FUSE SMB client answers while another machine
        // creates the same name, as long as the directory is there.
        bool next_name =
            error == machine::DosError::file_exists || error == machine::DosError::io_error ||
            (error == machine::DosError::file_not_found && machine::directory_exists(directory));
        return next_name ? ExclusiveResult::taken : ExclusiveResult::failed;
    }
    if (!write_record_text(file, text)) {
        machine::remove_file(path);
        return ExclusiveResult::failed;
    }
    // Some clients let two machines win the create: a file that does not
    // read back as written is the other's.
    // A file that does not read back (a tool took it between the two steps,
    // or the client will not open another machine's file yet) is not known
    // to be ours: it holds at most these first lines, so the next name loses
    // nothing.
    std::string written;
    if (!machine::read_whole_file(path, written)) return ExclusiveResult::unsure;
    return written == to_dos_text(text) ? ExclusiveResult::made : ExclusiveResult::unsure;
}

}  // namespace

std::optional<std::string> publish_record_file(
    std::string_view directory, const std::function<std::string(std::uint32_t)>& name_at,
    std::uint32_t attempts, std::string_view text, std::vector<std::string>* unsure) {
    std::optional<std::string> temporary = write_temporary(directory, text);
    if (!temporary) return std::nullopt;
    std::optional<std::string> made;
    for (std::uint32_t tried = 0; tried < attempts && !made; ++tried) {
        std::string name = name_at(tried);
        if (claim_waits(directory, name)) continue;
        std::string path = path_in(directory, name);
        machine::DosError publish_error = machine::DosError::none;
        machine::PublishResult result = machine::publish_file(*temporary, path, &publish_error);
        if (result == machine::PublishResult::published) {
            made = name;
        } else if (result == machine::PublishResult::unsupported) {
            ExclusiveResult created = create_exclusively(directory, path, text);
            if (created == ExclusiveResult::made) made = name;
            if (created == ExclusiveResult::unsure && unsure) unsure->push_back(name);
            if (created == ExclusiveResult::failed) break;
        } else if (result == machine::PublishResult::failed &&
                   publish_error != machine::DosError::io_error) {
            break;
        }
    }
    // Published, the temporary name is gone; otherwise it goes now.
    if (!made || machine::file_exists(*temporary)) machine::remove_file(*temporary);
    return made;
}

// A name no other machine makes: 64 random bits. The extension is none the
// tools search for.
std::string make_temporary_record_name() {
    static std::random_device source;
    std::uint64_t bits = (static_cast<std::uint64_t>(source()) << 32) ^ source();
    char digits[temporary_digits + 1];
    std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(bits));
    return digits + std::string(temporary_extension);
}

bool is_temporary_record_name(std::string_view name) {
    if (name.size() != temporary_digits + temporary_extension.size() ||
        !name.ends_with(temporary_extension)) {
        return false;
    }
    return std::all_of(name.begin(), name.begin() + temporary_digits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

AppendResult append_to_record(std::string_view dos_path, std::string_view text,
                              std::string_view head) {
    machine::DosError error = machine::DosError::none;
    machine::DosFile file =
        machine::DosFile::open(dos_path, machine::OpenMode::read_append_existing, &error);
    if (!file) {
        return error == machine::DosError::file_not_found ? AppendResult::missing
                                                          : AppendResult::failed;
    }
    if (!file.lock_exclusive()) return AppendResult::failed;
    // Checked under the lock: a tool renames before it locks, so from here
    // on the file is either still ours to write or already claimed.
    if (!file.still_named(dos_path)) return AppendResult::missing;
    // The session's own first lines, or a namesake that is not ours to write.
    if (!begins_with(file, to_dos_text(head))) return AppendResult::missing;
    return write_record_text(file, text) ? AppendResult::written : AppendResult::failed;
}

bool append_record_text(std::string_view dos_path, std::string_view text) {
    return append_to_record(dos_path, text) == AppendResult::written;
}

}  // namespace tarvo::records
