#pragma once
// The general edition's string file as it ships beside the player, loaded
// for tests that show the player's own texts.

#include <gtest/gtest.h>

namespace tarvo::testing {

// Loads the shipped string file; the failure says why it could not be read.
::testing::AssertionResult load_shipped_strings();

}  // namespace tarvo::testing
