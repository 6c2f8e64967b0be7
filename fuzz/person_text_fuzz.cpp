// A file a person wrote, read the streaming way (the UTF-8 judgement in
// pieces, lines one at a time into a room of characters) against the same
// bytes taken whole: the judgement is the same whatever the pieces, every
// line is the whole text's line, and a line cut to its room is the first
// `room` characters of that line. The first byte chooses the character set
// (bit 0) and the piece length (the rest of it); the second the room.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/person_text.h"
#include "common/machine/person_text_file.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"

namespace {

using namespace tarvo;

void fail(const char* what) {
    std::fprintf(stderr, "person text: %s\n", what);
    std::abort();
}

// The lines of the whole text as DOS text mode reads them: up to a Ctrl-Z,
// each without its LF and the CR before it.
std::vector<std::string> whole_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    if (std::size_t end = bytes.find('\x1A'); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
    }
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string line(bytes.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    std::size_t room = input.take_byte() % 90;
    machine::CharacterSet set =
        (switches & 1) ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;
    std::size_t piece = 1 + (switches >> 1);
    std::string_view bytes = input.rest();

    bool utf8 = machine::is_utf8_text(bytes);
    machine::Utf8Check check;
    for (std::size_t at = 0; at < bytes.size(); at += piece) check.feed(bytes.substr(at, piece));
    if (check.is_utf8_text() != utf8) fail("the pieces judge the text otherwise");

    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    lab.write_file("TEXT", bytes);
    std::vector<std::string> expected = whole_lines(bytes);
    for (std::string& line : expected) {
        if (utf8) line = machine::utf8_to_screen_bytes(line, set);
    }

    machine::PersonTextFile whole = machine::PersonTextFile::open("TEXT", set);
    machine::PersonTextFile cut = machine::PersonTextFile::open("TEXT", set);
    if (!whole || !cut || whole.utf8() != utf8) fail("the file is judged otherwise");
    std::string line;
    for (const std::string& wanted : expected) {
        if (!whole.read_line(line) || line != wanted) fail("a line differs from the whole text's");
        if (cut.next(line, room, machine::LongLine::cut) != machine::LineRead::line) {
            fail("a line was not read");
        }
        if (wanted.compare(0, line.size(), line) != 0) fail("a cut line is no start of the line");
        // A byte order mark takes bytes but no character: a line holding
        // marks may come out shorter, never otherwise.
        bool marks = std::string_view(bytes).find("\xEF\xBB\xBF") != std::string_view::npos;
        if (!marks && line.size() != std::min(room, wanted.size())) {
            fail("a cut line is not its room long");
        }
    }
    if (whole.read_line(line) || cut.next(line, room) != machine::LineRead::end) {
        fail("a line more than the whole text has");
    }
    return 0;
}
