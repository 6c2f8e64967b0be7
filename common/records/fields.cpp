/*
 * Walks a line once from left to right. next() and rest() share position_, so the order of calls
 * decides what each returns.
 */
#include "common/records/fields.h"

namespace tarvo::records {

std::optional<std::string_view> FieldCursor::next() {
    while (position_ < line_.size() && line_[position_] == separator_) ++position_;
    if (position_ >= line_.size()) return std::nullopt;
    std::size_t start = position_;
    std::size_t end = line_.find(separator_, start);
    if (end == std::string_view::npos) end = line_.size();
    // The separator that ends the field is used up with it.
    position_ = end < line_.size() ? end + 1 : end;
    return line_.substr(start, end - start);
}

// Separators are not skipped here: after one next(), `a::b` leaves `:b`, and `a:` leaves none.
std::optional<std::string_view> FieldCursor::rest() {
    if (position_ >= line_.size()) return std::nullopt;
    std::string_view rest = line_.substr(position_);
    position_ = line_.size();
    return rest;
}

}  // namespace tarvo::records
