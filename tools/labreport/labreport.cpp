// labreport's command line, its run and its output files.
#include "tools/labreport/labreport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/machine/dos_names.h"
#include "common/machine/drives.h"
#include "common/records/record_paths.h"
#include "lesson/edition.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"
#include "tools/labreport/report.h"

namespace tarvo::tools {

// parse prints this list after its errors, and main passes it to the program description. A const
// pointer at namespace scope has internal linkage unless an extern declaration came first, so the
// header must stay included above. A new option needs an entry in the table of
// labreport_option_takes_value, a branch in parse and a line in labreport_help as well.
const char* const labreport_usage =
    "[--lesson LESSON]... [--was OLD.LSN] [--top N] [--russian] [--csv DIR] [--html FILE]";

namespace {

using namespace labreport;

// What parse hands to run_labreport. For the three text options an empty string means not given,
// so an empty value on the command line counts as absent too. A repeated --was, --csv, --html or
// --top keeps its last value, while each --lesson adds an entry.
struct Options {
    std::vector<std::string> lessons;  // lesson paths, upper case; empty: every lesson
    std::string old_script;            // --was: a DOS path
    std::string csv_directory;
    std::string html_file;
    bool russian = false;
    // Has to agree with the default that labreport_help states.
    int top = 5;
};

}  // namespace

const char* const labreport_help =
    "labreport reads the laboratory tree (the roll book, the classes file, the\n"
    "permanent records, the students' logs of completed lessons, the lesson\n"
    "capture files and the lesson scripts) and reports, without changing any\n"
    "file:\n"
    "  - per lesson task: responses, students, the share judged right, the share\n"
    "    right at the first try, the most frequent wrong answers, and the typed\n"
    "    answers that no pattern of the task fits, with a candidate pattern;\n"
    "  - per lesson: the distribution of the students' best scores and the pass\n"
    "    rate, as the score summaries decided it (the PASS setting the lesson's\n"
    "    summary uses, read as the player reads the script);\n"
    "  - re-judging: every captured answer whose judgement would change under the\n"
    "    script as it is now (with --was, compared with that old script);\n"
    "  - per class: each student's best score per lesson, and who has not done a\n"
    "    lesson yet.\n"
    "\n"
    "  --lesson LESSON  only this lesson (a lesson path such as \\TARVO\\LAB1\\FRENCH;\n"
    "                   repeatable)\n"
    "  --was OLD.LSN    re-judge against this earlier version of the script\n"
    "                   (a DOS path on the laboratory drives; needs one --lesson)\n"
    "  --top N          how many frequent wrong answers per task (default 5)\n"
    "  --russian        the laboratory's texts are in the Russian edition's set\n"
    "  --csv DIR        write the tables as CSV files into DIR (a host path, made\n"
    "                   when missing) instead of the text report\n"
    "  --html FILE      write one self-contained HTML page (a host path) instead of\n"
    "                   the text report\n"
    "With --csv or --html the standard output gets one summary line. A CSV cell\n"
    "that a spreadsheet would take for a formula (one beginning with -, =, + or @)\n"
    "is written with a leading apostrophe, so it stays text.\n"
    "\n"
    "exit status: 0; 1 when a --lesson names no lesson of the laboratory, the\n"
    "--was script cannot be read, or the report or an output file cannot be\n"
    "written; 2 for a malformed command line.\n";

namespace {

// Reads the arguments in one pass. On a malformed line it writes the reason to `err` and returns
// nothing, which run_labreport turns into status 2 before it reads any of the laboratory.
std::optional<Options> parse(const std::vector<std::string>& arguments, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takes_value = false;
        // Unknown options end here, so the chain below has no final else. An option that is in the
        // table but has no branch below would be accepted and then ignored.
        if (!labreport_option_takes_value(argument, takes_value)) {
            err << "labreport: unknown argument '" << argument << "'\nusage: labreport "
                << labreport_usage << "\n";
            return std::nullopt;
        }
        std::string value;
        if (takes_value) {
            if (i + 1 >= arguments.size()) {
                err << "labreport: " << argument << " needs a value\nusage: labreport "
                    << labreport_usage << "\n";
                return std::nullopt;
            }
            // Moving `i` on steps over the value, so the loop does not read it as an option.
            value = arguments[++i];
        }
        if (argument == "--lesson") {
            std::string path = machine::to_upper_ascii(value);
            // A script's file name is taken for its lesson path: `tarvo\lab1\french.lsn` ends as
            // `\TARVO\LAB1\FRENCH`, the form Lesson::path has. Upper case comes first, so the
            // suffix test needs one spelling only. The size test keeps a bare `.LSN` from becoming
            // an empty path.
            if (path.size() > 4 && path.ends_with(".LSN")) path.resize(path.size() - 4);
            if (!path.starts_with("\\")) path = "\\" + path;
            options.lessons.push_back(path);
        } else if (argument == "--was") {
            options.old_script = value;
        } else if (argument == "--csv") {
            options.csv_directory = value;
        } else if (argument == "--html") {
            options.html_file = value;
        } else if (argument == "--russian") {
            options.russian = true;
        } else if (argument == "--top") {
            char* end = nullptr;
            long top = std::strtol(value.c_str(), &end, 10);
            // The empty value needs its own test, because strtol then leaves `end` at the
            // terminator, just as after a full number. `12x` stops at the `x` and is refused. A
            // number too large for a long comes back as the largest long and fails the range test,
            // so the cast to int below loses nothing.
            if (value.empty() || *end != '\0' || top < 0 || top > 1000) {
                err << "labreport: --top wants a number from 0 to 1000\n";
                return std::nullopt;
            }
            options.top = static_cast<int>(top);
        }
    }
    // Tested after the loop, so --was and --lesson may come in either order. Entries are counted,
    // not different lessons: the same lesson given twice is refused too.
    if (!options.old_script.empty() && options.lessons.size() != 1) {
        err << "labreport: --was needs exactly one --lesson\nusage: labreport " << labreport_usage
            << "\n";
        return std::nullopt;
    }
    return options;
}

// The drive letter behind which the host directory `directory` lies for
// this run: a letter already mapped to it, else a free one (from D on) mapped
// to it, so the output is written and replaced by the machine layer's own
// services. None when no letter is free.
std::optional<char> output_drive(const std::filesystem::path& directory) {
    machine::DriveTable& table = machine::drive_table();
    std::error_code error;
    // The absolute path with its links resolved is what gets mapped, so the mapping does not
    // depend on the working directory or on how the caller spelled the path.
    std::filesystem::path wanted = std::filesystem::canonical(directory, error);
    if (error) return std::nullopt;
    std::optional<char> free;
    // Going down from Z overwrites `free` at each unmapped letter, so it ends as the lowest one:
    // with D and E in use and F to Z unmapped, it ends as F. It is used only after the whole range
    // has shown no letter that already leads to the directory.
    for (char letter = 'Z'; letter >= 'D'; --letter) {
        std::optional<std::filesystem::path> root = table.host_root(letter);
        if (!root) {
            free = letter;
            continue;
        }
        // Compares the directories themselves and not their spelling, so a root reached through a
        // link still matches. An error counts as no match and the search goes on.
        if (std::filesystem::equivalent(*root, wanted, error)) return letter;
    }
    // Every CSV table comes through here on its own. The letter mapped for the first is found
    // again by the loop for the next, so one directory takes up one letter.
    if (!free || !table.map(*free, wanted)) return std::nullopt;
    return free;
}

// Writes `text` to the host file `path`: into a temporary file beside it,
// then put in its place by machine::replace_file, so a report that was there
// stays whole until the new one is complete.
bool write_host_file(const std::filesystem::path& path, const std::string& text,
                     std::ostream& err) {
    auto fail = [&](const std::string& why) {
        err << "labreport: cannot write " << path.string() << ": " << why << "\n";
        return false;
    };
    // A bare file name has an empty parent path, which is_directory would refuse, so it stands for
    // the current directory.
    std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code error_code;
    if (!std::filesystem::is_directory(directory, error_code)) return fail("no such directory");
    std::optional<char> drive = output_drive(directory);
    if (!drive) return fail("no drive letter is free for its directory");
    std::string name = path.filename().string();
    // A path such as `out/` has an empty file name, and `.` and `..` name directories, so none of
    // them can follow the drive letter as a file to write.
    if (name.empty() || name == "." || name == "..") return fail("not a file name");
    // A file made by the machine layer gets an upper-case name; one made
    // first under the name as given keeps it (an empty file, until replaced).
    int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A negative result is not treated as a failure: with O_EXCL the call also fails when the
    // report is already there, which is the normal case on a second run.
    if (made >= 0) ::close(made);
    std::string target = std::string(1, *drive) + ":\\" + name;
    std::string temporary = records::temporary_path(target);
    machine::DosError error = machine::DosError::none;
    machine::DosFile file = machine::DosFile::open(temporary, machine::OpenMode::write, &error);
    // Each step runs only when the one before it succeeded, and closing counts as part of writing:
    // replace_file is reached only with a temporary file that was closed without error.
    bool written = file && file.write(text) && file.close();
    if (written) error = machine::replace_file(temporary, target);
    if (!written || error != machine::DosError::none) {
        machine::remove_file(temporary);
        return fail(error != machine::DosError::none ? machine::dos_error_text(error)
                                                     : std::strerror(errno));
    }
    return true;
}

// The one line the standard output gets when the report goes to files.
std::string summary_line(const Report& report, const Options& options, bool written) {
    std::size_t responses = 0;
    for (const LessonAnalysis& lesson : report.lessons) {
        for (const TaskAnalysis& task : lesson.tasks)
            responses += static_cast<std::size_t>(task.responses);
    }
    // Only 1 takes the singular, so an empty result reads `0 lessons`.
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string line = "labreport: " + count(report.lessons.size(), "lesson", "lessons") + ", " +
                       count(responses, "response", "responses") + ", " +
                       count(report.changes.size(), "re-judged answer", "re-judged answers");
    // Each part brings its own leading space, so the line ends as `; tables in out, page
    // day.html`, or as `; not all written: page day.html` after a failure. One part at least is
    // there, since run_labreport asks for this line only when --csv or --html was given.
    std::string where;
    if (!options.csv_directory.empty()) where += " tables in " + options.csv_directory;
    if (!options.html_file.empty())
        where += std::string(where.empty() ? "" : ",") + " page " + options.html_file;
    return line + (written ? ";" : "; not all written:") + where;
}

// The laboratory the report was made from: the host directory of the
// server drive.
std::string laboratory_name() {
    // The drive's name stands in when O has no host directory.
    std::optional<std::filesystem::path> root = machine::drive_table().host_root('O');
    return root ? root->string() : std::string("O:");
}

// ProgressFunction is a plain function pointer without a context argument, so the switch has to
// live outside show_progress. run_labreport sets it before read_lab, and it stays off when
// standard error is not a terminal, which keeps carriage returns out of a redirected log.
bool progress_on = false;

void show_progress(const char* what, std::size_t count) {
    if (!progress_on) return;
    static std::size_t last = 0;
    // A count of 0 is shown at once and resets `last`. Otherwise a step of 10000 is needed: after
    // 10000, 15000 is skipped and 20000 shown. A count below `last` is shown as well, because the
    // unsigned difference wraps round to a huge number.
    if (count != 0 && count - last < 10000) return;
    last = count;
    // The carriage return without a newline keeps rewriting one terminal line, which run_labreport
    // erases once read_lab returns.
    std::fprintf(stderr, "\rlabreport: %zu %s", count, what);
    std::fflush(stderr);
}

}  // namespace

