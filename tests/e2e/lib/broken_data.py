"""Breaks each file of the generated data folder in turn and runs the game
over the routes that read it.

Usage: broken_data.py DRIVER BUILD_DIR [--routes-per-file N] [--jobs N]
                      [--only SUBSTRING] [--per-kind N]

First every route runs once over the intact folder with the driver's file
trace, which tells which files each route reads (and checks that the route
ends cleanly). Then each file is broken in every way below, and the broken
folder is run over up to N of the routes that read the file, picked from
different scenes. With --per-kind N, every file read is still run removed,
but the breaks of its bytes go to N files of each kind only (a kind is a
format: the extension, or for the position tables their name), picked from
different folders; scripts/broken-data runs the whole sweep. A run passes when it ends in the game's error box or plays
to its last frame step; it fails on a crash, a sanitizer report, a run that
does not end in time, or an allocation past the memory limit.

Each worker runs in its own folder whose data folder is hard-linked to the
build's; a broken file replaces its link for one run and the link is put
back after it. The original files are never written.
"""

import argparse
import concurrent.futures
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

FRONT_END_STATES = [
    "FLOW_LOGO_MOVIE", "FLOW_TITLE", "FLOW_MAIN_MENU", "FLOW_NAME_ENTRY", "FLOW_DISPLAY_SETTINGS",
    "FLOW_PICTURE_MENU", "FLOW_CONDITIONS", "FLOW_RANK_SELECT", "FLOW_SPOT_SELECT", "FLOW_SAVE_THEN_MENU",
    "FLOW_LOAD", "FLOW_ENDING", "FLOW_CLOSING_PICTURE", "FLOW_DEMO_STAGE",
]
FRONT_END_FRAMES = 180
STAGE_FRAMES = 150
# The fifth spot's outing lands a fish and shows it by then; the others cast and reel.
PLAY_FRAMES = {1: 1600, 2: 1600, 3: 1600, 4: 1600, 5: 3000}

# A player's keys in a front-end scene: moves that play the menus' sounds,
# a decide into the next scene and a move and decide there, then a cancel.
FRONT_END_TAPS = [(20, "DOWN"), (32, "UP"), (44, "RIGHT"), (56, "LEFT"), (68, "RETURN"), (110, "DOWN"),
                  (122, "RETURN"), (160, "ESCAPE")]

# The boat's way out to the fish by spot (Left held, then Up held, in steps).
PLAY_WAYS = {1: (0, 250), 2: (100, 550), 3: (0, 400), 4: (0, 200), 5: (0, 350)}

# An outing's set-up by the files it reads besides the spot's own: the
# entry-paid tournaments play one of two themes by rank, the first event goal
# reads its own fish positions, the special bass lives at the fifth spot.
STAGE_KINDS = [
    ("tournament", ["--mode", "tournament", "--rank", "0", "--entry", "1"]),
    ("tournament-high", ["--mode", "tournament", "--rank", "4", "--entry", "1"]),
    ("event-goal0", ["--mode", "event", "--goal", "0"]),
    ("event", ["--mode", "event", "--goal", "3"]),
    ("free", ["--mode", "free", "--time", "2", "--weather", "2"]),
]


class Route:
    def __init__(self, name, group, args, frames):
        self.name = name
        self.group = group
        self.args = args
        self.frames = frames
        self.reads = set()


