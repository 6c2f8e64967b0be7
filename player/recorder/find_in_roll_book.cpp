// find_in_roll_book: the sign-in's lookup of the typed id.
#include <string>

#include "common/machine/person_text_file.h"
#include "common/machine/services.h"
#include "common/records/record_paths.h"
#include "common/records/roll_book.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

std::optional<RollBookEntry> find_in_roll_book(std::string_view id) {
    if (!machine::server_check(std::string(records::transaction_directory))) {
        panic(ui_text(UiText::rc11_roll_book_not_found));
        return std::nullopt;
    }
    // A roll book saved as UTF-8 is read in the edition's character set,
    // one line at a time whatever its size.
    machine::PersonTextFile roll = machine::PersonTextFile::open(records::roll_book_path);
    if (!roll) {
        panic(ui_text(UiText::rc12_roll_book_not_opened));
        return std::nullopt;
    }
    std::string line;
    machine::LineRead read;
    while ((read = roll.next(line, records::roll_book_line_room)) != machine::LineRead::end) {
        if (read != machine::LineRead::line) continue;
        auto entry = records::read_roll_book_line(line);
        if (!entry || entry->id != id) continue;
        return RollBookEntry{std::string(entry->name), std::string(entry->class_directory),
                             entry->capture_answers};
    }
    return std::nullopt;
}

}  // namespace tarvo::player
