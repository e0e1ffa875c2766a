#!/usr/bin/env python3
"""The atlas page in headless Chromium: it shows every rule's thumbnail, its filters narrow
them, and a rule's details open with its replay command.

Usage: atlas_page_test.py ATLAS_DIR. Each view is given in the page's address fragment, which
the page reads as it loads, as it does for a bookmarked view; Chromium's DOM after loading is
what the checks read.
"""
import concurrent.futures
import csv
import html
import os
import pathlib
import re
import subprocess
import sys
import tempfile

FIGURE = re.compile(r"<figure [^>]*>")


def page_dom(page: pathlib.Path, fragment: str) -> str:
    with tempfile.TemporaryDirectory(prefix="atlas-chromium-") as profile:
        command = [
            "chromium", "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", "--virtual-time-budget=10000", "--dump-dom",
            page.as_uri() + fragment,
        ]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root.
            command.insert(1, "--no-sandbox")
        done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"chromium failed ({done.returncode}): {done.stderr[-2000:]}")
    return done.stdout


def shown_figures(dom: str) -> list:
    return [tag for tag in FIGURE.findall(dom) if " hidden" not in tag]


def main() -> int:
    atlas = pathlib.Path(sys.argv[1]).resolve()
    with open(atlas / "atlas.csv", newline="") as table:
        rows = list(csv.DictReader(table))
    failures = []

    def check(what, actual, expected):
        if actual != expected:
            failures.append(f"{what}: {actual!r}, expected {expected!r}")

    rests_e = sum(1 for row in rows if row["case"] == "e" and row["class"] == "rests")
    filtered = [
        ("#case=e", 512),
        ("#end=dies", sum(1 for row in rows if row["class"] == "dies")),
        ("#case=e&end=rests", rests_e),
    ]
    # Each view in its own browser, a few at a time.
    fragments = ["", "#sort=live", "#rule=e-100100100"] + [fragment for fragment, _ in filtered]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        doms = dict(zip(fragments, pool.map(lambda f: page_dom(atlas / "index.html", f), fragments)))

    dom = doms[""]
    check("figures on the page", len(FIGURE.findall(dom)), 4096)
    check("figures shown", len(shown_figures(dom)), 4096)
    check("thumbnails", len(re.findall(r'<img src="thumbs/[a-z]-[01]{9}\.png"', dom)), 4096)
    check("count line", "4096 of 4096 rules shown" in dom, True)

    for fragment, expected in filtered:
        dom = doms[fragment]
        check(f"figures shown for {fragment}", len(shown_figures(dom)), expected)
        check(f"count line for {fragment}", f"{expected} of 4096 rules shown" in dom, True)

    # Sorted by live share, the first figure is a rule with the largest share.
    dom = doms["#sort=live"]
    most = max(float(row["live_share"]) for row in rows)
    first = re.search(r'title="([a-z]-[01]{9}):', shown_figures(dom)[0]).group(1)
    check("live share of the first rule by live share",
          float(next(row for row in rows if row["rule"] == first)["live_share"]), most)

    row = next(row for row in rows if row["rule"] == "e-100100100")
    dom = doms["#rule=e-100100100"]
    check("details open", '<dialog id="detail" open="">' in dom, True)
    check("replay command shown", html.escape(row["replay_command"], quote=False) in dom, True)

    for failure in failures:
        print(failure)
    print("page checks:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
