#!/usr/bin/env bash
# The lettering of what an outing shows over the lake, at 640 by 480 and,
# switched in the pause menu's display settings, at 1280 by 1024, on the GL
# backend drawn off screen: the lure change with each of its ten lures in
# front, the catch records' four pages
# and the questions of closing the window ("QUIT?", then whether to save)
# in free fishing, and the closing picture; an event's HUD, its quit
# question and its result panel. Each picture is kept in the build folder
# (legible-<size>-*.png) to look at, and every lettered cell of it must
# read at the contrast lib/legible.py asks.
# Labels: gl
# Cost: 190
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/legible_journey.sh"

for size in small big; do
    # An outing: the lure change, the catch records, closing the window
    # without saving.
    journey_begin "$out/outing.txt"
    outing_size free-play
    journey_at 40 tap SPACE
    journey_wait stage lure-select
    shot 90 lure
    # The other nine lures in turn, as PPM alone to measure.
    for k in $(seq 1 9); do
        journey_at $((52 + 40 * k)) tap RIGHT
        journey_at $((90 + 40 * k)) shot "$out/$size-lure$k.ppm"
    done
    journey_at 460 tap ESCAPE
    journey_wait stage free-play
    journey_wait phase boat-and-aim
    journey_at 40 tap ESCAPE
    journey_wait stage pause-menu
    journey_at 40 tap DOWN
    journey_at 52 tap RETURN
    journey_wait stage catch-records
    shot 120 records0
    for k in 1 2 3; do
        journey_at $((120 + 80 * k - 60)) tap DOWN
        journey_at $((120 + 80 * k - 40)) tap RETURN
        shot $((120 + 80 * k)) records$k
    done
    journey_at 400 tap DOWN
    shot 430 records-back
    journey_at 440 tap RETURN
    journey_wait stage pause-menu
    journey_at 40 tap ESCAPE
    journey_wait phase boat-and-aim
    journey_at 40 close
    shot 70 quit-outing
    journey_at 75 tap LEFT
    journey_at 90 tap RETURN
    shot 120 quit-save
    journey_at 130 tap RIGHT
    journey_at 145 tap RETURN
    journey_wait flow FLOW_CLOSING_PICTURE
    shot 70 closing
    journey_at 72 altf4
    run --start FLOW_STAGE --mode free --spot 1 --script "$out/outing.txt"

    # An event quit with its entry set: its HUD, the question, the result panel.
    journey_begin "$out/event.txt"
    outing_size timed-play
    shot 30 hud-event
    journey_at 40 tap ESCAPE
    journey_wait stage pause-menu
    journey_at 40 tap UP
    journey_at 52 tap RETURN
    journey_wait stage pause-confirm
    shot 30 pause-ask
    journey_at 37 tap LEFT
    journey_at 49 tap RETURN
    journey_wait stage result-panel
    shot 200 panel
    journey_at 202 altf4
    run --start FLOW_STAGE --mode event --goal 0 --entry 1 --spot 1 --script "$out/event.txt"
done
[ "$(size_of "$out/big-panel.ppm")" = "1280 1024" ] || fail "the outing did not take 1280 x 1024"
# The catch records' stripes read as one panel: no lighter part down its
# left side where the list's plate lay under them.
[ "$(disagree "$out/small-records0.ppm" 300 250 "$out/small-records0.ppm" 420 250 40 24 'r > 125')" = 0 ] ||
    fail "the catch records' panel shows an edge down its stripes"

for size in small big; do
    legible "$out/$size-lure.ppm" lure_select
    for k in $(seq 1 9); do legible "$out/$size-lure$k.ppm" lure_select; done
    for k in 0 1 2 3; do legible "$out/$size-records$k.ppm" catch_records@$k; done
    legible "$out/$size-records-back.ppm" catch_records@-1
    legible "$out/$size-quit-outing.ppm" quit_outing
    legible "$out/$size-quit-save.ppm" quit_save
    legible "$out/$size-closing.ppm" closing
    legible "$out/$size-hud-event.ppm" hud_event
    legible "$out/$size-pause-ask.ppm" pause_ask
    legible "$out/$size-panel.ppm" result_panel
done
echo "ok"
