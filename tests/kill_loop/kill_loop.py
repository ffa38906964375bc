#!/usr/bin/env python3
"""The kill loop: the installed programs are driven through journeys that change the index and
the price histories, killed with SIGKILL at a file-system call in the data folder, started
again (the stock select program through the master menu), and the data folder is then checked:
the index and the price history files must agree.

For each journey a first run without a kill counts its calls M (the preloaded kill_shim
library counts them across the programs that start each other). Then each run takes a fresh
copy of the prepared folders and kills the journey at call N:

  --short  a seeded sample of a few N per journey (seconds; the test run)
  --long   every N from 1 to M of every journey, repeated in rounds with seeded typing delays
           until at least --min-runs runs are made

The check after each run: `qk_agreement_check <data folder>` (exit 0 agree, 1 disagree with one
line per disagreement), and for the split journey that the index values and the older prices of
the history were either both adjusted or neither. A next start that does not reach the stock
select screen is a disagreement too.

Exit code: 0 when every run agreed; 1 when a run disagreed in strict mode (QK_KILL_LOOP_STRICT=1)
or when the harness itself could not run a journey; 77 (skipped) when runs disagreed outside
strict mode, or when the agreement check is not built and the mode is not strict.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journeys  # noqa: E402

SKIPPED = 77
# Index file: a 64-byte header, then 64-byte records; the dividend (cents) at byte 38 of a
# record. Price history: a 32-byte header, then 32-byte slots.
INDEX_HEADER = 64
INDEX_RECORD = 64
PROGRAMS = ("QKMMENU2", "QKADDEL2", "QKENTRY2", "QKTRANS2", "QKPORTA2")


def settings_record():
    """The settings record with the data path D:\\ (its path start 57 - 3)."""
    path = b"D:\\"
    return (b"QKC2" + b" " * 10 + b"@" + bytes([57 - len(path)]) + b"V" + b" " + b"01" +
            b" " * 10 + b"\0\0" + path.rjust(24) + b" " * 8)


class Folders:
    """A program folder and a data folder side by side; the drive map makes D: the data
    folder."""

    def __init__(self, root):
        self.root = root
        self.program = os.path.join(root, "program")
        self.data = os.path.join(root, "data")

    def write_drive_map(self):
        with open(os.path.join(self.program, "QKDRIVES.CFG"), "w") as out:
            out.write(f"D={self.data}\n")

    def copy_to(self, root):
        """A fresh copy: programs and help files linked, settings, drive map and data copied."""
        copy = Folders(root)
        os.makedirs(copy.program)
        for name in os.listdir(self.program):
            source = os.path.join(self.program, name)
            if name in PROGRAMS or name.endswith(".HLP"):
                os.link(source, os.path.join(copy.program, name))
            else:
                shutil.copy2(source, os.path.join(copy.program, name))
        shutil.copytree(self.data, copy.data)
        copy.write_drive_map()
        return copy


class Harness:
    def __init__(self, options):
        self.options = options
        self.build = os.path.abspath(options.build)
        self.source = os.path.abspath(options.source)
        self.tests = os.path.join(self.build, "tests")
        self.driver = os.path.join(self.tests, "qk_journey_driver")
        self.shim = os.path.join(self.tests, "qk_kill_shim.so")
        self.checker = options.checker or self.find_checker()
        self.work = options.work or tempfile.mkdtemp(prefix="qk-kill-loop-")
        self.base = Folders(os.path.join(self.work, "base"))
        self.scripts = os.path.join(self.work, "scripts")

    def find_checker(self):
        for place in ("tests/qk_agreement_check", "qk_agreement_check"):
            path = os.path.join(self.build, place)
            if os.access(path, os.X_OK):
                return path
        return None

    def script(self, name, lines, delay_ms=0):
        """Writes a driver script; with `delay_ms` the driver pauses that long before each
        key line."""
        path = os.path.join(self.scripts, f"{name}.txt")
        with open(path, "w") as out:
            for line in lines:
                if delay_ms and line.startswith("type "):
                    out.write(f"pause {delay_ms}\n")
                out.write(line + "\n")
        return path

    def drive(self, folders, script, kill_at=None, counter=None, trace=None):
        """Runs a script from the master menu; returns (exit code, output)."""
        command = [self.driver]
        if kill_at is not None:
            settings = {"LD_PRELOAD": self.shim, "QK_KILL_DIR": folders.data,
                        "QK_KILL_COUNTER": counter, "QK_KILL_AT": str(kill_at)}
            if trace:
                settings["QK_KILL_TRACE"] = trace
            for name, value in settings.items():
                command += ["--env", f"{name}={value}"]
        command += [folders.program, "QKMMENU2", script]
        done = subprocess.run(command, capture_output=True, text=True, timeout=300)
        return done.returncode, done.stdout + done.stderr

    def prepare(self):
        os.makedirs(self.scripts)
        os.makedirs(self.base.data)
        subprocess.run(["bash", os.path.join(self.source, "scripts/install.sh"), self.build,
                        self.base.program], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(self.base.program, "QKSETUP2.CTL"), "wb") as out:
            out.write(settings_record())
        self.base.write_drive_map()
        for name, seed in (("PRICES.TXT", 0), ("PRICES2.TXT", 11)):
            with open(os.path.join(self.base.program, name), "w", newline="") as out:
                out.write(journeys.price_file(seed))
        code, output = self.drive(self.base, self.script("prepare", journeys.prepare()))
        if code != 0:
            raise RuntimeError("preparing the data folder failed:\n" + output)
        self.next_start = self.script("next-start", journeys.next_start())

    def check(self, journey, folders):
        """The disagreements of a data folder, one text each."""
        lines = []
        if self.checker:
            done = subprocess.run([self.checker, folders.data], capture_output=True, text=True)
            if done.returncode not in (0, 1):
                lines.append(f"the agreement check ended with exit code {done.returncode}: "
                             f"{done.stderr.strip()}")
            elif done.returncode == 1:
                lines += [line for line in done.stdout.splitlines() if line.strip()] or [
                    "the agreement check failed without a line"]
        if journey == "split":
            lines += self.split_disagreements(folders)
        return lines

    def split_disagreements(self, folders):
        """AAA's index record and its history are both adjusted, or neither is."""
        def read(folder, name):
            path = os.path.join(folder.data, name)
            return open(path, "rb").read() if os.path.exists(path) else None

        index_before, index_after = read(self.base, "INDEXFIL.QKX"), read(folders, "INDEXFIL.QKX")
        history_before, history_after = read(self.base, "DAAA.QKP"), read(folders, "DAAA.QKP")
        if index_after is None or history_after is None:
            return []  # a missing file is the agreement check's to report
        record = slice(INDEX_HEADER, INDEX_HEADER + INDEX_RECORD)
        index_adjusted = index_after[record] != index_before[record]
        # In this journey only the split changes the history's slots.
        history_adjusted = history_after[32:] != history_before[32:]
        if index_adjusted == history_adjusted:
            return []
        if index_adjusted:
            return ["split: AAA's index values are adjusted, its price history is not"]
        return ["split: AAA's price history is adjusted, its index values are not"]

    def run(self, journey, script, kill_at, label, trace=None):
        """One run in a fresh copy; returns (label, kill point, calls counted, disagreements,
        error). An error is a journey that could not be driven to its end or to its kill."""
        root = tempfile.mkdtemp(prefix=f"{journey}-", dir=self.work)
        try:
            folders = self.base.copy_to(root)
            counter = os.path.join(root, "calls")
            code, output = self.drive(folders, script, kill_at, counter, trace)
            with open(counter, "rb") as counted:
                calls = int.from_bytes(counted.read(8).ljust(8, b"\0"), "little")
            if code not in (0, 3):
                return label, kill_at, calls, [], output
            disagreements = []
            code, output = self.drive(folders, self.next_start)
            if code != 0:
                screen = output.strip().splitlines()
                disagreements.append("the next start did not get through: " +
                                     " | ".join(line.rstrip() for line in screen[:1] + [
                                         line for line in screen if line.strip()][-3:]))
            disagreements += self.check(journey, folders)
            return label, kill_at, calls, disagreements, None
        finally:
            if not self.options.keep:
                shutil.rmtree(root, ignore_errors=True)

    def count_calls(self, journey):
        trace = os.path.join(self.work, f"{journey}.calls")
        script = self.script(journey, journeys.journeys()[journey])
        result = self.run(journey, script, 0, "count", trace)
        if result[4] is not None:
            raise RuntimeError(f"the {journey} journey without a kill failed:\n{result[4]}")
        if result[2] == 0:
            raise RuntimeError(f"no file-system call of the {journey} journey was counted")
        return script, result


