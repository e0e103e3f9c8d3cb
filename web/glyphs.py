#!/usr/bin/python3
"""Every character the game can show from its own texts: the sources of the game rooms, the
catalogue and the scene and picture files. Written as one UTF-8 line, for the font subset.

    web/glyphs.py REPO_DIR OUT_FILE

Texts typed by the player, or not in these files, fall to the full font the page loads later."""
import pathlib
import sys

ROOMS = ["core", "catalogue", "battle", "adventure", "heroes", "economy", "shell", "services",
         "engine", "app", "assets"]
SUFFIXES = {".cpp", ".h", ".json", ".svg", ".txt"}


def main():
    repo, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    # Printable ASCII whole: numbers and Latin text are made at run time from any of them.
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for room in ROOMS:
        for f in sorted((repo / room).rglob("*")):
            if f.suffix in SUFFIXES and f.is_file():
                chars.update(c for c in f.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0xA0)
    # The full-width forms of ASCII, which Chinese text mixes in freely.
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))
    chars.update("\u3000、。《》「」『』【】〈〉…—·")
    out.write_text("".join(sorted(chars)), encoding="utf-8")


if __name__ == "__main__":
    main()
