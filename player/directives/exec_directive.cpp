// EXEC and E: run an outside program and wait for it (placeholder until the
// machine layer's program start is in).
#include "player/directives/directive_handlers.h"

namespace tarvo::player {

DirectiveResult handle_exec(WindowRecord*&, std::string_view) { return DirectiveResult::NotHandled; }

}  // namespace tarvo::player
