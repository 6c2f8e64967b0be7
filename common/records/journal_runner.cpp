#include "common/records/journal_runner.h"

#include "common/records/journal.h"
#include "common/records/tool_messages.h"

namespace tarvo::records {

namespace {

std::string message(const ToolJournal& journal, std::string_view step, std::string_view what) {
    std::string text(step);
    text += journal.separator;
    text += what;
    text += ' ';
    text += journal.path;
    return text;
}

}  // namespace

bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const ReadSteps& read_steps, const CarryOut& carry_out) {
    std::vector<std::string> lines;
    machine::DosError error = machine::DosError::none;
    switch (read_journal(directory, journal.name, journal.title, lines, error)) {
        case JournalRead::absent: return true;
        case JournalRead::broken:
            print_system_error(
                err, message(journal, step, "cannot read"),
                error == machine::DosError::none ? machine::DosError::access_denied : error);
            return false;
        case JournalRead::read: break;
    }
    if (!read_steps(lines)) {
        err << step << journal.separator << journal.path << " is not a journal of " << journal.tool
            << '\n';
        return false;
    }
    out << announcement;
    return carry_out() && remove_tool_journal(directory, journal, step, err);
}

bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const StepAction& check_step,
                    const StepAction& carry_out_step, const CarryOut& carry_out) {
    bool ours = true;
    machine::DosError error = machine::DosError::none;
    auto check = [&](std::string_view line) { ours = ours && check_step(line); };
    switch (read_journal(directory, journal.name, journal.title, check, error)) {
        case JournalRead::absent: return true;
        case JournalRead::broken:
            print_system_error(
                err, message(journal, step, "cannot read"),
                error == machine::DosError::none ? machine::DosError::access_denied : error);
            return false;
        case JournalRead::read: break;
    }
    if (!ours) {
        err << step << journal.separator << journal.path << " is not a journal of " << journal.tool
            << '\n';
        return false;
    }
    out << announcement;
    bool done = true;
    auto carry_out_each = [&](std::string_view line) { done = done && carry_out_step(line); };
    if (read_journal(directory, journal.name, journal.title, carry_out_each, error) !=
        JournalRead::read) {
        print_system_error(err, message(journal, step, "cannot read"),
                           error == machine::DosError::none ? machine::DosError::io_error : error);
        return false;
    }
    return done && carry_out() && remove_tool_journal(directory, journal, step, err);
}

bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step, const std::vector<std::string>& steps,
                        std::ostream& err) {
    machine::DosError error = write_journal(directory, journal.name, journal.title, steps);
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot write"), error);
    return false;
}

bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step,
                        const std::function<bool(JournalWriter& writer)>& add_steps,
                        std::ostream& err) {
    JournalWriter writer(directory, journal.name, journal.title);
    machine::DosError error = machine::DosError::none;
    if (!add_steps(writer)) {
        error = writer.error() == machine::DosError::none ? machine::DosError::io_error
                                                          : writer.error();
    } else {
        error = writer.finish();
    }
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot write"), error);
    return false;
}

bool remove_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                         std::string_view step, std::ostream& err) {
    machine::DosError error = remove_journal(directory, journal.name);
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot remove"), error);
    return false;
}

}  // namespace tarvo::records
