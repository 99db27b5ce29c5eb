#!/usr/bin/env bash
# A newcomer at spot 1: the boat never steered, casts straight ahead or a
# little to either side, reeling in plain pulses; the median first take
# must come within 90 s of play (lib/newcomer.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/journey.sh"
source "$here/lib/newcomer.sh"
newcomer_first_take_test 1
