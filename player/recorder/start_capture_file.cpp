// The capture file, begun with the student id when the session first needs it.
#include "common/records/capture_file.h"
#include "common/records/record_paths.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/unique_record_name.h"

namespace tarvo::player {

bool start_capture_file() {
    RecorderState& state = recorder_state();
    if (!state.capture_file.empty()) return true;
    auto created = unique_record_name(on_server(records::transaction_directory),
                                      records::capture_extension, state.student_id, capture_head());
    if (!created) return false;
    state.capture_file = created->name;
    return true;
}

}  // namespace tarvo::player
