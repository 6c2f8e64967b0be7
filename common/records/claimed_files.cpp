/*
 * Finds the transaction and capture files that are ready to be worked on and claims them by
 * renaming, so that the extension alone shows a file's state. Listing pairs each input with its
 * claimed name, and claim performs the rename when it is still due. Separately, session files are
 * read to learn which students are still at work, judged by the last entry and by the time passed
 * since the latest one.
 */
#include "common/records/claimed_files.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/machine/find_file.h"
#include "common/records/capture_file.h"
#include "common/records/dos_text.h"
#include "common/records/numbers.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"

namespace tarvo::records {

std::string with_extension(std::string_view name, std::string_view extension) {
    // Without a dot rfind gives npos, which the minimum turns into the full length, so "ANNA"
    // simply gains the extension. With several dots only the part after the last is replaced.
    std::string_view base = name.substr(0, std::min(name.rfind('.'), name.size()));
    std::string result(base);
    result += '.';
    result += extension;
    return result;
}

namespace {

bool has_extension(std::string_view name, std::string_view extension) {
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == extension;
}

}  // namespace

std::vector<ClaimedInput> list_inputs(const std::vector<std::string>& listed,
                                      std::string_view extension,
                                      std::string_view claimed_extension) {
    // Claimed names are gathered first because the listing may have any order. If both forms of a
    // file exist, only the claimed one is returned: the other could not take a name already in
    // use, so it stays out of the list as long as the claimed file is there.
    std::set<std::string> claimed;
    for (const std::string& name : listed) {
        if (has_extension(name, claimed_extension)) claimed.insert(name);
    }
    std::vector<ClaimedInput> inputs;
    for (const std::string& name : listed) {
        if (has_extension(name, claimed_extension)) {
            inputs.push_back({with_extension(name, extension), name, true});
        } else if (has_extension(name, extension)) {
            std::string claimed_name = with_extension(name, claimed_extension);
            if (!claimed.contains(claimed_name)) inputs.push_back({name, claimed_name, false});
        }
    }
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const ClaimedInput& a, const ClaimedInput& b) { return a.name < b.name; });
    return inputs;
}

std::string claimed_name_of(std::string_view name) {
    if (has_extension(name, transaction_extension))
        return with_extension(name, claimed_transaction_extension);
    if (has_extension(name, capture_extension))
        return with_extension(name, claimed_capture_extension);
    // An empty name tells the caller that the file is of neither kind.
    return {};
}

SessionProgress read_session_progress(std::string_view bytes) {
    SessionProgress session;
    DosTextLines lines(bytes);
    std::string_view line;
    if (!lines.next(line)) return session;
    session.id = line;
    if (!lines.next(line)) return session;
    session.has_first_lines = true;
    session.latest_time = read_time(line);
    while (lines.next(line)) {
        TransactionLine read = read_transaction_line(line);
        if (read.kind == TransactionLine::Kind::skipped) continue;
        // Each entry that is not skipped overwrites this, so the last one decides: a login after a
        // logout opens the session again.
        session.ended = read.kind == TransactionLine::Kind::logout;
        // The maximum is kept, so an entry with an earlier time, as after a clock set back, does
        // not make the session look older.
        session.latest_time = std::max(session.latest_time, read.time);
    }
    return session;
}

bool session_is_over(const SessionProgress& session, std::int64_t now) {
    // A file without its first two lines counts as over, and so does one whose latest time lies
    // exactly the abandonment period back.
    return !session.has_first_lines || session.ended ||
           session.latest_time + abandoned_after_seconds <= now;
}

std::set<std::string> students_in_session(machine::DosDirectory& transact, std::int64_t now) {
    std::vector<std::string> names;
    std::string pattern = path_in(transaction_directory, "*.REC");
    std::string name;
    std::uint16_t attribute = 0;
    // The first call starts the search and those with a null pattern continue it. All names are
    // collected before any file is read.
    for (bool found = machine::find_file(pattern.c_str(), name, attribute); found;
         found = machine::find_file(nullptr, name, attribute)) {
        if (is_single_file_name(name)) names.push_back(name);
    }
    // On a file server each read is a round trip: several are under way at once.
    constexpr unsigned reading_threads = 4;
    std::vector<std::string> contents;
    std::vector<machine::DosError> errors;
    transact.read_listed_files(names, contents, errors, reading_threads);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The results line up with the names by index. A file that could not be read is passed
        // over, so its student is not reported.
        if (errors[i] != machine::DosError::none) continue;
        SessionProgress session = read_session_progress(contents[i]);
        if (!session_is_over(session, now)) ids.insert(session.id);
    }
    return ids;
}

// The input is marked only after the rename succeeded, so a failed claim leaves it unchanged and
// can be tried again; an input already claimed is accepted without touching the disk.
machine::DosError claim(machine::DosDirectory& directory, ClaimedInput& input) {
    if (input.is_claimed) return machine::DosError::none;
    machine::DosError error = directory.rename_within(input.name, input.claimed);
    if (error == machine::DosError::none) input.is_claimed = true;
    return error;
}

}  // namespace tarvo::records
