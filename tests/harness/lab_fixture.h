#pragma once
// The test machine with a laboratory tree: a temporary directory mapped as O:,
// a scripted keyboard, a fake clock and the headless screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/machine/test_machine.h"

namespace tarvo::testing {

class LabFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host directory behind O:.
    const std::filesystem::path& lab() const { return lab_; }
    std::filesystem::path host_path(std::string_view relative) const;
    // Writes `bytes` as they are into the lab (directories are made as needed).
    void write_file(std::string_view relative, std::string_view bytes);
    // Writes DOS text: every "\n" of `text` becomes CR LF.
    void write_dos_text(std::string_view relative, std::string_view text);
    std::string read_file(std::string_view relative) const;
    void make_directory(std::string_view relative);

    // Keyboard script.
    void type_keys(std::initializer_list<machine::KeyWord> words);
    // Printable ASCII (and bytes of the screen set) typed one by one.
    void type_text(std::string_view text);
    void wait_ms(std::uint32_t milliseconds);
    // The calendar time the programs read from now on, in seconds since 1970.
    void set_calendar_time(std::int64_t seconds);

    // The screen as the program stored it.
    std::string screen_text() const;
    std::string screen_row(int row) const;  // trailing blanks removed, UTF-8

    machine::TestMachine machine_;

private:
    std::filesystem::path lab_;
};

// The scan code a US keyboard gives a printable ASCII character.
machine::KeyWord key_for_character(unsigned char character);

}  // namespace tarvo::testing
