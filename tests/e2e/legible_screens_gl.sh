#!/usr/bin/env bash
# The screens' lettering at 1280 by 1024, on the GL backend drawn off screen:
# the display settings switch the window to that size, and a player goes on
# from the title, loading a game saved with 5200 points, to the main menu,
# the rank select and its question, the spot select and its question, a
# tournament's notice over the fly-through, its HUD, the pause menu and,
# quitting the day, its results board and the ending it leads to, every
# rank's prize being won; in a second run the conditions with the
# weather's box open and the save scene. Each picture is kept in the build folder
# (legible-*.png) to look at, and every lettered cell of it must read at
# the contrast lib/legible.py asks (the 640 by 480 pictures of the same
# screens are checked where menu_screens_gl.sh and stage_hud_gl.sh take them).
# Labels: gl
# Cost: 145
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/journey.sh"
source "$here/lib/picture_sample.sh"
e2e_in_scratch
run() {
    local frames=$1
    shift
    timeout -s KILL 280 "$driver" --backend gl --window virtual --audio null --frames "$frames" --trace "$@" \
        >"$out/log" 2>&1 || fail "the driver did not end cleanly"
    if grep -q "driver: box" "$out/log"; then fail "an error box was shown"; fi
    return 0
}
# A picture as PPM to measure and as PNG to look at.
shot() {
    journey_at "$1" shot "$out/$2.ppm"
    journey_at $(($1 + 1)) shot "$build/legible-$2.png"
}
# The display settings: the size box, Down from 640 x 480 wraps to the
# first size, 1280 x 1024; then the back row and the title.
big_window() {
    journey_wait flow FLOW_DISPLAY_SETTINGS
    journey_at 60 tap RETURN
    journey_at 100 tap DOWN
    journey_at 115 tap RETURN
    shot 200 display
    journey_at 210 tap DOWN
    journey_at 225 tap DOWN
    journey_at 240 tap DOWN
    journey_at 255 tap RETURN
}

# A saved game with 5200 points and every rank's prize won, which the
# title's LOAD brings back at the new size (a new game would start from
# none, and the rank select would list the free row alone).
journey_begin "$out/save.txt"
journey_wait flow FLOW_SAVE_THEN_MENU
journey_save_slot
journey_at 1 altf4
run 1000 --start FLOW_SAVE_THEN_MENU --points 5200 --prizes 31 --script "$out/save.txt"
test -s korvo.dat || fail "no save file was written"

journey_begin "$out/first.txt"
big_window
journey_wait flow FLOW_TITLE
journey_load
shot 60 main
journey_at 70 tap RETURN
journey_wait flow FLOW_RANK_SELECT
journey_at 60 tap DOWN
shot 90 rank
journey_at 95 tap RETURN
shot 135 rank-pay
journey_at 140 tap LEFT
journey_at 155 tap RETURN
journey_wait flow FLOW_SPOT_SELECT
journey_at 60 tap DOWN
journey_at 72 tap DOWN
shot 80 spot
journey_at 90 tap RETURN
shot 120 spot-confirm
journey_at 130 tap LEFT
journey_at 145 tap RETURN
journey_wait flow FLOW_STAGE
journey_wait phase fly-through
shot 50 notice
journey_at 60 tap Z
journey_wait phase cast-ready
journey_at 20 tap ESCAPE
journey_wait phase boat-and-aim
shot 40 hud
journey_at 50 tap ESCAPE
journey_wait stage pause-menu
shot 60 pause
# QUIT FISHING, yes: the day's results board.
journey_at 80 tap UP
journey_at 92 tap RETURN
journey_wait stage pause-confirm
journey_at 37 tap LEFT
journey_at 49 tap RETURN
journey_wait stage results-board
shot 197 board
# Every rank's prize won already: the board's decide leads to the ending.
journey_at 205 tap Z
journey_wait flow FLOW_ENDING
shot 700 ending
journey_at 702 altf4
run 5000 --start FLOW_DISPLAY_SETTINGS --script "$out/first.txt"
head -2 "$out/hud.ppm" | tail -1 | grep -q "^1280 1024$" || fail "the window did not take 1280 x 1024"

journey_begin "$out/second.txt"
big_window
journey_new_game
journey_at 50 tap DOWN
journey_at 62 tap DOWN
journey_at 74 tap RETURN
journey_wait flow FLOW_CONDITIONS
shot 60 conditions
journey_at 70 tap RETURN
shot 130 conditions-box
journey_at 140 tap ESCAPE
journey_at 170 tap UP
journey_at 185 tap RIGHT
journey_at 200 tap RETURN
journey_wait flow FLOW_MAIN_MENU
journey_at 50 tap UP
journey_at 62 tap RETURN
journey_wait flow FLOW_SAVE_THEN_MENU
journey_at 80 tap RETURN
shot 120 save
journey_at 122 altf4
run 4000 --start FLOW_DISPLAY_SETTINGS --script "$out/second.txt"

legible "$out/display.ppm" display
legible "$out/main.ppm" main_menu
legible "$out/spot.ppm" spot_select@-1
legible "$out/spot-confirm.ppm" spot_confirm
legible "$out/hud.ppm" hud_tournament
legible "$out/pause.ppm" pause@4
legible "$out/board.ppm" results_board
[ "$(board_rows_differ "$out/board.ppm")" -le 6 ] || fail "the lake shows through the board's bars"
legible "$out/notice.ppm" notice
legible "$out/ending.ppm" ending@515
legible "$out/rank.ppm" rank_select@1
legible "$out/rank-pay.ppm" rank_pay
legible "$out/conditions.ppm" conditions
legible "$out/conditions-box.ppm" conditions_box
legible "$out/save.ppm" save
echo "ok"
