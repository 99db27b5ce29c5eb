#!/usr/bin/env bash
# The five tournament ranks played as a player plays them, through the
# menus, on the null backend, seeded by the fixed local time. Each day is a
# run of the game from the logo movie; the progress goes from day to day
# the only way the game keeps it: the quit overlay's "SAVE BEFORE
# QUITTING?" on the day's last screen, the save scene, and the title's load
# at the start of the next day.
#   1. A new game (name entry, the main menu with no points): an event, the
#      picture menu's bass hunt, fished to its result panel, which pays the
#      first entry; saved on the way out.
#   2. Ranks 1 to 4: the title's load, the main menu, the rank select's row
#      of the rank with its entry paid, the spot select's first spot, a day
#      fished by the angler of lib/angler.sh to the results board (a place
#      in the top ten marks the rank, the first three pay prizes); saved on
#      the way out.
#   3. Rank 5: the same, and the board's first press, with every rank
#      marked, raises the special-bass flag; the ending plays and gives way
#      to the logo movie and the title, where a new game (which keeps the
#      ranks and the flag, and starts again from no points) is saved from
#      the main menu.
#   4. The title's load of that slot, free fishing at the fifth spot, where
#      the special bass is out: landed.
# The angler does not look at the water, so not every day ends in the top
# ten or pays the next entry; a day that does not is not kept (its run
# answers the same questions, and the save file from before the day is put
# back, as when the player says no to saving) and is fished again with the
# player lingering a few more frame steps in the spot select, which seeds
# the day differently. The first of each day's lingers is the one that
# plays today; a change to the fishing or the data may need others.
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 200
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/journey.sh"
# The save file is written in the working folder: a fresh one sees the data.
# A copy of it: a build during the journey writes the build's data folder
# anew, and a close request that finds the quit overlay's sheets missing
# quits at once, ending a day inside its outing.
cp -r "$build/data" "$out/data"
cd "$out"
# A failure shows the trace's last lines that are not frame lines.
show_log() { grep -v "^frame" "$1" | tail -20; }
flows() { grep "^frame [0-9]* flow " "$out/log" | awk '{ print $4 }' | uniq | tr '\n' ' '; }
profile() { grep "^driver: profile" "$out/log"; }
points() { profile | awk '{ print $4 }'; }
entry=(1000 1500 2000 3000 5000)

# Runs the game with the day's script and the angler.
# Arguments: frames, angler arguments.
run() {
    local frames=$1
    shift
    local status=0
    timeout -s KILL 280 "$driver" --backend null --audio null --frames "$frames" --trace \
        --script "$out/day.txt" "$@" >"$out/log" 2>&1 || status=$?
    # A run stopped by the time-out leaves its trace cut where the output
    # buffer last went out, which is no place the game stopped at.
    [ "$status" -ne 137 ] || fail "the driver was stopped after 280 s"
    [ "$status" -eq 0 ] || fail "the driver did not end cleanly (status $status)"
    if grep -q "driver: box" "$out/log"; then fail "an error box was shown"; fi
    return 0
}

# The angler of every day: out from the launch, fanning the casts, the
# hands watching the play of a timed day.
# The event's angler takes the boat out to the largemouth; a tournament's
# steers to the fallen tree off the west shore, where the bass hold.
# Arguments: the rank (below 0 for the event).
day_angler() {
    mkdir -p "$out/angler"
    if [ "$1" -lt 0 ]; then
        write_angler "$out/angler" -100 300 40 0/10,-20,20/10,-10,10 30,30 0:90,30
    else
        write_angler "$out/angler" 178 209 40 0/10,-20,20/10,-10,10 30,30 0:90,30
    fi
}

# Writes the script of a day: the event of the first day (rank -1) or the
# tournament of a rank, with a linger of some frame steps before the spot.
# Arguments: rank, linger.
write_day() {
    local rank=$1 linger=$2
    journey_begin "$out/day.txt"
    journey_logo
    if [ "$rank" -lt 0 ]; then
        journey_new_game
        journey_pause "$linger"
        journey_bass_hunt
        # The panel slides in, says the goal was met and counts the prize
        # up; it is left with the prize paid.
        journey_wait stage result-panel
        journey_pause 220
        journey_leave_saving
        journey_at 60 altf4
        return
    fi
    journey_wait flow FLOW_TITLE
    journey_load
    journey_tournament "$rank"
    journey_pause "$linger"
    journey_spot 1
    # The board unfolds; a press goes on to the message and the prize
    # counted up, and it is left with the prize paid.
    journey_wait stage results-board
    journey_at 200 tap Z
    if [ "$rank" -lt 4 ]; then
        journey_pause 350
        journey_leave_saving
        journey_at 60 altf4
        return
    fi
    journey_wait flow FLOW_ENDING
    journey_logo
    journey_new_game
    journey_save
    journey_at 60 altf4
}

# Plays one day, lingering as long as the list says until the day is one to
# keep: the event met, or the rank marked; and points for the next entry.
# Arguments: rank, the next entry's cost, lingers.
play_day() {
    local rank=$1 next=$2 linger what
    shift 2
    [ -f korvo.dat ] && cp korvo.dat korvo.kept
    for linger in "$@"; do
        write_day "$rank" "$linger"
        # shellcheck disable=SC2046
        run 40000 $(day_angler "$rank")
        if [ "$rank" -lt 0 ]; then
            what="event: $(grep '^driver: panel' "$out/log" || true)"
            grep -q "^driver: panel goal 0 success 1$" "$out/log" &&
                [[ $(flows) == *"FLOW_STAGE FLOW_SAVE_THEN_TITLE FLOW_TITLE "* ]] && [ "$(points)" -ge "$next" ] &&
                break
        else
            what="rank $((rank + 1)): $(grep '^driver: board' "$out/log" || true)"
            grep -q "^driver: board rank $rank place \([1-9]\|10\) " "$out/log" && [ "$(points)" -ge "$next" ] && break
        fi
        echo "$what; $(profile); not kept (linger $linger)"
        rm -f korvo.dat
        [ -f korvo.kept ] && cp korvo.kept korvo.dat
        what=""
    done
    [ -n "$what" ] || fail "no day was one to keep"
    echo "$what; $(profile) (linger $linger)"
}

