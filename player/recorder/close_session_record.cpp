// close_session_record: the logout line.
#include <string>

#include "common/machine/clock.h"
#include "common/machine/services.h"
#include "common/records/record_append.h"
#include "common/records/record_paths.h"
#include "common/records/transaction_file.h"
#include "lesson/panic.h"
#include "player/base/ui_text.h"
#include "player/recorder/record_files.h"
#include "player/recorder/recorder_state.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {

void close_session_record() {
    RecorderState& state = recorder_state();
    if (state.session_closed) return;
    if (!machine::server_check(on_server(records::transaction_directory))) {
        panic(ui_text(UiText::rc5_records_at_exit));
        return;
    }
    std::string logout = records::format_time_line(machine::calendar_time()) + "\n";
    if (!append_to_transaction_file(logout)) {
        panic(ui_text(UiText::rc6_session_at_exit));
        return;
    }
    state.session_closed = true;
    // A file the session start passed over that holds this session's first
    // lines (and only they, so nothing in it is merged) ends with it; one
    // that begins otherwise is another's and is left alone.
    for (const std::string& name : state.unsure_transaction_files) {
        records::append_to_record(on_server(records::path_in(records::transaction_directory, name)),
                                  logout, transaction_head());
    }
    state.unsure_transaction_files.clear();
}

}  // namespace tarvo::player
