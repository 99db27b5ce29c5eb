#!/usr/bin/env bash
# The event of goal 1, 3000 of bass from a boat set down at random and held
# there, won and failed at the third spot (lib/event_goal.sh): the angler
# fans the casts left and right, near and far, round the one place.
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 25
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/event_goal.sh"
event_goal_test 1 3 0,0
