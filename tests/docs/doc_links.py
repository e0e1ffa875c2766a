#!/usr/bin/env python3
"""Checks the links between the README and the pages of docs/.

Every relative link in README.md and docs/*.md must name a file of the repository, and a link
with an anchor (`page.md#a-heading`, or `#a-heading` within the page) a heading of that page,
as GitHub turns headings into anchors. Prints one line per broken link and exits 1 if any.

Usage: doc_links.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.MULTILINE | re.DOTALL)


def anchor_of(heading: str) -> str:
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page: pathlib.Path) -> set:
    text = FENCE.sub("", page.read_text())
    return {anchor_of(m) for m in re.findall(r"^#{1,6} (.+)$", text, re.MULTILINE)}


def broken_links(root: pathlib.Path, page: pathlib.Path) -> list:
    errors = []
    for target in LINK.findall(FENCE.sub("", page.read_text())):
        if re.match(r"^[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        linked = (page.parent / path).resolve() if path else page
        name = f"{page.relative_to(root)}: link {target}"
        if not linked.exists():
            errors.append(f"{name}: no such file")
        elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
            errors.append(f"{name}: {linked.relative_to(root)} has no heading #{anchor}")
    return errors


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    errors = [error for page in pages for error in broken_links(root, page)]
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
