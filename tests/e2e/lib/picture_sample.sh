# Samples boxes of binary PPM pictures the driver writes.
# Sourced by the GL e2e tests after lib/start.sh, whose fail() these call.

# The number of texels of a box that hold a python condition on r, g, b;
# by default light lettering, white and pale gold (red and green above 200,
# blue above 120).
# Arguments: the picture, x0 y0 x1 y1, the condition (optional).
bright() {
    python3 - "$@" <<'PY'
import sys
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
condition = sys.argv[6] if len(sys.argv) > 6 else 'r > 200 and g > 200 and b > 120'
test = eval('lambda r, g, b: ' + condition)
parts = open(path, 'rb').read().split(b'\n', 3)
w, h = map(int, parts[1].split())
px = parts[3]
n = 0
for y in range(y0, y1):
    for x in range(x0, x1):
        r, g, b = px[(y * w + x) * 3:(y * w + x) * 3 + 3]
        n += bool(test(r, g, b))
print(n)
PY
}

# The number of texels at which two boxes of the same size, one in each
# picture, disagree on a python condition on r, g, b (by default the light
# lettering of bright()).
# Arguments: the first picture, x0 y0, the second picture, x0 y0, the width
# and height, the condition (optional).
disagree() {
    python3 - "$@" <<'PY'
import sys
def load(path):
    parts = open(path, 'rb').read().split(b'\n', 3)
    return int(parts[1].split()[0]), parts[3]
a, ax, ay, b, bx, by, w, h = sys.argv[1], *map(int, sys.argv[2:4]), sys.argv[4], *map(int, sys.argv[5:9])
condition = sys.argv[9] if len(sys.argv) > 9 else 'r > 200 and g > 200 and b > 120'
test = eval('lambda r, g, b: ' + condition)
wa, pa = load(a)
wb, pb = load(b)
n = 0
for y in range(h):
    for x in range(w):
        i = ((ay + y) * wa + ax + x) * 3
        j = ((by + y) * wb + bx + x) * 3
        n += bool(test(*pa[i:i + 3])) != bool(test(*pb[j:j + 3]))
print(n)
PY
}

# The mean colour of a box, as "r g b".
# Arguments: the picture, x0 y0 x1 y1.
mean() {
    python3 - "$@" <<'PY'
import sys
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
parts = open(path, 'rb').read().split(b'\n', 3)
w, h = map(int, parts[1].split())
px = parts[3]
s = [0, 0, 0]
for y in range(y0, y1):
    for x in range(x0, x1):
        for c in range(3):
            s[c] += px[(y * w + x) * 3 + c]
n = (x1 - x0) * (y1 - y0)
print(*(v // n for v in s))
PY
}

# How far the results board's rows differ where their score bars hold
# nothing (x 262 to 376 of the 640 by 480 layout, between the name and the
# weight): the largest difference of a channel's mean there between any row
# and the first. Whatever stands behind the board (the angler, the cast
# dial) and shows through the bars makes its rows differ.
# Arguments: the picture.
board_rows_differ() {
    python3 - "$@" <<'PY'
import sys
parts = open(sys.argv[1], 'rb').read().split(b'\n', 3)
w, h = map(int, parts[1].split())
px, sx, sy = parts[3], w / 640, h / 480
def mean(y0):
    x0, x1, y1 = int(262 * sx), int(376 * sx), int((y0 + 24) * sy)
    y0 = int(y0 * sy)
    s = [0, 0, 0]
    for y in range(y0, y1):
        for x in range(x0, x1):
            for c in range(3):
                s[c] += px[(y * w + x) * 3 + c]
    return [v / ((x1 - x0) * (y1 - y0)) for v in s]
first = mean(80)
print(int(max(abs(a - b) for i in range(1, 10) for a, b in zip(mean(80 + 40 * i), first))))
PY
}

# Fails unless a box holds at least so many light texels (or texels that
# hold the condition given after the description).
# Arguments: the picture, x0 y0 x1 y1, the least count, what the box shows,
# the condition (optional).
check() {
    local n
    n=$(bright "$1" "$2" "$3" "$4" "$5" ${8:+"$8"})
    [ "$n" -ge "$6" ] || fail "$1: only $n texels in ($2,$3)-($4,$5), wanted $6: $7"
}

# Fails when a box holds more than so many light texels (or texels that
# hold the condition given after the description).
# Arguments: the picture, x0 y0 x1 y1, the most, what must not show there,
# the condition (optional).
none() {
    local n
    n=$(bright "$1" "$2" "$3" "$4" "$5" ${8:+"$8"})
    [ "$n" -le "$6" ] || fail "$1: $n texels in ($2,$3)-($4,$5), wanted at most $6: $7"
}

# Fails unless the python condition on r, g, b (a box's mean) holds.
# Arguments: the picture, "x0 y0 x1 y1", the condition, what the box shows.
expect() {
    local rgb
    # shellcheck disable=SC2086
    rgb=$(mean "$1" $2)
    python3 -c "r, g, b = map(int, '$rgb'.split()); import sys; sys.exit(0 if ($3) else 1)" ||
        fail "$1: $4 (mean $rgb in $2)"
}

# The centre of the texels of a picture that hold a python condition on
# r, g, b, as "x y" (the picture's centre when none does).
# Arguments: the picture, the condition.
centre() {
    python3 - "$@" <<'PY'
import sys
path, condition = sys.argv[1], sys.argv[2]
test = eval('lambda r, g, b: ' + condition)
parts = open(path, 'rb').read().split(b'\n', 3)
w, h = map(int, parts[1].split())
px = parts[3]
n = sx = sy = 0
for y in range(h):
    for x in range(w):
        if test(*px[(y * w + x) * 3:(y * w + x) * 3 + 3]):
            n, sx, sy = n + 1, sx + x, sy + y
print(sx // n, sy // n) if n else print(w // 2, h // 2)
PY
}

# The size of a picture, as "width height".
size_of() {
    head -2 "$1" | tail -1
}

# Fails unless every lettered cell of a screen reads in the picture at the
# contrast its role asks (lib/legible.py: the table of cells, the
# measurement and the floors); prints each cell's figure.
# Arguments: the picture, the screen's name in the table (with @ROW for the
# chosen row when it is not the first).
legible() {
    local report
    if ! report=$(python3 "$(dirname "${BASH_SOURCE[0]}")/legible.py" "$1" "$2"); then
        echo "$report"
        fail "$1: lettering of $2 reads below its contrast"
    fi
    echo "$report"
}
