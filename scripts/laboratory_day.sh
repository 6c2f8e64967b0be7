#!/usr/bin/env bash
# The laboratory day at full size: 200 players whose ids share their first
# four characters, five lessons of three answers each, while the real
# recupdate and `capupdate 3` loop; once with sessions the tools see going on,
# once with players' clocks three hours behind (the tools take every session
# while it still writes). Prints the figures of both days.
set -euo pipefail
build=${1:-build}
export TARVO_DAY_PLAYERS=${TARVO_DAY_PLAYERS:-200}
export TARVO_DAY_LESSONS=${TARVO_DAY_LESSONS:-5}
"$build/bin/tarvo_e2e_tests" --gtest_filter='PlayersDay.*' | grep -E '^\[ +(figures|FAILED|OK) '
