/*
 * Sorts more records than memory should hold. Records gather in one buffer, each behind its
 * length, and a full buffer is sorted and appended to a work file as one run. Once finish has been
 * called, a Reader hands the records out in order: straight from the buffer if nothing was
 * spilled, otherwise by merging the runs through a heap. The calls go add, finish, read, and a
 * Reader points back into its SortedRuns, which must outlive it.
 */
#include "tools/recupdate/sorted_runs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarvo::tools::recupdate {

namespace {

using machine::DosError;

constexpr std::size_t length_bytes = sizeof(std::uint32_t);
// Each run is read through a buffer of its own.
constexpr std::size_t read_buffer_bytes = 1 << 16;

// A short read at end of file sets no errno and counts as an I/O error; this relies on advance
// clearing errno beforehand.
DosError read_failure() {
    return errno == 0 ? DosError::io_error : machine::dos_error_from_errno(errno);
}

}  // namespace

SortedRuns::SortedRuns(machine::DosDirectory& directory, std::string work_name, Less less,
                       std::size_t run_bytes)
    : directory_(directory), work_name_(std::move(work_name)), less_(less), run_bytes_(run_bytes) {}

SortedRuns::~SortedRuns() {
    // Removed only if this object created it, so a sort that stayed in memory touches no file.
    work_.close();
    if (made_work_file_) directory_.remove_file(work_name_, machine::NameMatch::made_by_system);
}

std::string_view SortedRuns::gathered(std::uint32_t offset) const {
    std::uint32_t length = 0;
    // Copied out with memcpy because records of any length leave the next prefix unaligned.
    std::memcpy(&length, buffer_.data() + offset, length_bytes);
    return std::string_view(buffer_).substr(offset + length_bytes, length);
}

// With run_bytes 1000, two records of 496 bytes take 500 each with their prefixes, at offsets 0
// and 500; the second fills the buffer to 1000 and spills it.
DosError SortedRuns::add(std::string_view record) {
    // Room for a whole run at once: a growing buffer would double past the
    // bound. Pages not written to take no memory.
    if (buffer_.capacity() < run_bytes_ && run_bytes_ < UINT32_MAX / 2)
        buffer_.reserve(run_bytes_ + (1 << 16));
    auto length = static_cast<std::uint32_t>(record.size());
    offsets_.push_back(static_cast<std::uint32_t>(buffer_.size()));
    buffer_.append(reinterpret_cast<const char*>(&length), length_bytes);
    buffer_.append(record);
    ++count_;
    // A run may not pass 4 GB: its offsets are 32 bits.
    if (buffer_.size() >= std::min<std::size_t>(run_bytes_, UINT32_MAX / 2)) return spill();
    return DosError::none;
}

void SortedRuns::sort_gathered() {
    // Only the offsets move, not the records. Stable, so equal records keep the order of adding
    // within a run.
    std::stable_sort(offsets_.begin(), offsets_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return less_(gathered(a), gathered(b));
    });
}

DosError SortedRuns::spill() {
    // Reached from finish when the last add has just spilled; without it an empty run would be
    // listed.
    if (offsets_.empty()) return DosError::none;
    sort_gathered();
    DosError error = DosError::none;
    if (!work_) {
        work_ = directory_.open_file(work_name_, machine::OpenMode::write, &error,
                                     machine::NameMatch::made_by_system);
        if (!work_) return error;
        made_work_file_ = true;
    }
    // The run in order, through one buffer of the run's size at most.
    std::string run;
    run.reserve(std::min(buffer_.size(), run_bytes_));
    // Runs lie end to end: after one of 1000 bytes, the next extent starts at offset 1000.
    Extent extent{written_, 0};
    auto flush = [&] {
        if (!work_.write(run)) return false;
        extent.bytes += run.size();
        run.clear();
        return true;
    };
    for (std::uint32_t offset : offsets_) {
        std::string_view record = gathered(offset);
        // Copies the length prefix along with the record, so the file has the same layout as the
        // buffer.
        run.append(buffer_, offset, length_bytes + record.size());
        if (run.size() >= read_buffer_bytes * 16 && !flush()) return work_.error();
    }
    if (!flush()) return work_.error();
    written_ += extent.bytes;
    runs_.push_back(extent);
    buffer_.clear();
    offsets_.clear();
    return DosError::none;
}

