#pragma once
// How a target reads one fuzz input: a few leading bytes as switches, then
// the rest cut into the files or strings the reader takes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvo::fuzz {

// The line that separates the parts of an input holding several files.
inline constexpr std::string_view part_separator = "\n~~\n";

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next byte (0 once the input is used up).
    std::uint8_t take_byte() {
        if (rest_.empty()) return 0;
        auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    // Exactly `count` parts: the rest cut at each separator, the last part
    // taking whatever follows; missing parts are empty.
    std::vector<std::string_view> parts(std::size_t count) const;
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace tarvo::fuzz
