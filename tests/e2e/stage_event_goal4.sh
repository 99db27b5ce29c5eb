#!/usr/bin/env bash
# The night event, goal 4 (4000 of bass), won and failed at the fourth spot (lib/event_goal.sh).
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Arguments: driver, game, build directory.
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/lib/event_goal.sh"
event_goal_test "$1" "$3" 4 4 -78,315
