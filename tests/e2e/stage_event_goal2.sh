#!/usr/bin/env bash
# The event of goal 2, 3000 of bass with the one lure it allows, won and failed at the first spot (lib/event_goal.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 40
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/event_goal.sh"
event_goal_test 2 1 -100,300
