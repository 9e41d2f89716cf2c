#!/usr/bin/env python3
"""Fails on every CTest entry of a build tree that has no time limit (TIMEOUT),
naming each: an entry without one that hangs holds the test command for ever
and never says which it is. Run as: CheckTestTimeouts.py CTEST BUILD_DIR"""

import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1:3]
    listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build],
                             capture_output=True, text=True, timeout=300, check=False)
    if listing.returncode != 0:
        print("ctest could not list the tests:\n" + listing.stdout + listing.stderr)
        return 1
    tests = json.loads(listing.stdout).get("tests", [])
    unlimited = []
    for test in tests:
        limits = [p["value"] for p in test.get("properties", []) if p.get("name") == "TIMEOUT"]
        if not limits or float(limits[0]) <= 0:
            unlimited.append(test["name"])
    if unlimited:
        print("%d of %d entries have no TIMEOUT (cmake/VuzTargets.cmake says how to give one):" %
              (len(unlimited), len(tests)))
        for name in unlimited:
            print("  " + name)
        return 1
    print("all %d entries have a TIMEOUT" % len(tests))
    return 0


if __name__ == "__main__":
    sys.exit(main())
