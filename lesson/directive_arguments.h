#pragma once
// Reading directive arguments. Arguments follow the keyword, separated by
// blanks, commas, semicolons or colons; `>` ends the directive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::player {

// The next argument token of `rest` (possibly empty), which moves past it:
// blanks before it skipped, never past `>`; the token up to a separator or
// `>`, at most max_token_length characters kept; exactly one separator after
// it consumed, so `,,` or ` ,` gives an empty token and two blanks do not.
std::string next_argument_token(std::string_view& rest);
// Every token of `rest` up to the directive's `>` (or the end), empty ones
// included.
std::vector<std::string> remaining_argument_tokens(std::string_view& rest);

// The argument reading of one directive, given to its handler: the scan's
// place is the handler's own, so nothing carries from one directive to the
// next.
class ArgumentScanner {
public:
    // Over `text`, from the directive's keyword to the end of the text written.
    explicit ArgumentScanner(std::string_view text) : text_(text), rest_(text) {}

    std::string_view text() const { return text_; }

    // The next argument token, read as next_argument_token reads it. With a
    // position the scan restarts there; the first call on the keyword
    // returns the keyword itself. At `>` or the end every call returns an
    // empty token.
    std::string next(std::optional<std::string_view> position = std::nullopt) {
        if (position) rest_ = *position;
        return next_argument_token(rest_);
    }
    // The keyword itself, the scan restarted there.
    std::string first() { return next(text_); }

    // Every token from the scan's place to the directive's `>` (or the end),
    // empty ones included.
    std::vector<std::string> remaining() { return remaining_argument_tokens(rest_); }

private:
    std::string_view text_;
    std::string_view rest_;
};

}  // namespace tarvo::player
