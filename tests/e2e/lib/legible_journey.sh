# The journeys of the contrast checks at two window sizes, on the GL
# backend drawn off screen. Sourced by legible_scenes_gl.sh and
# legible_overlays_gl.sh after lib/start.sh: it makes the scratch folder,
# which sees the data folder, the working folder and sources journey.sh and
# picture_sample.sh; the scripts set size (small for 640 by 480, big for
# 1280 by 1024).
source "$here/lib/journey.sh"
source "$here/lib/picture_sample.sh"
e2e_in_scratch
# The driver with a script and the options given.
run() {
    timeout -s KILL 280 "$driver" --backend gl --window virtual --audio null --frames 6000 --trace "$@" \
        >"$out/log" 2>&1 || fail "the driver did not end cleanly"
    if grep -q "driver: box" "$out/log"; then fail "an error box was shown"; fi
    return 0
}
# A picture as PPM to measure and as PNG to look at.
shot() {
    journey_at "$1" shot "$out/$size-$2.ppm"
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