def write_play_script(path, spot):
    """A free-fishing outing played: the lure changed, the catch records
    opened from the pause menu and left, the boat out to the fish, then casts,
    reeling, strikes and rod moves by a fixed rhythm (Z also closes a catch
    display)."""
    turn, drive = PLAY_WAYS[spot]
    lines = ["0 wait phase boat-and-aim", "10 tap SPACE", "11 wait stage lure-select", "60 tap RIGHT", "80 tap RIGHT", "100 tap RETURN",
             "101 wait stage free-play", "130 tap ESCAPE", "131 wait stage pause-menu", "200 tap DOWN", "240 tap RETURN",
             "241 wait stage catch-records", "300 tap DOWN", "330 tap RETURN", "380 tap UP", "400 tap UP", "420 tap RETURN",
             "421 wait stage pause-menu", "460 tap ESCAPE", "461 wait stage free-play"]
    f = 490
    if turn:
        lines += ["%d key LEFT down" % f, "%d key LEFT up" % (f + turn)]
    f += turn + 2
    lines += ["%d key UP down" % f, "%d key UP up" % (f + drive)]
    first = f + drive + 10
    for k in range(PLAY_FRAMES[spot]):
        f = first + k
        if k % 97 == 0:
            lines.append("%d tap Z" % f)
        if k % 180 == 0:
            lines.append("%d key V down" % f)
        if k % 180 == 170:
            lines.append("%d key V up" % f)
        if k % 21 == 5:
            lines.append("%d tap C" % f)
        if k % 30 == 11:
            lines.append("%d mouse 1 0" % f)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def make_routes(scripts):
    taps = []
    for frame, key in FRONT_END_TAPS:
        taps += ["--at", "%d tap %s" % (frame, key)]
    routes = [Route(s, s, ["--start", s] + taps, FRONT_END_FRAMES) for s in FRONT_END_STATES]
    for kind, args in STAGE_KINDS:
        for spot in range(1, 6):
            extra = ["--special", "1"] if spot == 5 and kind == "free" else []
            routes.append(Route("%s-spot%d" % (kind, spot), "stage-" + kind,
                                ["--start", "FLOW_STAGE", "--spot", str(spot)] + args + extra, STAGE_FRAMES))
    # The long outings (the fifth spot's lands a fish): run only with the files whose
    # loss the short ones play on without.
    for spot in range(1, 6):
        script = os.path.join(scripts, "play%d.txt" % spot)
        write_play_script(script, spot)
        routes.append(Route("play-spot%d" % spot, "play", ["--start", "FLOW_STAGE", "--spot", str(spot), "--mode", "free",
                                                           "--fish", "0", "--script", script], PLAY_FRAMES[spot]))
    return routes


# ---- the ways a file is broken ----------------------------------------------

HUGE = struct.pack("<I", 0xFFFFFFF0)


def overwrite(data, offset, patch):
    if offset >= len(data):
        return None
    out = bytearray(data)
    end = min(len(out), offset + len(patch))
    out[offset:end] = patch[:end - offset]
    return bytes(out)


