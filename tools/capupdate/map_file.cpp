// map_file: the task lines of a lesson script, in script order.
#include "common/machine/person_text_file.h"
#include "common/records/record_paths.h"
#include "common/records/task_name.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools::capupdate {

bool map_file(CaptureUpdate& run, const CaptureLesson& lesson, std::vector<ChainLink>& chain) {
    run.out << "\tMapping Tarvo script file.\n";
    std::string path = records::lesson_script_path(lesson.lesson_path);
    machine::DosError error = machine::DosError::none;
    // Read as the player reads it, so UTF-8 task names match the captured ones.
    machine::PersonTextFile script = machine::PersonTextFile::open(path, &error);
    if (!script) {
        print_system_error(run.err, "map_file: Cannot open " + path + ": ", error);
        return false;
    }
    chain.clear();
    std::string line;
    while (script.read_line(line)) {
        auto heading = records::task_line_heading(line);
        if (!heading) continue;
        chain.push_back(ChainLink{std::string(*heading),
                                  std::string(records::task_line_name(line).value_or(""))});
    }
    return true;
}

}  // namespace tarvo::tools::capupdate
