/*
 * Builds taskbase files in memory as byte strings, with numbers stored low byte first.
 * make_taskbase writes the bodies first and notes where each starts, because the index entries and
 * the header need offsets known only then. The piece functions check nothing, so a test can
 * combine them into files whose counts and offsets disagree.
 */
#include "tests/harness/taskbase_writer.h"

namespace tarvo::testing {

void put_u16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put_u32(std::string& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string taskbase_header(std::uint16_t task_count, std::uint32_t index_offset,
                            std::string_view magic) {
    std::string header(magic.substr(0, 2));
    put_u16(header, task_count);
    put_u32(header, index_offset);
    put_u16(header, 0);
    return header;
}

std::string taskbase_index_entry(const TaskbaseTask& task, std::uint32_t body_offset) {
    std::string entry = task.name + "\r\n";
    put_u16(entry, task.options);
    // The cast keeps the bits, so -1 goes out as FF FF.
    put_u16(entry, static_cast<std::uint16_t>(task.all_count));
    put_u16(entry, static_cast<std::uint16_t>(task.max_attempts));
    put_u16(entry, static_cast<std::uint16_t>(task.give_count));
    put_u32(entry, body_offset);
    return entry;
}

std::string make_taskbase(const std::vector<TaskbaseTask>& tasks) {
    std::string bodies;
    std::vector<std::uint32_t> offsets;
    constexpr std::uint32_t header_size = 10;
    for (const TaskbaseTask& task : tasks) {
        // Offsets count from the start of the file: if the first body is the one line "ab", it
        // takes 4 + 2 bytes, so the tasks start at 10 and 16.
        offsets.push_back(header_size + static_cast<std::uint32_t>(bodies.size()));
        for (const std::string& line : task.body) bodies += line + "\r\n";
        bodies += "\r\n";
    }
    std::string index;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        index += taskbase_index_entry(tasks[i], offsets[i]);
    auto index_offset = static_cast<std::uint32_t>(header_size + bodies.size());
    return taskbase_header(static_cast<std::uint16_t>(tasks.size()), index_offset) + bodies + index;
}

}  // namespace tarvo::testing
