#!/usr/bin/env bash
# The event of goal 3, 4000 of bass without the tension gauge, won and failed at the first spot (lib/event_goal.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 30
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/event_goal.sh"
event_goal_test 3 1 -78,237
