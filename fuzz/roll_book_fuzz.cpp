// The sign-in's roll book lookup on any roll book, then the session record
// opened for the student it finds. The first byte chooses the edition (bit
// 0) and whether the roll book is saved as UTF-8 (bit 1: the bytes that
// follow are taken as the edition's screen bytes and written as UTF-8); the
// first line after it is the typed id, kept as the sign-in keeps it; the rest
// is \TARVO\TRANSACT\ROLL.
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/machine/charset.h"
#include "common/machine/machine.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_lab.h"
#include "fuzz/support/player_state.h"
#include "lesson/edition.h"
#include "player/base/session.h"
#include "player/recorder/session_record.h"
#include "player/session/sign_in.h"

namespace {

// The id as the sign-in reads it from the keyboard: no control characters,
// at most its limit of characters.
std::string typed_id(std::string_view line) {
    std::string id;
    for (char c : line) {
        if (static_cast<unsigned char>(c) < 32) continue;
        if (id.size() >= static_cast<std::size_t>(tarvo::player::student_id_limit)) break;
        id += c;
    }
    return id;
}

// ASCII as it stands (line ends stay line ends), every other byte as the
// UTF-8 of its glyph.
std::string as_utf8(std::string_view bytes, tarvo::machine::CharacterSet set) {
    std::string text;
    for (char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            tarvo::machine::append_glyph_utf8(text, byte, set);
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    fuzz::FuzzLab& lab = fuzz::FuzzLab::fresh();
    fuzz::begin_player_input();
    bool russian = switches & 1;
    player::set_current_edition(russian ? player::Edition::russian : player::Edition::general);
    machine::the_machine().character_set =
        russian ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;
    lab.make_record_tree();

    std::string_view rest = input.rest();
    std::size_t line_end = rest.find('\n');
    std::string id = typed_id(rest.substr(0, line_end));
    std::string_view roll =
        line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
    machine::CharacterSet set = machine::the_machine().character_set;
    lab.write_file("TARVO/TRANSACT/ROLL", (switches & 2) ? as_utf8(roll, set) : std::string(roll));

    if (!id.empty()) {
        if (std::optional<player::RollBookEntry> entry = player::find_in_roll_book(id)) {
            player::Session session{.student_id = std::string(id), .entry = *entry};
            if (entry->log_answers) session.log_answers = true;
            session.recording_on = player::open_session_record(session);
            if (session.recording_on) player::close_session_record();
        }
    }
    // The recorder writes into the transaction directory and nowhere else.
    if (!lab.only_files_under("TARVO/TRANSACT")) std::abort();
    fuzz::end_player_input();
    return 0;
}
