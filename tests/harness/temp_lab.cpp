/*
 * Makes a fresh directory, resolves relative names against it and deletes it with the object. An
 * empty path_ marks a failed start, so callers check made() first: relative names would otherwise
 * fall in the current directory. Programs run either through command(), which only builds an
 * argument list for a terminal, or through run(), which waits for the end.
 */
#include "tests/harness/temp_lab.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo::testing {

std::string built_program(std::string_view name) {
    return std::string(TARVO_BIN_DIR) + "/" + std::string(name);
}

TempLab::TempLab() {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string templ = (std::filesystem::temp_directory_path() / "tarvo-e2e-XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
}

TempLab::~TempLab() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempLab::make_directories(std::initializer_list<const char*> relatives) const {
    for (const char* relative : relatives) std::filesystem::create_directories(path_ / relative);
}

void TempLab::write_dos_text(std::string_view relative, std::string_view text) const {
    std::ofstream out(path_ / relative, std::ios::binary);
    for (char c : text) {
        if (c == '\n') out << '\r';
        out << c;
    }
}

std::string TempLab::read(const std::filesystem::path& file) const {
    // An absolute `file` replaces path_ in this join.
    std::ifstream in(path_ / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TempLab::command(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          std::string_view directory) const {
    // The program arrives as $0 and the directory as $1; shift drops the directory, so "$@" is
    // just the arguments, with their spaces and quotes intact.
    std::vector<std::string> command = {
        "sh", "-c", "cd \"$1\" && shift && \"$0\" \"$@\"; echo \"exit status $?\"; sleep 60",
        program, (directory.empty() ? path_ : path_ / directory).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

int TempLab::run(const std::string& line) const {
    int status = std::system(("cd '" + path_.string() + "' && " + line).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tarvo::testing