DosError SortedRuns::finish() {
    if (runs_.empty()) {
        sort_gathered();
        return DosError::none;
    }
    if (DosError error = spill(); error != DosError::none) return error;
    // Swapped with empty ones because clear would keep the capacity, and the merge needs neither.
    std::string().swap(buffer_);
    std::vector<std::uint32_t>().swap(offsets_);
    // Closed before any Reader opens the file, so that buffered bytes have been written and a late
    // write error still shows.
    if (!work_.close()) return work_.error();
    return DosError::none;
}

SortedRuns::Reader SortedRuns::read() const {
    Reader reader;
    reader.runs_ = this;
    for (const Extent& extent : runs_) {
        auto run = std::make_unique<Reader::Run>();
        DosError error = DosError::none;
        // A handle for each run, since the merge reads them in turn and each needs its own
        // position.
        run->file = directory_.open_file(work_name_, machine::OpenMode::read, &error,
                                         machine::NameMatch::made_by_system);
        if (!run->file) {
            reader.error_ = error;
            return reader;
        }
        // setvbuf has to come before any other operation on the stream, hence before the seek.
        std::setvbuf(run->file.stream(), nullptr, _IOFBF, read_buffer_bytes);
        if (::fseeko(run->file.stream(), static_cast<off_t>(extent.offset), SEEK_SET) != 0) {
            reader.error_ = read_failure();
            return reader;
        }
        run->left = extent.bytes;
        reader.open_.push_back(std::move(run));
    }
    return reader;
}

bool SortedRuns::Reader::advance(Run& run) {
    if (run.left == 0) return false;
    std::uint32_t length = 0;
    errno = 0;
    // The length is checked against what is left of the run before the record is resized, so a
    // damaged prefix cannot ask for more than the run holds. A record of 3 bytes takes 7 from
    // left.
    if (run.left < length_bytes ||
        std::fread(&length, 1, length_bytes, run.file.stream()) != length_bytes ||
        run.left - length_bytes < length) {
        error_ = read_failure();
        return false;
    }
    run.record.resize(length);
    if (length > 0 && std::fread(run.record.data(), 1, length, run.file.stream()) != length) {
        error_ = read_failure();
        return false;
    }
    run.left -= length_bytes + length;
    return true;
}

bool SortedRuns::Reader::next(std::string_view& record) {
    if (error_ != DosError::none || !runs_) return false;
    if (runs_->runs_.empty()) {
        if (position_ >= runs_->offsets_.size()) return false;
        record = runs_->gathered(runs_->offsets_[position_++]);
        return true;
    }
    // A heap of the runs by their current records; an earlier run first
    // among equal records, so that the merge keeps the order of adding.
    auto later = [&](std::size_t a, std::size_t b) {
        const std::string& x = open_[a]->record;
        const std::string& y = open_[b]->record;
        // The standard heap keeps the largest in front, so "later" as the order puts the earliest
        // record there.
        if (runs_->less_(y, x)) return true;
        if (runs_->less_(x, y)) return false;
        return a > b;
    };
    if (last_ == SIZE_MAX) {
        for (std::size_t i = 0; i < open_.size(); ++i) {
            if (advance(*open_[i])) heap_.push_back(i);
            if (error_ != DosError::none) return false;
        }
        std::make_heap(heap_.begin(), heap_.end(), later);
    } else {
        // The run handed out last is advanced only now, because the caller's view pointed into its
        // record until this call. It leaves the heap first, while its old record still fits the
        // heap's order, and returns with its new one unless it is used up.
        std::pop_heap(heap_.begin(), heap_.end(), later);
        heap_.pop_back();
        if (advance(*open_[last_])) {
            heap_.push_back(last_);
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
        if (error_ != DosError::none) return false;
    }
    if (heap_.empty()) return false;
    last_ = heap_.front();
    record = open_[last_]->record;
    return true;
}

}  // namespace tarvo::tools::recupdate
