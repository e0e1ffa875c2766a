#!/usr/bin/env python3
"""Checks that each folder includes only the folders its layer may see.

The table below is the layering of the project: a folder's sources may include headers of
the folders listed for it, and the platform headers (SDL, X11, libpng) only where named.
Prints one line per wrong include and exits 1 if there is any.
"""
import pathlib
import re
import sys

CORE = ["engine", "console"]
# folder -> project folders it may include (its own is always allowed)
PROJECT = {
    "engine": ["kernels"],
    "kernels": [],
    "console": [],
    "command_line": [],
    "builds": ["console"],
    "pictures": ["console"],
    "program": CORE + ["kernels"],
    "session": CORE + ["program", "builds", "command_line"],
    "runs": CORE + ["program", "builds", "command_line", "session"],
    # The window's key queue hands its time keys to the hold of runs/.
    "window": ["console", "pictures", "runs"],
    "window/sdl": CORE + ["program", "runs", "window"],
    "app": CORE + ["program", "builds", "command_line", "session", "runs", "window",
                   "window/sdl"],
    "web": CORE + ["program", "builds", "runs", "session"],
    "web/emscripten": ["web", "runs", "command_line"],
    "tools": ["console", "pictures"],
    "tools/replay": CORE + ["program", "builds", "pictures", "command_line", "session", "runs"],
    "tools/atlas": CORE + ["program", "builds", "pictures", "runs", "command_line", "session"],
    "tests/reference": CORE,
    "tests/support": CORE + ["program", "builds", "pictures", "runs", "session"],
    "tests": CORE + ["kernels", "program", "builds", "pictures", "window", "web", "runs",
                     "tools/replay", "tools/atlas", "command_line", "session", "tests/reference",
                     "tests/support"],
    "tests/window": CORE + ["program", "builds", "pictures", "window", "window/sdl", "session",
                            "runs", "tests/support"],
    "bench": CORE + ["program", "builds", "runs", "tests/reference"],
    "soak": CORE + ["program", "builds", "runs"],
    "fuzz": CORE + ["program", "builds", "runs", "session"],
}
# Single files with more reach than their folder.
FILE_PROJECT = {
    "bench/window_bench.cpp": ["window", "window/sdl"],
    "bench/timeline_bench.cpp": ["runs", "session"],
    "soak/window_soak.cpp": ["window", "window/sdl"],
}
# Platform headers and where they may appear.
PLATFORM = [
    (re.compile(r"^(SDL2/|SDL[_.]|X11/)"), ["window/sdl", "tests/window"]),
    (re.compile(r"^png\.h$"), ["pictures", "tests/support"]),
    (re.compile(r"^gif_lib\.h$"), ["pictures", "tests/support"]),
    (re.compile(r"^lib(avformat|avcodec|avutil|swscale)/"), ["pictures", "tests/support"]),
    (re.compile(r"^emscripten[/.]"), ["web/emscripten"]),
]
# The stray include is the layering test's own deliberate fault.
FILE_PLATFORM = {"bench/window_bench.cpp", "tests/layers/stray_sdl_include.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def folder_of(relative: pathlib.Path) -> str:
    parts = relative.parent.as_posix()
    # The most specific folder that the table names.
    candidates = [f for f in PROJECT if parts == f or parts.startswith(f + "/")]
    return max(candidates, key=len) if candidates else ""


def project_folder(header: str) -> str:
    parent = pathlib.PurePosixPath(header).parent.as_posix()
    candidates = [f for f in PROJECT if parent == f or parent.startswith(f + "/")]
    return max(candidates, key=len) if candidates else parent


def sources(root: pathlib.Path):
    # Build trees are skipped before they are walked, not after: tests running beside this
    # check create and remove folders in them, which a walk into them can trip over.
    for top in sorted(root.iterdir()):
        if top.name.startswith("build") or top.name.startswith("."):
            continue
        for path in [top] if top.is_file() else sorted(top.rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield path


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    errors = []
    for path in sources(root):
        relative = path.relative_to(root)
        name = relative.as_posix()
        folder = folder_of(relative)
        if not folder:
            errors.append(f"{name}: in no layer of scripts/check_layers.py")
            continue
        allowed = set(PROJECT[folder]) | {folder} | set(FILE_PROJECT.get(name, []))
        for kind, header in INCLUDE.findall(path.read_text()):
            if kind == '"':
                target = project_folder(header)
                if target not in allowed:
                    errors.append(f"{name}: includes \"{header}\", but {folder}/ may not see {target}/")
                continue
            for pattern, places in PLATFORM:
                if pattern.search(header) and folder not in places and name not in FILE_PLATFORM:
                    errors.append(f"{name}: includes <{header}>, which only {', '.join(places)} may")
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
