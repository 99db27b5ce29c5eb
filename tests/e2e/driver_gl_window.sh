#!/usr/bin/env bash
# The game through the driver on the GL backend, in a real window under a
# headless X server: some hundreds of frame steps from the logo into the
# title, a screenshot, a switch from full screen into a window and another
# screenshot, then a close request. It must end cleanly. A second run takes
# Alt+F4 in name entry, where a close request would ask first: it quits at once.
# Labels: gl x-display
# Cost: 25
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
e2e_window

if ! timeout -s KILL 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$driver" --backend gl --window real --frames 600 --trace \
    --at "300 shot $out/title.png" \
    --at "320 command 40003" --at "360 shot $out/window.png" --at "400 close" >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 0 flow FLOW_LOGO_MOVIE$" "$out/log" || fail "did not start in the logo"
grep -q "^frame 300 flow FLOW_TITLE$" "$out/log" || fail "the logo movie did not lead to the title"
grep -q "^frame 400 " "$out/log" && fail "the close request in the title did not quit"
grep -q "ended$" "$out/log" || fail "the application did not end"
grep -q "driver: box" "$out/log" && fail "an error box was shown"
for shot in title window; do
    test -s "$out/$shot.png" || fail "no screenshot $shot"
    [ "$(head -c 8 "$out/$shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot is no PNG"
done
if ! timeout -s KILL 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$driver" --backend gl --window real --frames 900 --trace \
    --at "0 wait flow FLOW_TITLE" --at "60 tap RETURN" --at "100 tap RETURN" --at "101 wait flow FLOW_NAME_ENTRY" \
    --at "120 altf4" >"$out/log" 2>&1; then
    fail "the Alt+F4 run did not end cleanly"
fi
# Alt+F4 came 19 script frames after name entry showed, where a close request would
# only ask about: the run ends there.
entry=$(grep -m1 "flow FLOW_NAME_ENTRY$" "$out/log" | awk '{ print $2 }')
[ -n "$entry" ] || fail "new game did not lead to name entry"
last=$(grep "^frame [0-9]* flow " "$out/log" | tail -n 1)
[ "$last" = "frame $((entry + 19)) flow FLOW_NAME_ENTRY" ] || fail "Alt+F4 did not quit at once: the last step was $last"
grep -q "^driver: $((entry + 20)) frame steps, ended$" "$out/log" || fail "the Alt+F4 run did not end"
echo "ok"
