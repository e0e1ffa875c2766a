#!/usr/bin/env python3
"""A manual page renders with no warning, and says what the program's --help says: the
options of its SYNOPSIS and of its OPTIONS section are those that --help lists, in the same
order. An option added to a program and not to its page (or the other way round) fails here.

usage: manual_page_test.py PROGRAM PAGE
"""
import re
import subprocess
import sys

# An option name in plain text: -h, --passes; not the "-replay" of "ruitvlk-replay".
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z0-9-]*)")
# A line of the option list in --help: two spaces, then the option, and its short form after
# a comma ("--help, -h").
HELP_LINE = re.compile(r"^  (--?[a-z][a-z0-9-]*)(?:, (-[a-z]))?")


def help_options(program):
    result = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise SystemExit(f"{program} --help exited with {result.returncode}: {result.stderr}")
    return [option for line in result.stdout.splitlines() if (m := HELP_LINE.match(line))
            for option in m.groups() if option]


def plain(roff):
    """Roff source with font changes and zero-width escapes removed, \\- as a hyphen."""
    return re.sub(r"\\f[BIRP]|\\&|\\\|", "", roff).replace("\\-", "-")


def sections(page_text):
    named, current = {}, None
    for line in page_text.splitlines():
        if line.startswith(".SH "):
            current = line[4:].strip().strip('"')
            named[current] = []
        elif current is not None:
            named[current].append(line)
    return named


def synopsis_options(lines):
    found = []
    for line in lines:
        found.extend(OPTION.findall(plain(line)))
    # Pages of two programs repeat the synopsis once per program.
    return list(dict.fromkeys(found))


def listed_options(lines):
    """The options named in the tag line of each .TP entry."""
    found = []
    for previous, line in zip(lines, lines[1:]):
        if previous.startswith(".TP"):
            found.extend(OPTION.findall(plain(line)))
    return found


def render_warnings(page):
    result = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True,
                            text=True, timeout=60)
    return result.stderr.strip() or (f"groff exited with {result.returncode}"
                                     if result.returncode else "")


def main(argv):
    program, page = argv[1], argv[2]
    failures = []
    warnings = render_warnings(page)
    if warnings:
        failures.append(f"{page} does not render cleanly:\n{warnings}")
    expected = help_options(program)
    if not expected:
        failures.append(f"{program} --help lists no option")
    with open(page, encoding="utf-8") as file:
        named = sections(file.read())
    for section, options in (("SYNOPSIS", synopsis_options(named.get("SYNOPSIS", []))),
                             ("OPTIONS", listed_options(named.get("OPTIONS", [])))):
        if options != expected:
            missing = [o for o in expected if o not in options]
            extra = [o for o in options if o not in expected]
            failures.append(f"{page} {section} lists {' '.join(options)}\n"
                            f"  but {program} --help lists {' '.join(expected)}\n"
                            f"  missing from the page: {' '.join(missing) or '-'}; "
                            f"not in --help: {' '.join(extra) or '-'}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
