#!/usr/bin/env python3
"""Checks that the layer table of docs/design.md says what scripts/check_layers.py enforces.

The script's PROJECT and FILE_PROJECT tables are the layering; the design page shows them as
a markdown table under the heading "## The layers", one row per folder (or per file with more
reach than its folder), several folders sharing a row when they may include the same. Any
folder missing, named twice or given other folders than the script's fails, with the row the
page should hold. `--print` writes the whole table as the page should show it.

Usage: layer_table_in_docs.py [--print] [SOURCE_ROOT]
"""
import importlib.util
import pathlib
import re
import sys

HEADER = "| Folder or file | May include |"
NOTHING = "the standard library only"


def load_layers(root: pathlib.Path):
    found = importlib.util.spec_from_file_location("check_layers", root / "scripts/check_layers.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def expected_rows(layers) -> dict:
    """Each folder ("engine/") or file with the set of folders it may include besides its own."""
    rows = {folder + "/": {f + "/" for f in allowed} for folder, allowed in layers.PROJECT.items()}
    for name, extra in layers.FILE_PROJECT.items():
        rows[name] = {f + "/" for f in extra}
    return rows


def cell_names(cell: str) -> list:
    return re.findall(r"`([^`]+)`", cell)


def documented_rows(page: str) -> tuple:
    """The page's rows as {folder: set of folders}, and the names it gives more than once."""
    section = page.split("\n## The layers", 1)
    if len(section) < 2 or HEADER not in section[1]:
        return None, []
    lines = section[1].split(HEADER, 1)[1].splitlines()[2:]
    rows, twice = {}, []
    for line in lines:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 2:
            continue
        allowed = set(cell_names(cells[1]))
        for name in cell_names(cells[0]):
            if name in rows:
                twice.append(name)
            rows[name] = allowed
    return rows, twice


def row_text(names: list, allowed: set) -> str:
    folders = ", ".join(f"`{n}`" for n in names)
    included = ", ".join(f"`{f}`" for f in sorted(allowed)) if allowed else NOTHING
    return f"| {folders} | {included} |"


def table_text(rows: dict) -> str:
    """Rows that may include the same folders share a line, in the script's order."""
    groups = {}
    for name, allowed in rows.items():
        groups.setdefault(frozenset(allowed), []).append(name)
    lines = [HEADER, "| --- | --- |"]
    lines += [row_text(names, set(allowed)) for allowed, names in groups.items()]
    return "\n".join(lines)


def main() -> int:
    args = [a for a in sys.argv[1:] if a != "--print"]
    root = pathlib.Path(args[0] if args else ".").resolve()
    expected = expected_rows(load_layers(root))
    if "--print" in sys.argv:
        print(table_text(expected))
        return 0
    documented, twice = documented_rows((root / "docs/design.md").read_text())
    if documented is None:
        print(f"docs/design.md: no table headed '{HEADER}' under '## The layers'")
        return 1
    errors = [f"docs/design.md names {name} in more than one row" for name in twice]
    for name, allowed in expected.items():
        if name not in documented:
            errors.append(f"docs/design.md lacks the row {row_text([name], allowed)}")
        elif documented[name] != allowed:
            errors.append(f"docs/design.md should have {row_text([name], allowed)}")
    for name in documented.keys() - expected.keys():
        errors.append(f"docs/design.md has a row for {name}, which scripts/check_layers.py lacks")
    for error in errors:
        print(error)
    if errors:
        print("(tests/layers/layer_table_in_docs.py --print writes the table as it should be)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
