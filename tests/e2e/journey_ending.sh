#!/usr/bin/env bash
# The ending through the driver on the null backend: a paid tournament day
# at the last rank, fished by no one, runs to time-up and its results board;
# with a prize already won at every rank, the board's decide raises the
# special-bass flag and the outing leads to the ending, which plays its
# picture roll without input and gives way to the logo movie. (With a prize
# missing the board leads to the closing picture: stage_timed_outings.sh.)
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 20
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
# On the board, a decide every second moves it on to its end.
printf '0 wait stage results-board\n' >"$out/board.txt"
for f in $(seq 90 60 1500); do echo "$f tap Z" >>"$out/board.txt"; done
day() {
    timeout -s KILL 280 "$driver" --backend null --audio null --frames "$2" --trace --start FLOW_STAGE --mode tournament \
        --spot 1 --entry 1 --rank 4 --prizes "$1" --script "$out/board.txt" --at "0 wait flow $3" --at "1 altf4" \
        >"$out/log" 2>&1 ||
        fail "prizes $1: the driver did not end cleanly"
    if grep -q "driver: box" "$out/log"; then fail "prizes $1: an error box was shown"; fi
    grep -q "^frame [0-9]* flow FLOW_STAGE stage 9 " "$out/log" || fail "prizes $1: no results board"
}
flows() { grep "^frame [0-9]* flow " "$out/log" | awk '{ print $4 }' | uniq | tr '\n' ' '; }

day 31 27500 FLOW_LOGO_MOVIE
[ "$(flows)" = "FLOW_STAGE FLOW_ENDING FLOW_LOGO_MOVIE " ] || fail "with every prize won the flow went $(flows)"
# The ending: 121 steps of black, a 64-step fade-in, the roll's 8001, a
# 128-step fade-out and 121 more.
steps=$(grep -c "flow FLOW_ENDING$" "$out/log")
[ "$steps" -eq 8435 ] || fail "the ending took $steps frame steps"
grep -q "^driver: profile .* prizes 0x1f special 1 " "$out/log" || fail "the special-bass flag was not raised"

echo "ok"
