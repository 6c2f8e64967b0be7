/*
 * Reads a text by its DOS path and hands it on in screen bytes, whole or line by line. Opening
 * runs the stream through a UTF-8 check, keeps the verdict and the set, and rewinds; the line
 * readers then convert a line only when that verdict says so. Both share one stream, one end flag
 * and one line count, so calls to them may be mixed, and once the end is reached later calls
 * report it again.
 */
#include "common/machine/person_text_file.h"

#include <array>
#include <cstdio>

#include "common/machine/machine.h"
#include "common/machine/person_text.h"

namespace tarvo::machine {

namespace {

// A UTF-8 character takes at most four bytes, a letter with a combining
// accent three or four: this many bytes always hold `room` characters.
std::size_t raw_room(std::size_t room, bool utf8) {
    // A room of 10 gives 44 raw bytes for UTF-8, to which next adds one for the CR.
    return utf8 ? 4 * room + 4 : room;
}

// Where a cut of UTF-8 `raw` at `size` bytes falls back to the start of the
// character it would split.
std::size_t character_boundary(std::string_view raw, std::size_t size) {
    while (size > 0 && size < raw.size() &&
           (static_cast<unsigned char>(raw[size]) & 0xC0) == 0x80) {
        --size;
    }
    return size;
}

}  // namespace

Utf8Verdict judge_utf8_file(std::FILE* stream, CharacterSet preferred, bool weigh_sets) {
    Utf8Check check(weigh_sets);
    std::array<char, 65536> buffer;
    std::size_t got;
    // A malformed piece settles the answer, so the rest of the file is not read.
    while (!check.malformed() && (got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0) {
        check.feed(std::string_view(buffer.data(), got));
    }
    // A read error counts as not UTF-8, and so does pure ASCII, whose bytes need no conversion.
    return {!std::ferror(stream) && check.is_utf8_text(), check.best_set(preferred)};
}

PersonTextFile PersonTextFile::open(std::string_view dos_path, DosError* error) {
    const Machine& machine = the_machine();
    return open_judged(dos_path, machine.character_set, machine.character_set_per_file, error);
}

PersonTextFile PersonTextFile::open(std::string_view dos_path, CharacterSet set, DosError* error) {
    return open_judged(dos_path, set, false, error);
}

PersonTextFile PersonTextFile::open_judged(std::string_view dos_path, CharacterSet set,
                                           bool set_per_file, DosError* error) {
    PersonTextFile text;
    text.file_ = DosFile::open(dos_path, OpenMode::read, error);
    if (!text.file_) return text;
    Utf8Verdict verdict = judge_utf8_file(text.file_.stream(), set, set_per_file);
    text.utf8_ = verdict.utf8;
    text.set_ = verdict.best_set;
    std::clearerr(text.file_.stream());
    // The judging pass moved the stream; without going back, the first line would be read from
    // where that pass stopped.
    std::rewind(text.file_.stream());
    return text;
}

LineRead PersonTextFile::next(std::string& line, std::size_t room, LongLine long_lines,
                              bool* line_ended) {
    line.clear();
    if (line_ended) *line_ended = false;
    // Bytes after a Ctrl-Z may still be in the stream; the flag keeps them from being read as
    // lines.
    if (ended_ || !file_) return LineRead::end;
    // One byte more than the room, so a CR before the LF still fits.
    DosLine read = read_dos_line(file_.stream(), line, raw_room(room, utf8_) + 1);
    ended_ = read.ctrl_z || read.file_ended;
    if (!read.read_any) return LineRead::end;
    ++line_number_;
    if (line_ended) *line_ended = read.line_ended;
    if (!read.overflowed && !line.empty() && line.back() == '\r') line.pop_back();
    if (utf8_) {
        if (read.overflowed) line.resize(character_boundary(line, line.size()));
        line = utf8_to_screen_bytes(line, set_);
    }
    // Fitting the raw room is not enough: in a UTF-8 file with room 3, ten ASCII letters fit the
    // 17 raw bytes yet exceed the room.
    if (!read.overflowed && line.size() <= room) return LineRead::line;
    if (long_lines == LongLine::drop) {
        line.clear();
        return LineRead::too_long;
    }
    line.resize(room);
    return LineRead::line;
}

bool PersonTextFile::read_line(std::string& line) {
    line.clear();
    if (ended_ || !file_) return false;
    DosLine read = read_dos_line(file_.stream(), line);
    ended_ = read.ctrl_z || read.file_ended;
    if (!read.read_any) return false;
    ++line_number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (utf8_) line = utf8_to_screen_bytes(line, set_);
    return true;
}

bool read_person_text(std::string_view dos_path, CharacterSet set, std::string& text,
                      DosError* error) {
    std::string bytes;
    // On a failed read, text keeps what it held.
    if (!read_whole_file(dos_path, bytes, error)) return false;
    text = person_text_in(bytes, set);
    return true;
}

bool read_person_text(std::string_view dos_path, std::string& text, DosError* error) {
    const Machine& machine = the_machine();
    if (!machine.character_set_per_file) {
        return read_person_text(dos_path, machine.character_set, text, error);
    }
    std::string bytes;
    if (!read_whole_file(dos_path, bytes, error)) return false;
    // The set is chosen from the whole text, with the machine's own set winning a tie.
    Utf8Check check(true);
    check.feed(bytes);
    text = check.is_utf8_text() ? utf8_to_screen_bytes(bytes, check.best_set(machine.character_set))
                                : bytes;
    return true;
}

}  // namespace tarvo::machine
