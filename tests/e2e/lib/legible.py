#!/usr/bin/env python3
"""How well the lettering of a screen reads in a picture the driver wrote.

For every lettered cell a screen draws (a table below, by screen), the cell's
texels are split by luminance into two clusters, letters and backing (Otsu's
threshold on the relative luminance); the letters' typical luminance is compared with the typical luminance of the
backing next to them (the median of the backing texels within two texels of
a letter texel; for the letters, the level three quarters of the way into
their cluster, which leaves out their anti-aliased rims), as the contrast
ratio (L1 + 0.05) / (L2 + 0.05). Letters
cover less than half of a cell: where the first split leaves more on their
side (letters on a plate over a darker picture), that side is split again.

Cells are given where the screens draw them, in the 640 by 480 layout frame,
and scaled to the picture; a cell of the interface sheets is named by the
word it carries and takes its size from the cell table that the screens
draw from and the generator paints (src/engine/ui/MenuCells.h), so that a
cell that grows or moves in the sheets is measured as drawn. The role says how the letters are drawn:
  light  light letters at full strength: at least 4.5 : 1;
  dark   dark letters on a light backing: at least 4.5 : 1;
  dim    light letters drawn at a third of their strength in half grey (a row
         or item that is not chosen): such a row adds at most a sixth of
         white to what lies behind it, which stands at most about 1.9 : 1
         from its dark outline whatever the art (on a mid-tone backing), so
         it is held to 1.5 : 1 (and its chosen state, drawn at full
         strength, to 4.5 : 1);
  half   light letters drawn at half strength in half grey (a save slot not
         chosen): at most about 2.7 : 1 whatever the art; held to 2.0 : 1;
  faded  light letters drawn at most at half strength with three echoes of
         themselves, growing, added over what lies round them (the strike
         banner): where two echoes of white letters overlap beside the
         words, the letters stand at most about 2 : 1 from what is round
         them whatever the art, so it is held to 1.5 : 1;
  over   light letters standing over other lettering (a message over the
         results' rows): their backing is the ring up to four texels round
         them past their rims, taken at its lightest hundredth, not its
         median, so that words beneath must not show through: at least
         4.5 : 1;
  clear  a stretch that holds no letters (past the end of a frame whose
         words must stay inside it, over a translucent bar): below 3.0 : 1.
A stroke count goes with a cell whose glyph is made of parts side by side
or one over the other (the quotes, the equals sign, the colon, the dots of
i and j): its letters, split off as above, must fall into that many parts
(texels touching at an edge), so that a glyph grown heavy enough to close
its gaps reads as a blot and fails.

Usage: legible.py PICTURE SCREEN[@ROW]  (ROW: the chosen row, 0 by
default, -1 for none). Exit 1 when a cell reads below its floor; every
cell's figure is printed.
"""
import os
import re
import struct
import sys
import zlib

FLOOR = {'light': 4.5, 'dark': 4.5, 'over': 4.5, 'dim': 1.5, 'half': 2.0, 'faded': 1.5}
CEILING = {'clear': 3.0}
LETTER_SHARE = 0.45  # letters cover less than this share of their cell
HERE = os.path.dirname(os.path.abspath(__file__))
SHEETS = os.path.join(HERE, '..', '..', '..', 'src', 'engine', 'ui', 'MenuCells.h')
ROLL = os.path.join(HERE, '..', '..', '..', 'src', 'frontend', 'scenes', 'EndingRoll.cpp')


def sheet_cells():
    """The interface sheets' cells by their word: (sheet, w, h)."""
    cells = {}
    pattern = re.compile(r'\{CELL_\w+, "(pb0\d\.dds)", (\d+), (\d+), (\d+), (\d+), MenuCellArt::(\w+),\s*"([^"]*)"\}')
    for m in pattern.finditer(open(SHEETS).read()):
        sheet, x, y, w, h, art, text = m.groups()
        cells.setdefault(text, (sheet, int(w), int(h)))
    return cells


