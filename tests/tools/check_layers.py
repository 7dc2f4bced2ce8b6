#!/usr/bin/env python3
"""Fails when a source file includes a header of a floor above its own.

The floors, from the bottom: platform <- core <- the subsystems (library, gaf,
changerequests, printing, which may use each other) <- app.
"""
import pathlib
import re
import sys

FLOORS = {
    "platform": 0,
    "core": 1,
    "library": 2, "gaf": 2, "changerequests": 2, "printing": 2,
    "app": 3,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]*"', re.MULTILINE)


def violations(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        own = path.relative_to(src).parts[0]
        if own not in FLOORS:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if target in FLOORS and FLOORS[target] > FLOORS[own]:
                line = text.count("\n", 0, match.start()) + 1
                yield f"{path.relative_to(src.parent)}:{line}: {own} includes {match.group(0).strip()} from the floor above"


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    found = list(violations(src))
    for v in found:
        print(v)
    if found:
        print("Floors only look down: platform <- core <- library, gaf, changerequests, printing <- app.")
        return 1
    print(f"layers: every include in {src} looks down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
