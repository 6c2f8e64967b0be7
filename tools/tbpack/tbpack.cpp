/*
 * Builds a taskbase from lesson-script text and writes it to disk. pack_tasks reads the same
 * converted text twice, once through the lesson loader for names and options and once through
 * task_bodies for the raw body lines, and pairs the two results by position. It lays out the
 * header, the bodies and then the index, whose entries point back at the bodies. run_tbpack reads
 * the source and puts the finished bytes in place through a temporary file.
 */
#include "tools/tbpack/tbpack.h"

#include <cstdint>
#include <limits>

#include "common/machine/dos_files.h"
#include "common/machine/lesson_argument.h"
#include "common/machine/person_text.h"
#include "lesson/lesson.h"
#include "lesson/pools.h"
#include "lesson/script_lines.h"
#include "lesson/taskbase.h"

namespace tarvo::tools::tbpack {

namespace {

// Writes the low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void put_u16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// The low word goes first, so all four bytes run from lowest to highest.
void put_u32(std::string& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

bool is_body_kind(char c) {
    return c == '!' || c == '/' || c == '?' || c == '+' || c == '-' || c == '&';
}

// The body lines of each named task of the script, as the loader reads them.
std::vector<std::vector<std::string>> task_bodies(std::string_view text) {
    std::vector<std::vector<std::string>> bodies;
    bool in_named_task = false;
    player::ByteReader reader(text);
    player::ScriptLine piece;
    while (player::read_script_line(reader, player::LineMode::text, piece)) {
        std::string_view line = player::trim(piece.raw());
        if (line.empty()) continue;
        if (line.front() == '#') {
            // The name lies between # and the first <: in "#A1 <MAX 3>" the < is at 4, so three
            // characters from 1 are taken and trimmed to "A1". Without a < the length is huge and
            // substr stops at the end of the line.
            std::string_view name = player::trim(line.substr(1, line.find('<') - 1));
            // An unnamed task gets no list, and its body lines are skipped until the next named
            // one. An extra list here would shift the bodies of the tasks after it.
            in_named_task = !name.empty();
            if (in_named_task) bodies.emplace_back();
        } else if (in_named_task && is_body_kind(line.front())) {
            bodies.back().emplace_back(line);
        }
    }
    return bodies;
}

machine::CharacterSet character_set_of(player::Edition edition) {
    return edition == player::Edition::russian ? machine::CharacterSet::cyrillic
                                               : machine::CharacterSet::cp437;
}

}  // namespace

PackResult pack_tasks(std::string_view source, player::Edition edition) {
    PackResult result;
    // The loader and task_bodies must both see this converted text, or their tasks might not pair
    // up.
    std::string text = machine::person_text_in(source, character_set_of(edition));

    // The options come from the player's own loader.
    std::string failure;
    player::Lesson lesson = player::Lesson::from_bytes(
        text, {edition, [&](std::string_view message) { failure = std::string(message); }});
    bool loaded = lesson.complete();
    std::vector<std::vector<std::string>> bodies = task_bodies(text);

    // The record points into the lesson's tasks, so the index has to be written before the lesson
    // is released below.
    struct Entry {
        std::string name;
        const player::TaskRecord* record;
        std::uint32_t body_offset;
    };
    std::vector<Entry> entries;
    // Room for the header, whose index offset is known only at the end. With it in place,
    // packed.size() is already an offset from the start of the file.
    std::string packed(player::taskbase_header_size, '\0');
    std::size_t index = 0;
    for (player::TaskRecord* task = lesson.first_task(); task && index < bodies.size();
         task = task->next, ++index) {
        entries.push_back(
            {task->name ? task->name : "", task, static_cast<std::uint32_t>(packed.size())});
        for (const std::string& line : bodies[index]) packed += line + "\r\n";
        packed += "\r\n";  // an empty line ends the body
    }
    // Errors are only noted here; returning at once would skip the release of the lesson and the
    // pools below.
    if (!loaded) {
        result.error = "the tasks cannot be read: " + failure;
    } else if (entries.size() > std::numeric_limits<std::uint16_t>::max()) {
        result.error =
            "a taskbase holds at most 65535 tasks, not " + std::to_string(entries.size());
    }
    std::uint32_t index_offset = static_cast<std::uint32_t>(packed.size());
    // An index entry is the name line, then options, the three counts and the body offset, 12
    // bytes in the order dump_taskbase reads them.
    for (const Entry& entry : entries) {
        packed += entry.name + "\r\n";
        put_u16(packed, entry.record->options);
        put_u16(packed, static_cast<std::uint16_t>(entry.record->all_count));
        put_u16(packed, static_cast<std::uint16_t>(entry.record->max_attempts));
        put_u16(packed, static_cast<std::uint16_t>(entry.record->give_count));
        put_u32(packed, entry.body_offset);
    }
    // The offsets above were cut to 32 bits. No offset exceeds the final size, so this one test
    // covers them all.
    if (result.error.empty() && packed.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = "the taskbase would be larger than 4 GiB";
    }
    lesson = player::Lesson();  // the tasks released before the other pools
    player::pool_release_all();
    if (!result.error.empty()) return result;

    // Ten bytes: the mark, the task count, the index offset and a zero word. Replacing as many
    // bytes as are put in keeps the body offsets valid.
    std::string header = "TB";
    put_u16(header, static_cast<std::uint16_t>(entries.size()));
    put_u32(header, index_offset);
    put_u16(header, 0);
    packed.replace(0, header.size(), header);
    result.packed = true;
    result.taskbase = std::move(packed);
    result.task_count = static_cast<int>(entries.size());
    return result;
}

int run_tbpack(const std::vector<std::string>& arguments, player::Edition edition,
               std::ostream& out, std::ostream& err) {
    if (arguments.size() != 2) {
        err << "tbpack: name the source and the taskbase (tbpack SOURCE TASKBASE)\n";
        return 2;
    }
    const std::string& source_name = arguments[0];
    const std::string& target = arguments[1];
    std::string source;
    if (!machine::read_whole_file(machine::lesson_argument_dos_path(source_name), source)) {
        err << "tbpack: cannot read " << source_name << '\n';
        return 1;
    }
    PackResult result = pack_tasks(source, edition);
    if (!result.packed) {
        err << "tbpack: " << source_name << ": " << result.error << '\n';
        return 1;
    }
    // Written beside the target and renamed over it, so a reader sees the
    // old taskbase or the new one.
    std::string temporary = target + ".$$$";
    machine::DosError error = machine::DosError::none;
    machine::DosFile file = machine::DosFile::open(temporary, machine::OpenMode::write, &error);
    // Each step runs only if the one before succeeded, and the file must be closed without error
    // before it may replace the target.
    bool written = file && file.write(result.taskbase) && file.close();
    if (written) error = machine::replace_file(temporary, target);
    if (!written || error != machine::DosError::none) {
        // Removes the temporary file whether the writing or the replacing failed.
        machine::remove_file(temporary);
        err << "tbpack: cannot write " << target << ": " << machine::dos_error_text(error) << '\n';
        return 1;
    }
    out << target << ": " << result.task_count << " tasks packed from " << source_name << '\n';
    return 0;
}

}  // namespace tarvo::tools::tbpack
