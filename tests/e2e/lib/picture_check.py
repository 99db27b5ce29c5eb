# Counts the texels of a box of a binary PPM picture that match a kind of
# colour, and fails with a message when fewer than wanted do.
#   picture_check.py FILE KIND X0 Y0 X1 Y1 WANTED WHAT
# Kinds: bright (white and pale gold lettering), orange (the warm lettering
# of the logo and the banners), blue (sky and the cast's range strip), dark
# (black lettering), lit (anything but near black: a scene that draws).
import sys


def kind_test(kind):
    return {
        "bright": lambda r, g, b: r > 200 and g > 200 and b > 120,
        "orange": lambda r, g, b: r > 180 and 70 < g < 200 and b < 110,
        "blue": lambda r, g, b: b > 140 and b > r + 40,
        "dark": lambda r, g, b: r + g + b < 90,
        "lit": lambda r, g, b: r + g + b > 90,
    }[kind]


def main():
    path, kind = sys.argv[1], sys.argv[2]
    x0, y0, x1, y1, wanted = map(int, sys.argv[3:8])
    what = sys.argv[8]
    try:
        data = open(path, "rb").read()
    except OSError:
        print(f"{path}: no picture was taken")
        return 1
    parts = data.split(b"\n", 3)
    if parts[0] != b"P6":
        print(f"{path}: not a binary PPM picture")
        return 1
    w, h = map(int, parts[1].split())
    px = parts[3]
    test = kind_test(kind)
    n = 0
    for y in range(y0, min(y1, h)):
        row = y * w * 3
        for x in range(x0, min(x1, w)):
            i = row + x * 3
            n += test(px[i], px[i + 1], px[i + 2])
    if n < wanted:
        print(f"{path}: only {n} {kind} texels in ({x0},{y0})-({x1},{y1}), wanted {wanted}: {what}")
        return 1
    print(f"{path}: {n} {kind} texels: {what}")
    return 0


sys.exit(main())
