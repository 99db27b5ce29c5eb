# Writes driver scripts for an angler who watches the play: steers the boat
# out along a route, then casts whenever the rod is ready, fanning the casts
# across the water in front of the boat, strikes while the fish holds the
# lure, reels in pulses and nudges the rod through the fight, and goes on
# from the catch display once it has been read. Every wait is on what the
# player sees (the play phase); each concern is a script of its own, so
# that one waiting does not hold the others. Sourced by the stage e2e tests.

# The four scripts into a folder; prints the driver arguments that run them.
# Arguments: folder, turn steps (Left held; negative for Right), drive steps
# (Up held), casts, the aims taken in turn (comma-separated steps of the
# target's move before each cast: negative Left, positive Right, 0 straight
# ahead, each optionally followed by "/" and steps nearer (negative, Down)
# or farther (positive, Up)), and the reel rhythm "on,off" (steps with V
# held, then released), and optionally the play state (0 a timed day, 1
# free fishing) in which the hands watch the play: then they reel only
# while the lure is worked (by the rhythm; phase 9), let the line rest
# while a fish nibbles, strike while it holds the lure (phase 12) and reel
# by the fight's rhythm "on,off" (the seventh argument's second part,
# phase 13); they touch nothing outside an outing's play, so that an
# angler sent out through the menus leaves the menus alone. Without it
# the hands work by the clock from the start of the run. The eighth argument
# (optional, 0 by default) is the number of steps the angler sits in the
# boat before setting out.
write_angler() {
    local dir=$1 turn=$2 drive=$3 casts=$4 aims=${5:-0} rhythm=${6:-170,10} hands=${7:-0} rest=${8:-0}
    awk -v turn="$turn" -v drive="$drive" -v casts="$casts" -v aims="$aims" -v rhythm="$rhythm" -v dir="$dir" \
        -v hands="$hands" -v rest="$rest" '
    function put(track, line) { print line > (dir "/angler" track ".txt") }
    BEGIN {
        # The boat: out along the route, then the first cast is readied;
        # after each catch the outing comes back to the boat and is readied again.
        put(0, "0 wait phase boat-and-aim"); f = 10 + rest
        if (turn != 0) {
            key = turn > 0 ? "LEFT" : "RIGHT"; n = turn > 0 ? turn : -turn
            put(0, f " key " key " down"); put(0, (f + n) " key " key " up"); f += n + 2
        }
        if (drive > 0) { put(0, f " key UP down"); put(0, (f + drive) " key UP up"); f += drive + 2 }
        put(0, (f + 5) " tap Z"); put(0, (f + 8) " wait phase cast-ready"); f += 9
        for (i = 0; i < casts; ++i) {
            put(0, f " wait phase boat-and-aim"); put(0, (f + 25) " tap Z"); put(0, (f + 28) " wait phase cast-ready"); f += 29
        }
        # The casts: each aimed in turn, then made once the aim has settled.
        n = split(aims, aim, ","); f = 0
        for (i = 0; i < casts; ++i) {
            split(aim[i % n + 1], hv, "/"); a = hv[1] + 0; v = hv[2] + 0
            put(1, f " wait phase cast-ready"); f += 1
            if (a != 0) {
                key = a < 0 ? "LEFT" : "RIGHT"; m = a < 0 ? -a : a
                put(1, (f + 5) " key " key " down"); put(1, (f + 5 + m) " key " key " up"); f += 5 + m
            }
            if (v != 0) {
                key = v < 0 ? "DOWN" : "UP"; m = v < 0 ? -v : v
                put(1, (f + 5) " key " key " down"); put(1, (f + 5 + m) " key " key " up"); f += 5 + m
            }
            put(1, (f + 90) " tap Z"); put(1, (f + 93) " wait phase lure-flight"); f += 94
        }
        # The catch display: read, then gone on from.
        f = 0
        for (i = 0; i < casts; ++i) {
            put(2, f " wait phase catch-shown"); put(2, (f + 200) " tap Z"); put(2, (f + 203) " wait phase reset"); f += 204
        }
        # The hands: reel in pulses, strike now and then, keep the rod moving.
        split(rhythm, r, ","); on = r[1] + 0; period = on + r[2]
        if (hands != "0") {
            split(hands, h, ":"); state = h[1]; split(h[2], q, ","); fon = q[1] + 0; fperiod = fon + q[2]
            for (i = f = 0; i < 800; ++i) {
                put(3, f " wait stage " state); put(3, f " wait phase retrieve"); put(3, f " key V down")
                put(3, (f + on) " key V up"); if (i % 2 == 0) put(3, (f + 3) " mouse 1 0"); f += period
            }
            for (i = f = 0; i < 1500; ++i) {
                put(4, f " wait stage " state); put(4, f " wait phase fight"); put(4, f " key V down")
                put(4, (f + fon) " key V up"); put(4, (f + 2) " mouse 1 0"); f += fperiod
            }
            for (i = f = 0; i < 3000; ++i) {
                put(5, f " wait stage " state); put(5, f " wait phase strike-window"); put(5, (f + 1) " tap C"); f += 6
            }
            exit
        }
        for (k = 0; k < 40000; ++k) {
            if (k % period == 0) put(3, k " key V down")
            if (k % period == on) put(3, k " key V up")
            if (k % 21 == 5) put(3, k " tap C")
            if (k % 30 == 11) put(3, k " mouse 1 0")
        }
    }'
    echo "--script $dir/angler0.txt --script $dir/angler1.txt --script $dir/angler2.txt --script $dir/angler3.txt"
    [ "$hands" = 0 ] || echo "--script $dir/angler4.txt --script $dir/angler5.txt"
}
