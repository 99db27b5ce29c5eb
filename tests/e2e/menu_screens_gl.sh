#!/usr/bin/env bash
# The menu screens through the driver on the GL backend: the main menu, then
# Down, Down and Return into free fishing's conditions, with a picture of
# each kept in the build folder (menu_main.ppm, menu_conditions.ppm). Sampled
# pixels check that the lettering lies where its cells are drawn: the lit
# cursor row, the caption and the button faces; and every lettered cell of
# each screen must read at the contrast lib/legible.py asks.
# Labels: gl
# Cost: 45
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 260 --trace --start FLOW_MAIN_MENU \
    --at "80 shot menu_main.ppm" --at "90 tap DOWN" --at "105 tap DOWN" --at "120 tap RETURN" \
    --at "250 shot menu_conditions.ppm" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 250 flow FLOW_CONDITIONS$" "$log" || fail "the main menu did not lead to the conditions"
grep -q "driver: box" "$log" && fail "an error box was shown"
check menu_main.ppm 44 123 188 147 60 "the lit TOURNAMENT row"
check menu_main.ppm 213 29 501 69 150 "the MAIN MENU caption"
check menu_main.ppm 432 440 528 480 40 "the SAVE button"
check menu_conditions.ppm 44 123 188 147 60 "the lit WEATHER row"
check menu_conditions.ppm 213 29 373 77 120 "the CONDITIONS caption"
check menu_conditions.ppm 232 124 328 148 30 "the weather's value"
legible menu_main.ppm main_menu
legible menu_conditions.ppm conditions
echo "ok"

# The display settings: the size box opened, 800 x 600 chosen; the device
# reset that follows leaves the screen working in the new size, and back
# leads to the title.
rm -f "$log"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 290 --trace --start FLOW_DISPLAY_SETTINGS \
    --at "60 tap RETURN" --at "108 shot menu_display_sizes.ppm" --at "100 tap UP" --at "115 tap RETURN" \
    --at "160 shot menu_display_reset.ppm" --at "170 tap DOWN" --at "185 tap DOWN" --at "200 tap DOWN" --at "215 tap RETURN" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$log" && fail "an error box was shown"
grep -q "^frame 280 flow FLOW_TITLE$" "$log" || fail "back in the display settings did not lead to the title"
head -2 menu_display_reset.ppm | tail -1 | grep -q "^800 600$" || fail "the chosen size did not take effect"
check menu_display_sizes.ppm 400 348 520 372 40 "the marked 800 x 600 option"
check menu_display_reset.ppm 300 158 430 182 40 "the size value after the reset"
check menu_display_reset.ppm 55 154 235 184 60 "the lit WINDOW SIZE row after the reset"
legible menu_display_reset.ppm display
echo "ok"

# Free fishing from the main menu into an outing: conditions (go on), spot
# select (spot 0, go on, yes), the stage. And the event mode's picture menu.
rm -f "$log"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 420 --trace --start FLOW_MAIN_MENU \
    --at "50 tap DOWN" --at "62 tap DOWN" --at "74 tap RETURN" --at "175 tap UP" --at "187 tap RETURN" \
    --at "280 tap DOWN" --at "292 tap DOWN" --at "298 shot menu_spot_select.ppm" --at "304 tap RETURN" \
    --at "335 shot menu_spot_confirm.ppm" --at "340 tap LEFT" --at "355 tap RETURN" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$log" && fail "an error box was shown"
grep -q "^frame 200 flow FLOW_CONDITIONS$" "$log" || fail "free fishing did not lead to the conditions"
grep -q "^frame 300 flow FLOW_SPOT_SELECT$" "$log" || fail "go on did not lead to the spot select"
grep -q "^frame 415 flow FLOW_STAGE stage " "$log" || fail "yes in the spot select did not start the outing"
check menu_spot_select.ppm 360 372 464 396 30 "the spot's caption"
check menu_spot_select.ppm 432 440 528 480 40 "the OK button"
check menu_spot_confirm.ppm 390 356 600 378 40 "the question"
rm -f "$log"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 200 --trace --start FLOW_MAIN_MENU \
    --at "50 tap DOWN" --at "62 tap RETURN" --at "190 shot menu_picture.ppm" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 190 flow FLOW_PICTURE_MENU$" "$log" || fail "the event did not lead to the picture menu"
