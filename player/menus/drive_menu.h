#pragma once
// The drive window of the lesson menu (F1): the drives of the machine, the
// choice of one, and the test that it can be read.

#include "player/base/session.h"

namespace tarvo::player {

// Lets the student choose a drive. A readable drive chosen with Enter
// becomes the menu's drive, at that drive's current directory; after Esc
// nothing changes.
void select_drive(Session& session);

// A drive holding something, or an empty disk, can be read; a drive that is
// not ready or cannot be searched cannot.
bool drive_readable(char letter);

}  // namespace tarvo::player
