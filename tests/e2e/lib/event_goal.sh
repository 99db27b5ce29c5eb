# One event goal judged on the result panel and in the profile, through the
# driver on the null backend: an angler who takes the boat out along a route
# and fishes the day (lib/angler.sh) meets the goal and is paid the event's
# prize with the catch's points; one who never casts fails it, the panel
# says so and nothing is paid. Sourced by the event e2e tests after
# lib/start.sh, beside lib/angler.sh.
# Arguments: goal, spot, route (turn,drive).
event_goal_test() {
    local goal=$1 spot=$2 route=$3
    printf '0 wait stage result-panel\n' >"$out/panel.txt"
    for f in $(seq 90 60 900); do echo "$f tap Z" >>"$out/panel.txt"; done
    printf '0 wait flow FLOW_CLOSING_PICTURE\n1 altf4\n' >"$out/end.txt"
    printf '0 wait phase boat-and-aim\n' >"$out/idle.txt"
    run_day() {
        timeout -s KILL 280 "$driver" --backend null --audio null --frames 30000 --trace --start FLOW_STAGE \
            --mode event --goal "$goal" --spot "$spot" "$@" \
            --script "$out/panel.txt" --script "$out/end.txt" >"$out/log" 2>&1 || fail "the driver did not end cleanly"
        grep -q "driver: box" "$out/log" && fail "an error box was shown"
        grep -q "^frame [0-9]* flow FLOW_STAGE stage 5 " "$out/log" || fail "no time-up"
        grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "the panel did not end the outing"
        echo "goal $goal at spot $spot: $(grep '^driver: panel' "$out/log"); $(grep '^driver: profile' "$out/log")"
    }
    local prizes=(1000 1000 1500 1500 2000)
    # shellcheck disable=SC2046
    run_day $(write_angler "$out" "${route%,*}" "${route#*,}" 30 0/10,-20,20/10,-10,10)
    grep -q "^driver: panel goal $goal success 1$" "$out/log" || fail "the goal was not met"
    local line points counted
    line=$(grep '^driver: profile' "$out/log")
    points=$(echo "$line" | awk '{print $4}')
    counted=$(echo "$line" | awk '{print $6}')
    [ "$counted" -gt 0 ] && [ "$points" -gt "${prizes[$goal]}" ] || fail "the prize and the catch's points are not paid"
    [[ $line == *" goal met 1" ]] || fail "the profile does not hold the goal met"

    run_day --script "$out/idle.txt"
    grep -q "^driver: panel goal $goal success 0$" "$out/log" || fail "met without a catch"
    grep -q "^driver: profile points 0 counted 0 .* goal met 0$" "$out/log" || fail "paid without a catch"
    echo "ok"
}
