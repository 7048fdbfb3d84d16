#!/usr/bin/env python3
"""Replays the hostile documents through every command of cogwright-cli under limits.

Usage: replay_hostile.py CLI FOLDER

Writes the documents of hostile_documents.py into FOLDER and runs each through `info`,
`info --rows 1`, `export -f svg|dxf|stl|obj` and `format`, every run under a 3 GB
address-space limit. Each run must end with status 0, or with status 1 and a message on
standard error, within 10 s of processor time and 2 GB of resident memory. Prints one line
per run (status, processor seconds, peak megabytes) and exits 1 when any run breaks a bound.

Processor time, not wall time, is what is bounded, so that a busy machine does not fail a
run; a run that has not ended after 120 s of wall time counts as hung.
"""

import os
import resource
import subprocess
import sys
import time

ADDRESS_SPACE = 3 * 1024 ** 3
MAX_SECONDS = 10.0
MAX_MEGABYTES = 2048
HUNG_AFTER = 120

COMMANDS = [
    ["info"],
    ["info", "--rows", "1"],
    ["export", "-f", "svg", "-o", "/dev/null"],
    ["export", "-f", "dxf", "-o", "/dev/null"],
    ["export", "-f", "stl", "-o", "/dev/null"],
    ["export", "-f", "obj", "-o", "/dev/null"],
    ["format"],
]


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def run(cli, command, path, err_path):
    """Status (None when hung), processor seconds, peak MB and standard error of one run."""
    args = [cli, command[0], path] + command[1:]
    with open(os.devnull, "wb") as devnull, open(err_path, "wb") as err:
        child = subprocess.Popen(args, stdout=devnull, stderr=err,
                                 preexec_fn=limit_address_space)
    start = time.monotonic()
    while True:
        pid, wait_status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() - start > HUNG_AFTER:
            child.kill()
            _, wait_status, usage = os.wait4(child.pid, 0)
            return None, HUNG_AFTER, usage.ru_maxrss / 1024, "hung"
        time.sleep(0.02)
    child.returncode = os.waitstatus_to_exitcode(wait_status)
    with open(err_path, "rb") as err:
        text = err.read().decode("utf-8", "replace")
    return (child.returncode, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, text)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    cli, folder = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "hostile_documents.py"), folder],
                   check=True)
    failures = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cw"):
            continue
        path = os.path.join(folder, name)
        for command in COMMANDS:
            status, seconds, megabytes, err = run(cli, command, path,
                                                  os.path.join(folder, "stderr"))
            problems = []
            if status is None:
                problems.append("did not end within %d s" % HUNG_AFTER)
            elif status not in (0, 1):
                problems.append("status %d" % status)
            elif status == 1 and not err.strip():
                problems.append("status 1 without a message")
            if seconds > MAX_SECONDS:
                problems.append("%.1f s of processor time" % seconds)
            if megabytes > MAX_MEGABYTES:
                problems.append("%.0f MB" % megabytes)
            message = err.strip().splitlines()[-1][:90] if err.strip() else ""
            print("%-4s %-26s %-14s status %-4s %5.1f s %6.0f MB  %s" % (
                "FAIL" if problems else "ok", name[:-3], " ".join(command[:3]).replace(
                    "export -f", "export"), status, seconds, megabytes, message),
                flush=True)
            for problem in problems:
                print("     " + problem)
            failures += bool(problems)
    print("replay_hostile: %d runs broke a bound" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
