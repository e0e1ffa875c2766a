#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix puts there exactly the files a user gets, and
the installed programs work from there on their own: no RUNPATH or RPATH, no path into the
build or source tree, run from another directory with only the prefix on PATH.

usage: installed_programs_test.py CMAKE BUILD_DIR SOURCE_DIR VERSION [--sanitized]
(A sanitized build keeps its source paths inside the programs for its reports, so that one
check is left out there.)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

APP_ID = "org.ruitvlakker.ruitvlakker"
PROGRAMS = ["ruitvlk", "ruitvlk2", "ruitvlk-replay"]
INSTALLED = sorted(
    [f"bin/{program}" for program in PROGRAMS]
    + [f"share/man/man6/{program}.6.gz" for program in PROGRAMS]
    + [f"share/applications/{APP_ID}.desktop", f"share/metainfo/{APP_ID}.metainfo.xml"]
    + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (64, 128, 256)]
    + ["share/doc/ruitvlakker/copyright", "share/doc/ruitvlakker/changelog.Debian.gz"])


def installed_files(root):
    """Files and links under root, as paths relative to it."""
    found = []
    for directory, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def run(command, cwd, env, timeout=60):
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=timeout)


def png_size(path):
    with open(path, "rb") as file:
        head = file.read(24)
    if not head.startswith(b"\x89PNG\r\n\x1a\n") or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main(argv):
    cmake, build_dir, source_dir, version = argv[1:5]
    sanitized = "--sanitized" in argv[5:]
    failures = []
    with tempfile.TemporaryDirectory(prefix="ruitvlk-install-") as temp:
        prefix = os.path.join(temp, "prefix")
        install = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix, "--strip"],
                                 capture_output=True, text=True, timeout=120)
        if install.returncode != 0:
            print(f"cmake --install failed:\n{install.stdout}{install.stderr}")
            return 1
        files = installed_files(prefix)
        if files != INSTALLED:
            failures.append("installed: " + " ".join(sorted(set(files) - set(INSTALLED)) or "-")
                            + " too many; " + " ".join(sorted(set(INSTALLED) - set(files)) or "-")
                            + " missing")

        for program in PROGRAMS:
            binary = os.path.join(prefix, "bin", program)
            dynamic = subprocess.run(["readelf", "-d", binary], capture_output=True,
                                     text=True).stdout
            if "RPATH" in dynamic or "RUNPATH" in dynamic:
                failures.append(f"{program} carries a library search path:\n{dynamic}")
            if not sanitized:
                with open(binary, "rb") as file:
                    content = file.read()
                for tree in (os.path.realpath(build_dir), os.path.realpath(source_dir)):
                    if tree.encode() in content:
                        failures.append(f"{program} holds the path {tree}")

        # Elsewhere, with nothing of the build on PATH and no display.
        elsewhere = os.path.join(temp, "elsewhere")
        os.mkdir(elsewhere)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                              "LD_LIBRARY_PATH")}
        env["PATH"] = os.path.join(prefix, "bin") + ":/usr/bin:/bin"
        env["HOME"] = elsewhere
        for program in PROGRAMS:
            if shutil.which(program, path=env["PATH"]) != os.path.join(prefix, "bin", program):
                failures.append(f"{program} is not found on PATH in the prefix")
                continue
            shown = run([program, "--version"], elsewhere, env)
            if shown.returncode != 0 or shown.stdout != f"{program} {version}\n":
                failures.append(f"{program} --version: status {shown.returncode}, "
                                f"printed {shown.stdout!r}, expected '{program} {version}'")
            usage = run([program, "--help"], elsewhere, env)
            if usage.returncode != 0 or not usage.stdout.startswith(f"usage: {program} "):
                failures.append(f"{program} --help: status {usage.returncode}, "
                                f"printed {usage.stdout[:80]!r}")

        replay = run(["ruitvlk-replay", "--clock", "12:00:00.00", "--passes", "30",
                      "--screen", "screen.png"], elsewhere, env)
        screen = os.path.join(elsewhere, "screen.png")
        if replay.returncode != 0 or not os.path.exists(screen):
            failures.append(f"the installed replay failed ({replay.returncode}): "
                            f"{replay.stderr.strip()}")
        elif png_size(screen) != (640, 480):
            failures.append(f"the installed replay wrote {png_size(screen)}, not a 640x480 PNG")

        # Without a display the window program points at the replay tool by its own name.
        window = run(["ruitvlk"], elsewhere, env)
        if window.returncode != 1 or "use ruitvlk-replay to run" not in window.stderr:
            failures.append(f"ruitvlk without a display: status {window.returncode}, "
                            f"said {window.stderr.strip()!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
