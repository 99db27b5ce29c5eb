#!/usr/bin/env bash
# The game played as a player plays it, on the GL backend in a headless
# window, with a picture of every scene the journey passes kept in the build
# folder (journey-*.ppm) and sampled pixels of each showing that scene, so
# that a scene that draws black or the wrong screen fails.
#   1. From the main menu with 3000 points: the save scene (slot 1 saved),
#      the rank select with its entry paid, the spot select, a rank-1
#      tournament at the first spot (the fly-through, the boat), quit through
#      the pause menu to the results board, and the closing picture.
#   2. From the start: the logo movie, the title and its menu, a new game's
#      name entry, the main menu, free fishing's conditions and spot select,
#      an outing (the boat, the aim, the cast, the lure called home), the
#      window closed, the quit overlay's yes and its no to saving, the
#      closing picture, and
#      the load scene, which finds the slot saved in the first run.
# The scripts are written with frame steps counted from the line before
# (+N); a wait holds the count until its state is reached.
# Labels: gl x-display
# Cost: 130
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
e2e_window
# The save file is written in the working folder: a fresh one sees the data.
e2e_in_scratch
# A failure shows the trace's last lines that are not frame lines, then
# the last states the frames went through, each with its count of frames.
show_log() { grep -v "^frame" "$1" | tail -20; awk "/^frame/ { \$1 = \$2 = \"\"; print }" "$1" | uniq -c | tail -20; }
frames() { awk -v out="$build/" '{ gsub(/@/, out) } /^\+/ { f += substr($1, 2); $1 = f } { print }'; }
play() {
    local name=$1 count=$2
    shift 2
    if ! timeout -s KILL 200 xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" --backend gl --window real \
        --audio null --frames "$count" --trace "$@" --script "$out/$name.txt" >"$out/log" 2>&1; then
        fail "$name: the driver did not end cleanly"
    fi
    grep -q "driver: box" "$out/log" && fail "$name: an error box was shown"
    return 0
}
source "$here/lib/picture_sample.sh"
# Kinds of texel: light lettering is picture_sample.sh's default.
ORANGE='r > 180 and 70 < g < 200 and b < 110' # the logo's and the banners' warm lettering
BLUE='b > 140 and b > r + 40'                 # sky, and the cast's range strip
DARK='r + g + b < 90'                         # black lettering
LIGHT='r + g + b > 360'                       # light panels
LIT='r + g + b > 90'                          # anything drawn
# Arguments: the scene's picture name, x0 y0 x1 y1, the least count, what
# the box shows, the kind (light lettering when left out).
look() { check "$build/journey-$1.ppm" "$2" "$3" "$4" "$5" "$6" "$7" ${8:+"$8"}; }

frames >"$out/tournament.txt" <<'SCRIPT'
+0 wait flow FLOW_MAIN_MENU
+60 tap DOWN
+12 tap DOWN
+12 tap DOWN
+16 tap RETURN
+1 wait flow FLOW_SAVE_THEN_MENU
+80 tap RETURN
+50 tap RETURN
+40 tap LEFT
+15 tap RETURN
+35 shot @journey-save.ppm
+10 tap RETURN
+40 tap UP
+15 tap RETURN
+1 wait flow FLOW_MAIN_MENU
+60 tap RETURN
+1 wait flow FLOW_RANK_SELECT
+60 tap DOWN
+25 tap RETURN
+35 shot @journey-rank.ppm
+10 tap LEFT
+15 tap RETURN
+1 wait flow FLOW_SPOT_SELECT
+80 tap DOWN
+12 tap DOWN
+12 tap RETURN
+36 tap LEFT
+15 tap RETURN
+1 wait flow FLOW_STAGE
+1 wait phase fly-through
+50 shot @journey-fly-through.ppm
+10 tap Z
+1 wait phase cast-ready
+20 tap ESCAPE
+1 wait phase boat-and-aim
+40 shot @journey-tournament-boat.ppm
+10 tap ESCAPE
+50 tap DOWN
+21 tap DOWN
+21 tap DOWN
+20 shot @journey-pause.ppm
+20 tap RETURN
+90 tap LEFT
+20 tap RETURN
+1 wait stage results-board
+80 shot @journey-results.ppm
+1 tap Z
+40 tap Z
+40 tap Z
+1 wait flow FLOW_CLOSING_PICTURE
+30 altf4
SCRIPT
play tournament 2000 --start FLOW_MAIN_MENU --points 3000
grep -q "^frame [0-9]* flow FLOW_STAGE stage 9 " "$out/log" || fail "the quit tournament showed no results board"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "the results board did not lead to the closing picture"
test -s korvo.dat || fail "the save scene wrote no save file"
look save 296 120 400 146 150 "the saved slot's name"
look save 270 385 345 405 40 "the SAVED. message"
look rank 0 0 640 480 100000 "the rank select under its question" "$LIT"
look rank 420 356 600 378 60 "the entry's question"
look fly-through 0 0 640 480 200000 "the fly-through draws the lake" "$LIT"
look tournament-boat 0 0 640 60 300 "the tournament HUD's read-outs"
look tournament-boat 0 240 640 480 60000 "the boat and the water" "$LIT"
look pause 380 170 540 335 800 "the pause menu's items"
look results 270 20 470 60 800 "the RESULTS banner" "$ORANGE"
look results 60 75 520 105 300 "the winner's row"
echo "ok"

