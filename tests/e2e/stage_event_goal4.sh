#!/usr/bin/env bash
# The night event, goal 4 (4000 of bass), won and failed at the fourth spot (lib/event_goal.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 35
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/event_goal.sh"
event_goal_test 4 4 -78,315
