#!/usr/bin/env bash
# A free-fishing outing at the first spot on the GL backend in a headless
# window, fished by the rhythm of lib/stage_policy.sh, with screenshots of the
# aim, the lure's flight, the retrieve, the fight, the landing and the catch
# panel written into the build folder (stage-*.png) to look at; sampled
# boxes check the catch panel, and the panel's words and the tension gauge's
# label must read (lib/legible.py).
# Labels: gl x-display
# Cost: 65
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/stage_policy.sh"
source "$here/lib/picture_sample.sh"
e2e_window
script="$out/gl.txt"
cat >"$script" <<SCRIPT
0 wait phase boat-and-aim
20 shot $build/stage-boat.png
21 wait phase cast-ready
60 shot $build/stage-aim.png
61 wait phase lure-flight
80 shot $build/stage-cast.png
81 wait phase retrieve
140 shot $build/stage-retrieve.png
141 wait phase fight
200 shot $build/stage-fight.png
200 shot $out/fight.ppm
201 wait phase landing
300 shot $build/stage-landing.png
301 wait phase catch-shown
420 shot $build/stage-catch.png
590 shot $out/catch-panel.ppm
591 shot $build/stage-catch-panel.png
600 altf4
SCRIPT
# The route and the rhythm are a script of their own: their frames count
# apart from the shots' waits. The route is one of those the null outing takes.
echo "0 wait phase boat-and-aim" >"$out/rhythm.txt"
write_route "$out/rhythm.txt" 10 0 200
write_policy "$out/rhythm.txt" 270 6000
if ! timeout -s KILL 280 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$driver" --backend gl --window real --audio null --frames 6500 --trace --start FLOW_STAGE --mode free --fish 0 --spot 1 \
    --script "$script" --script "$out/rhythm.txt" >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "an error box was shown"
for shot in boat aim cast retrieve fight landing catch catch-panel; do
    test -s "$build/stage-$shot.png" || fail "no screenshot $shot"
done
# The catch panel, counted up: the kind's banner, the species and the
# weight and length rows.
panel="$out/catch-panel.ppm"
check "$panel" 230 55 410 90 800 "the catch kind's banner" "r > 150 and g > 90 and b < 110 and r > b + 60"
check "$panel" 205 270 435 298 500 "the species"
check "$panel" 205 330 445 356 500 "the weight row"
check "$panel" 205 362 445 388 500 "the length row"
legible "$panel" catch_panel@-1
# The tension gauge's label reads beside the rod and reel, which stand over
# the screen's middle.
legible "$out/fight.ppm" fight
echo "ok"
