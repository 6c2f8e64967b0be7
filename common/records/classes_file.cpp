/*
 * Splits a class line into views of the caller's text; rest() takes the code, so colons inside it
 * are kept.
 */
#include "common/records/classes_file.h"

#include "common/records/fields.h"

namespace tarvo::records {

std::optional<ClassLine> read_class_line(std::string_view line) {
    FieldCursor fields(line);
    auto name = fields.next();
    auto instructor = fields.next();
    auto code = fields.rest();
    if (!name || !instructor || !code) return std::nullopt;
    return ClassLine{*name, *instructor, *code};
}

}  // namespace tarvo::records
