#!/usr/bin/env bash
# A player's first evenings through the driver on the null backend, seeded
# by the fixed local time: the logo movie, the title, a new game, name
# entry, the main menu, free fishing at the first spot fished by the rhythm
# of lib/stage_policy.sh until a fish is landed, the quit overlay, the
# closing picture, the title; a new game again into the main menu, whose
# save writes slot 1. A second run of the game loads slot 1 from the title
# and finds the records there; a third one loads it and goes out again: its
# catch counts on top of the loaded records.
# The rhythm does not look at the water, so an outing may need one of a few
# routes before a fish takes the lure.
# Cost: 20
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/stage_policy.sh"
source "$here/lib/journey.sh"
e2e_in_scratch
flows() { grep "^frame [0-9]* flow " "$out/log" | awk '{ print $4 }' | uniq | tr '\n' ' '; }
# Runs a script; true when its outing landed a fish.
run() {
    timeout -s KILL 150 "$driver" --backend null --audio null --frames 20000 --trace --script "$1" >"$out/log" 2>&1 ||
        fail "the driver did not end cleanly"
    if grep -q "driver: box" "$out/log"; then fail "an error box was shown"; fi
    grep -q "stage 1 phase 17$" "$out/log"
}
# Writes the script of a run with a writer for each route (turn steps,
# drive steps) in turn and runs it, until its outing lands a fish; leaves
# the route that did in caught.
until_landed() {
    local writer=$1
    for caught in 0,250 100,250 0,350 100,450 -78,237 178,209 -45,270; do
        journey_begin "$out/run.txt"
        "$writer" "${caught%,*}" "${caught#*,}"
        if run "$out/run.txt"; then return 0; fi
    done
    fail "no route landed a fish in the outing of the $writer run"
}

# The first run: a catch, then a save.
first_run() {
    journey_logo
    journey_new_game
    journey_free_fishing
    journey_fish "$1" "$2" 5400
    journey_leave_outing
    journey_new_game
    journey_save
    journey_at 60 altf4
}
until_landed first_run
want="FLOW_LOGO_MOVIE FLOW_TITLE FLOW_NAME_ENTRY FLOW_MAIN_MENU FLOW_CONDITIONS FLOW_SPOT_SELECT FLOW_STAGE"
want="$want FLOW_CLOSING_PICTURE FLOW_TITLE FLOW_NAME_ENTRY FLOW_MAIN_MENU FLOW_SAVE_THEN_MENU FLOW_MAIN_MENU "
[ "$(flows)" = "$want" ] || fail "the first run went $(flows)"
grep -q "^driver: profile points 0 counted [0-9]* records 0 0 0 0 " "$out/log" &&
    fail "the catch is not in the profile's records"
first=$(grep "^driver: profile" "$out/log")
test -s korvo.dat || fail "no save file was written"
echo "first run (route $caught): $first"

# A second run that only loads: the main menu holds the saved profile.
records() { echo "$1" | sed 's/.* records \([0-9]* [0-9]* [0-9]* [0-9]*\) .*/\1/'; }
journey_begin "$out/load.txt"
journey_wait flow FLOW_TITLE
journey_load
journey_at 60 altf4
run "$out/load.txt" || true
[ "$(flows)" = "FLOW_LOGO_MOVIE FLOW_TITLE FLOW_LOAD FLOW_MAIN_MENU " ] || fail "the load run went $(flows)"
[ "$(records "$(grep "^driver: profile" "$out/log")")" = "$(records "$first")" ] ||
    fail "the loaded records are not the saved ones"

# A third run: the title's load, then another outing.
third_run() {
    journey_wait flow FLOW_TITLE
    journey_load
    journey_free_fishing
    journey_fish "$1" "$2" 5400
    journey_leave_outing
    journey_at 60 altf4
}
until_landed third_run
want="FLOW_LOGO_MOVIE FLOW_TITLE FLOW_LOAD FLOW_MAIN_MENU FLOW_CONDITIONS FLOW_SPOT_SELECT FLOW_STAGE"
want="$want FLOW_CLOSING_PICTURE FLOW_TITLE "
[ "$(flows)" = "$want" ] || fail "the third run went $(flows)"
second=$(grep "^driver: profile" "$out/log")
echo "third run (route $caught): $second"
# Every record category holds at least what was loaded, and the outing added.
read -r -a a <<<"$(records "$first")"
read -r -a b <<<"$(records "$second")"
for k in 0 1 2 3; do
    [ "${b[$k]}" -ge "${a[$k]}" ] || fail "record $k fell from ${a[$k]} to ${b[$k]}"
done
[ $((b[0] + b[1] + b[2] + b[3])) -gt $((a[0] + a[1] + a[2] + a[3])) ] || fail "the second outing added no record"
echo "ok"
