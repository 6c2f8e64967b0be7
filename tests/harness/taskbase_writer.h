#pragma once
// Writes taskbase files for tests and benchmarks: the 10-byte header, the
// task bodies, then the index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::testing {

struct TaskbaseTask {
    std::string name;
    std::uint16_t options = 0xA3BD;
    std::int16_t all_count = -1;
    std::int16_t max_attempts = -1;
    std::int16_t give_count = 1;
    // Body lines without line ends; each is written with CR LF, and an empty
    // line ends the body.
    std::vector<std::string> body;
};

// A complete taskbase of `tasks`.
std::string make_taskbase(const std::vector<TaskbaseTask>& tasks);

// Pieces for crafted files.
std::string taskbase_header(std::uint16_t task_count, std::uint32_t index_offset,
                            std::string_view magic = "TB");
std::string taskbase_index_entry(const TaskbaseTask& task, std::uint32_t body_offset);
void put_u16(std::string& out, std::uint16_t value);
void put_u32(std::string& out, std::uint32_t value);

}  // namespace tarvo::testing
