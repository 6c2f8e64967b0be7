/*
 * Turns text fields into integers through one digit scanner. read_time passes its 64-bit result
 * on, the count reader narrows it to 16 bits, and the score and tasks reader uses the scanner's
 * stop position to find the slash.
 */
#include "common/records/numbers.h"

#include <algorithm>
#include <limits>

namespace tarvo::records {

namespace {

struct LeadingNumber {
    std::int64_t value = 0;
    bool has_digits = false;
    std::size_t end = 0;  // index after the last character read
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

LeadingNumber read_leading_number(std::string_view text) {
    LeadingNumber number;
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number.has_digits = true;
        int digit = text[i] - '0';
        // Tests before multiplying, so the sum can't overflow: after 922337203685477580 a digit 7
        // still gives the exact limit, while 8 gives the limit by saturation. Once there, further
        // digits keep it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // The magnitude never exceeds the maximum, so negating it can't overflow.
    number.value = negative ? -magnitude : magnitude;
    number.end = number.has_digits ? i : 0;
    return number;
}

int clamp_to_16_bits(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

std::int64_t read_time(std::string_view text) {
    return read_leading_number(text).value;
}

int read_count(std::string_view text) {
    return clamp_to_16_bits(read_leading_number(text).value);
}

ScoreAndTasks read_score_and_tasks(std::string_view text) {
    ScoreAndTasks result;
    LeadingNumber score = read_leading_number(text);
    if (!score.has_digits) return result;
    result.score = clamp_to_16_bits(score.value);
    // The slash must directly follow the score's digits: `7/10` stops at index 1 and reads 10 from
    // index 2, but `7 /10` leaves tasks at 0.
    if (score.end < text.size() && text[score.end] == '/') {
        result.tasks = read_count(text.substr(score.end + 1));
    }
    return result;
}

}  // namespace tarvo::records
