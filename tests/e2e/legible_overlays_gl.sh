#!/usr/bin/env bash
# The lettering of the screens that lie over others or off the menus' main
# road, at 640 by 480 and, switched in the display settings, at 1280 by
# 1024, on the GL backend drawn off screen: the title's items, name entry
# (a letter previewed in its slot, then the cursor on OK) with the quit
# question over it, the event's picture menu; in an outing, the lure change,
# the catch records' four pages and the questions of closing the window
# ("QUIT?", then whether to save); an event's result panel. Each picture is
# kept in the build folder (legible-<size>-*.png) to look at, and every
# lettered cell of it must read at the contrast lib/legible.py asks.
# Labels: gl
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/journey.sh"
source "$here/lib/picture_sample.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build/data" "$work/data"
cd "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
fail() { tail -20 "$work/log"; echo "$1"; exit 1; }
run() {
    timeout -s KILL 280 "$driver" --backend gl --window virtual --audio null --frames 6000 --trace "$@" \
        >"$work/log" 2>&1 || fail "the driver did not end cleanly"
    if grep -q "driver: box" "$work/log"; then fail "an error box was shown"; fi
    return 0
}
# A picture as PPM to measure and as PNG to look at.
shot() {
    journey_at "$1" shot "$work/$size-$2.ppm"
    journey_at $(($1 + 1)) shot "$build/legible-$size-$2.png"
}
# The display settings' size box: Down from 640 x 480 wraps to the first
# size, 1280 x 1024; then the back row.
choose_big() {
    journey_at 60 tap RETURN
    journey_at 100 tap DOWN
    journey_at 115 tap RETURN
    journey_at 210 tap DOWN
    journey_at 225 tap DOWN
    journey_at 240 tap DOWN
    journey_at 255 tap RETURN
}
# In an outing at the boat: at the big size, the pause menu's DISPLAY item
# (Up twice from the first item, past QUIT FISHING) switches the window
# first.
outing_size() {
    journey_wait phase boat-and-aim
    if [ "$size" = big ]; then
        journey_at 30 tap ESCAPE
        journey_wait stage pause-menu
        journey_at 40 tap UP
        journey_at 52 tap UP
        journey_at 64 tap RETURN
        journey_wait stage display-settings
        choose_big
        journey_wait stage pause-menu
        journey_at 40 tap ESCAPE
        journey_wait phase boat-and-aim
    fi
}

for size in small big; do
    # The title, name entry and its quit question, the picture menu.
    journey_begin "$work/menus.txt"
    start=FLOW_TITLE
    if [ "$size" = big ]; then
        start=FLOW_DISPLAY_SETTINGS
        journey_wait flow FLOW_DISPLAY_SETTINGS
        choose_big
    fi
    journey_wait flow FLOW_TITLE
    journey_at 60 tap RETURN
    shot 95 title
    journey_at 100 tap RETURN
    journey_wait flow FLOW_NAME_ENTRY
    journey_at 55 tap RETURN
    journey_at 70 tap RIGHT
    journey_at 85 tap RETURN
    shot 100 name
    journey_at 110 close
    shot 140 quit
    journey_at 150 tap RETURN
    journey_at 200 tap UP
    shot 215 name-ok
    journey_at 225 tap RETURN
    journey_wait flow FLOW_MAIN_MENU
    journey_at 50 tap DOWN
    journey_at 62 tap RETURN
    journey_wait flow FLOW_PICTURE_MENU
    shot 80 picture
    journey_at 82 altf4
    run --start $start --script "$work/menus.txt"

    # An outing: the lure change, the catch records, closing the window.
    journey_begin "$work/outing.txt"
    outing_size
    journey_at 40 tap SPACE
    journey_wait stage lure-select
    shot 90 lure
    journey_at 100 tap ESCAPE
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
    journey_at 122 altf4
    run --start FLOW_STAGE --mode free --spot 1 --script "$work/outing.txt"

    # An event quit with its entry set: the result panel.
    journey_begin "$work/event.txt"
    outing_size
    journey_at 40 tap ESCAPE
    journey_wait stage pause-menu
    journey_at 40 tap UP
    journey_at 52 tap RETURN
    journey_wait stage pause-confirm
    journey_at 37 tap LEFT
    journey_at 49 tap RETURN
    journey_wait stage result-panel
    shot 200 panel
    journey_at 202 altf4
    run --start FLOW_STAGE --mode event --goal 0 --entry 1 --spot 1 --script "$work/event.txt"
done
[ "$(size_of "$work/big-panel.ppm")" = "1280 1024" ] || fail "the outing did not take 1280 x 1024"
[ "$(size_of "$work/big-title.ppm")" = "1280 1024" ] || fail "the title did not take 1280 x 1024"

for size in small big; do
    legible "$work/$size-title.ppm" title
    legible "$work/$size-name.ppm" name_entry
    legible "$work/$size-quit.ppm" quit
    legible "$work/$size-name-ok.ppm" name_entry@1
    legible "$work/$size-picture.ppm" picture_menu
    legible "$work/$size-lure.ppm" lure_select
    for k in 0 1 2 3; do legible "$work/$size-records$k.ppm" catch_records@$k; done
    legible "$work/$size-records-back.ppm" catch_records@-1
    legible "$work/$size-quit-outing.ppm" quit_outing
    legible "$work/$size-quit-save.ppm" quit_save
    legible "$work/$size-panel.ppm" result_panel
done
echo "ok"
