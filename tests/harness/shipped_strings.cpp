/*
 * Turns the loader's result into a gtest assertion that carries the loader's own error text, with
 * the path joined at compile time.
 */
#include "tests/harness/shipped_strings.h"

#include "player/menus/string_file.h"

namespace tarvo::testing {

::testing::AssertionResult load_shipped_strings() {
    player::StringFileResult strings = player::load_strings(TARVO_SOURCE_DIR "/player/userint.ini");
    if (strings.loaded) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << strings.error;
}

}  // namespace tarvo::testing