def ending_roll(updates):
    """The ending roll's pictures wholly on screen after so many steps of the
    roll, each where it is drawn: the roll's table (EndingRoll.cpp) stepped
    as the roll steps it, each picture rising from its start once the one
    before has held its steps, the last coming to rest."""
    number = r'(-?[\d.]+)f?'
    source = open(ROLL).read()
    rest, gone, rise = (float(re.search(r'k%s = %s;' % (name, number), source).group(1))
                        for name in ('RestY', 'GoneY', 'Rise'))
    rows = re.findall(r'\{' + r',\s*'.join([number] * 7) + r'\}', source.split('g_EndingRollCells')[1])
    table = [tuple(float(v) for v in r) for r in rows]
    last = len(table) - 1
    y = [r[5] for r in table]
    hold = [int(r[6]) for r in table]
    active, drawn = [i == 0 for i in range(len(table))], [None] * len(table)
    for _ in range(updates):
        for i in range(len(table)):
            if not active[i]:
                continue
            drawn[i] = y[i]
            y[i] -= rise
            if i == last:
                y[i] = max(y[i], rest)
            elif y[i] < gone:
                active[i] = False
            hold[i] -= 1
            if hold[i] < 0 and i < last:
                active[i + 1] = True
    out = []
    for i, (left, top, right, bottom, x, _, _) in enumerate(table):
        if active[i] and drawn[i] is not None and drawn[i] >= 0 and drawn[i] + bottom - top <= 480:
            out.append(box(x, drawn[i], x + right - left, drawn[i] + bottom - top, 'light', 'roll picture %d' % i))
    return out


def cell(text, x, y, role, what=None, inset=(0, 0, 0, 0)):
    """A sheet cell drawn at (x, y); the inset trims it (left, top, right, bottom)."""
    return ('cell', text, x, y, role, what or text, inset)


def box(x0, y0, x1, y1, role, what, strokes=0):
    return ('box', (x0, y0, x1, y1), role, what, strokes)


# Name entry's grid as the scene draws it: the character of row r and column
# c at (146 + 32 c, 186 + 32 r), a capital 22 wide from there, any other
# glyph 18 wide from 2 further in, 22 tall; the grid's rule runs under each
# row 19 below its top. The glyphs made of parts, with their count of parts.
NAME_GRID = ['ABCDEFGHIJKLMN', 'OPQRSTUVWXYZ', 'abcdefghijklmn', 'opqrstuvwxyz', '0123456789',
             '!"#$%,-./:;<=>', "&'()*+"]
GRID_STROKES = {'"': 2, '=': 2, ':': 2, ';': 2, '!': 2, 'i': 2, 'j': 2, "'": 1}


def name_grid():
    """Each character of name entry's grid in its own box (dark letters), and
    the glyphs of parts above the rule, each with its count of parts."""
    out = []
    for r, line in enumerate(NAME_GRID):
        for c, ch in enumerate(line):
            left = 146 + 32 * c + (0 if ch.isupper() else 2)
            top = 186 + 32 * r
            out.append(box(left - 2, top - 2, left + (22 if ch.isupper() else 18) + 2, top + 24, 'dark', 'grid ' + ch))
            if ch in GRID_STROKES:
                out.append(box(left, top, left + 18, top + 18, 'dark', 'the parts of ' + ch, GRID_STROKES[ch]))
    return out


# The list rows of a menu screen: row i at (44, 123 + 34 i), the chosen one
# at full strength.
def rows(labels, chosen):
    return [cell(t, 44, 123 + 34 * i, 'light' if i == chosen else 'dim') for i, t in enumerate(labels)]


def bar(faces, chosen=-1):
    """The button bar's faces from the left, ending at x 536 (a face not chosen
    is drawn at half strength over its dark base, and must read so)."""
    first = 536 - 104 * (len(faces) - 1)
    return [box(first + 104 * i + 8, 446, first + 104 * i + 88, 474, 'light', f) for i, f in enumerate(faces)]


def caption(text):
    return cell(text, 213, 29, 'light', text + ' caption', inset=(0, 0, 0, 15))


