#!/usr/bin/python3
"""clang-tidy over the program's own sources (every tracked .cpp outside tests/ and bench/), as
the build folder's compile database compiles them, with the checks of .clang-tidy.

Most of clang-tidy's time goes into walking the system headers (Qt, the standard library) of each
file, so the files of one library, which share their compile flags, are checked together as one
translation unit that includes them all: the headers are walked once a library instead of once a
file. A group that does not compile as one unit (two files with the same local name) is checked
file by file, as is every file that has no partner.

Usage: scripts/lint_tidy.py BUILD_DIR [JOBS]
Prints the findings and exits 1 when there are any.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
JOBS = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
WORK = os.path.join(BUILD, "lint")
FINDING = re.compile(r"(warning|error): ")


def program_sources():
    listed = subprocess.run(["git", "ls-files", "-z", "*.cpp"], cwd=ROOT, capture_output=True, check=True)
    names = [n for n in listed.stdout.decode().split("\0") if n]
    return {os.path.join(ROOT, n) for n in names if not n.startswith(("tests/", "bench/"))}


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def flags_of(entry):
    """The entry's compile flags without its file, its output, its optimisation and debug levels
    and the build's precompiled header (which only the compiler that made it can read)."""
    args = arguments(entry)[1:]
    kept = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-c") or (a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]):
            i += 2
            continue
        if not re.fullmatch(r"-O.?|-g.*|-Winvalid-pch", a) and a != entry["file"]:
            kept.append(a)
        i += 1
    return kept


def header_filter():
    """.clang-tidy's HeaderFilterRegex, which a file checked inside a group also needs to pass."""
    with open(os.path.join(ROOT, ".clang-tidy"), encoding="utf-8") as f:
        found = re.search(r"^HeaderFilterRegex:\s*'([^']*)'", f.read(), re.M)
    return found.group(1) if found else ""


def run_tidy(source, directory, flags, extra_filter=None):
    db_dir = os.path.join(WORK, "db", re.sub(r"[^A-Za-z0-9]+", "_", os.path.relpath(source, BUILD)))
    os.makedirs(db_dir, exist_ok=True)
    with open(os.path.join(db_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([{"directory": directory, "file": source,
                    "arguments": ["clang++", *flags, "-c", source]}], f)
    command = ["clang-tidy", "-quiet", "-p", db_dir]
    if extra_filter:
        base = header_filter()
        command.append(f"--header-filter=({base})|{extra_filter}" if base else f"--header-filter={extra_filter}")
    done = subprocess.run([*command, source], cwd=ROOT, capture_output=True, text=True, check=False)
    return done.returncode, done.stdout + done.stderr


def check_group(group):
    """[(file, output)] for one group: as one unit, or file by file when it does not compile so."""
    directory, flags, files = group
    if len(files) > 1:
        unit = os.path.join(WORK, "unit_%s.cpp" % re.sub(r"[^A-Za-z0-9]+", "_", os.path.relpath(files[0], ROOT)))
        with open(unit, "w", encoding="utf-8") as f:
            for name in files:
                f.write(f'#include "{name}"  // NOLINT(bugprone-suspicious-include)\n')
        listed = "^(" + "|".join(re.escape(n) for n in files) + ")$"
        code, out = run_tidy(unit, directory, flags, listed)
        if "clang-diagnostic-error" not in out and (code == 0 or FINDING.search(out)):
            return [(", ".join(os.path.relpath(n, ROOT) for n in files), out, code)]
    alone = []
    for name in files:
        code, out = run_tidy(name, directory, flags)
        alone.append((os.path.relpath(name, ROOT), out, code))
    return alone


def main():
    wanted = program_sources()
    with open(os.path.join(BUILD, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f) if os.path.abspath(e["file"]) in wanted]
    groups = {}
    for e in entries:
        flags = flags_of(e)
        groups.setdefault((e["directory"], tuple(flags)), []).append(os.path.abspath(e["file"]))
    work = [(d, list(flags), sorted(set(files))) for (d, flags), files in groups.items()]
    work.sort(key=lambda g: -len(g[2]))  # the big groups first, so the jobs end together
    os.makedirs(WORK, exist_ok=True)
    results = []
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        for found in pool.map(check_group, work):
            results.extend(found)
    checked = sum(len(g[2]) for g in work)
    findings = [(name, out) for name, out, code in results if code != 0 or FINDING.search(out)]
    for name, out in findings:
        print(f"== {name}")
        print("\n".join(out.splitlines()[:80]))
    if findings:
        print("clang-tidy: findings above", file=sys.stderr)
        return 1
    print(f"clang-tidy: no findings in {checked} files ({len(results)} runs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
