/*
 * Packs a transaction entry and its lessons into one flat byte string for the sorted runs, and
 * reads it back as views into those bytes. The fields stand in a fixed order, sort key first, and
 * carry no tags, so writers and readers must agree on order and width. `GroupedEntries` walks the
 * sorted records and marks where one student's entries begin and end.
 */
#include "tools/recupdate/entry_record.h"

#include <cstring>

#include "common/records/claimed_files.h"
#include "tools/recupdate/transaction_entry.h"

namespace tarvo::tools::recupdate {

namespace {

constexpr std::uint8_t claimed_flag = 1;
constexpr std::uint8_t needs_class_flag = 2;

template <typename Number>
void put(std::string& record, Number value) {
    record.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void put_text(std::string& record, std::string_view text) {
    put(record, static_cast<std::uint32_t>(text.size()));
    record += text;
}

template <typename Number>
Number take(std::string_view& bytes) {
    Number value{};
    // Copied, not read through a pointer: after a text of arbitrary length a number may stand at
    // an unaligned address.
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return value;
}

// The result points into the record's bytes, so it is valid only as long as they are.
std::string_view take_text(std::string_view& bytes) {
    auto length = take<std::uint32_t>(bytes);
    std::string_view text = bytes.substr(0, length);
    bytes.remove_prefix(length);
    return text;
}

// The sort key alone: id, login time, file name.
struct EntryKey {
    std::string_view id;
    std::int64_t login_time;
    std::string_view file_name;
};

EntryKey decode_key(std::string_view record) {
    EntryKey key{};
    key.id = take_text(record);
    key.login_time = take<std::int64_t>(record);
    key.file_name = take_text(record);
    return key;
}

}  // namespace

std::string EntryView::claimed_name() const {
    return claimed ? records::with_extension(file_name, records::claimed_transaction_extension)
                   : std::string(file_name);
}

void encode_entry(const TransactionEntry& entry, std::string& record) {
    record.clear();
    put_text(record, entry.id);
    put(record, entry.login_time);
    put_text(record, entry.file_name);
    put(record, static_cast<std::uint8_t>((entry.claimed ? claimed_flag : 0) |
                                          (entry.needs_class ? needs_class_flag : 0)));
    put(record, entry.problems);
    put_text(record, entry.fingerprint);
    // The lesson count, zero until `set_lesson_count` fills it in; lessons are appended behind it.
    put(record, std::uint32_t{0});
}

void encode_lesson(std::string_view lesson_path, const records::RecordEntry& result,
                   std::string& record) {
    put_text(record, lesson_path);
    put(record, result.time);
    put(record, static_cast<std::int32_t>(result.score));
    put(record, static_cast<std::int32_t>(result.tasks));
}

void set_lesson_count(std::string& record, std::uint32_t count) {
    // The count follows the fingerprint, the last field before the lessons.
    std::string_view rest = record;
    take_text(rest);
    take<std::int64_t>(rest);
    take_text(rest);
    take<std::uint8_t>(rest);
    take<std::uint16_t>(rest);
    take_text(rest);
    // Overwrites in place, so the record keeps its length. With id `AB`, file name `AB.R01` and an
    // empty fingerprint the offset is 6 + 8 + 10 + 1 + 2 + 4 = 31.
    std::memcpy(record.data() + (rest.data() - record.data()), &count, sizeof count);
}

EntryView decode_entry(std::string_view record) {
    EntryView view;
    view.id = take_text(record);
    view.login_time = take<std::int64_t>(record);
    view.file_name = take_text(record);
    auto flags = take<std::uint8_t>(record);
    view.claimed = (flags & claimed_flag) != 0;
    view.needs_class = (flags & needs_class_flag) != 0;
    view.problems = take<std::uint16_t>(record);
    view.fingerprint = take_text(record);
    view.lesson_count = take<std::uint32_t>(record);
    view.lessons = record;
    return view;
}

EntryLesson next_lesson(std::string_view& lessons) {
    EntryLesson lesson;
    lesson.lesson_path = take_text(lessons);
    lesson.result.time = take<std::int64_t>(lessons);
    lesson.result.score = take<std::int32_t>(lessons);
    lesson.result.tasks = take<std::int32_t>(lessons);
    return lesson;
}

// Compares decoded fields, since raw bytes would order ids by their length prefix: `B` would come
// before `AB`.
bool entry_before(std::string_view a, std::string_view b) {
    EntryKey x = decode_key(a);
    EntryKey y = decode_key(b);
    if (x.id != y.id) return x.id < y.id;
    if (x.login_time != y.login_time) return x.login_time < y.login_time;
    return x.file_name < y.file_name;
}

GroupedEntries::GroupedEntries(const SortedRuns& runs) : reader_(runs.read()) {}

bool GroupedEntries::next() {
    if (!started_) {
        started_ = true;
        has_ahead_ = reader_.next(ahead_);
        first_ = true;
    } else {
        if (!has_ahead_) return false;
        // The previous entry's `last_` tells whether this one opens a group. For ids A, A, B,
        // first/last go true/false, false/true, true/true, and `group_` rises once, at B.
        first_ = last_;
        if (last_) ++group_;
    }
    if (!has_ahead_) return false;
    // `entry_` holds views into `current_`, so the bytes are copied before the reader moves on.
    current_.assign(ahead_);
    entry_ = decode_entry(current_);
    has_ahead_ = reader_.next(ahead_);
    // Needs the record ahead; equal ids are adjacent because the runs are sorted by id first.
    last_ = !has_ahead_ || decode_key(ahead_).id != entry_.id;
    return true;
}

}  // namespace tarvo::tools::recupdate