def slots(chosen, filled=0):
    """The save and load scenes' three record panels, 88 apart; a slot not
    chosen is drawn at half strength. The first slots given as filled hold a
    game: its name, points and play time."""
    out = []
    for s in range(3):
        b, role = 88 * s, 'light' if s == chosen else 'half'
        out += [box(70, b + 122, 160, b + 144, role, 'SLOT %d' % (s + 1)),
                box(188, b + 122, 280, b + 144, role, 'NAME'), box(188, b + 154, 280, b + 176, role, 'POINTS'),
                box(412, b + 154, 504, b + 176, role, 'TIME')]
        if s < filled:
            out += [box(294, b + 120, 428, b + 144, role, 'the name in slot %d' % (s + 1)),
                    box(294, b + 152, 380, b + 177, role, 'the points in slot %d' % (s + 1)),
                    box(518, b + 152, 604, b + 177, role, 'the time in slot %d' % (s + 1))]
    return out


def question():
    return [box(392, 356, 600, 378, 'light', 'the question'),
            box(392, 382, 480, 408, 'light', 'YES'), box(530, 382, 600, 408, 'light', 'NO')]


def quit_question(width, text):
    """The quit overlay's question at (208, 208) and its YES and NO buttons."""
    return [box(208, 208, 208 + width, 232, 'light', text),
            box(219, 236, 307, 264, 'light', 'YES'), box(353, 236, 441, 264, 'light', 'NO')]


def slot_question(text):
    """The save and load scenes' question at (216, 384) with YES and NO."""
    return [box(216, 384, 400, 408, 'light', text),
            box(432, 384, 488, 408, 'light', 'YES'), box(548, 384, 604, 408, 'light', 'NO')]


def standings():
    """The results board's ten rows, 40 apart from y 72: the place, the name
    from x 160 inside its bar (which ends at x 256), the weight and its kg;
    the score bar between the name bar and the weight holds no letters."""
    out = []
    for i in range(10):
        y = 72 + 40 * i
        out += [box(80, y + 6, 140, y + 34, 'light', 'place %d' % (i + 1)),
                box(158, y + 6, 252, y + 32, 'light', 'name %d' % (i + 1)),
                box(262, y + 8, 376, y + 32, 'clear', 'past name %d' % (i + 1)),
                box(382, y + 6, 522, y + 32, 'light', 'weight %d' % (i + 1))]
    return out


