#!/usr/bin/env bash
# The driver records what the game received and plays the recording back to
# the same frame steps. First on the null backend: a free-fishing outing
# fished by a script with waits is recorded, played back, and the playback
# recorded again; the traces (flow, stage state and play phase of every frame
# step, the profile at the end) and the recordings must match. Then on the GL
# backend in a real window under a headless X server, keys and mouse sent
# through the window by xdotool: played back in a virtual window, the trace
# and the picture's bytes must match.
# Labels: gl x-display
# Cost: 35
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$(dirname "$0")/lib/stage_policy.sh"
e2e_window
# The trace without the shot lines, which name their own files.
trace() { grep -v "^shot " "$1"; }

echo "0 wait phase boat-and-aim" >"$out/script.txt"
write_route "$out/script.txt" 10 0 30
write_policy "$out/script.txt" 50 1400
outing=(--backend null --audio null --frames 1500 --trace --start FLOW_STAGE --mode free --fish 0 --spot 1)
timeout -s KILL 120 "$driver" "${outing[@]}" --script "$out/script.txt" --record "$out/first.txt" >"$out/first.log" 2>&1 ||
    { cat "$out/first.log"; fail "the recorded run did not end cleanly"; }
grep -q " wait " "$out/first.txt" && fail "the recording holds a wait"
grep -q "^[0-9]* key Z down$" "$out/first.txt" || fail "the recording holds no key"
grep -q "^[0-9]* mouse 1 0$" "$out/first.txt" || fail "the recording holds no mouse motion"
[ "$(grep -c " phase " "$out/first.log")" -gt 0 ] || fail "the run never reached the outing"
[ "$(awk '$1 == "frame" { print $8 }' "$out/first.log" | sort -u | wc -l)" -ge 4 ] ||
    fail "the outing went through fewer than four play phases"
timeout -s KILL 120 "$driver" "${outing[@]}" --script "$out/first.txt" --record "$out/second.txt" >"$out/second.log" 2>&1 ||
    { cat "$out/second.log"; fail "the playback did not end cleanly"; }
diff <(trace "$out/first.log") <(trace "$out/second.log") >"$out/diff" || { head -n 20 "$out/diff"; fail "the playback's trace differs"; }
diff <(grep -v "^#" "$out/first.txt") <(grep -v "^#" "$out/second.txt") >"$out/diff" ||
    { head -n 20 "$out/diff"; fail "the playback recorded other input"; }

# Through a real window: each input waits for its frame step in the trace.
cat >"$out/window.sh" <<'SCRIPT'
#!/usr/bin/env bash
set -euo pipefail
driver=$1 out=$2
stdbuf -oL "$driver" --backend gl --window real --audio null --frames 700 --trace --start FLOW_TITLE \
    --record "$out/window.txt" --at "690 shot $out/real.ppm" >"$out/real.log" 2>&1 &
pid=$!
at_frame() {
    for _ in $(seq 1 1200); do
        if grep -q "^frame $1 " "$out/real.log"; then return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
at_frame 1
window=$(xdotool search --sync --onlyvisible --class "D3D Window" | head -n 1)
xdotool windowfocus --sync "$window"
at_frame 100 && xdotool key Return
at_frame 160 && xdotool key Return
at_frame 260 && xdotool type --delay 60 bass
# The game starts in full screen: its 640 by 480 picture scaled by 2 below a
# 32-pixel bar, so that window position 640, 632 is the picture's 320, 300.
at_frame 360 && xdotool mousemove --window "$window" 640 632 mousedown 1 sleep 0.3 mouseup 1
at_frame 420 && xdotool mousemove --window "$window" 400 232 key BackSpace
wait "$pid"
SCRIPT
timeout -s KILL 240 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$out/window.sh" "$driver" "$out" ||
    { cat "$out/real.log"; fail "the run in a real window did not end cleanly"; }
grep -q "^[0-9]* key RETURN down$" "$out/window.txt" || fail "the window's keys were not recorded"
grep -q "^[0-9]* button 0 down$" "$out/window.txt" || fail "the window's mouse button was not recorded"
grep -q "^[0-9]* cursor 320 300$" "$out/window.txt" || fail "the window's cursor was not recorded"
grep -q "flow FLOW_NAME_ENTRY$" "$out/real.log" || fail "the window's keys did not lead to name entry"
timeout -s KILL 120 "$driver" --backend gl --window virtual --audio null --frames 700 --trace --start FLOW_TITLE \
    --script "$out/window.txt" --at "690 shot $out/replay.ppm" >"$out/replay.log" 2>&1 ||
    { cat "$out/replay.log"; fail "the playback in a virtual window did not end cleanly"; }
diff <(trace "$out/real.log") <(trace "$out/replay.log") >"$out/diff" || { head -n 20 "$out/diff"; fail "the window playback's trace differs"; }
cmp "$out/real.ppm" "$out/replay.ppm" || fail "the window playback's picture differs"
echo "ok"
