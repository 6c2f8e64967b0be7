#pragma once
// The one way to read a file a person writes by its DOS path: lesson
// scripts, imported and phrase files, the roll book and the classes file
// (the string file, and the sources lsncheck and tbpack take whole, go
// through person_text_in with their edition's set).
// A file saved as UTF-8 (the way every Linux editor saves) is read in the
// edition's character set, one in the edition's own bytes as it stands,
// whichever program reads it (person_text.h). Which of the two a file is
// gets decided once for the whole file, by a pass that keeps nothing of it;
// lines are then read one at a time into a bounded room, so memory stays
// flat whatever the file's size.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/machine/charset.h"
#include "common/machine/dos_error.h"
#include "common/machine/dos_files.h"

namespace tarvo::machine {

enum class LineRead {
    line,      // a line that fits its room (or was cut to it)
    too_long,  // a line longer than the room: read to its end and dropped whole
    end,       // no further line (end of file, a Ctrl-Z, a read error)
};

// What becomes of a line longer than its room.
enum class LongLine {
    drop,  // too_long: no part of it is taken for a line
    cut,   // its first `room` characters, the rest skipped
};

class PersonTextFile {
public:
    PersonTextFile() = default;
    // In the running edition's character set (for a batch tool, the set
    // that shows the file's letters: Machine::character_set_per_file).
    static PersonTextFile open(std::string_view dos_path, DosError* error = nullptr);
    static PersonTextFile open(std::string_view dos_path, CharacterSet set,
                               DosError* error = nullptr);

    explicit operator bool() const { return file_.is_open(); }
    // The file is UTF-8 text and is read converted.
    bool utf8() const { return utf8_; }

    // The next line in the set's bytes without its CR LF or LF, at most
    // `room` characters: a cut falls between characters, never inside one.
    // `line_ended` tells whether the line had a line end (the last line of a
    // file may have none). A Ctrl-Z (0x1A) ends the text, as in DOS text mode.
    LineRead next(std::string& line, std::size_t room, LongLine long_lines = LongLine::drop,
                  bool* line_ended = nullptr);
    // The next line of any length (a script's, an imported file's); false at
    // the end of the text.
    bool read_line(std::string& line);
    // The 1-based number of the line `next` or `read_line` gave last.
    std::size_t line_number() const { return line_number_; }

private:
    static PersonTextFile open_judged(std::string_view dos_path, CharacterSet set,
                                      bool set_per_file, DosError* error);
    DosFile file_;
    CharacterSet set_ = CharacterSet::cp437;
    bool utf8_ = false;
    bool ended_ = false;
    std::size_t line_number_ = 0;
};

// The whole text of a file a person wrote, in the bytes of `set` (CR LF and
// everything after a Ctrl-Z kept, as the bytes are); false, with the reason
// in `error` when given, when it cannot be read.
bool read_person_text(std::string_view dos_path, CharacterSet set, std::string& text,
                      DosError* error = nullptr);
// The same in the running edition's character set (for a batch tool, the
// set that shows the file's letters).
bool read_person_text(std::string_view dos_path, std::string& text, DosError* error = nullptr);

// Whether the rest of `stream` is UTF-8 text (is_utf8_text of it, read in
// pieces) and, when `weigh_sets`, the set that shows its letters best.
struct Utf8Verdict {
    bool utf8 = false;
    CharacterSet best_set = CharacterSet::cp437;
};
Utf8Verdict judge_utf8_file(std::FILE* stream, CharacterSet preferred, bool weigh_sets);

}  // namespace tarvo::machine