SCREENS = {
    'results_board': lambda c: [box(4, 22, 256, 58, 'light', 'the rank banner'),
                                box(264, 18, 468, 62, 'light', 'RESULTS')] + standings(),
    # A landed fish's panel over the lake: its grade banner, the species
    # plaque, the weight and length with their units, and its points (ROW -1:
    # free fishing, which shows no points).
    'catch_panel': lambda c: [box(232, 52, 406, 94, 'light', 'the grade banner'),
                              box(204, 264, 434, 302, 'light', 'the species'),
                              box(204, 330, 290, 356, 'light', 'WEIGHT'), box(204, 362, 290, 388, 'light', 'LENGTH'),
                              box(330, 326, 450, 356, 'light', 'the weight'),
                              box(310, 360, 454, 388, 'light', 'the length')] + (
        [box(342, 398, 462, 428, 'light', 'the points')] if c >= 0 else []),
    # The first place's message, sub-message and prize over the faded rows.
    'results_prize': lambda c: [box(180, 188, 468, 228, 'over', 'CONGRATULATIONS!'),
                                box(236, 250, 396, 278, 'over', 'CHAMPION!'),
                                box(236, 301, 388, 323, 'over', 'PRIZE'),
                                box(264, 332, 400, 362, 'over', 'the prize')],
    # An event's result panel once the goal is met: its heading, the message
    # and the prize.
    'result_won': lambda c: [box(272, 18, 412, 54, 'light', 'EVENT'),
                             box(180, 188, 468, 228, 'light', 'CONGRATULATIONS!'),
                             box(236, 301, 388, 323, 'light', 'PRIZE'),
                             box(264, 332, 400, 362, 'light', 'the prize')],
    # The outing's banners where each stands in view.
    'banner_start': lambda c: [box(200, 204, 440, 274, 'light', 'START')],
    'banner_strike': lambda c: [box(184, 204, 456, 274, 'faded', 'STRIKE!')],
    'banner_lost': lambda c: [box(80, 176, 560, 300, 'light', 'GOT AWAY')],
    'banner_time_up': lambda c: [box(150, 204, 490, 274, 'light', 'TIME UP')],
    'main_menu': lambda c: [caption('MAIN MENU')] + rows(['TOURNAMENT', 'EVENT', 'FREE FISHING'], c) + (
        [box(262, 132, 578, 156, 'light', 'the description head'),
         box(262, 158, 578, 184, 'light', 'the description')] if c >= 0 else []) + bar(['SAVE', 'QUIT']),
    'conditions': lambda c: [caption('CONDITIONS')] + rows(['WEATHER', 'FISH COUNT', 'TIME OF DAY'], c) + [
        cell('FINE', 232, 124, 'light', 'the weather'),
        cell('50 %', 232, 156, 'light', 'the fish count'),
        cell('MORNING', 232, 188, 'light', 'the time of day')] + bar(['OK', 'BACK']),
    # The weather's box open: its options, the other rows' values dimmed.
    'conditions_box': lambda c: [cell('FINE', 440, 124, 'light', 'the option FINE'),
                                 cell('CLOUDY', 440, 156, 'light', 'the option CLOUDY'),
                                 cell('RAIN', 442, 188, 'light', 'the option RAIN'),
                                 cell('50 %', 232, 156, 'dim', 'the fish count, dimmed'),
                                 cell('MORNING', 232, 188, 'dim', 'the time of day, dimmed')],
    # The display settings' size box and screen-mode box open: their
    # options, the other rows' values dimmed.
    'display_sizes': lambda c: [cell(t, 440, 124 + 32 * i, 'light', 'the option ' + t) for i, t in enumerate(
        ['1280 x 1024', '1280 x 960', '1280 x 768', '1280 x 720', '1152 x 864', '1024 x 768', '848 x 480',
         '800 x 600', '640 x 480'])] + [box(240, 158, 350, 182, 'dim', 'the screen mode, dimmed'),
                                       box(240, 190, 350, 214, 'dim', 'the music, dimmed')],
    'display_modes': lambda c: [cell('WINDOW', 440, 156, 'light', 'the option WINDOW'),
                                cell('FULL', 440, 188, 'light', 'the option FULL'),
                                box(240, 124, 350, 148, 'dim', 'the window size, dimmed'),
                                box(240, 190, 350, 214, 'dim', 'the music, dimmed')],
    'display': lambda c: [caption('DISPLAY')] + rows(['WINDOW SIZE', 'SCREEN MODE', 'MUSIC'], c) + [
        box(240, 124, 350, 148, 'light', 'the window size'), box(240, 158, 350, 182, 'light', 'the screen mode'),
        box(240, 190, 350, 214, 'light', 'the music')] + bar(['BACK']),
    'rank_select': lambda c: [caption('CHOOSE A RANK')] + rows(['FREE ENTRY', 'ROOKIE  1000', 'AMATEUR  1500',
                                                               'CLUB  2000', 'PRO  3000', 'MASTERS  5000'], c) + [
        cell('POINTS', 16, 370, 'light', 'the POINTS caption'),
        box(100, 396, 220, 420, 'dark', 'the points and PT')] + ([
        box(262, 124, 426, 148, 'light', 'the rank panel'),
        box(258, 154, 404, 182, 'light', 'ENTRY COST')] if c >= 1 else []) + bar(['BACK']),
    'rank_pay': lambda c: question(),
    # The title's four items, 40 apart from y 236, the chosen one lit.
    'title': lambda c: [box(272, 242 + 40 * i, 368, 270 + 40 * i, 'light' if i == c else 'dim', w)
                        for i, w in enumerate(['NEW GAME', 'LOAD', 'DISPLAY', 'QUIT'])],
    # The picture menu: the rows (ROW: the one chosen), the chosen event's
    # title, the words on its picture, its goal and the frame's words below.
    'picture_menu': lambda c: [caption('CHOOSE AN EVENT')] + rows(['BASS HUNT', 'ANCHORED', 'ONE LURE', 'NO GAUGE',
                                                                  'HEAVY BAG'], c) + [
        box(256, 112, 584, 136, 'light', 'the title'), box(288, 304, 544, 340, 'light', "the picture's words"),
        box(265, 352, 585, 376, 'light', 'the goal'), box(268, 380, 580, 420, 'light', "the frame's words")] + bar(
        ['BACK']),
    # The spot select: the lakes' rows, the shown spot's name under its
    # picture and the shown lake's name on its map.
    'spot_select': lambda c: [caption('CHOOSE A SPOT')] + rows(['NORTH LAKE', 'SOUTH LAKE'], c) + [
        box(360, 372, 464, 396, 'light', 'the spot'), box(28, 442, 236, 472, 'light', 'the lake on the map')] + bar(
        ['OK', 'BACK']),
    'spot_confirm': lambda c: question(),
    'save': lambda c: [caption('SAVE GAME')] + slots(c) + bar(['OK', 'CLEAR', 'BACK']),
    # The load scene with a game in slot 1.
    'load': lambda c: [caption('LOAD GAME')] + slots(c, 1) + bar(['OK', 'CLEAR', 'BACK']),
    'hud': lambda c: [box(26, 40, 102, 64, 'light', 'WATER'), box(128, 36, 200, 66, 'light', 'the temperature'),
                      box(26, 74, 96, 96, 'light', 'WIND'), box(440, 14, 490, 38, 'light', 'LINE'),
                      box(498, 8, 600, 38, 'light', 'the line length'),
                      box(530, 388, 612, 420, 'light', 'MENU')],
    'hud_tournament': lambda c: SCREENS['hud'](c) + [
        box(28, 15, 98, 37, 'light', 'POINTS'), box(105, 12, 195, 36, 'light', 'the points'),
        box(280, 15, 365, 68, 'light', 'the clock')],
    # Name entry: the caption, the letters entered (and the one previewed) in
    # their slots, the grid's rows, OK and CLEAR (a button not chosen is drawn
    # at half strength; ROW 1 or 2: OK or CLEAR chosen). Letters are dark.
    'name_entry': lambda c: [caption('ENTER YOUR NAME')] + [
        box(50 + 33 * i, 122, 84 + 33 * i, 156, 'dark', 'slot %d' % (i + 1)) for i in range(3 if c == 0 else 2)] + [
        box(140, 182 + 32 * r, 140 + 32 * n, 212 + 32 * r, 'dark', 'grid row %d' % (r + 1))
        for r, n in enumerate([14, 12, 14, 12, 10, 14, 6])] + name_grid() + [
        box(448, 446, 512, 474, 'light' if c == 1 else 'half', 'OK'),
        box(544, 446, 624, 474, 'light' if c == 2 else 'half', 'CLEAR')],
    # The quit overlay over a dimmed scene: its question and YES / NO.
    'quit': lambda c: quit_question(216, 'QUIT THE GAME?'),
    'quit_outing': lambda c: quit_question(120, 'QUIT?'),
    'quit_save': lambda c: quit_question(224, 'SAVE BEFORE QUITTING?'),
    # The lure change: its title and the name of the lure in front.
    'lure_select': lambda c: [box(200, 96, 456, 128, 'light', 'SELECT A LURE'),
                              box(236, 344, 404, 368, 'light', 'the lure')],
    # The catch records: the category rows (ROW: the one chosen, -1 the back
    # row), the three captions and their read-outs with their units.
    'catch_records': lambda c: [caption('CATCH RECORDS')] + rows(['LARGEMOUTH', 'SMALLMOUTH', 'BLUEGILL',
                                                                   'TROUT'], c) + [
        cell('COUNT', 312, 280, 'light', 'COUNT'), cell('LONGEST', 280, 312, 'light', 'LONGEST'),
        cell('HEAVIEST', 280, 344, 'light', 'HEAVIEST'),
        box(396, 280, 456, 304, 'light', 'the count'), box(396, 312, 468, 336, 'light', 'the longest'),
        box(472, 312, 516, 340, 'light', 'm'), box(396, 344, 468, 368, 'light', 'the heaviest'),
        box(472, 344, 512, 372, 'light', 'kg')] + bar(['BACK']),
    # An event's result panel: its heading and the message.
    'result_panel': lambda c: [box(272, 18, 412, 54, 'light', 'EVENT'),
                               box(164, 222, 476, 258, 'light', 'the message')],
    # The fight: the tension gauge's label on its tab, beside the rod and reel.
    'fight': lambda c: [box(178, 425, 290, 447, 'light', 'LINE TENSION')],
    # The title's prompt before its items show.
    'title_prompt': lambda c: [box(232, 308, 408, 336, 'light', 'PRESS ENTER')],
    # The save and load scenes' question with YES and NO (NO chosen), and
    # their message, where the question stood.
    'save_ask': lambda c: slot_question('SAVE HERE?'),
    'load_ask': lambda c: slot_question('LOAD THIS GAME?'),
    'saved': lambda c: [box(216, 384, 400, 408, 'light', 'SAVED.')],
    # The quit question of the pause menu's QUIT FISHING.
    'pause_ask': lambda c: quit_question(120, 'QUIT?'),
    # An event's HUD: the tournament's, and the best weight's label with its
    # one cell, for a goal with no weight to reach.
    'hud_event': lambda c: SCREENS['hud_tournament'](c) + [box(434, 42, 497, 68, 'light', 'BEST'),
                                                 box(500, 40, 519, 63, 'light', 'the best weight')],
    # The notice over a tournament's fly-through: its message in its window.
    'notice': lambda c: [box(172, 228, 420, 260, 'light', 'the message')],
    # The ending: the roll's pictures on screen after ROW steps of the roll
    # (the ending's 121 steps of black and 64 of fading in come before it).
    'ending': lambda c: ending_roll(c),
    # The closing picture's words over its evening lake.
    'closing': lambda c: [box(28, 48, 612, 102, 'light', 'THANKS FOR FISHING'),
                          box(172, 408, 472, 436, 'light', 'SEE YOU ON THE WATER')],
    # The pause menu; ROW is a mask of the items the moment does not allow,
    # drawn dimmed (4: CHANGE SPOT outside free fishing).
    'pause': lambda c: [box(380, 168 + 36 * i, 552, 192 + 36 * i, 'dim' if c >> i & 1 else 'light', w)
                        for i, w in enumerate(['CHANGE LURE', 'CATCH RECORDS', 'CHANGE SPOT', 'DISPLAY',
                                               'QUIT FISHING'])] + [box(530, 388, 612, 420, 'light', 'RESUME')],
}


