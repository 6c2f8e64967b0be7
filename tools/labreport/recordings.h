#pragma once
// The students' spoken answers for the report page: every complete
// recording in \tarvo\spoken, found by the student, lesson and task its file
// names inside, with the link to it relative to the page.

#include <string>
#include <vector>

#include "common/machine/charset.h"
#include "tools/labreport/lab_data.h"

namespace tarvo::tools::labreport {

struct RecordingLink {
    std::string class_name;  // the roll book's class of the student, or empty
    std::string student_id;
    std::string student_name;
    std::string lesson_path;
    std::string task_name;
    std::string file_name;  // in \tarvo\spoken
    std::string href;       // from the page's directory, URL-escaped
};

// The recordings by class, student, lesson, task and file name. `page_file`
// is the host path the page is written to.
std::vector<RecordingLink> find_recordings(const Lab& lab, const std::string& page_file);

// The page's section: by class and student, one <audio> element per take.
std::string recordings_html(const std::vector<RecordingLink>& recordings,
                            machine::CharacterSet set);

}  // namespace tarvo::tools::labreport
