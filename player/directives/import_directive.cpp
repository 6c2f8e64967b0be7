// IM: a text file shown line by line through put_text in a window. While it
// runs, the file's directives may change attributes and insert text but not
// address other windows, switch, or import again.
#include <string>

#include "common/machine/person_text_file.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_context.h"
#include "player/directives/directive_handlers.h"
#include "player/directives/directive_state.h"
#include "player/directives/put_text.h"
#include "player/directives/window_argument.h"

namespace tarvo::player {

namespace {

// Lines were read into a 255-byte buffer: longer ones arrive in pieces.
constexpr std::size_t longest_piece = 254;

machine::PersonTextFile open_import_file(const std::string& name) {
    machine::PersonTextFile file = machine::PersonTextFile::open(name);
    if (file) return file;
    return machine::PersonTextFile::open(path_in_lesson_directory(name));
}

// ImportActive for the life of one import, cleared however it ends; the
// output goes back to the window that was current before.
class ImportScope {
public:
    ImportScope() : saved_window_(directive_state().output.current_window) {
        directive_state().output.import_active = true;
    }
    ~ImportScope() {
        directive_state().output.import_active = false;
        directive_state().output.current_window = saved_window_;
    }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

private:
    WindowRecord* saved_window_;
};

bool show_line(WindowRecord* window, std::string line) {
    line += '\n';
    for (std::size_t at = 0; at < line.size(); at += longest_piece) {
        if (!put_text(window, std::string_view(line).substr(at, longest_piece))) return false;
    }
    return true;
}

}  // namespace

DirectiveResult handle_im(WindowRecord*& current, ArgumentScanner& args) {
    if (directive_state().output.import_active) return DirectiveResult::not_handled;
    WindowArgument target =
        read_window_argument(current, args, QuestionForm::whole_word, NamedWindow::create);
    if (!target.usable || !target.window || target.next.empty()) {
        return DirectiveResult::not_handled;
    }
    machine::PersonTextFile file = open_import_file(target.next);
    if (!file) return DirectiveResult::not_handled;

    ImportScope importing;
    std::string line;
    while (file.read_line(line)) {
        if (!show_line(target.window, line)) return DirectiveResult::not_handled;
    }
    return DirectiveResult::handled;
}

}  // namespace tarvo::player
