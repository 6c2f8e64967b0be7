#include "lesson/taskbase.h"

#include <string>

#include "common/machine/dos_files.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
#include "lesson/task_chain.h"
#include "lesson/task_lines.h"

namespace tarvo::player {

namespace {

std::uint16_t read_u16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t read_u32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void report_not_a_taskbase(std::string_view path) {
    panic("DB2: " + std::string(path) + " is not a valid TARVO taskbase");
}

// A run of index entries and how many of them are not loaded yet: the
// entries of one file, joined to the index only when they were read, and
// the joined index itself.
struct EntryRun {
    TaskbaseEntry* first = nullptr;
    TaskbaseEntry* last = nullptr;
    int unloaded = 0;

    void append(TaskbaseEntry& entry) {
        (last ? last->next : first) = &entry;
        last = &entry;
        if (entry.body_offset != 0) ++unloaded;
    }
};

EntryRun& joined() {
    static EntryRun index;
    return index;
}

void join(const EntryRun& run) {
    if (!run.first) return;
    EntryRun& index = joined();
    (index.last ? index.last->next : index.first) = run.first;
    index.last = run.last;
    index.unloaded += run.unloaded;
}

enum class EntryRead { read, out_of_memory, truncated };

EntryRead read_entry(ByteReader& reader, char* source, EntryRun& run) {
    ScriptLine name_line;
    if (!read_script_line(reader, LineMode::binary, name_line)) return EntryRead::truncated;
    constexpr std::size_t fields_size = 12;
    unsigned char fields[fields_size];
    if (!reader.read_exact(fields, fields_size)) return EntryRead::truncated;

    auto* entry = pool_new<TaskbaseEntry>(taskbase_pool);
    if (!entry) {
        panic(out_of_memory_message("DB3"));
        return EntryRead::out_of_memory;
    }
    entry->name = copy_text(taskbase_pool, trim(name_line.raw()));
    if (!entry->name) {
        panic(out_of_memory_message("DB4"));
        return EntryRead::out_of_memory;
    }
    entry->options = read_u16(fields);
    entry->all_count = static_cast<std::int16_t>(read_u16(fields + 2));
    entry->max_attempts = static_cast<std::int16_t>(read_u16(fields + 4));
    entry->give_count = static_cast<std::int16_t>(read_u16(fields + 6));
    entry->body_offset = read_u32(fields + 8);
    entry->source = source;
    run.append(*entry);
    return EntryRead::read;
}

// Reads the body lines of a task up to the first empty line or the end of
// the file: 1, or 0 after a panic screen.
int read_task_body(ByteReader& reader, TaskRecord& task) {
    AnswerEntry* recent_answer = nullptr;  // `&` lines belong to this body's answers only
    ScriptLine buffer;
    while (read_script_line(reader, LineMode::binary, buffer)) {
        std::string_view line = trim(buffer.raw());
        if (line.empty()) break;
        if (!add_body_line(task, recent_answer, line)) return 0;
    }
    return 1;
}

}  // namespace

bool attach_taskbase(std::string_view dos_path) {
    machine::DosFile file = machine::DosFile::open(dos_path, machine::OpenMode::read);
    if (!file) {
        panic("DB1: Cannot open " + std::string(dos_path));
        return false;
    }
    ByteReader reader(file.stream());
    unsigned char header[taskbase_header_size];
    if (!reader.read_exact(header, sizeof header) || read_u16(header) != taskbase_magic) {
        report_not_a_taskbase(dos_path);
        return false;
    }
    std::uint16_t task_count = read_u16(header + 2);
    if (!reader.seek(read_u32(header + 4))) {
        report_not_a_taskbase(dos_path);
        return false;
    }
    char* source = copy_text(taskbase_pool, dos_path);
    if (!source) {
        panic(out_of_memory_message("DB4"));
        return false;
    }
    EntryRun run;
    for (int i = 0; i < task_count; ++i) {
        switch (read_entry(reader, source, run)) {
            case EntryRead::read: break;
            case EntryRead::out_of_memory:
                join(run);  // the entries read so far stay
                return false;
            case EntryRead::truncated:
                // An index that ends before its N entries is no taskbase of
                // ours; nothing of it is attached.
                report_not_a_taskbase(dos_path);
                return false;
        }
    }
    join(run);
    return true;
}

TaskRecord* load_task(TaskbaseEntry& entry) {
    std::string_view source = entry.source ? std::string_view(entry.source) : std::string_view{};
    machine::DosFile file = machine::DosFile::open(source, machine::OpenMode::read);
    if (!file) {
        panic("DB8: Couldn't open file " + std::string(source));
        return nullptr;
    }
    ByteReader reader(file.stream());
    if (!reader.seek(entry.body_offset)) return nullptr;

    auto* task = pool_new<TaskRecord>(task_pool);
    if (!task) {
        panic(out_of_memory_message("DB9"));
        return nullptr;
    }
    task->name = copy_text(task_pool, entry.name ? std::string_view(entry.name) : "");
    if (!task->name) {
        panic(out_of_memory_message("DB10"));
        return nullptr;
    }
    task->options = entry.options;
    task->give_count = entry.give_count;
    task->max_attempts = entry.max_attempts;
    task->all_count = entry.all_count;
    // A task that failed halfway never joins the chain, so nothing can find
    // it by name and the entry may be tried again.
    if (!read_task_body(reader, *task)) return nullptr;
    append_to_task_chain(*task);
    if (entry.body_offset != 0) --joined().unloaded;
    entry.body_offset = 0;
    return task;
}

void detach_taskbases() {
    pool_release(taskbase_pool);
    joined() = EntryRun{};
}

TaskbaseEntry* taskbase_index() {
    return joined().first;
}
int unloaded_entry_count() {
    return joined().unloaded;
}

void drop_taskbase_entry(TaskbaseEntry& entry) {
    if (entry.body_offset != 0) --joined().unloaded;
    entry.body_offset = 0;
}

}  // namespace tarvo::player
