#!/usr/bin/env python3
"""Fails when an end-to-end test runs in no CTest entry, or in two of the main
ones, or when a pattern of an entry's filter matches no test.

Main entries (label "main") run in a plain session; the others (label "variant")
run chosen tests again under another display or locale.
usage: suite-coverage.py <build dir> <wine-run.sh> <session dir> <tesmiro-e2e.exe>
"""
import fnmatch
import json
import subprocess
import sys


def entries(build):
    listing = json.loads(subprocess.run(["ctest", "-N", "--show-only=json-v1"], cwd=build, check=True,
                                        capture_output=True, text=True).stdout)
    found = []
    for test in listing["tests"]:
        command = test.get("command") or []
        filters = [a[len("--gtest_filter="):] for a in command if a.startswith("--gtest_filter=")]
        if not any(a.endswith("tesmiro-e2e.exe") for a in command) or not filters:
            continue
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        main = props.get("LABELS") == ["main"]
        found.append((test["name"], filters[0], main))
    return found


def test_names(wine_run, session, exe):
    run = subprocess.run([wine_run, session, exe, "--gtest_list_tests"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"listing the tests failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    out = run.stdout
    names, suite = [], ""
    for line in out.replace("\r", "").split("\n"):
        if not line.strip() or line.startswith("Running main"):
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def matches(name, gtest_filter):
    positive, _, negative = gtest_filter.partition("-")
    hit = lambda patterns: any(fnmatch.fnmatchcase(name, p) for p in patterns.split(":") if p)
    return hit(positive or "*") and not hit(negative)


def main():
    build, wine_run, session, exe = sys.argv[1:5]
    found = entries(build)
    names = test_names(wine_run, session, exe)
    problems = []
    if not names:
        problems.append("the end-to-end program lists no test")
    for name in names:
        where = [e for e in found if matches(name, e[1])]
        main_entries = [e[0] for e in where if e[2]]
        if not where:
            problems.append(f"{name} runs in no CTest entry")
        elif len(main_entries) > 1:
            problems.append(f"{name} runs in {len(main_entries)} entries: {', '.join(main_entries)}")
    for entry, gtest_filter, _ in found:
        for pattern in gtest_filter.partition("-")[0].split(":"):
            if pattern and not any(fnmatch.fnmatchcase(n, pattern) for n in names):
                problems.append(f"{entry}: the filter pattern {pattern} matches no test")
    for p in problems:
        print(p)
    print(f"{len(names)} tests, {len(found)} entries, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
