#!/usr/bin/env python3
"""The atlas page in headless Chromium: it shows every rule's thumbnail and curve, its filters
narrow them and its sorts order them as the table says, and a rule's details open with its
replay command, its window command, its transient and its live link to the browser page.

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
import shlex
import subprocess
import sys
import tempfile
import urllib.parse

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

    def count(test):
        return sum(1 for row in rows if test(row))

    def transient(row):
        return int(row["transient"]) if row["transient"] else None

    periods = sorted({int(row["period"]) for row in rows if int(row["period"]) > 0})
    a_period = periods[len(periods) // 2]
    filtered = [
        ("#case=e", 512),
        ("#end=dies", count(lambda row: row["class"] == "dies")),
        ("#case=e&end=rests", count(lambda row: row["case"] == "e" and row["class"] == "rests")),
        (f"#period={a_period}", count(lambda row: int(row["period"]) == a_period)),
        ("#transient=10-99", count(lambda row: transient(row) is not None and 10 <= transient(row) <= 99)),
        ("#transient=none", count(lambda row: transient(row) is None)),
        ("#end=repeats&transient=0-9", count(
            lambda row: row["class"] == "repeats" and transient(row) is not None and transient(row) <= 9)),
    ]
    # Each view in its own browser, a few at a time.
    fragments = ["", "#sort=live", "#sort=transient", "#sort=period", "#rule=e-100100100"] + [
        fragment for fragment, _ in filtered]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        doms = dict(zip(fragments, pool.map(lambda f: page_dom(atlas / "index.html", f), fragments)))

    dom = doms[""]
    check("figures on the page", len(FIGURE.findall(dom)), 4096)
    check("figures shown", len(shown_figures(dom)), 4096)
    check("thumbnails", len(re.findall(r'<img src="thumbs/[a-z]-[01]{9}\.png"', dom)), 4096)
    check("count line", "4096 of 4096 rules shown" in dom, True)
    check("curves", len(re.findall(r'<canvas class="curve" width="102" height="20">', dom)), 4096)

    for fragment, expected in filtered:
        dom = doms[fragment]
        check(f"figures shown for {fragment}", len(shown_figures(dom)), expected)
        check(f"count line for {fragment}", f"{expected} of 4096 rules shown" in dom, True)

    # Each sort puts first a rule with the largest value, and keeps rule order among equals.
    by_name = {row["rule"]: row for row in rows}
    sorts = [
        ("#sort=live", lambda row: float(row["live_share"])),
        ("#sort=transient", lambda row: transient(row) if transient(row) is not None else -1),
        ("#sort=period", lambda row: int(row["period"])),
    ]
    for fragment, key in sorts:
        names = [re.search(r'title="([a-z]-[01]{9}):', tag).group(1) for tag in shown_figures(doms[fragment])]
        values = [key(by_name[name]) for name in names]
        check(f"values in the order of {fragment}", values == sorted(values, reverse=True), True)
    names = [re.search(r'title="([a-z]-[01]{9}):', tag).group(1) for tag in shown_figures(doms["#sort=transient"])]
    tied = [name for name in names if transient(by_name[name]) == transient(by_name[names[0]])]
    check("rule order among equal transients", tied == sorted(tied, key=[r["rule"] for r in rows].index), True)

    row = next(row for row in rows if row["rule"] == "e-100100100")
    dom = doms["#rule=e-100100100"]
    check("details open", '<dialog id="detail" open="">' in dom, True)
    check("replay command shown", html.escape(row["replay_command"], quote=False) in dom, True)
    expected = (f"from sweep {row['transient']} on" if row["transient"] else "none: the rule stays active")
    check("transient shown", expected in dom, True)
    check("window command shown", f'<code id="detail-window">{html.escape(row["window_command"])}</code>' in dom, True)
    # The link to the browser page carries the replay command's start, its keys included, and
    # asks for the run to go on live rather than stop at a pass (hidden from the file system).
    words = shlex.split(row["replay_command"])[1:]
    options = dict(zip(words[::2], words[1::2]))
    expected_link = "../web/index.html?" + "&amp;".join(
        [f"{name}={urllib.parse.quote(options['--' + name], safe='')}" for name in ["build", "clock", "keys"]]
        + ["live=1"])
    check("link to the browser page", f'<a id="detail-live-link" hidden="" href="{expected_link}">' in dom, True)
    check("full-size plot", '<canvas id="detail-plot" class="plot" width="912" height="200">' in dom, True)

    for failure in failures:
        print(failure)
    print("page checks:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
