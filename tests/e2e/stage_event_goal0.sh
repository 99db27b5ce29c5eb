#!/usr/bin/env bash
# The event of goal 0, a largemouth landed, won and failed at the first spot (lib/event_goal.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 30
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/event_goal.sh"
event_goal_test 0 1 -100,300
