#include "tests/harness/lab_fixture.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/machine/drives.h"

namespace tarvo::testing {

namespace {

// Scan codes of the US keyboard for the printable ASCII characters 0x20..0x7E.
constexpr std::array<std::uint8_t, 95> us_scan_codes = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

std::filesystem::path make_temporary_directory() {
    std::string templ = (std::filesystem::temp_directory_path() / "tarvo-lab-XXXXXX").string();
    char* made = ::mkdtemp(templ.data());
    if (!made) std::abort();
    return made;
}

}  // namespace

machine::KeyWord key_for_character(unsigned char character) {
    if (character >= 0x20 && character < 0x7F) {
        return machine::make_key(us_scan_codes[character - 0x20], character);
    }
    return machine::make_key(0, character);
}

void LabFixture::SetUp() {
    lab_ = make_temporary_directory();
    machine_ = machine::install_test_machine();
    machine::drive_table().unmap_all();
    machine::drive_table().map('O', lab_);
    machine::drive_table().select_drive('O');
}

void LabFixture::TearDown() {
    EXPECT_EQ(machine_.keyboard->waits_past_end(), 0)
        << "the program waited for keys after the keyboard script had ended";
    machine::drive_table().unmap_all();
    std::error_code ignored;
    std::filesystem::remove_all(lab_, ignored);
}

std::filesystem::path LabFixture::host_path(std::string_view relative) const {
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
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    write_file(relative, bytes);
}

std::string LabFixture::read_file(std::string_view relative) const {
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

void LabFixture::wait_ms(std::uint32_t milliseconds) { machine_.keyboard->add_advance(milliseconds); }

std::string LabFixture::screen_text() const { return machine::dump_screen_text(); }

std::string LabFixture::screen_row(int row) const {
    std::string all = machine::dump_screen_text();
    std::istringstream lines(all);
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
}

}  // namespace tarvo::testing
