/*
 * Keeps a batch tool's remaining steps on disk as a text journal: a title line, one line per step
 * and an end mark. Writing goes through JournalWriter, which fills a temporary file and gives it
 * the journal's name only in finish, after the contents are flushed. Reading accepts a journal
 * only when the title matches and the end mark is reached. The input helpers let a step be
 * repeated after a stop: a missing file counts as done, and a fingerprint tells a changed file
 * from the one recorded.
 */
#include "common/records/journal.h"

#include <cstdio>
#include <cstring>

#include "common/machine/dos_files.h"
#include "common/records/dos_text.h"
#include "common/records/record_paths.h"

namespace tarvo::records {

namespace {

using machine::DosError;

// Reading stops at the first line equal to this, so no step may consist of this word alone.
constexpr std::string_view end_mark = "END";

}  // namespace

JournalRead read_journal(machine::DosDirectory& directory, std::string_view name,
                         std::string_view title, std::vector<std::string>& steps, DosError& error) {
    steps.clear();
    return read_journal(
        directory, name, title, [&](std::string_view step) { steps.emplace_back(step); }, error);
}

JournalRead read_journal(machine::DosDirectory& directory, std::string_view name,
                         std::string_view title,
                         const std::function<void(std::string_view step)>& take, DosError& error) {
    error = DosError::none;
    machine::DosFile file = directory.open_file(name, machine::OpenMode::read, &error,
                                                machine::NameMatch::made_by_system);
    if (!file) {
        // A missing journal is a normal outcome, so its error is cleared. Any other open failure
        // keeps its error, which lets the caller tell it from a wrong title or a missing end mark,
        // where `error` stays none.
        if (error == DosError::file_not_found) {
            error = DosError::none;
            return JournalRead::absent;
        }
        return JournalRead::broken;
    }
    std::string line;
    if (!file.read_line(line) || line != title) return JournalRead::broken;
    while (file.read_line(line)) {
        if (line == end_mark) return JournalRead::read;
        take(line);
    }
    // Without its end mark the journal was never written whole.
    return JournalRead::broken;
}

DosError write_journal(machine::DosDirectory& directory, std::string_view name,
                       std::string_view title, const std::vector<std::string>& steps) {
    JournalWriter writer(directory, name, title);
    for (const std::string& step : steps) {
        if (!writer.add(step)) return writer.error();
    }
    return writer.finish();
}

JournalWriter::JournalWriter(machine::DosDirectory& directory, std::string_view name,
                             std::string_view title)
    : directory_(directory), name_(name) {
    // A failed open leaves its reason in `error_`, and add and finish then refuse without touching
    // the file.
    file_ = directory.open_file(temporary_path(name), machine::OpenMode::write, &error_,
                                machine::NameMatch::made_by_system);
    if (file_) add(title);
}

bool JournalWriter::flush() {
    // On failure `error_` stays set, which stops every later add; nothing more is written after a
    // gap.
    if (!file_.write(text_)) {
        error_ = file_.error();
        return false;
    }
    text_.clear();
    return true;
}

bool JournalWriter::add(std::string_view step) {
    if (error_ != DosError::none) return false;
    text_ += step;
    text_ += "\r\n";
    // Written in pieces of about a megabyte: as few writes as one text, and
    // never all of a million steps in memory.
    return text_.size() < (std::size_t{1} << 20) || flush();
}

DosError JournalWriter::finish() {
    if (error_ != DosError::none || !add(end_mark) || !flush()) return error_;
    // The order matters: the contents reach the disk before the rename, so the journal's name
    // can't point at a half-written file. The directory is flushed last, to make the new name
    // itself durable.
    if (!file_.sync() || !file_.close()) return file_.error();
    std::string temporary = temporary_path(name_);
    if (DosError error =
            directory_.replace_file(temporary, name_, machine::NameMatch::made_by_system);
        error != DosError::none) {
        return error;
    }
    return directory_.sync();
}

DosError remove_journal(machine::DosDirectory& directory, std::string_view name) {
    if (DosError error = directory.remove_file(name, machine::NameMatch::made_by_system);
        error != DosError::none) {
        return error;
    }
    return directory.sync();
}

std::string content_fingerprint(std::string_view bytes) {
    // FNV-1a over 8-byte words, then the bytes left: quick, and any change
    // of a file read again shows.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    constexpr std::uint64_t prime = 0x100000001b3ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than cast, since the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, sizeof word);
        hash = (hash ^ word) * prime;
        // Multiplication carries a change only towards higher bits; this folds the high bits back
        // into the low ones.
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * prime;
    char word[48];
    // The size comes first: 20 bytes are hashed as two words and four single bytes, and give `20-`
    // and 16 hex digits. The text holds no blank, so it can stand as one word within a step.
    std::snprintf(word, sizeof word, "%zu-%016llx", bytes.size(),
                  static_cast<unsigned long long>(hash));
    return word;
}

InputStep carry_out_input_step(machine::DosDirectory& directory, std::string_view name,
                               machine::DosDirectory* moved_to, std::string_view fingerprint,
                               DosError& error, std::string_view moved_name) {
    error = DosError::none;
    // Absence means a stopped run got this far, so repeating the step succeeds without doing
    // anything.
    if (!directory.file_exists(name)) return InputStep::already_done;
    if (!fingerprint.empty()) {
        std::string bytes;
        if (!directory.read_whole_file(name, bytes, &error)) return InputStep::failed;
        // The file is left in place and `error` stays none: this is a refusal, not a failed call.
        if (content_fingerprint(bytes) != fingerprint) return InputStep::changed;
    }
    if (moved_name.empty()) moved_name = name;
    error =
        moved_to ? directory.move_file(name, *moved_to, moved_name) : directory.remove_file(name);
    return error == DosError::none ? InputStep::done : InputStep::failed;
}

// Only the first blank splits, so "a b c" gives "a" and "b c"; without a blank the argument is
// empty. Both views point into `step` and must not outlive its text.
JournalStep split_journal_step(std::string_view step) {
    std::size_t blank = step.find(' ');
    if (blank == std::string_view::npos) return {step, {}};
    return {step.substr(0, blank), step.substr(blank + 1)};
}

}  // namespace tarvo::records
