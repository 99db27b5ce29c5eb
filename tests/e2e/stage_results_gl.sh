#!/usr/bin/env bash
# The ends of a day through the driver on the GL backend in a headless
# window: the paid tournament's notice over the fly-through, then its
# results board, at the first spot and at other spots and ranks, where the
# notice must name the rank the board's banner names; and an event's HUD
# with the best-weight read-out, then its result panel; every day is ended
# by quitting with the entry flag set. Each picture is kept in the build
# folder (results-*.png) to look at; sampled boxes check what each must
# show, and every place, name and weight must read inside its row.
# Labels: gl
# Cost: 90
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_outing.sh"

shots_prefix=results
# A paid tournament: the notice over the fly-through; Z, then quitting with
# yes leads to the results board.
# Arguments: the names of the two pictures, then the driver options.
tournament() {
    local notice=$1 board=$2
    shift 2
    {
        shots 60 "$notice"
        echo "61 tap Z"
        echo "62 wait phase boat-and-aim"
        echo "100 tap ESCAPE"
        echo "101 wait stage pause-menu"
        echo "140 tap UP"
        echo "152 tap RETURN"
        echo "153 wait stage pause-confirm"
        echo "190 tap LEFT"
        echo "202 tap RETURN"
        echo "203 wait stage results-board"
        shots 400 "$board"
        echo "401 altf4"
    } | outing "$board" --start FLOW_STAGE --mode tournament --entry 1 "$@"
}

# The rank's digit in the notice's message and in the board's banner, which
# show the same cell of the sheet: the boxes must agree but for a few texels
# of the backgrounds behind them (another digit leaves 40 or more).
same_rank() {
    local n
    n=$(disagree "$out/$1.ppm" 242 234 "$out/$2.ppm" 77 30 22 20 "$gold")
    [ "$n" -le 20 ] || fail "$1, $2: the notice and the banner name other ranks ($n texels differ): $3"
}

tournament notice board
check "$out/notice.ppm" 172 234 420 254 900 "the notice RANK 1 TOURNAMENT" "$gold"
check "$out/board.ppm" 270 20 460 60 1500 "the RESULTS heading" "$gold"
check "$out/board.ppm" 160 80 256 102 150 "the winner's name"
check "$out/board.ppm" 380 80 480 102 300 "the winner's weight"
same_rank notice board "rank 0 at the first spot"
legible "$out/notice.ppm" notice
legible "$out/board.ppm" results_board
# The angler and the cast dial stand behind the lower rows: the bars hide them.
[ "$(board_rows_differ "$out/board.ppm")" -le 6 ] || fail "the lake shows through the board's bars"

# Other ranks at other spots: the notice names the rank, not the spot.
for pair in "2 4" "4 2" "1 5"; do
    set -- $pair
    tournament "notice-rank$1-spot$2" "board-rank$1-spot$2" --rank "$1" --spot "$2"
    check "$out/notice-rank$1-spot$2.ppm" 172 234 420 254 900 "the rank $1 notice at spot $2" "$gold"
    same_rank "notice-rank$1-spot$2" "board-rank$1-spot$2" "rank $1 at spot $2"
    legible "$out/notice-rank$1-spot$2.ppm" notice
    legible "$out/board-rank$1-spot$2.ppm" results_board
done

# An event (goal 0) with its entry flag set, so that quitting shows the
# result panel: the HUD with the best-weight read-out, then the panel.
{
    echo "0 wait phase boat-and-aim"
    shots 40 event
    echo "41 tap ESCAPE"
    echo "42 wait stage pause-menu"
    echo "80 tap UP"
    echo "92 tap RETURN"
    echo "93 wait stage pause-confirm"
    echo "130 tap LEFT"
    echo "142 tap RETURN"
    echo "143 wait stage result-panel"
    shots 240 panel
    echo "241 altf4"
} | outing event --start FLOW_STAGE --mode event --goal 0 --entry 1
check "$out/event.ppm" 280 15 365 68 600 "the day's clock 60"
check "$out/event.ppm" 440 43 492 66 100 "the BEST label"
check "$out/panel.ppm" 275 20 410 52 800 "the EVENT heading" "r > 100 and r > b + 60"
check "$out/panel.ppm" 175 228 465 252 1200 "GOAL NOT REACHED" "r > 180 and g > 150"

echo "ok"
