/*
 * Gives a test a fresh machine and a host directory that the program sees as drive O:. SetUp()
 * builds both, the file helpers reach that directory through host_path(), and the key helpers
 * append to one keyboard script held by the machine. Keys have to be queued before the code that
 * waits for them runs, because TearDown() fails a test whose program asked for more keys than were
 * scripted.
 */
#include "tests/harness/lab_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/machine/clock.h"
#include "common/machine/directory_names.h"
#include "common/machine/drives.h"
#include "common/machine/font_loader.h"
#include "common/machine/us_keyboard.h"

namespace tarvo::testing {

namespace {

std::filesystem::path make_temporary_directory() {
    std::string templ = (std::filesystem::temp_directory_path() / "tarvo-lab-XXXXXX").string();
    // mkdtemp() overwrites the six X characters in this buffer and returns a pointer into it, so
    // the string must be writable. The returned path copies the name before the buffer is
    // destroyed.
    char* made = ::mkdtemp(templ.data());
    if (!made) std::abort();
    return made;
}

}  // namespace

machine::KeyWord key_for_character(unsigned char character) {
    return machine::key_for_ascii(character);
}

void LabFixture::SetUp() {
    lab_ = make_temporary_directory();
    machine_ = machine::install_test_machine();
    machine::forget_directory_listings();
    machine::drive_table().unmap_all();
    machine::drive_table().map('O', lab_);
    machine::drive_table().select_drive('O');
    // The Russian edition's session start finds the shipped font files.
    machine::set_font_directory(TARVO_SOURCE_DIR "/player");
}

void LabFixture::TearDown() {
    // EXPECT records the failure without leaving the function, so the drive and directory are
    // still cleaned up below.
    EXPECT_EQ(machine_.keyboard->waits_past_end(), 0)
        << "the program waited for keys after the keyboard script had ended";
    machine::drive_table().unmap_all();
    // With an error_code, remove_all() reports a failed removal here instead of throwing out of
    // the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(lab_, ignored);
}

std::filesystem::path LabFixture::host_path(std::string_view relative) const {
    // The argument must be a relative path: joining an absolute one would drop lab_ and point
    // outside the lab.
    return lab_ / std::filesystem::path(relative);
}

void LabFixture::write_file(std::string_view relative, std::string_view bytes) {
    std::filesystem::path path = host_path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void LabFixture::write_dos_text(std::string_view relative, std::string_view text) {
    std::string bytes;
    for (char c : text) {
        // "a\nb" is written as the four bytes a, CR, LF, b. Pass bare line feeds, since a CR
        // already in the text is kept and gets a second one.
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    write_file(relative, bytes);
}

std::string LabFixture::read_file(std::string_view relative) const {
    // A file that cannot be opened gives an empty string, the same result as an empty file.
    std::ifstream in(host_path(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void LabFixture::make_directory(std::string_view relative) {
    std::filesystem::create_directories(host_path(relative));
}

void LabFixture::type_keys(std::initializer_list<machine::KeyWord> words) {
    for (machine::KeyWord word : words) machine_.keyboard->add_key(word);
}

void LabFixture::type_text(std::string_view text) {
    for (unsigned char c : text) machine_.keyboard->add_key(key_for_character(c));
}

void LabFixture::set_calendar_time(std::int64_t seconds) {
    // Zeroing the clock first makes calendar_time() show what it adds to the set value. If it then
    // reads 3600, a request for 10000 sets 6400, and the program reads 10000.
    machine_.clock->set_calendar(0);
    machine_.clock->set_calendar(seconds - machine::calendar_time());
}

void LabFixture::wait_ms(std::uint32_t milliseconds) {
    // Nothing sleeps here: the advance joins the keyboard script, so its place among the
    // type_keys() and type_text() calls matters.
    machine_.keyboard->add_advance(milliseconds);
}

std::string LabFixture::screen_text() const {
    return machine::dump_screen_text();
}

std::string LabFixture::screen_row(int row) const {
    std::string all = machine::dump_screen_text();
    std::istringstream lines(all);
    std::string line;
    // The condition does the reading, one line per pass, so row 2 takes three reads and leaves the
    // third line.
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
}

}  // namespace tarvo::testing
