# The journeys of the contrast checks at two window sizes, on the GL
# backend drawn off screen. Sourced by legible_scenes_gl.sh and
# legible_overlays_gl.sh with their arguments (driver, game, build
# directory): it sets driver, build, work (a scratch folder, removed on
# exit, with the data folder linked into it, the working directory) and
# sources journey.sh and picture_sample.sh; the scripts set size (small for
# 640 by 480, big for 1280 by 1024).
driver=$1
build=$3
source "$(dirname "${BASH_SOURCE[0]}")/journey.sh"
source "$(dirname "${BASH_SOURCE[0]}")/picture_sample.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build/data" "$work/data"
cd "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

fail() { tail -20 "$work/log"; echo "$1"; exit 1; }
# The driver with a script and the options given.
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
# first, and play goes on (in the stage state given).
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
        journey_wait stage "$1"
        journey_wait phase boat-and-aim
    fi
}
