/*
 * Splits a line with one cursor, insisting on the first three fields and leaving the rest
 * optional.
 */
#include "common/records/roll_book.h"

#include "common/records/fields.h"

namespace tarvo::records {

std::optional<RollBookLine> read_roll_book_line(std::string_view line) {
    FieldCursor fields(line);
    auto id = fields.next();
    auto name = fields.next();
    auto class_directory = fields.next();
    if (!id || !name || !class_directory) return std::nullopt;
    RollBookLine entry{*id, *name, *class_directory, std::nullopt, std::nullopt, false};

    // Taking the rest from a copy leaves the original cursor at field 4.
    FieldCursor after = fields;
    entry.after_class_directory = after.rest();

    entry.class_code = fields.next();
    // Starts with the class code itself, so a code such as `LOGIC` also switches capture on.
    for (auto flag = entry.class_code; flag; flag = fields.next()) {
        if (flag->starts_with("LOG")) entry.capture_answers = true;
    }
    return entry;
}

}  // namespace tarvo::records
