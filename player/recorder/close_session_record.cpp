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
    if (!append_to_transaction_file(records::format_time_line(machine::calendar_time()) + "\n")) {
        panic(ui_text(UiText::rc6_session_at_exit));
        return;
    }
    state.session_closed = true;
}

}  // namespace tarvo::player