check menu_picture.ppm 265 352 585 376 60 "the first event's goal"
legible menu_spot_select.ppm spot_select@-1
legible menu_spot_confirm.ppm spot_confirm
legible menu_picture.ppm picture_menu
echo "ok"

# The tournament from the main menu: the rank select with 5200 points
# lists every rank; Down to the rookie rank, its entry paid (yes), the spot
# select (go on, yes) and the outing's start with the tournament's notice.
rm -f "$log"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 700 --trace --start FLOW_MAIN_MENU \
    --points 5200 --at "50 tap RETURN" --at "51 wait flow FLOW_RANK_SELECT" --at "110 tap DOWN" \
    --at "150 shot menu_rank_select.ppm" --at "151 tap RETURN" --at "185 shot menu_rank_pay.ppm" \
    --at "186 tap LEFT" --at "200 tap RETURN" --at "201 wait flow FLOW_SPOT_SELECT" --at "260 tap DOWN" \
    --at "272 tap DOWN" --at "284 tap RETURN" --at "320 tap LEFT" --at "335 tap RETURN" \
    --at "336 wait flow FLOW_STAGE" --at "380 shot menu_tournament_start.ppm" --at "381 altf4" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$log" && fail "an error box was shown"
route=$(awk '/^frame/ { print $4 }' "$log" | uniq | tr '\n' ' ')
[ "$route" = "FLOW_MAIN_MENU FLOW_RANK_SELECT FLOW_SPOT_SELECT FLOW_STAGE " ] || fail "the tournament went $route"
grep -q "stage 0 phase 0$" "$log" || fail "the paid tournament did not open with the fly-through"
grep -q "^driver: profile points 4200 " "$log" || fail "the rookie entry of 1000 was not paid"
check menu_rank_select.ppm 44 157 188 181 100 "the lit ROOKIE row"
check menu_rank_select.ppm 16 370 152 394 60 "the POINTS caption"
check menu_rank_select.ppm 408 162 528 194 400 "the grown cost bar"
check menu_rank_pay.ppm 420 356 600 378 200 "the question PAY THE ENTRY?"
check menu_tournament_start.ppm 172 234 420 254 900 "the notice RANK 1 TOURNAMENT in gold" \
    "r > 150 and g > 130 and b < 110 and r > b + 60"
legible menu_rank_select.ppm rank_select@1
legible menu_rank_pay.ppm rank_pay
echo "ok"

# The save scene from the main menu (Down three times to SAVE): each slot's
# tab, the plate behind its SLOT number, lies inside the slot's frame, which
# starts at x 56; nothing of it shows left of the frame.
rm -f "$log"
if ! timeout -s KILL 200 "$driver" --backend gl --window virtual --frames 400 --trace --start FLOW_MAIN_MENU \
    --points 3000 --at "60 tap DOWN" --at "75 tap DOWN" --at "90 tap DOWN" --at "105 tap RETURN" \
    --at "106 wait flow FLOW_SAVE_THEN_MENU" --at "190 shot menu_save.ppm" --at "191 altf4" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$log" && fail "an error box was shown"
rim="r > 150 and g > 200 and b > 180"
check menu_save.ppm 64 118 170 152 120 "slot 1's tab inside its frame" "$rim"
check menu_save.ppm 84 122 150 142 40 "the label SLOT 1 on its tab"
none menu_save.ppm 2 114 52 162 10 "a tab left of slot 1's frame" "$rim"
none menu_save.ppm 174 118 184 152 10 "a tab running into the NAME label" "$rim"
legible menu_save.ppm save
echo "ok"
