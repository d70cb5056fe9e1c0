#!/usr/bin/env python3
"""Checks the #include lines between the top-level folders of the tree.

Every quoted include that starts with a top-level folder name ("flow/LevelManager.h")
is an edge from the including file's folder to that folder. Each folder may only
reach the folders listed for it in ALLOWED below; any other edge is printed with
the file and line and the script exits with status 1.

  scripts/check-includes.py           check the tree (CI runs this)
  scripts/check-includes.py --graph   also print the folder graph with include counts
                                      (every folder edge, and the game folders' own)

tests/ and bench/ are not checked: they may include any folder they exercise.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GAME = ["config", "flow", "actors", "bots", "items", "stats", "ui"]

# The game folders are layers, lowest first; a folder may include the layers
# below its own. Each layer is one library; the build links each layer's
# library after the one above it (CMakeLists.txt).
GAME_LAYERS = ["foundation", "config", "stats", "actors", "items", "bots", "flow", "ui"]


def below(folder):
    """The platform and every game layer under the folder's own."""
    return {"platform", *GAME_LAYERS[: GAME_LAYERS.index(folder)]}


# Which folders each folder may include (its own folder is always allowed).
ALLOWED = {
    # The engine and its services know nothing of the game.
    "platform": set(),
    # Each game layer knows the layers below it, never drawing or the program.
    **{f: below(f) for f in GAME_LAYERS},
    # Scene-editor data builds game objects; it does not draw.
    "content": {"platform", "foundation", *GAME},
    # Drawing knows the engine only: what to draw comes from the objects'
    # renderers and look data, or from the program as plain data (the bots'
    # name tags).
    "render": {"platform"},
    # The program wires everything together, its windowed loop (app/windowed/)
    # included: it may reach every folder, drawing too.
    "app": {"platform", "foundation", *GAME, "content", "render"},
}

CHECKED = list(ALLOWED)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z_]+)/')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def edges():
    """Yields (from folder, to folder, file, line number) for every cross-folder include."""
    for folder in CHECKED:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) in ALLOWED and m.group(1) != folder:
                            yield folder, m.group(1), os.path.relpath(path, ROOT), number


def main():
    show_graph = "--graph" in sys.argv[1:]
    counts = defaultdict(int)
    wrong = []
    for source, target, path, number in edges():
        counts[(source, target)] += 1
        if target not in ALLOWED[source]:
            wrong.append(f"{path}:{number}: {source}/ may not include {target}/")
    if show_graph:
        for (source, target), n in sorted(counts.items()):
            print(f"{source} -> {target}: {n}")
        print(f"{len(counts)} folder edges, {sum(counts.values())} includes")
        game = {"foundation", *GAME}
        between = {k: n for k, n in counts.items() if k[0] in game and k[1] in game}
        print(f"between the game folders: {len(between)} edges, {sum(between.values())} includes")
    for line in wrong:
        print(line, file=sys.stderr)
    if wrong:
        print(f"{len(wrong)} include(s) cross a folder boundary the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