def read_picture(path):
    """Width, height and rows of (r, g, b) bytes of a binary PPM or an 8-bit RGB PNG."""
    data = open(path, 'rb').read()
    if data[:2] == b'P6':
        parts = data.split(b'\n', 3)
        w, h = map(int, parts[1].split())
        px = parts[3]
        return w, h, [px[y * w * 3:(y + 1) * w * 3] for y in range(h)]
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h = struct.unpack('>II', body[:8])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw, rows_, prev = zlib.decompress(idat), [], bytearray(w * 3)
    for y in range(h):
        f, line = raw[y * (w * 3 + 1)], bytearray(raw[y * (w * 3 + 1) + 1:(y + 1) * (w * 3 + 1)])
        for i in range(len(line)):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows_.append(bytes(line))
        prev = line
    return w, h, rows_


LINEAR = [((c / 255) / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4) for c in range(256)]


def luminance(r, g, b):
    return 0.2126 * LINEAR[r] + 0.7152 * LINEAR[g] + 0.0722 * LINEAR[b]


def otsu(values):
    """The threshold that best splits the values (0 to 1) in two, on a 256-bin histogram."""
    hist = [0] * 256
    for v in values:
        hist[min(255, int(v * 255.999))] += 1
    total = len(values)
    sum_all = sum(i * n for i, n in enumerate(hist))
    best, threshold, w0, sum0 = -1.0, 128, 0, 0
    for i in range(256):
        w0 += hist[i]
        if w0 == 0 or w0 == total:
            continue
        sum0 += i * hist[i]
        m0, m1 = sum0 / w0, (sum_all - sum0) / (total - w0)
        between = w0 * (total - w0) * (m0 - m1) ** 2
        if between > best:
            best, threshold = between, i
    return (threshold + 0.5) / 255


