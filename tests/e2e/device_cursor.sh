#!/usr/bin/env bash
# The device cursor from "data\shuhen\cursor.tpk" in the presented window,
# on the GL backend in a real window under a headless X server. First in
# full screen, where the 640 by 480 picture is scaled by 2 into the 1280 by
# 1024 desktop below a 32-pixel bar, cursor included; then the game is
# switched into a window, which is centred on the desktop, so its client
# area does not start at the desktop's corner, and the cursor is moved to two
# client positions in turn. Its dark outline must lie where its tip was put
# and nowhere else; the back buffer of the same frame holds no cursor. The
# flow starts in the closing picture, which holds no cursor colours.
# Labels: gl x-display
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
e2e_window

if ! timeout -s KILL 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$driver" --backend gl --window real --frames 100 --trace --start FLOW_CLOSING_PICTURE \
    --at "10 cursor 200 150" --at "15 shot-window $out/full.ppm" \
    --at "20 command 40003" --at "60 cursor 200 150" \
    --at "70 shot-window $out/window.ppm" --at "70 shot $out/back.ppm" \
    --at "80 cursor 417 301" --at "90 shot-window $out/moved.ppm" >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 70 flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "the flow did not start in the closing picture"
grep -q "driver: box" "$out/log" && fail "an error box was shown"

# A PPM picture as the driver writes it: "P6", "width height", "255", then
# the pixels as RGB, rows top down.
check_ppm() {
    test -s "$1" || fail "no picture $1"
    [ "$(head -n 1 "$1")" = P6 ] && [ "$(head -n 3 "$1" | tail -n 1)" = 255 ] || fail "$1 is no PPM"
}

# Prints the picture's size, the number and the box of its outline-coloured
# pixels (16, 32, 42 give or take 8) and whether the pixel at x, y is white:
# "width height count minx miny maxx maxy white".
outline() {
    local file=$1 px=$2 py=$3 width height
    read -r width height < <(head -n 2 "$file" | tail -n 1)
    tail -c +$(($(head -n 3 "$file" | wc -c) + 1)) "$file" | od -An -v -tu1 -w3 |
        awk -v w="$width" -v h="$height" -v px="$px" -v py="$py" '
            function near(v, c) { return v >= c - 8 && v <= c + 8 }
            {
                i = NR - 1; x = i % w; y = int(i / w)
                if (near($1, 16) && near($2, 32) && near($3, 42)) {
                    if (n == 0 || x < x0) x0 = x; if (n == 0 || x > x1) x1 = x
                    if (n == 0 || y < y0) y0 = y; if (n == 0 || y > y1) y1 = y
                    ++n
                }
                if (x == px && y == py) white = ($1 > 224 && $2 > 224 && $3 > 224)
            }
            END { printf "%d %d %d %d %d %d %d %d\n", w, h, n, x0, y0, x1, y1, white }'
}

# The cursor's hot spot (the arrow's tip) at tx, ty in a picture of width by
# height, drawn at a scale s (default 1): the outline begins in the tip's
# column, one cursor row below it (the tip pixel itself is left open), stays
# inside the 13 by 21 cursor pixels the arrow covers, and the body below the
# tip is white.
expect_cursor() {
    local file=$1 width=$2 height=$3 tx=$4 ty=$5 s=${6:-1}
    check_ppm "$file"
    read -r w h n x0 y0 x1 y1 white < <(outline "$file" $((tx + 3 * s)) $((ty + 9 * s)))
    [ "$w $h" = "$width $height" ] || fail "$file is $w by $h, not $width by $height"
    [ "$n" -ge 20 ] || fail "$file: no cursor ($n outline pixels)"
    [ "$x0 $y0" = "$tx $((ty + s))" ] || fail "$file: the cursor's tip is at $x0, $((y0 - s)), not $tx, $ty"
    [ "$x1" -lt $((tx + 13 * s)) ] && [ "$y1" -lt $((ty + 21 * s)) ] ||
        fail "$file: outline pixels reach $x1, $y1, outside the cursor at $tx, $ty"
    [ "$white" = 1 ] || fail "$file: the cursor's body is not white"
}

expect_cursor "$out/full.ppm" 1280 1024 400 332 2
expect_cursor "$out/window.ppm" 640 480 200 150
expect_cursor "$out/moved.ppm" 640 480 417 301
check_ppm "$out/back.ppm"
read -r w h n rest < <(outline "$out/back.ppm" 0 0)
[ "$w $h" = "640 480" ] || fail "the back buffer is $w by $h"
[ "$n" = 0 ] || fail "the back buffer holds $n outline pixels"
echo "ok"
