#!/usr/bin/env bash
# The outing's interface through the driver on the GL backend in a headless
# window, at the first spot: the HUD of a tournament, with the pause menu and
# its confirm dialog; the HUD of free fishing, with the lure overlay's
# carousel before and after two turns; the demo with its logo (the event's
# HUD is in stage_results_gl.sh). Each picture is kept in the build
# folder (hud-*.png) to look at; sampled boxes check what each must show.
# Labels: gl
# Cost: 20
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_outing.sh"

shots_prefix=hud
# A tournament without entry: the HUD, then Escape, Up to QUIT FISHING,
# Return: the confirm dialog, its question on the head of its panel.
{
    echo "0 wait phase boat-and-aim"
    shots 40 tournament
    echo "41 tap ESCAPE"
    echo "42 wait stage pause-menu"
    shots 80 pause
    echo "81 tap UP"
    echo "95 tap RETURN"
    echo "96 wait stage pause-confirm"
    shots 130 confirm
    echo "131 altf4"
} | outing tournament --start FLOW_STAGE --mode tournament --entry 0
check "$out/tournament.ppm" 280 15 365 68 600 "the day's clock 60"
check "$out/tournament.ppm" 28 15 98 37 120 "the POINTS label"
check "$out/tournament.ppm" 105 12 195 36 250 "the points 0,000"
check "$out/tournament.ppm" 440 15 490 38 120 "the LINE label"
check "$out/pause.ppm" 370 165 550 335 1200 "the five items of the pause menu"
check "$out/confirm.ppm" 240 208 295 232 60 "the question QUIT?"
check "$out/confirm.ppm" 212 212 236 229 300 "the panel behind QUIT?" "g > r + 15 and b > r + 20"
marker="r > 180 and g > 150 and b < 170"
check "$out/confirm.ppm" 350 234 424 262 60 "the marker on NO" "$marker"
none "$out/confirm.ppm" 425 232 445 268 5 "the marker past the end of the answers' strip" "$marker"
none "$out/confirm.ppm" 352 263 424 268 5 "the marker below the answers' strip" "$marker"
check "$out/confirm.ppm" 240 238 290 258 80 "the answer YES" "r > 180 and g > 150 and b < 170"
legible "$out/tournament.ppm" hud_tournament
legible "$out/pause.ppm" pause@4

# Free fishing: the HUD without clock and points; Space opens the lure
# overlay, Right turns the ring twice.
{
    echo "0 wait phase boat-and-aim"
    shots 40 free
    echo "41 tap SPACE"
    echo "42 wait stage lure-select"
    shots 150 lures
    echo "151 tap RIGHT"
    echo "186 tap RIGHT"
    shots 220 lures-turned
    echo "221 altf4"
} | outing free --start FLOW_STAGE --mode free
check "$out/free.ppm" 440 15 490 38 120 "the LINE label"
none "$out/free.ppm" 280 15 365 68 40 "a clock"
none "$out/free.ppm" 28 15 98 37 20 "the POINTS label"
legible "$out/free.ppm" hud
check "$out/lures.ppm" 240 100 415 125 400 "SELECT A LURE"
check "$out/lures.ppm" 236 346 404 366 250 "the label DEEP CRANKBAIT"
check "$out/lures.ppm" 260 215 410 285 250 "the orange crankbait in front" "$orange"
check "$out/lures-turned.ppm" 236 346 404 366 250 "the label FLOATING MINNOW"
check "$out/lures-turned.ppm" 260 215 410 285 120 "the blue-backed minnow in front" "b > 120 and b > r + 40"
none "$out/lures-turned.ppm" 260 215 410 285 40 "the crankbait, turned away" "$orange"

# The demo outing: the lake behind the boat, faded in, with the small logo.
{
    shots 100 demo
    echo "101 altf4"
} | outing demo --start FLOW_DEMO_STAGE
check "$out/demo.ppm" 400 390 580 418 600 "the logo's TARNWICK" "$gold"
expect "$out/demo.ppm" "0 0 640 150" "r + g + b > 150" "the sky over the lake, faded in"
echo "ok"
