#!/usr/bin/env bash
# The title left alone through the driver on the null backend: after the
# logo movie the title waits 3601 frame steps for input and then plays the
# demo outing at the first spot; the demo gives way to the title again, and
# the next idle answer plays the logo movie.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
if ! timeout -s KILL 150 "$driver" --backend null --audio null --frames 20000 --trace \
    --at "0 wait flow FLOW_TITLE" --at "1 wait flow FLOW_DEMO_STAGE" --at "2 wait flow FLOW_TITLE" \
    --at "3 wait flow FLOW_LOGO_MOVIE" --at "4 altf4" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$log" && fail "an error box was shown"
flows=$(grep "^frame [0-9]* flow " "$log" | awk '{ print $4 }' | uniq -c | awk '{ print $2 ":" $1 }' | tr '\n' ' ')
echo "$flows"
set -- $flows
[ $# -eq 5 ] || fail "the flow went $flows"
for want in FLOW_LOGO_MOVIE FLOW_TITLE FLOW_DEMO_STAGE FLOW_TITLE FLOW_LOGO_MOVIE; do
    [ "${1%:*}" = "$want" ] || fail "the flow went $flows"
    shift
done
# The title's idle answer comes after 3601 frame steps and the fades around
# them, whatever the demo did in between.
set -- $flows
for title in "$2" "$4"; do
    steps=${title#*:}
    [ "$steps" -gt 3601 ] && [ "$steps" -lt 3800 ] || fail "the title stood $steps frame steps"
done
grep -q "flow FLOW_DEMO_STAGE stage [0-9]* phase [0-9]*$" "$log" || fail "the demo did not play as an outing"
echo "ok"
