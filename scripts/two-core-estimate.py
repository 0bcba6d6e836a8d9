#!/usr/bin/env python3
"""The cold run's time on a machine of few cores, from what one build and one
test run recorded: scripts/build-cost.sh calls it.

The build's steps (their times from .ninja_log, their order from the build
graph `ninja -t graph` prints) are handed to JOBS workers the way ninja hands
them out: a step starts once every step it waits for has ended and a worker is
free. The tests (their times from CTest's CTestCostData.txt or LastTest.log,
their resource locks from the tree's CTestTestfile.cmake files) are handed out the way
ctest -j JOBS does: the most expensive first, never two holding one lock at
once. Times measured on a loaded machine are longer than on an idle one, so
the figure is an upper estimate of the same run there.

  two-core-estimate.py BUILD_DIR [--jobs N] [--tests FILE]
"""
import argparse
import heapq
import os
import re
import subprocess
import sys


def ninja_steps(build_dir):
    """Last duration in seconds of each output in .ninja_log."""
    cost = {}
    with open(os.path.join(build_dir, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            cost[fields[3]] = (int(fields[1]) - int(fields[0])) / 1000.0
    return cost


def build_graph(build_dir):
    """Build edges as (outputs, inputs) from `ninja -t graph`."""
    dot = subprocess.run(["ninja", "-C", build_dir, "-t", "graph"], check=True,
                         capture_output=True, text=True).stdout
    labels, edge_nodes = {}, set()
    inputs, outputs, direct = {}, {}, []
    node_re = re.compile(r'^"(\w+)" \[label="([^"]*)"(, shape=ellipse)?\]$')
    arrow_re = re.compile(r'^"(\w+)" -> "(\w+)"( \[(.*)\])?$')
    for line in dot.splitlines():
        m = node_re.match(line)
        if m:
            labels[m.group(1)] = m.group(2)
            if m.group(3):
                edge_nodes.add(m.group(1))
            continue
        m = arrow_re.match(line)
        if not m:
            continue
        a, b, attrs = m.group(1), m.group(2), m.group(4) or ""
        if "label=" in attrs:
            direct.append(([b], [a]))          # one input, one output
        elif b in edge_nodes:
            inputs.setdefault(b, []).append(a)  # input (or order-only) of an edge
        elif a in edge_nodes:
            outputs.setdefault(a, []).append(b)
    edges = [(outputs.get(e, []), inputs.get(e, [])) for e in sorted(edge_nodes)]
    edges += direct
    # Secondary outputs nothing waits for are left unnamed in the graph.
    return [([labels[o] for o in outs if o in labels], [labels[i] for i in ins if i in labels])
            for outs, ins in edges]


def simulate_build(build_dir, jobs):
    cost = ninja_steps(build_dir)
    edges = build_graph(build_dir)
    producer = {}
    for index, (outs, _) in enumerate(edges):
        for out in outs:
            producer[out] = index
    duration = [max((cost.get(o, 0.0) for o in outs), default=0.0) for outs, _ in edges]
    ran = [any(o in cost for o in outs) for outs, _ in edges]
    # Only the steps that ran, and what they wait for (through phony steps).
    waits = [set() for _ in edges]
    for index, (_, ins) in enumerate(edges):
        for name in ins:
            if name in producer:
                waits[index].add(producer[name])
    needed = set(i for i, r in enumerate(ran) if r)
    stack = list(needed)
    while stack:
        for dep in waits[stack.pop()]:
            if dep not in needed:
                needed.add(dep)
                stack.append(dep)
    waiting = {i: len(waits[i] & needed) for i in needed}
    users = {i: [] for i in needed}
    for i in needed:
        for dep in waits[i] & needed:
            users[dep].append(i)
    ready = sorted(i for i in needed if waiting[i] == 0)
    running, now, busy = [], 0.0, 0.0
    while ready or running:
        # Phony steps and steps that did not run take no worker.
        while ready and (len(running) < jobs or duration[ready[0]] == 0.0):
            step = ready.pop(0)
            heapq.heappush(running, (now + duration[step], step))
            busy += duration[step]
        now, step = heapq.heappop(running)
        for user in users[step]:
            waiting[user] -= 1
            if waiting[user] == 0:
                ready.append(user)
    return sum(1 for i in needed if ran[i] and duration[i] > 0), busy, now


def test_times(path):
    times = {}
    with open(path, errors="replace") as text:
        content = text.read()
    if os.path.basename(path).startswith("CTestCostData"):
        for line in content.splitlines():
            if line.startswith("---"):
                break
            parts = line.rsplit(" ", 2)
            if len(parts) == 3:
                try:
                    times[parts[0]] = float(parts[2])
                except ValueError:
                    pass
    else:
        name = None
        for line in content.splitlines():
            m = re.match(r"^\d+/\d+ Test(?:ing)?: (.+)$", line)
            if m:
                name = m.group(1).strip()
            m2 = re.match(r"^Test time =\s*([0-9.]+) sec", line)
            if m2 and name:
                times[name] = float(m2.group(1))
            # ctest's own output, as a test ends.
            m3 = re.match(r"^\s*\d+/\d+ Test +#\d+: (\S+) \.+.*?([0-9.]+) sec$", line)
            if m3:
                times[m3.group(1)] = float(m3.group(2))
    return times


def simulate_tests(build_dir, path, jobs):
    times = test_times(path)
    # The locks from the tree's CTest files (`ctest --show-only` would
    # overwrite the run's LastTest.log).
    locks = {}
    lock_re = re.compile(r'set_tests_properties\(\[=*\[(.+?)\]=*\] PROPERTIES .*?RESOURCE_LOCK "([^"]*)"')
    for folder, _, files in os.walk(build_dir):
        if "CTestTestfile.cmake" in files:
            with open(os.path.join(folder, "CTestTestfile.cmake"), errors="replace") as text:
                for m in lock_re.finditer(text.read()):
                    locks[m.group(1)] = set(m.group(2).split(";"))
    order = sorted(times, key=lambda n: -times[n])
    running, held, now, busy = [], set(), 0.0, 0.0
    while order or running:
        started = True
        while started and len(running) < jobs:
            started = False
            for name in order:
                if not (locks.get(name, set()) & held):
                    order.remove(name)
                    held |= locks.get(name, set())
                    heapq.heappush(running, (now + times[name], name))
                    busy += times[name]
                    started = True
                    break
        if not running:
            break
        now, name = heapq.heappop(running)
        held -= locks.get(name, set())
    # What one lock's tests take one after another: no run is shorter.
    queues = {}
    for name, seconds in times.items():
        for lock in locks.get(name, ()):
            queues[lock] = queues.get(lock, 0.0) + seconds
    return len(times), busy, now, max(queues.values(), default=0.0)


def minutes(seconds):
    return "%d min %02d s" % (seconds // 60, seconds % 60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--tests", help="CTestCostData.txt, LastTest.log or ctest's output of a test run")
    args = parser.parse_args()
    steps, build_busy, build_wall = simulate_build(args.build_dir, args.jobs)
    print("cold run on %d cores, estimated from this tree's logs" % args.jobs)
    # Each step's logged time is one job's wall time: on an idle machine its
    # CPU time, on a loaded one more.
    print("  build: %d steps, %.0f CPU-seconds (the steps' logged times), %s"
          % (steps, build_busy, minutes(build_wall)))
    total = build_wall
    if args.tests:
        count, test_busy, test_wall, serial = simulate_tests(args.build_dir, args.tests, args.jobs)
        print("  tests: %d tests, %.0f test-seconds (the longest queue of one resource lock: %.0f), %s"
              % (count, test_busy, serial, minutes(test_wall)))
        total += test_wall
    print("  in all: %s" % minutes(total))


if __name__ == "__main__":
    sys.exit(main())
