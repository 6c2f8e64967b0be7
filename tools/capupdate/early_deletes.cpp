// The answers file and the deletes it makes safe ahead of the journal.
#include "tools/capupdate/early_deletes.h"

#include <algorithm>
#include <charconv>

#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/records/claimed_files.h"
#include "common/records/journal.h"
#include "common/records/record_paths.h"

namespace tarvo::tools::capupdate {

namespace {

constexpr std::string_view line_end = "\r\n";
// Files written to the answers file at most at once while deletes wait.
constexpr std::size_t most_per_piece = 1024;

bool is_claimed_capture_name(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (!records::is_single_file_name(name) || dot == std::string_view::npos) return false;
    return machine::equal_ignoring_case(name.substr(dot + 1), records::claimed_capture_extension);
}

}  // namespace

void append_saved_answers(std::string& text, const SavedAnswers& saved) {
    text += saved.claimed;
    text += ' ';
    text += saved.fingerprint;
    text += ' ';
    text += std::to_string(saved.bytes.size());
    text += line_end;
    text += saved.bytes;
    text += line_end;
}

std::vector<SavedAnswers> read_saved_answers(std::string_view text) {
    std::vector<SavedAnswers> entries;
    std::string title = std::string(answers_file_title) + std::string(line_end);
    if (!text.starts_with(title)) return entries;
    text.remove_prefix(title.size());
    while (!text.empty()) {
        std::size_t end = text.find(line_end);
        if (end == std::string_view::npos) break;
        std::string_view header = text.substr(0, end);
        std::size_t first = header.find(' ');
        std::size_t second = first == std::string_view::npos ? first : header.find(' ', first + 1);
        if (second == std::string_view::npos) break;
        std::string_view size_text = header.substr(second + 1);
        std::size_t size = 0;
        auto [stop, failure] =
            std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
        if (failure != std::errc() || stop != size_text.data() + size_text.size()) break;
        std::size_t start = end + line_end.size();
        if (text.size() - start < size || text.size() - start - size < line_end.size() ||
            text.substr(start + size, line_end.size()) != line_end) {
            break;
        }
        SavedAnswers saved{std::string(header.substr(0, first)),
                           std::string(header.substr(first + 1, second - first - 1)),
                           text.substr(start, size)};
        // A torn or foreign entry ends what the file can tell.
        if (!is_claimed_capture_name(saved.claimed) ||
            records::content_fingerprint(saved.bytes) != saved.fingerprint) {
            break;
        }
        entries.push_back(std::move(saved));
        text.remove_prefix(start + size + line_end.size());
    }
    return entries;
}

EarlyDeletes::EarlyDeletes(machine::DosDirectory answers,
                           std::vector<machine::DosDirectory> deleting, std::size_t least_per_piece)
    : answers_(std::move(answers)),
      deleting_(std::move(deleting)),
      least_per_piece_(std::max<std::size_t>(least_per_piece, 1)) {
    threads_.emplace_back([this] { write_answers(); });
    for (machine::DosDirectory& directory : deleting_)
        threads_.emplace_back([this, &directory] { delete_files(directory); });
}

EarlyDeletes::~EarlyDeletes() {
    finish();
}

void EarlyDeletes::add(std::string claimed, std::string fingerprint, std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        files_.push_back(SavedAnswers{std::move(claimed), std::move(fingerprint), bytes});
        outcome_.saved.push_back(false);
        outcome_.deleted.push_back(false);
    }
    more_to_write_.notify_one();
}

// Writes whatever was added since the last write, as one piece, and flushes
// it: the files are added faster than a flush takes, so the pieces grow to
// what the disk keeps up with. Once a piece is on the disk its files go to
// the delete threads. After a failed write or flush nothing more is
// deleted here (the pass's journal deletes the rest).
void EarlyDeletes::write_answers() {
    machine::DosFile file;
    std::string text;
    for (;;) {
        std::size_t first = 0;
        std::vector<const SavedAnswers*> piece;
        {
            std::unique_lock lock(mutex_);
            // Each flush costs the disk what the deletes need of it: a piece
            // is written when the delete threads run short of files.
            more_to_write_.wait(lock, [&] {
                std::size_t waiting = files_.size() - next_to_write_;
                return stopping_ || waiting >= most_per_piece ||
                       (waiting >= least_per_piece_ && to_delete_.size() < deleting_.size());
            });
            if (stopping_) break;
            first = next_to_write_;
            for (std::size_t i = first; i < files_.size(); ++i) {
                piece.push_back(&files_[i]);
                outcome_.saved[i] = true;
            }
            next_to_write_ = files_.size();
            outcome_.answers_made = true;
        }
        text.clear();
        bool made_now = !file;
        if (made_now) {
            file = answers_.open_file(answers_file_name, machine::OpenMode::write, nullptr,
                                      machine::NameMatch::made_by_system);
            if (!file) break;
            text += answers_file_title;
            text += line_end;
        }
        for (const SavedAnswers* saved : piece) append_saved_answers(text, *saved);
        if (!file.write(text) || !file.sync()) break;
        // The file's name on the disk, before any file it holds is deleted.
        if (made_now && answers_.sync() != machine::DosError::none) break;
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < piece.size(); ++i) to_delete_.push_back(first + i);
        }
        more_to_delete_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        writer_done_ = true;
    }
    more_to_delete_.notify_all();
}

void EarlyDeletes::delete_files(machine::DosDirectory& directory) {
    for (;;) {
        std::size_t index = 0;
        std::string claimed;
        {
            std::unique_lock lock(mutex_);
            more_to_delete_.wait(lock, [&] { return writer_done_ || !to_delete_.empty(); });
            if (to_delete_.empty()) return;
            index = to_delete_.front();
            to_delete_.pop_front();
            claimed = files_[index].claimed;
            if (to_delete_.size() < deleting_.size()) more_to_write_.notify_one();
        }
        bool deleted = directory.remove_file(claimed, machine::NameMatch::made_by_system) ==
                       machine::DosError::none;
        std::lock_guard lock(mutex_);
        outcome_.deleted[index] = deleted;
    }
}

EarlyDeletes::Outcome EarlyDeletes::finish() {
    if (!finished_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        more_to_write_.notify_all();
        more_to_delete_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        finished_ = true;
    }
    return outcome_;
}

}  // namespace tarvo::tools::capupdate