# 1. A new game's first points, from an event.
play_day -1 "${entry[0]}" 0 11 5 17 23 31
test -s korvo.dat || fail "the event's save wrote no save file"
grep -q "^driver: profile .* prizes 0x00 special 0 goal met 1$" "$out/log" || fail "the event did not count"

# 2. Ranks 1 to 4, each loaded from the last day's save.
lingers=("23 17 0 5 11 31 37 43 3 7 13 19 29" "3 59 11 0 5 17 23 31 37 43 7 13 19 29" "32 20 45 0 5 11 17 23 31 37 43 3 7 13 19 29"
    "20 50 49 37 53 59 0 5 11 17 3 7 13 19 29 23")
for rank in 0 1 2 3; do
    # shellcheck disable=SC2086
    play_day "$rank" "${entry[$((rank + 1))]}" ${lingers[$rank]}
    want="FLOW_LOGO_MOVIE FLOW_TITLE FLOW_LOAD FLOW_MAIN_MENU FLOW_RANK_SELECT FLOW_SPOT_SELECT FLOW_STAGE"
    want="$want FLOW_SAVE_THEN_TITLE FLOW_TITLE "
    [ "$(flows)" = "$want" ] || fail "rank $((rank + 1)): the day went $(flows)"
    mask=$(profile | sed 's/.* prizes \(0x[0-9a-f]*\) .*/\1/')
    [ $((mask)) -eq $(((1 << (rank + 1)) - 1)) ] || fail "rank $((rank + 1)): prize mask $mask"
    grep -q "^driver: profile .* special 0 " "$out/log" || fail "rank $((rank + 1)): the special bass came out early"
done

# 3. Rank 5: the flag, the ending, a new game saved.
play_day 4 0 17 11 0 47 23 5 31 37 3 7 13 19 29
want="FLOW_LOGO_MOVIE FLOW_TITLE FLOW_LOAD FLOW_MAIN_MENU FLOW_RANK_SELECT FLOW_SPOT_SELECT FLOW_STAGE FLOW_ENDING"
want="$want FLOW_LOGO_MOVIE FLOW_TITLE FLOW_NAME_ENTRY FLOW_MAIN_MENU FLOW_SAVE_THEN_MENU FLOW_MAIN_MENU "
[ "$(flows)" = "$want" ] || fail "rank 5: the day went $(flows)"
# The ending: 121 steps of black, a 64-step fade-in, the roll's 8001, a
# 128-step fade-out and 121 more.
steps=$(grep -c "flow FLOW_ENDING$" "$out/log")
[ "$steps" -eq 8435 ] || fail "the ending took $steps frame steps"
grep -q "^driver: profile points 0 .* prizes 0x1f special 1 " "$out/log" ||
    fail "the new game after the ending does not hold the ranks and the special bass"

# 4. The special bass, from the loaded slot: free fishing at the fifth spot
# with the conditions as they stand, casting again and again to where it
# holds, a little to the right of ahead, for five minutes of fishing (free
# fishing has no clock); if it has not taken the lure by then, the player
# goes out again, lingering longer in the spot select.
for linger in 0 5 31 23 11 17; do
    journey_begin "$out/day.txt"
    journey_logo
    journey_wait flow FLOW_TITLE
    journey_load
    journey_at 50 tap DOWN
    journey_at 62 tap DOWN
    journey_at 74 tap RETURN
    journey_wait flow FLOW_CONDITIONS
    journey_at 50 tap UP
    journey_at 62 tap RETURN
    journey_wait flow FLOW_SPOT_SELECT
    journey_pause "$linger"
    journey_spot 5
    journey_wait phase boat-and-aim
    journey_at 18000 altf4
    rm -rf "$out/special"
    mkdir "$out/special"
    # shellcheck disable=SC2046
    run 30000 $(write_angler "$out/special" 0 362 40 4/10 30,30 1:90,30)
    want="FLOW_LOGO_MOVIE FLOW_TITLE FLOW_LOAD FLOW_MAIN_MENU FLOW_CONDITIONS FLOW_SPOT_SELECT FLOW_STAGE "
    [ "$(flows)" = "$want" ] || fail "the special bass's day went $(flows)"
    grep -q "^driver: profile .* prizes 0x1f special 1 " "$out/log" || fail "the loaded slot lost the special bass"
    catch=$(grep -m1 '^driver: catch .* special 1$' "$out/log") && break
    echo "the special bass: not landed (linger $linger): $(grep '^driver: catch' "$out/log" | tr '\n' ' ')"
done
[ -n "${catch:-}" ] || fail "the special bass was never landed"
echo "the special bass: $catch (linger $linger)"
[[ $catch =~ ^driver:\ catch\ species\ 0\ weight\ ([0-9]+)\ special\ 1$ ]] || fail "special bass: $catch"
[ "${BASH_REMATCH[1]}" -ge 6500 ] && [ "${BASH_REMATCH[1]}" -lt 10000 ] || fail "special bass: weighs ${BASH_REMATCH[1]}"
echo "ok"
