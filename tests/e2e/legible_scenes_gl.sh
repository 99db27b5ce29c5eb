#!/usr/bin/env bash
# The lettering of the front end's scenes off the menus' main road, at 640
# by 480 and, switched in the display settings, at 1280 by 1024, on the GL
# backend drawn off screen: the display settings' value boxes, the title's
# prompt and items, name entry (a letter previewed in its slot, then the
# cursor on OK) with the quit question over it, the event's picture menu,
# the save scene's question and message, the load scene and its question.
# Each picture is kept in the build folder (legible-<size>-*.png) to look
# at, and every lettered cell of it must read at the contrast
# lib/legible.py asks.
# Labels: gl
# Cost: 110
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/legible_journey.sh"

for size in small big; do
    # The display settings (at the big size once it is chosen): the size box
    # and the screen-mode box open, each closed with Escape; the back row
    # leads to the title. Then the title, name entry and its quit question,
    # the picture menu, the save scene.
    journey_begin "$out/menus.txt"
    journey_wait flow FLOW_DISPLAY_SETTINGS
    f=60
    if [ "$size" = big ]; then
        journey_at 60 tap RETURN
        journey_at 100 tap DOWN
        journey_at 115 tap RETURN
        f=200
    fi
    journey_at $f tap RETURN
    shot $((f + 70)) sizes
    journey_at $((f + 80)) tap ESCAPE
    journey_at $((f + 110)) tap DOWN
    journey_at $((f + 125)) tap RETURN
    shot $((f + 195)) modes
    journey_at $((f + 205)) tap ESCAPE
    journey_at $((f + 235)) tap DOWN
    journey_at $((f + 250)) tap DOWN
    journey_at $((f + 265)) tap RETURN
    journey_wait flow FLOW_TITLE
    shot 50 prompt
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
    # Its BACK button (Up from the first row), then the main menu's SAVE:
    # slot 1, its question, the message that it was saved.
    journey_at 90 tap UP
    journey_at 102 tap RETURN
    journey_wait flow FLOW_MAIN_MENU
    journey_at 50 tap UP
    journey_at 62 tap RETURN
    journey_wait flow FLOW_SAVE_THEN_MENU
    journey_at 80 tap RETURN
    journey_at 130 tap RETURN
    shot 160 save-ask
    journey_at 170 tap LEFT
    journey_at 185 tap RETURN
    shot 220 saved
    journey_at 222 altf4
    run --start FLOW_DISPLAY_SETTINGS --script "$out/menus.txt"
    test -s korvo.dat || fail "no save file was written"

    # The title's LOAD: the load scene and its question.
    journey_begin "$out/load.txt"
    start=FLOW_TITLE
    if [ "$size" = big ]; then
        start=FLOW_DISPLAY_SETTINGS
        journey_wait flow FLOW_DISPLAY_SETTINGS
        choose_big
    fi
    journey_wait flow FLOW_TITLE
    journey_at 60 tap RETURN
    journey_at 90 tap DOWN
    journey_at 105 tap RETURN
    journey_wait flow FLOW_LOAD
    shot 70 load
    journey_at 80 tap RETURN
    journey_at 130 tap RETURN
    shot 160 load-ask
    journey_at 162 altf4
    run --start $start --script "$out/load.txt"
    rm -f korvo.dat
done
[ "$(size_of "$out/big-title.ppm")" = "1280 1024" ] || fail "the title did not take 1280 x 1024"
[ "$(size_of "$out/big-load.ppm")" = "1280 1024" ] || fail "the load scene did not take 1280 x 1024"
# The dim slots' frames run on unbroken where their right piece meets them
# (at 342 of 640): no darker seam down the row.
[ "$(disagree "$out/small-load.ppm" 336 220 "$out/small-load.ppm" 352 220 12 45 'g < 60')" = 0 ] ||
    fail "the load scene's slot frame shows a seam at 640 x 480"
[ "$(disagree "$out/big-load.ppm" 676 440 "$out/big-load.ppm" 700 440 16 100 'g < 60')" = 0 ] ||
    fail "the load scene's slot frame shows a seam at 1280 x 1024"

for size in small big; do
    legible "$out/$size-sizes.ppm" display_sizes
    legible "$out/$size-modes.ppm" display_modes
    legible "$out/$size-prompt.ppm" title_prompt
    legible "$out/$size-title.ppm" title
    legible "$out/$size-name.ppm" name_entry
    legible "$out/$size-quit.ppm" quit
    legible "$out/$size-name-ok.ppm" name_entry@1
    legible "$out/$size-picture.ppm" picture_menu
    legible "$out/$size-save-ask.ppm" save_ask
    legible "$out/$size-saved.ppm" saved
    legible "$out/$size-load.ppm" load
    legible "$out/$size-load-ask.ppm" load_ask
done
echo "ok"