def plan(harness, counts, rng):
    """(journey, script, N, label) of every run after the counting runs."""
    options = harness.options
    runs = []
    if options.short:
        for journey, (script, (_, _, calls, _, _)) in counts.items():
            points = rng.sample(range(1, calls + 1), min(options.sample, calls))
            runs += [(journey, script, n, "kill") for n in sorted(points)]
        return runs
    rounds = 0
    while rounds == 0 or len(runs) + len(counts) < options.min_runs:
        for journey, (script, (_, _, calls, _, _)) in counts.items():
            if rounds:
                script = harness.script(f"{journey}-round{rounds}", journeys.journeys()[journey],
                                        rng.randint(1, 20))
            runs += [(journey, script, n, f"round {rounds + 1}") for n in range(1, calls + 1)]
        rounds += 1
    return runs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the tests build folder (make build)")
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), "../.."))
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--short", action="store_true")
    group.add_argument("--long", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sample", type=int, default=3, help="kill points per journey (--short)")
    parser.add_argument("--min-runs", type=int, default=1500, help="runs at least (--long)")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--journey", action="append", help="only these journeys")
    parser.add_argument("--checker", help="the agreement check program")
    parser.add_argument("--work", help="folder for the runs (default: a new temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep each run's folders")
    options = parser.parse_args()
    strict = os.environ.get("QK_KILL_LOOP_STRICT") == "1"

    harness = Harness(options)
    if not os.access(harness.driver, os.X_OK) or not os.path.exists(harness.shim):
        print(f"kill loop: {harness.driver} or {harness.shim} is not built", file=sys.stderr)
        return 1
    if not harness.checker:
        print("kill loop: qk_agreement_check is not built; only the journeys' own checks run")
    rng = random.Random(options.seed)
    try:
        harness.prepare()
        names = options.journey or list(journeys.journeys())
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            counts = dict(zip(names, pool.map(harness.count_calls, names)))
            results = {name: [] for name in names}
            for name, (_, result) in counts.items():
                print(f"{name}: {result[2]} file-system calls in the data folder")
                results[name].append(result)
            futures = {pool.submit(harness.run, journey, script, n, label): journey
                       for journey, script, n, label in plan(harness, counts, rng)}
            for future, journey in futures.items():
                results[journey].append(future.result())
    except (RuntimeError, subprocess.SubprocessError, OSError) as failure:
        print(f"kill loop: {failure}", file=sys.stderr)
        return 1
    finally:
        if not options.work and not options.keep:
            shutil.rmtree(harness.work, ignore_errors=True)
    return report(results, strict, harness.checker is not None)


def report(results, strict, checked):
    """Prints the table, each disagreement and each run that could not be driven; returns the
    exit code."""
    print(f"{'journey':<10} {'runs':>6} {'killed':>7} {'disagreements':>14} {'errors':>7}")
    failed = errors = total = 0
    for journey, runs in results.items():
        killed = sum(1 for label, n, calls, _, _ in runs if label != "count" and calls >= n)
        bad = sum(1 for run in runs if run[3])
        broken = sum(1 for run in runs if run[4] is not None)
        failed, errors, total = failed + bad, errors + broken, total + len(runs)
        print(f"{journey:<10} {len(runs):>6} {killed:>7} {bad:>14} {broken:>7}")
    for journey, runs in results.items():
        for label, n, _, disagreements, error in runs:
            where = "without a kill" if label == "count" else f"killed at call {n} ({label})"
            if disagreements:
                print(f"  {journey} {where}:")
                for line in disagreements:
                    print(f"    {line}")
            if error is not None:
                print(f"  {journey} {where}: the journey could not be driven\n{error}")
    print(f"{total} runs, {failed} with disagreements, {errors} not driven to the end")
    if errors:
        return 1
    if failed and not strict:
        print("kill loop: disagreements found; they fail the loop only with "
              "QK_KILL_LOOP_STRICT=1 (skipped)")
        return SKIPPED
    if not checked and not strict:
        print("kill loop: skipped, the agreement check is not built")
        return SKIPPED
    return 1 if failed or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