frames >"$out/journey.txt" <<'SCRIPT'
+80 shot @journey-logo.ppm
+1 wait flow FLOW_TITLE
+60 shot @journey-title.ppm
+10 tap RETURN
+40 shot @journey-title-menu.ppm
+10 tap RETURN
+1 wait flow FLOW_NAME_ENTRY
+60 tap RETURN
+15 tap RIGHT
+15 tap RETURN
+10 shot @journey-name-entry.ppm
+5 tap UP
+15 tap RETURN
+1 wait flow FLOW_MAIN_MENU
+60 shot @journey-main-menu.ppm
+10 tap DOWN
+12 tap DOWN
+12 tap RETURN
+1 wait flow FLOW_CONDITIONS
+65 shot @journey-conditions.ppm
+10 tap UP
+12 tap RETURN
+1 wait flow FLOW_SPOT_SELECT
+57 tap DOWN
+12 tap DOWN
+8 shot @journey-spot-select.ppm
+4 tap RETURN
+26 shot @journey-spot-confirm.ppm
+10 tap LEFT
+15 tap RETURN
+1 wait flow FLOW_STAGE
+1 wait phase boat-and-aim
+29 shot @journey-boat.ppm
+10 tap Z
+1 wait phase cast-ready
+29 shot @journey-aim.ppm
+10 tap Z
+1 wait phase lure-flight
+9 shot @journey-cast.ppm
+1 wait phase retrieve
+20 tap ESCAPE
+1 wait phase cast-ready
+20 close
+40 shot @journey-quit-overlay.ppm
+10 tap LEFT
+20 tap RETURN
+20 shot @journey-quit-save.ppm
+5 tap RIGHT
+15 tap RETURN
+1 wait flow FLOW_CLOSING_PICTURE
+60 shot @journey-closing.ppm
+10 tap RETURN
+1 wait flow FLOW_TITLE
+60 tap RETURN
+40 tap DOWN
+15 tap RETURN
+1 wait flow FLOW_LOAD
+70 shot @journey-load.ppm
+1 altf4
SCRIPT
play journey 2100
grep -q "flow FLOW_LOAD$" "$out/log" || fail "the title's LOAD did not lead to the load scene"
look logo 0 0 640 20 10000 "the logo movie's sky" "$BLUE"
look logo 24 84 616 208 4000 "the logo movie's name" "$ORANGE"
look logo 120 212 520 256 1500 "the logo movie's subtitle"
look title 130 95 520 150 1500 "the title's logo" "$ORANGE"
look title 250 312 390 332 150 "PRESS ENTER"
look title-menu 270 245 370 265 150 "the lit NEW GAME"
look name-entry 150 186 590 400 3000 "the grid's letters" "$DARK"
look name-entry 140 180 600 410 40000 "the grid's light bands" "$LIGHT"
look main-menu 213 29 400 54 150 "the MAIN MENU caption"
look main-menu 44 123 188 147 60 "the lit TOURNAMENT row"
look conditions 213 29 373 54 100 "the CONDITIONS caption"
look spot-select 432 440 528 480 40 "the lit OK button"
look spot-select 250 110 580 230 3000 "the spot's picture" "$BLUE"
look spot-confirm 390 356 600 378 40 "the question"
legible "$build/journey-title-menu.ppm" title
legible "$build/journey-main-menu.ppm" main_menu
legible "$build/journey-conditions.ppm" conditions
look boat 430 10 630 40 150 "the LINE read-out"
look boat 0 240 640 480 60000 "the boat and the water" "$LIT"
look aim 300 150 640 400 200 "the cast's range strip" "$BLUE"
look cast 0 0 640 480 200000 "the lure's flight over the lake" "$LIT"
look quit-overlay 0 0 640 480 300 "the quit overlay's question"
look quit-save 200 200 450 232 300 "the quit overlay's second question, whether to save"
look closing 30 55 610 95 2000 "THANKS FOR FISHING" "$ORANGE"
look load 296 120 400 146 150 "the slot saved in the first run"
echo "ok"
