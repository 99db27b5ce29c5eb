#!/usr/bin/env bash
# Timed outings through the driver on the null backend: a paid tournament
# day at the first spot that opens with the fly-through, runs its clock down
# to time-up and shows the results board, whose decide ends the outing; and
# an event of goal type 1 (3000 of bass from a boat set down at random and
# held there) fished by the rhythm of lib/stage_policy.sh, judged on its
# result panel.
# Two whole days of the rules alone: the release build runs this, and the
# sanitizer build meets the results board and the result panel in
# stage_results_gl.sh (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 35
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/stage_policy.sh"

# The tournament: the day is 60 x 301 steps of play.
# On the board, decide every second moves it on to its end.
printf '0 wait phase fly-through-fade\n10 wait stage results-board\n' >"$out/tournament.txt"
for f in $(seq 90 60 1500); do echo "$f tap Z" >>"$out/tournament.txt"; done
if ! timeout -s KILL 240 "$driver" --backend null --audio null --frames 19500 --trace --start FLOW_STAGE --mode tournament \
    --spot 1 --entry 1 --rank 0 --script "$out/tournament.txt" >"$out/log" 2>&1; then
    fail "tournament: the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "tournament: an error box was shown"
grep -q "stage 0 phase 0$" "$out/log" || fail "tournament: no fly-through"
grep -q "^frame [0-9]* flow FLOW_STAGE stage 5 " "$out/log" || fail "tournament: no time-up"
grep -q "^frame [0-9]* flow FLOW_STAGE stage 9 " "$out/log" || fail "tournament: no results board"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "tournament: the outing did not end after the results"

# The event: goal type 1 at the first spot, from a boat set down at random
# and held there. The rhythm lands one bass there, short of
# the 3000 to catch: the day ends with the goal judged unmet on the result
# panel, whose decide ends the outing.
echo "0 wait phase boat-and-aim" >"$out/event.txt"
write_policy "$out/event.txt" 87 18400
printf '0 wait stage result-panel\n' >"$out/panel.txt"
for f in $(seq 90 60 1500); do echo "$f tap Z" >>"$out/panel.txt"; done
if ! timeout -s KILL 240 "$driver" --backend null --audio null --frames 20500 --trace --start FLOW_STAGE --mode event \
    --goal 1 --spot 1 --script "$out/event.txt" --script "$out/panel.txt" >"$out/log" 2>&1; then
    fail "event: the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "event: an error box was shown"
grep -q "stage 0 phase 16$" "$out/log" || fail "event: no catch was shown"
grep -q "^frame [0-9]* flow FLOW_STAGE stage 10 " "$out/log" || fail "event: no result panel"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "event: the outing did not end after the panel"
grep -q "^driver: profile points [0-9]* counted 1 .* goal met 0$" "$out/log" ||
    fail "event: one bass short of the target should leave the goal unmet"
echo "ok"
