#!/usr/bin/env bash
# A window size chosen in the display settings opened from the pause menu of
# an outing, on the GL backend in a headless window: free fishing at the
# first spot, Escape, the menu's DISPLAY item, the size box, 800 x 600, the
# device reset that follows, back to the pause menu and on fishing. Pictures
# before and after (pause-display-*.png in the build folder, to look at);
# sampled boxes check that the menu, the settings and the outing draw at the
# new size as they did at the old one.
# Labels: gl
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_outing.sh"

shots_prefix=pause-display
{
    echo "0 wait phase boat-and-aim"
    shots 30 play
    echo "31 tap ESCAPE"
    echo "32 wait stage pause-menu"
    echo "70 tap DOWN"
    echo "82 tap DOWN"
    echo "94 tap DOWN"
    shots 110 menu
    echo "111 tap RETURN"
    echo "112 wait stage display-settings"
    echo "170 tap RETURN"
    echo "210 tap UP"
    shots 218 sizes
    echo "225 tap RETURN"
    shots 270 reset
    echo "280 tap DOWN"
    echo "295 tap DOWN"
    echo "310 tap DOWN"
    echo "325 tap RETURN"
    echo "326 wait stage pause-menu"
    shots 370 menu-after
    echo "371 tap ESCAPE"
    echo "372 wait stage free-play"
    shots 420 play-after
    echo "421 altf4"
} >"$out/script.txt"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --audio null --frames 1200 --trace \
    --start FLOW_STAGE --mode free --spot 1 --script "$out/script.txt" >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "an error box was shown"
for shot in play menu sizes reset menu-after play-after; do
    test -s "$out/$shot.ppm" || fail "no picture $shot"
done
# The route: play, the pause menu, the display settings, the pause menu
# again, play again.
route=$(awk '/^frame/ { print $6 }' "$out/log" | uniq | tr '\n' ' ')
[ "$route" = "1 11 13 11 1 " ] || fail "the stage went through the states $route"

[ "$(size_of "$out/play.ppm")" = "640 480" ] || fail "the outing did not start at 640 x 480"
[ "$(size_of "$out/reset.ppm")" = "800 600" ] || fail "the chosen size did not take effect"
[ "$(size_of "$out/play-after.ppm")" = "800 600" ] || fail "the outing went on in another size"
check "$out/menu.ppm" 405 278 490 298 150 "the lit DISPLAY item"
check "$out/sizes.ppm" 400 348 520 372 40 "the marked 800 x 600 option"
check "$out/reset.ppm" 310 155 420 182 150 "the size value 800 x 600 after the reset"
check "$out/menu-after.ppm" 506 347 612 372 200 "the lit DISPLAY item, scaled to 800 x 600"
check "$out/play.ppm" 436 14 488 38 120 "the HUD's LINE label"
check "$out/play-after.ppm" 545 18 610 48 180 "the HUD's LINE label, scaled to 800 x 600"
# The same sky and water at the same places of the screen.
sky_before=$(mean "$out/play.ppm" 200 2 270 12)
water_before=$(mean "$out/play.ppm" 20 300 200 360)
expect "$out/play-after.ppm" "250 2 338 15" \
    "all(abs(a - b) <= 12 for a, b in zip((r, g, b), map(int, '$sky_before'.split())))" "the sky as before the reset"
expect "$out/play-after.ppm" "25 375 250 450" \
    "all(abs(a - b) <= 12 for a, b in zip((r, g, b), map(int, '$water_before'.split())))" "the water as before the reset"
echo "ok"