// main uses this table to pick labreport's options out from among the host options, and parse uses
// it to refuse unknown ones. For an unknown option `takes_value` keeps the value it had, so both
// callers set it to false first.
bool labreport_option_takes_value(const std::string& option, bool& takes_value) {
    static const std::pair<const char*, bool> known[] = {{"--lesson", true}, {"--was", true},
                                                         {"--top", true},    {"--csv", true},
                                                         {"--html", true},   {"--russian", false}};
    for (const auto& [name, value] : known) {
        if (option == name) {
            takes_value = value;
            return true;
        }
    }
    return false;
}

// A malformed line, a missing lesson or an unreadable old script returns before any output file is
// touched. After that, a failed file only sets `status`, so the remaining outputs are still tried.
int run_labreport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::optional<Options> options = parse(arguments, err);
    if (!options) return 2;
    progress_on = ::isatty(STDERR_FILENO) == 1;

    AnalysisOptions analysis_options;
    analysis_options.edition =
        options->russian ? player::Edition::russian : player::Edition::general;
    analysis_options.top_wrong = options->top;
    // Set before read_lab and read_lesson_script load any script; the judges below are given the
    // same edition.
    player::set_current_edition(analysis_options.edition);
    machine::CharacterSet set =
        options->russian ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;

    // An empty list asks for every lesson. With a list, one missing lesson ends the run, even when
    // the others were found.
    Lab lab = read_lab(show_progress, options->lessons);
    if (progress_on) std::fputs("\r\033[K", stderr);
    if (!lab.missing_lessons.empty()) {
        for (const std::string& missing : lab.missing_lessons)
            err << "labreport: no lesson " << to_utf8(missing, set) << " in the laboratory\n";
        return 1;
    }

    Report report;
    // Copied before the old script is read, because read_lesson_script adds its messages to this
    // same list; a later assignment would drop them.
    report.warnings = lab.warnings;
    report.made_at = machine::calendar_time();
    report.laboratory = laboratory_name();
    std::optional<LessonScript> old_script;
    if (!options->old_script.empty()) {
        old_script = read_lesson_script(options->old_script, report.warnings);
        if (!old_script->found) {
            err << "labreport: cannot read the old script " << options->old_script << "\n";
            return 1;
        }
        report.rejudged_against_old_script = true;
    }
    for (const Lesson& lesson : lab.lessons) {
        // analyse_lesson takes a judge even for a lesson whose script was not found. Only the
        // re-judging is skipped then.
        ScriptJudge judge(lesson.script, analysis_options.edition);
        report.lessons.push_back(analyse_lesson(lesson, lab.students, analysis_options, judge));
        if (lesson.script.found) {
            std::optional<ScriptJudge> old_judge;
            // With --was, parse has allowed exactly one lesson, so the old script is not set
            // against the captured answers of another lesson. Without it rejudge gets a null
            // pointer.
            if (old_script) old_judge.emplace(*old_script, analysis_options.edition);
            auto changes = rejudge(lesson, judge, old_judge ? &*old_judge : nullptr);
            report.changes.insert(report.changes.end(), changes.begin(), changes.end());
        }
    }
    report.classes = class_views(lab);

    bool files = !options->csv_directory.empty() || !options->html_file.empty();
    int status = 0;
    if (!options->csv_directory.empty()) {
        std::error_code error;
        // A directory that is already there is no error, so a second run into the same one goes
        // on.
        std::filesystem::create_directories(options->csv_directory, error);
        if (error) {
            err << "labreport: cannot make " << options->csv_directory << ": " << error.message()
                << "\n";
            status = 1;
        } else {
            for (const auto& [name, text] : csv_tables(report, set)) {
                if (!write_host_file(std::filesystem::path(options->csv_directory) / name, text,
                                     err))
                    status = 1;
            }
        }
    }
    if (!options->html_file.empty()) {
        // Has to come before html_report, which receives the links as part of the report. The
        // page's own path is passed because the links are written relative to its directory.
        report.recordings = find_recordings(lab, options->html_file);
        if (!write_host_file(options->html_file, html_report(report, set), err)) status = 1;
    }

    errno = 0;  // a failed write of the report leaves its reason here
    if (files) {
        // The summary line has no place for the warnings, so with output files they go to standard
        // error.
        for (const std::string& warning : report.warnings)
            err << "labreport: warning: " << to_utf8(warning, set) << "\n";
        out << summary_line(report, *options, status == 0) << "\n";
    } else {
        out << text_report(report, set);
    }
    // Flushing pushes buffered text out before the stream is tested. Without it, a full disk might
    // show only after the exit status was chosen.
    out.flush();
    if (!out) {
        err << "labreport: cannot write the report"
            << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
        return 1;
    }
    return status;
}

}  // namespace tarvo::tools
