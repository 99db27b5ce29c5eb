#!/usr/bin/env python3
"""The README and docs/ against the tree they describe.

  docs_kept_true.py DRIVER SOURCE [DOCS]

SOURCE is the tree whose scripts/ the documents name; DOCS (SOURCE by
default) holds README.md and docs/. Checks that
  - every relative link (and its #anchor) of README.md and docs/*.md resolves;
  - the driver's options and script actions named in docs/tools.md's driver
    section are exactly those `DRIVER --help` lists, and every option of a
    driver command line anywhere in the documents is one of them;
  - every scripts/ command named exists, answers --help, and every script
    under scripts/ is named;
  - no sentence stands in two documents;
  - the README keeps to about 900 words, in paragraphs of at most 800
    characters.
Prints each fault and exits 1 when there is one, else prints "ok".
"""
import os
import re
import subprocess
import sys

README_WORDS = 950
README_PARAGRAPH = 800
SHARED_SENTENCE = 60  # shorter sentences ("Run it.") may well repeat
DRIVER_SECTION = "## The driver"

faults = []


def fault(text):
    faults.append(text)


def prose(text):
    """The text without its fenced code blocks."""
    return re.sub(r"^```.*?^```[^\n]*$", "", text, flags=re.S | re.M)


def slug(heading):
    s = heading.strip().lower()
    s = re.sub(r"[^\w\- ]", "", s)
    return s.replace(" ", "-")


def anchors(text):
    return {slug(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", prose(text), re.M)}


def check_links(docs, files):
    for path, text in files.items():
        for target in re.findall(r"\]\(([^)\s]+)\)", prose(text)):
            if re.match(r"[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(resolved):
                fault(f"{os.path.relpath(path, docs)}: the link {target} leads nowhere")
            elif anchor and resolved.endswith(".md"):
                with open(resolved, encoding="utf-8") as f:
                    if anchor not in anchors(f.read()):
                        fault(f"{os.path.relpath(path, docs)}: the link {target} has no such heading")


def driver_help(driver):
    run = subprocess.run([driver, "--help"], capture_output=True, text=True, timeout=20)
    if run.returncode != 0:
        fault(f"driver --help exits with {run.returncode}")
    options_part, _, actions_part = run.stdout.partition("script actions")
    options = set(re.findall(r"^  (--[a-z][a-z-]*)", options_part, re.M))
    actions = set(re.findall(r"^  ([a-z][a-z0-9-]*)", actions_part, re.M))
    if not options or not actions:
        fault("driver --help lists no options or no script actions")
    return options, actions


def check_driver(driver, files, tools_path):
    options, actions = driver_help(driver)
    tools = prose(files[tools_path])
    start = tools.find(DRIVER_SECTION + "\n")
    if start < 0:
        fault(f"docs/tools.md has no section '{DRIVER_SECTION}'")
        return
    end = tools.find("\n## ", start + 1)
    section = tools[start : end if end > 0 else len(tools)]
    named = set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", section))
    for option in sorted(named - options):
        fault(f"docs/tools.md names the driver option {option}, which driver --help does not list")
    for option in sorted(options - named):
        fault(f"driver --help lists {option}, which docs/tools.md does not describe")
    # The actions' table: the first cell of each row names its actions.
    table_actions = set()
    for row in re.findall(r"^\|([^|\n]*)\|", section, re.M):
        for span in re.findall(r"`([^`]+)`", row):
            table_actions.add(span.split()[0])
    for action in sorted(table_actions - actions):
        fault(f"docs/tools.md names the script action {action}, which driver --help does not list")
    for action in sorted(actions - table_actions):
        fault(f"driver --help lists the action {action}, which docs/tools.md does not describe")
    # A driver command line anywhere must use options the driver has.
    for path, text in files.items():
        for span in re.findall(r"`([^`]*\bdriver\b[^`]*)`", prose(text)):
            for option in re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", span):
                if option not in options:
                    fault(f"{os.path.basename(path)}: `{span}` gives {option}, which the driver does not take")


def check_scripts(source, files):
    named = set()
    for text in files.values():
        named.update(re.findall(r"(?<![\w/.-])scripts/([a-z][a-z0-9-]*)", text))
    for name in sorted(named):
        path = os.path.join(source, "scripts", name)
        if not os.access(path, os.X_OK):
            fault(f"the documents name scripts/{name}, which is not there")
            continue
        run = subprocess.run([path, "--help"], capture_output=True, text=True, timeout=20, cwd=source)
        if run.returncode != 0 or not run.stdout.strip():
            fault(f"scripts/{name} --help does not answer (exit {run.returncode})")
    for name in sorted(os.listdir(os.path.join(source, "scripts"))):
        if name not in named:
            fault(f"scripts/{name} is named in no document")


def blocks(text):
    """Paragraphs, headings, list items and table rows, each on one line."""
    for block in re.split(r"\n\s*\n", prose(text)):
        for part in re.split(r"\n(?=\s*(?:#|[-*] |\d+\. |\|))", block):
            yield " ".join(part.split())


def sentences(text):
    for block in blocks(text):
        for sentence in re.split(r"(?<=[.!?])\s+(?=[A-Z`\"(\[*])", block):
            sentence = sentence.strip(" |-*")
            if len(sentence) >= SHARED_SENTENCE:
                yield sentence


def check_sentences(docs, files):
    seen = {}
    for path, text in files.items():
        for sentence in set(sentences(text)):
            if sentence in seen and seen[sentence] != path:
                fault(
                    f"{os.path.relpath(path, docs)} and {os.path.relpath(seen[sentence], docs)} "
                    f"both say: {sentence[:80]}..."
                )
            seen.setdefault(sentence, path)


def check_readme(text):
    words = len(prose(text).split())
    if words > README_WORDS:
        fault(f"README.md has {words} words, more than {README_WORDS}")
    # A paragraph is a run of lines between blank ones; each heading, item
    # of a list and table row counts on its own.
    for part in blocks(text):
        if len(part) > README_PARAGRAPH:
            fault(f"README.md has a paragraph of {len(part)} characters: {part[:60]}...")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    driver, source = sys.argv[1], sys.argv[2]
    docs = sys.argv[3] if len(sys.argv) == 4 else source
    paths = [os.path.join(docs, "README.md")]
    paths += sorted(os.path.join(docs, "docs", n) for n in os.listdir(os.path.join(docs, "docs")) if n.endswith(".md"))
    files = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            files[path] = f.read()
    check_links(docs, files)
    check_driver(driver, files, os.path.join(docs, "docs", "tools.md"))
    check_scripts(source, files)
    check_sentences(docs, files)
    check_readme(files[paths[0]])
    for text in faults:
        print(text)
    if faults:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
