#!/usr/bin/env python3
"""The Debian package, in three steps that ctest runs in order:

  build    CPACK BUILD_DIR OUT_DIR           makes OUT_DIR/ruitvlakker_*.deb, as `make package`
  contents CMAKE BUILD_DIR OUT_DIR VERSION   its files are exactly what `cmake --install`
                                             puts under /usr; it depends on runtime
                                             libraries only, SDL2's and libpng's among them
  installs OUT_DIR VERSION                   as root, apt installs it, the installed programs
                                             run, and apt removes it leaving no file behind

`installs` exits 77 (skipped) when not root, or when the package is already installed (a
user's installation is not replaced by a test's).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
PACKAGE = "ruitvlakker"
# Runtime libraries that the programs link and the package must name.
REQUIRED_PREFIXES = ["libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6"]


def check(command, **options):
    return subprocess.run(command, capture_output=True, text=True, check=True, **options).stdout


def the_package(out_dir):
    found = glob.glob(os.path.join(out_dir, f"{PACKAGE}_*.deb"))
    if len(found) != 1:
        raise SystemExit(f"expected one {PACKAGE}_*.deb in {out_dir}, found {found}")
    return found[0]


def package_files(deb):
    """The package's files and links (not its directories), as absolute paths."""
    files = []
    for line in check(["dpkg-deb", "--contents", deb]).splitlines():
        mode, path = line.split()[0], line.split(None, 5)[5]
        if mode.startswith("d"):
            continue
        files.append(path.split(" -> ")[0].removeprefix("."))
    return sorted(files)


def dependency_names(deb):
    depends = check(["dpkg-deb", "--field", deb, "Depends"])
    names = []
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            names.append(alternative.split("(")[0].strip())
    return names


def build(cpack, build_dir, out_dir):
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    result = subprocess.run([cpack, "-G", "DEB", "--config",
                             os.path.join(build_dir, "CPackConfig.cmake"), "-B", out_dir],
                            capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        return 1
    print("made", the_package(out_dir))
    return 0


def contents(cmake, build_dir, out_dir, version):
    deb = the_package(out_dir)
    failures = []
    with tempfile.TemporaryDirectory(prefix="ruitvlk-stage-") as stage:
        subprocess.run([cmake, "--install", build_dir, "--component", "ruitvlakker",
                        "--prefix", "/usr"], check=True,
                       capture_output=True, env=dict(os.environ, DESTDIR=stage), timeout=120)
        installed = []
        for directory, _, names in os.walk(stage):
            installed.extend("/" + os.path.relpath(os.path.join(directory, name), stage)
                             for name in names)
    packaged = package_files(deb)
    if packaged != sorted(installed):
        failures.append("the package and `cmake --install` differ:\n"
                        f"  only in the package: {sorted(set(packaged) - set(installed))}\n"
                        f"  only installed: {sorted(set(installed) - set(packaged))}")
    if check(["dpkg-deb", "--field", deb, "Version"]).strip() != f"{version}-1":
        failures.append("the package's version is not " + f"{version}-1")
    names = dependency_names(deb)
    development = [name for name in names if name.endswith("-dev")]
    if development:
        failures.append(f"the package depends on development packages: {development}")
    for prefix in REQUIRED_PREFIXES:
        if not any(name.startswith(prefix) for name in names):
            failures.append(f"the package does not depend on {prefix}: {names}")
    print("files:", *packaged, sep="\n  ")
    print("depends:", check(["dpkg-deb", "--field", deb, "Depends"]).strip())
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def known_to_dpkg():
    """The package's dpkg status, or None when dpkg has no trace of it."""
    result = subprocess.run(["dpkg-query", "--show", "--showformat=${Status}", PACKAGE],
                            capture_output=True, text=True)
    status = result.stdout.strip()
    return None if result.returncode != 0 or status.endswith("not-installed") else status


def apt(*arguments, cwd=None):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=300", "-y", *arguments],
                          cwd=cwd, env=env, capture_output=True, text=True, timeout=600)


def installs(out_dir, version):
    if os.geteuid() != 0:
        print("not root: the package is not installed here")
        return SKIPPED
    if known_to_dpkg():
        print(f"{PACKAGE} is already on this system ({known_to_dpkg()}): left alone")
        return SKIPPED
    deb = the_package(out_dir)
    files = package_files(deb)
    failures = []
    added = apt("install", "--no-install-recommends", "./" + os.path.basename(deb), cwd=out_dir)
    try:
        if added.returncode != 0:
            failures.append(f"apt-get install failed:\n{added.stdout}{added.stderr}")
            return 1
        with tempfile.TemporaryDirectory(prefix="ruitvlk-installed-") as elsewhere:
            env = {"PATH": "/usr/bin:/bin", "HOME": elsewhere}
            for program in ("ruitvlk", "ruitvlk2", "ruitvlk-replay", "ruitvlk-atlas"):
                shown = subprocess.run([program, "--version"], cwd=elsewhere, env=env,
                                       capture_output=True, text=True, timeout=60)
                if shown.stdout != f"{program} {version}\n":
                    failures.append(f"installed {program} --version printed {shown.stdout!r}")
                page = subprocess.run(["man", "-w", program], env=env, capture_output=True,
                                      text=True)
                if not page.stdout.startswith("/usr/share/man/man6/"):
                    failures.append(f"man -w {program} found {page.stdout.strip()!r}")
            replay = subprocess.run(["ruitvlk-replay", "--passes", "20", "--screen", "s.png"],
                                    cwd=elsewhere, env=env, capture_output=True, text=True,
                                    timeout=60)
            if replay.returncode != 0 or not os.path.exists(os.path.join(elsewhere, "s.png")):
                failures.append(f"the installed replay failed: {replay.stderr.strip()}")
    finally:
        removed = apt("purge", PACKAGE)
        if removed.returncode != 0:
            failures.append(f"apt-get purge failed:\n{removed.stdout}{removed.stderr}")
        left = [path for path in files if os.path.lexists(path)]
        if left:
            failures.append(f"left behind after removal: {left}")
        if known_to_dpkg():
            failures.append(f"still known to dpkg after removal: {known_to_dpkg()}")
        for failure in failures:
            print(failure)
    return 1 if failures else 0


def main(argv):
    step = argv[1]
    if step == "build":
        return build(*argv[2:5])
    if step == "contents":
        return contents(*argv[2:6])
    if step == "installs":
        return installs(*argv[2:4])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
