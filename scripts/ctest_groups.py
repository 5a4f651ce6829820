#!/usr/bin/env python3
"""Lists a GoogleTest program's tests and writes them for CTest in groups: the tests of one suite,
at most GROUP at a time, run in one process. Starting a process (the sanitizers' set-up above
all) cost more than many a test, and a group still runs beside the others.

Usage: ctest_groups.py <program> <ctest file> <target> <cost> <group size> <working folder>
The CTest file adds one test per group, named "<target>: <suite>" (with " [k/n]" when a suite
is cut), and sets <target>_TESTS to their names for the environment file read after it.
"""
import subprocess
import sys


def bracket(text):
    """A CMake bracket argument that holds any text."""
    eq = "="
    while "]" + eq + "]" in text:
        eq += "="
    return "[" + eq + "[" + text + "]" + eq + "]"


def main():
    program, ctest_file, target, cost, size, folder = sys.argv[1:7]
    size = max(1, int(size))
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True,
                             timeout=60, errors="replace")
    if listing.returncode != 0:
        sys.stderr.write(listing.stdout + listing.stderr)
        sys.exit("listing the tests of %s failed" % program)
    suites = []
    for line in listing.stdout.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        name = line.split("  #")[0].strip()
        if not line.startswith(" "):
            suites.append((name, []))
        elif suites:
            suites[-1][1].append(name)
    out = []
    names = []
    for suite, tests in suites:
        chunks = [tests[i:i + size] for i in range(0, len(tests), size)]
        for k, chunk in enumerate(chunks):
            name = "%s: %s" % (target, suite.rstrip("."))
            if len(chunks) > 1:
                name += " [%d/%d]" % (k + 1, len(chunks))
            pattern = ":".join(suite + t for t in chunk)
            out.append("add_test(%s %s %s)" % (bracket(name), bracket(program),
                                               bracket("--gtest_filter=" + pattern)))
            out.append("set_tests_properties(%s PROPERTIES COST %s WORKING_DIRECTORY %s)"
                       % (bracket(name), cost, bracket(folder)))
            names.append(name)
    out.append("set(%s_TESTS %s)" % (target, " ".join(bracket(n) for n in names)))
    with open(ctest_file, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
