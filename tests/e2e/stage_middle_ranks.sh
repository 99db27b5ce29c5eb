#!/usr/bin/env bash
# Tournament ranks 1 and 2, chained day by day through the prize mask from
# the first rank's win, each day finished in the top ten
# (stage_five_ranks_ending.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 60
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
RANKS_FIRST=1 RANKS_LAST=2 bash "$here/stage_five_ranks_ending.sh" "$@"