def raw_breaks(data):
    """Breaks of the file's own bytes: (name, bytes or None for a removed file)."""
    n = len(data)
    breaks = [("missing", None), ("half", data[:n // 2]), ("stub", data[:3])]
    # The first word: an LZ file's expanded size, a format's magic.
    breaks.append(("size-huge", overwrite(data, 0, HUGE)))
    # Sizes, counts and dimensions after the magic.
    breaks.append(("fields-huge", overwrite(data, 4, b"\xff" * 28)))
    breaks.append(("middle", overwrite(data, n // 2, b"\xff" * 16)))
    return [(name, b) for name, b in breaks if b is not None or name == "missing"]


def pack_members(image):
    """The members of an expanded pack as (offset, size), or None."""
    if len(image) < 2:
        return None
    count = struct.unpack_from("<H", image, 0)[0]
    at = 2 + 20 * count
    if count == 0 or at > len(image):
        return None
    members = []
    for k in range(count):
        size = struct.unpack_from("<I", image, 2 + 20 * k + 16)[0]
        members.append((at, size))
        at += size
    return members if at == len(image) else None


def image_breaks(image):
    """Breaks of an LZ file's expanded bytes, packed again afterwards."""
    members = pack_members(image)
    if members is None:
        return [
            ("image-half", image[:len(image) // 2]),
            ("image-fields-huge", overwrite(image, 4, b"\xff" * 28)),
            ("image-middle", overwrite(image, len(image) // 2, b"\xff" * 16)),
        ]
    # A pack: every member broken in its header, or in its middle.
    heads = bytearray(image)
    middles = bytearray(image)
    for at, size in members:
        heads[at + 4:at + min(size, 32)] = b"\xff" * max(0, min(size, 32) - 4)
        mid = at + size // 2
        middles[mid:mid + min(16, size - size // 2)] = b"\xff" * min(16, size - size // 2)
    return [("members-fields-huge", bytes(heads)), ("members-middle", bytes(middles))]


class Breaker:
    def __init__(self, tool, scratch):
        self.tool = tool
        self.scratch = scratch

    def lz(self, command, source, data):
        src = os.path.join(self.scratch, "in.bin")
        dst = os.path.join(self.scratch, "out.bin")
        with open(src, "wb") as f:
            f.write(data)
        if os.path.exists(dst):
            os.unlink(dst)
        done = subprocess.run([self.tool, command, src, dst], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode != 0 or not os.path.exists(dst):
            return None
        with open(dst, "rb") as f:
            return f.read()

    def breaks(self, path):
        with open(path, "rb") as f:
            data = f.read()
        out = raw_breaks(data)
        image = self.lz("lz_unpack", path, data) if len(data) >= 4 else None
        if image:
            for name, broken in image_breaks(image):
                if broken is None:
                    continue
                packed = self.lz("lz_pack", path, broken)
                if packed is not None:
                    out.append((name, packed))
        return out


# ---- running the driver ------------------------------------------------------

class Runner:
    def __init__(self, driver, sanitized, timeout):
        self.driver = driver
        self.sanitized = sanitized
        self.timeout = timeout
        self.env = dict(os.environ)
        self.env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        if sanitized:
            # An allocation past 1 GB or a process past 2 GB is unbounded here:
            # the intact game runs in under 100 MB.
            extra = "allocator_may_return_null=0:max_allocation_size_mb=1024:hard_rss_limit_mb=2048"
            old = self.env.get("ASAN_OPTIONS", "")
            self.env["ASAN_OPTIONS"] = (old + ":" if old else "") + extra

    def run(self, route, cwd, trace=False):
        """(verdict, log): verdict is "box", "plays" or a failure's description."""
        # No core files; outside the sanitizer, at most 2 GB of address space
        # (the sanitizer's shadow memory needs more: its own limits apply).
        limits = "ulimit -c 0" + ("" if self.sanitized else "; ulimit -v %d" % (2 << 20))
        args = ["bash", "-c", limits + '; exec "$0" "$@"', self.driver, "--backend", "null", "--audio", "null", "--frames", str(route.frames)] + route.args
        if trace:
            args.append("--trace-files")
        try:
            done = subprocess.run(args, cwd=cwd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=self.timeout)
        except subprocess.TimeoutExpired as e:
            return "no end within %d s" % self.timeout, (e.stdout or b"").decode("utf-8", "replace")
        log = done.stdout.decode("utf-8", "replace")
        for f in ("korvo.dat", "korvo.tmp"):
            if os.path.exists(os.path.join(cwd, f)):
                os.unlink(os.path.join(cwd, f))
        if "Sanitizer" in log or "runtime error:" in log:
            return "sanitizer report", log
        if done.returncode < 0:
            return "killed by signal %d" % -done.returncode, log
        boxed = "driver: box" in log
        if done.returncode == 0 and not boxed:
            return "plays", log
        if done.returncode in (2, 3) and boxed:
            return "box", log
        return "exit %d%s" % (done.returncode, " after a box" if boxed else " without a box"), log


def choose_routes(readers, count, turn):
    """Up to count routes of different groups, turned by the file's index so
    that the files read everywhere spread over every scene."""
    firsts = {}
    for r in readers:
        firsts.setdefault(r.group, []).append(r)
    groups = sorted(firsts)
    picks = []
    for k in range(len(groups)):
        members = firsts[groups[(k + turn) % len(groups)]]
        picks.append(members[turn % len(members)])
    return picks[:count]


def file_kind(rel):
    """The format a data file is read as: its extension, or for the tables of
    positions (.dat, one of each per spot) the table's name."""
    name = os.path.basename(rel)
    ext = os.path.splitext(name)[1]
    return name if ext == ".dat" else ext


def sample_per_kind(files, count):
    """Up to count files of each kind, spread evenly over the kind's files in
    name order (so over its folders)."""
    kinds = {}
    for rel in files:
        kinds.setdefault(file_kind(rel), []).append(rel)
    picked = set()
    for members in kinds.values():
        n = min(count, len(members))
        for k in range(n):
            picked.add(members[(2 * k + 1) * len(members) // (2 * n)])
    return picked


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("build")
    parser.add_argument("--routes-per-file", type=int, default=0)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="")
    parser.add_argument("--per-kind", type=int, default=0)
    opts = parser.parse_args()

    cache = os.path.join(opts.build, "CMakeCache.txt")
    sanitized = os.path.exists(cache) and "TARNWICK_SANITIZE:BOOL=ON" in open(cache).read()
    per_file = opts.routes_per_file or (1 if sanitized else 2)
    runner = Runner(os.path.abspath(opts.driver), sanitized, 120 if sanitized else 30)
    data = os.path.join(opts.build, "data")
    tool = os.path.join(opts.build, "sampledata")

    work = tempfile.mkdtemp(prefix="broken-data-")
    try:
        dirs = queue.Queue()
        for k in range(opts.jobs):
            d = os.path.join(work, "w%d" % k)
            os.makedirs(d)
            shutil.copytree(data, os.path.join(d, "data"), copy_function=os.link)
            dirs.put(d)

        # What each route reads, over the intact folder.
        scripts = os.path.join(work, "scripts")
        os.makedirs(scripts)
        routes = make_routes(scripts)
        failures = []

        def trace(route):
            d = dirs.get()
            try:
                verdict, log = runner.run(route, d, trace=True)
            finally:
                dirs.put(d)
            for line in log.splitlines():
                if line.startswith("driver: read data/"):
                    route.reads.add(line[len("driver: read "):])
            return verdict, log

        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            for route, (verdict, log) in zip(routes, pool.map(trace, routes)):
                if verdict != "plays":
                    failures.append("intact folder, route %s: %s\n%s" % (route.name, verdict, log[-3000:]))
        if failures:
            print("\n".join(failures))
            return 1

        files = []
        for root, _, names in os.walk(data):
            for name in names:
                rel = os.path.relpath(os.path.join(root, name), opts.build)
                files.append(rel)
        files.sort()
        unread = [f for f in files if not any(f in r.reads for r in routes)]
        read = [f for f in files if f not in unread and opts.only in f]

        scratch = os.path.join(work, "scratch")
        os.makedirs(scratch)
        breaker = Breaker(tool, scratch)
        sampled = sample_per_kind(read, opts.per_kind) if opts.per_kind else set(read)
        jobs = []
        for turn, rel in enumerate(read):
            readers = [r for r in routes if rel in r.reads and r.group != "play"]
            picks = choose_routes(readers, per_file, turn)
            breaks = breaker.breaks(os.path.join(opts.build, rel)) if rel in sampled else [("missing", None)]
            for name, broken in breaks:
                for route in picks:
                    jobs.append((rel, name, broken, route))

        lock = threading.Lock()
        verdicts = {}
        outcomes = {}

        def broken_run(job):
            rel, name, broken, route = job
            d = dirs.get()
            target = os.path.join(d, rel)
            try:
                os.unlink(target)
                if broken is not None:
                    with open(target, "wb") as f:
                        f.write(broken)
                verdict, log = runner.run(route, d)
            finally:
                if os.path.exists(target):
                    os.unlink(target)
                os.link(os.path.join(opts.build, rel), target)
                dirs.put(d)
            with lock:
                verdicts[verdict] = verdicts.get(verdict, 0) + 1
                outcomes.setdefault((rel, name), []).append("%s %s" % (route.name, verdict))
                if verdict not in ("box", "plays"):
                    failures.append("%s %s, route %s: %s\n%s" % (rel, name, route.name, verdict, log[-3000:]))

        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            list(pool.map(broken_run, jobs))

        # A piece the game plays on without at the start is still missing
        # when the outing casts, fights and shows a catch, or opens its menus.
        # (Outside the sanitizer only: what an absent piece risks there is a
        # null pointer, which the release build meets as well.)
        played = []
        for rel in [] if sanitized else read:
            seen = outcomes.get((rel, "missing"), [])
            players = [r for r in routes if rel in r.reads and r.group == "play"]
            if seen and all(v.endswith(" plays") for v in seen) and players:
                played.append((rel, "missing", None, players[-1]))
        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            list(pool.map(broken_run, played))
        jobs += played
    finally:
        shutil.rmtree(work, ignore_errors=True)

    # Every outcome, for a reader to see which broken files the game plays on without.
    with open(os.path.join(opts.build, "broken_data_folder.txt"), "w") as f:
        for (rel, name), seen in sorted(outcomes.items()):
            f.write("%s %s: %s\n" % (rel, name, ", ".join(sorted(seen))))
        for rel in unread:
            f.write("%s: read by no route\n" % rel)
    print("%d files, %d read by the %d routes, %d broken in every way, %d runs: %s" %
          (len(files), len(read), len(routes), len(sampled), len(jobs),
           ", ".join("%s %d" % (v, c) for v, c in sorted(verdicts.items()))))
    print("read by no route (loose copies of pack members and the like): %d files" % len(unread))
    if failures:
        print("\n\n".join(sorted(failures)))
        print("%d broken runs failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