def dilate(texels, r):
    """The texels within r (in x and in y) of any of the given ones."""
    wide = {(x + dx, y) for x, y in texels for dx in range(-r, r + 1)}
    return {(x, y + dy) for x, y in wide for dy in range(-r, r + 1)}


def parts(texels):
    """How many groups the texels fall into, texels touching at an edge
    belonging to one group."""
    left, count = set(texels), 0
    while left:
        count += 1
        todo = [left.pop()]
        while todo:
            x, y = todo.pop()
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in left:
                    left.remove(q)
                    todo.append(q)
    return count


def measure(picture, rect, light_letters, over=False, found=None):
    """The contrast ratio of a box's letters against the backing next to them
    (the letters' texels are added to found when it is given)."""
    w, h, rows_ = picture
    sx, sy = w / 640, h / 480
    x0, y0 = max(0, int(rect[0] * sx)), max(0, int(rect[1] * sy))
    x1, y1 = min(w, int(rect[2] * sx)), min(h, int(rect[3] * sy))
    # Luminance compressed towards the eye's scale for the split.
    lum = {}
    for y in range(y0, y1):
        row = rows_[y]
        for x in range(x0, x1):
            lum[(x, y)] = luminance(row[3 * x], row[3 * x + 1], row[3 * x + 2])
    if not lum:
        return 0.0
    # Letters are the few texels at the light (or dark) end: where the split
    # leaves more than that on their side (letters on a plate over a darker
    # picture, say), that side is split again.
    letters = set(lum)
    for _ in range(3):
        if len(letters) <= LETTER_SHARE * len(lum):
            break
        threshold = otsu([lum[p] ** (1 / 2.2) for p in letters]) ** 2.2
        letters = {p for p in letters if (lum[p] > threshold) == light_letters}
    if not letters or len(letters) == len(lum):
        return 1.0
    if found is not None:
        found.update(letters)
    reach = max(2, int(round(2 * sx)))
    if over:
        # What the words stand on, past their own rims: a wider ring round
        # them, where lettering beneath would show.
        rim = dilate(letters, max(1, int(round(sx))))
        backing = [lum[p] for p in dilate(letters, 4 * reach) if p in lum and p not in rim]
    else:
        near = dilate(letters, reach)
        backing = [v for p, v in lum.items() if p in near and p not in letters]
    # The letters' own colour is that of their strokes' cores: the quarter of
    # their texels nearest the edge of the letter cluster's range is their
    # anti-aliased rim, and the level taken is the one three quarters in.
    core = sorted(lum[p] for p in letters)
    hi = core[(3 * len(core)) // 4] if light_letters else core[len(core) // 4]
    backing.sort()
    lo = backing[min(len(backing) - 1, int((0.99 if over else 0.5) * len(backing)))] if backing else 0.0
    if not light_letters:
        lo, hi = hi, lo
    return (hi + 0.05) / (lo + 0.05)


def rect_of(entry, cells):
    """The box of an entry, its role, what it is and its count of parts (0: not counted)."""
    if entry[0] == 'box':
        return entry[1], entry[2], entry[3], entry[4]
    _, text, x, y, role, what, inset = entry
    _, cw, ch = cells[text]
    return (x + inset[0], y + inset[1], x + cw - inset[2], y + ch - inset[3]), role, what, 0


def main():
    screen, _, chosen = (sys.argv[2] if len(sys.argv) > 2 else '').partition('@')
    if screen not in SCREENS:
        print(__doc__)
        sys.exit(2)
    picture = read_picture(sys.argv[1])
    cells = sheet_cells()
    failed = 0
    for entry in SCREENS[screen](int(chosen) if chosen else 0):
        rect, role, what, strokes = rect_of(entry, cells)
        letters = set()
        ratio = measure(picture, rect, role != 'dark', role == 'over', letters)
        if strokes:
            n = parts(letters)
            ok = n == strokes
            failed += not ok
            print('%s %-14s %5d parts %-5s %s %s' % ('ok  ' if ok else 'BLOT', screen, n, role, what, rect))
            continue
        ok = ratio < CEILING[role] if role in CEILING else ratio >= FLOOR[role]
        failed += not ok
        print('%s %-14s %5.2f : 1 %-5s %s %s' % ('ok  ' if ok else 'LOW ', screen, ratio, role, what, rect))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
