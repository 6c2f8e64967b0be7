#pragma once
// A laboratory directory of its own for a test that runs the real binaries:
// made fresh under the temporary directory and removed with everything in it
// when the test ends.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::testing {

// The path of one of the built programs ("player", "recupdate").
std::string built_program(std::string_view name);

class TempLab {
public:
    TempLab();
    ~TempLab();
    TempLab(const TempLab&) = delete;
    TempLab& operator=(const TempLab&) = delete;

    // False when the directory could not be made; path() is empty then.
    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

    void make_directories(std::initializer_list<const char*> relatives) const;
    // Writes DOS text: every "\n" of `text` becomes CR LF.
    void write_dos_text(std::string_view relative, std::string_view text) const;
    // The bytes of a file of the lab (`relative`) or anywhere (absolute); empty when missing.
    std::string read(const std::filesystem::path& file) const;

    // `program` and its `arguments` started through `sh -c` in the lab (or
    // its `directory`), which is drive O:; once it ends the shell shows
    // "exit status N" and keeps the terminal pane for reading.
    std::vector<std::string> command(const std::string& program,
                                     const std::vector<std::string>& arguments = {},
                                     std::string_view directory = "") const;
    // Runs the shell command line `line` in the lab; its exit status, or -1
    // when it did not end by itself.
    int run(const std::string& line) const;

private:
    std::filesystem::path path_;
};

}  // namespace tarvo::testing
