// Every line reader of the record formats on each line of any text; a
// record entry read, written again and read back is the same entry (the
// tools rewrite the records they read).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/records/capture_file.h"
#include "common/records/classes_file.h"
#include "common/records/fields.h"
#include "common/records/lesson_capture_file.h"
#include "common/records/log_file.h"
#include "common/records/numbers.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "common/records/student_record.h"
#include "common/records/task_name.h"
#include "common/records/transaction_file.h"

namespace {

void read_line(std::string_view line) {
    using namespace tarvo::records;
    (void)read_capture_line(line);
    (void)read_class_line(line);
    (void)read_log_line(line);
    (void)read_roll_book_line(line);
    (void)read_transaction_line(line);
    (void)task_line_heading(line);
    (void)task_line_name(line);
    (void)is_capture_heading(line);
    (void)capture_record_answer(line);
    (void)is_single_file_name(line);
    (void)is_lesson_path_under_tarvo(line);
    (void)read_best_score(line);
    // substr(1) drops the first character of the written form, because read_record_entry is given
    // an entry without it. The check compares entries, not text, so a line may be written
    // differently from how it was read as long as the second reading gives an equal entry.
    for_each_record_entry(line, [](const RecordEntry& entry) {
        RecordEntry again = read_record_entry(format_record_entry(entry).substr(1));
        if (!(again == entry)) {
            std::fprintf(stderr, "a record entry changed when written and read again\n");
            std::abort();
        }
    });
    // The line is a view of the fuzzer's read-only bytes, so drop_oldest_entry works on a copy.
    std::string shortened(line);
    drop_oldest_entry(shortened);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Only the line feed is cut off, so a carriage return stays in the line. "a\n\nb" gives "a",
    // an empty line and "b", while "a\n" gives just "a".
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        read_line(text.substr(0, end));
        // Without this break the last line would repeat forever: npos + 1 wraps to 0 and nothing
        // would be removed.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
