#!/usr/bin/env bash
# The player's journey on the GL backend, drawn off screen, with a
# picture of every scene it passes left in the build folder
# (journey_pictures/): the logo movie, the title, name entry, the main
# menu, the conditions, spot select, an outing at the first spot and its
# quit overlay, the closing picture; the save scene; the load scene; and
# a tournament whose results board raises the special-bass flag, and the
# ending it leads to: its roll at two moments and its bass swimming into
# view and up close. Each picture must show more than a black screen, the
# overlay and the ending their lettering, the ending its bass.
# The last run starts in the main menu with every rank marked: the ranks
# won one by one through the menus, with the saves and loads that carry
# them, and the ending played to the logo movie, are journey_five_ranks.sh's
# on the null backend.
# Labels: gl
# Cost: 115
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/journey.sh"
pictures="$build/journey_pictures"
rm -rf "$pictures"
mkdir -p "$pictures"
e2e_in_scratch
run() {
    local frames=$1
    shift
    timeout -s KILL 200 "$driver" --backend gl --window virtual --audio null --frames "$frames" --trace "$@" >"$out/log" 2>&1 ||
        fail "the driver did not end cleanly"
    if grep -q "driver: box" "$out/log"; then fail "an error box was shown"; fi
    return 0
}
p="$pictures/"

# Through the menus into an outing and out again to the title.
journey_begin "$out/first.txt"
journey_logo "${p}logo_movie.png"
journey_new_game "$p"
journey_free_fishing "$p"
journey_at 60 tap Z
journey_wait phase boat-and-aim
journey_at 30 shot "${p}outing.png"
journey_rebase
journey_at 10 close
journey_at 30 shot "${p}quit_overlay.png"
journey_at 35 tap LEFT
journey_at 50 tap RETURN
journey_at 65 tap RIGHT
journey_at 80 tap RETURN
journey_wait flow FLOW_CLOSING_PICTURE
journey_at 70 shot "${p}closing_picture.png"
journey_at 80 tap RETURN
journey_wait flow FLOW_TITLE
journey_at 1 altf4
run 3000 --script "$out/first.txt"

# The save scene writing slot 1, then a load of it from the title.
journey_begin "$out/save.txt"
journey_wait flow FLOW_SAVE_THEN_MENU
journey_save_slot "$p"
journey_at 1 altf4
run 1000 --start FLOW_SAVE_THEN_MENU --script "$out/save.txt"
test -s korvo.dat || fail "no save file was written"
journey_begin "$out/load.txt"
journey_wait flow FLOW_TITLE
journey_load "$p"
journey_at 40 shot "${p}main_menu_loaded.png"
journey_at 41 altf4
run 1000 --start FLOW_TITLE --script "$out/load.txt"

# A rookie tournament quit from the pause menu: its board's first press,
# with every rank marked, raises the special-bass flag, and the outing
# leads to the ending.
journey_begin "$out/ending.txt"
journey_wait flow FLOW_MAIN_MENU
journey_tournament 0 "$p"
journey_spot 1
journey_wait phase fly-through
journey_at 60 tap Z
# The skip's key, still down, readies the cast; Escape goes back to the boat.
journey_wait phase cast-ready
journey_at 20 tap ESCAPE
journey_wait phase boat-and-aim
journey_at 40 tap ESCAPE
journey_at 90 tap DOWN
journey_at 111 tap DOWN
journey_at 132 tap DOWN
journey_at 152 tap RETURN
journey_at 242 tap LEFT
journey_at 262 tap RETURN
journey_wait stage results-board
journey_at 190 shot "${p}results_board.png"
journey_at 200 tap Z
journey_wait flow FLOW_ENDING
journey_at 450 shot "${p}ending_bass_in.ppm"
journey_at 451 shot "${p}ending_bass_in.png"
journey_at 700 shot "${p}ending_name.png"
journey_at 701 shot "$out/ending_name.ppm"
journey_at 1400 shot "${p}ending_credits.png"
journey_at 1401 shot "$out/ending_credits.ppm"
journey_at 2550 shot "${p}ending_bass.ppm"
journey_at 2551 shot "${p}ending_bass.png"
journey_at 2552 altf4
run 6000 --start FLOW_MAIN_MENU --points 1000 --prizes 31 --script "$out/ending.txt"
grep -q "^driver: profile points 0 .* prizes 0x1f special 1 " "$out/log" || fail "the board did not raise the special-bass flag"
[ "$(grep "^frame [0-9]* flow " "$out/log" | awk '{ print $4 }' | uniq | tr '\n' ' ')" = \
    "FLOW_MAIN_MENU FLOW_RANK_SELECT FLOW_SPOT_SELECT FLOW_STAGE FLOW_ENDING " ] || fail "the tournament did not lead to the ending"

# The share of lit texels in a box of a picture (all of it by default).
lit() {
    python3 - "$here/lib" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv.pop(1))
from legible import read_picture
w, h, rows = read_picture(sys.argv[1])
x0, y0, x1, y1 = (list(map(int, sys.argv[2:6])) if len(sys.argv) > 2 else [0, 0, w, h])
n = sum(1 for y in range(y0, y1) for x in range(x0, x1) if max(rows[y][3 * x:3 * x + 3]) > 60)
print(100 * n // ((x1 - x0) * (y1 - y0)))
PY
}
for picture in logo_movie title name_entry main_menu conditions spot_select outing closing_picture save load \
    main_menu_loaded rank_select results_board; do
    test -s "$pictures/$picture.png" || fail "no picture of $picture"
    share=$(lit "$pictures/$picture.png")
    [ "$share" -ge 20 ] || fail "$picture: only $share % of the picture is lit"
done
# The overlay darkens the outing but for its question and buttons; the
# ending is black but for its lettering and the bass: the name rising
# through the middle, then a credit line.
for check in "quit_overlay 208 200 444 266" "ending_name 264 200 624 300" "ending_credits 320 50 560 320"; do
    set -- $check
    test -s "$pictures/$1.png" || fail "no picture of $1"
    share=$(lit "$pictures/$1.png" "$2" "$3" "$4" "$5")
    [ "$share" -ge 3 ] || fail "$1: only $share % lit in ($2,$3)-($4,$5)"
done
# The ending's bass, green against the black and its lettering (orange,
# white and blue), is in view once the roll has begun and swims: its
# texels lie elsewhere a while later.
source "$here/lib/picture_sample.sh"
GREEN='g > 40 and g >= r and g > b'
check "$pictures/ending_bass_in.ppm" 0 0 640 480 800 "the bass in view" "$GREEN"
check "$pictures/ending_bass.ppm" 0 0 640 480 800 "the bass in view, later" "$GREEN"
read -r x0 y0 <<<"$(centre "$pictures/ending_bass_in.ppm" "$GREEN")"
read -r x1 y1 <<<"$(centre "$pictures/ending_bass.ppm" "$GREEN")"
[ $(((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0))) -ge 400 ] ||
    fail "the bass has not moved: ($x0,$y0), then ($x1,$y1)"
# The roll's lettering reads over the black and the bass: 121 steps of
# black and 64 of fading in come before the roll.
legible "$out/ending_name.ppm" ending@516
legible "$out/ending_credits.ppm" ending@1216
echo "ok"
