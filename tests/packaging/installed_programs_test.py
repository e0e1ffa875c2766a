#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix puts there exactly the files a user gets, and
the installed programs work from there on their own: no RUNPATH or RPATH, no path into the
build or source tree, run from another directory with only the prefix on PATH; and the
commands of the installed menu entry open the program's window (under a private Xvfb).

usage: installed_programs_test.py CMAKE BUILD_DIR SOURCE_DIR VERSION APP_ID [--sanitized]
                                  --programs PROGRAM...
PROGRAM...: the programs that have a manual page; exactly these may be installed, each with
its page. (A sanitized build keeps its source paths inside the programs for its reports, so
that one check is left out there.)
"""
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

# The one install component: installing it is installing everything (checked below).
COMPONENT = "ruitvlakker"


def expected_files(programs, app_id):
    """Each program with its manual page, and the files that go with the whole."""
    return sorted(
        [f"bin/{program}" for program in programs]
        + [f"share/man/man6/{program}.6.gz" for program in programs]
        + [f"share/applications/{app_id}.desktop", f"share/metainfo/{app_id}.metainfo.xml"]
        + [f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in (64, 128, 256)]
        + ["share/doc/ruitvlakker/copyright", "share/doc/ruitvlakker/changelog.Debian.gz"]
        + ["lib/ruitvlakker/ruitvlk-video.so"])


def installed_files(root):
    """Files and links under root, as paths relative to it."""
    found = []
    for directory, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def install_components(build_dir):
    """The components that the build tree's install rules name."""
    found = set()
    for directory, _, names in os.walk(build_dir):
        if "cmake_install.cmake" in names:
            with open(os.path.join(directory, "cmake_install.cmake"), encoding="utf-8") as file:
                found.update(re.findall(r'CMAKE_INSTALL_COMPONENT STREQUAL "([^"]+)"',
                                        file.read()))
    return found


def run(command, cwd, env, timeout=60):
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=timeout)


def desktop_commands(entry_path):
    """The Exec command of the desktop entry and of each of its actions."""
    commands = []
    with open(entry_path, encoding="utf-8") as file:
        for line in file:
            if line.startswith("Exec="):
                commands.append(shlex.split(line[len("Exec="):].strip()))
    return commands


def opens_its_window(command, cwd, env):
    """Runs a menu entry's command under a private Xvfb; None when its window showed and the
    space bar ended it with status 0, else what went wrong."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "1024x768x24"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    program = None
    try:
        with os.fdopen(read_end) as display_number:
            display = ":" + display_number.readline().strip()
        x_env = dict(env, DISPLAY=display)
        program = subprocess.Popen(command, cwd=cwd, env=x_env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        found = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Ruitvlakker$"],
                    cwd, x_env, timeout=30)
        windows = found.stdout.split()
        if not windows:
            return "no window appeared"
        run(["xdotool", "windowfocus", "--sync", windows[0], "key", "space"], cwd, x_env)
        status = program.wait(timeout=30)
        return None if status == 0 else f"ended with status {status}: {program.stderr.read()}"
    except subprocess.TimeoutExpired:
        return "no window appeared, or the space bar did not end it"
    finally:
        for process in (program, server):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()


def png_size(path):
    with open(path, "rb") as file:
        head = file.read(24)
    if not head.startswith(b"\x89PNG\r\n\x1a\n") or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main(argv):
    cmake, build_dir, source_dir, version, app_id = argv[1:6]
    options = argv[6:]
    sanitized = "--sanitized" in options
    programs = options[options.index("--programs") + 1:]
    if "ruitvlk" not in programs or "ruitvlk-replay" not in programs:
        print(f"the programs with a manual page are {programs}: ruitvlk and ruitvlk-replay "
              "are missing")
        return 1
    failures = []
    components = install_components(build_dir)
    if components != {COMPONENT}:
        failures.append(f"install rules outside the {COMPONENT} component: {sorted(components)}")
    with tempfile.TemporaryDirectory(prefix="ruitvlk-install-") as temp:
        prefix = os.path.join(temp, "prefix")
        install = subprocess.run([cmake, "--install", build_dir, "--component", COMPONENT,
                                  "--prefix", prefix, "--strip"],
                                 capture_output=True, text=True, timeout=120)
        if install.returncode != 0:
            print(f"cmake --install failed:\n{install.stdout}{install.stderr}")
            return 1
        files = installed_files(prefix)
        expected = expected_files(programs, app_id)
        if files != expected:
            failures.append("installed: " + " ".join(sorted(set(files) - set(expected)) or "-")
                            + " too many; " + " ".join(sorted(set(expected) - set(files)) or "-")
                            + " missing")

        for program in programs:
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
        for program in programs:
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

        # What the menu runs opens the program in its window. The libraries under SDL keep
        # allocations until the process ends, which LeakSanitizer would report as leaks.
        if sanitized:
            env["ASAN_OPTIONS"] = "detect_leaks=0"
        for command in desktop_commands(
                os.path.join(prefix, "share", "applications", f"{app_id}.desktop")):
            problem = opens_its_window(command, elsewhere, env)
            if problem:
                failures.append(f"the menu entry's {' '.join(command)}: {problem}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
