#!/usr/bin/env python3
"""Prints the include graph between the folders of TallowmereApp/ and its cycles.

A tool to look with while moving code, not a test. A folder is a layer's
child (foundation/components, windows/browser, ...); includes are resolved
against each layer's include root, the way the compiler sees them.

  scripts/folder-graph.py              every edge with its include count, then the cycles
  scripts/folder-graph.py --cycles     only the cycles
  scripts/folder-graph.py --files A B  the includes from folder A into folder B
  scripts/folder-graph.py --windows-apart
                                       the includes from one window's folder into
                                       another's (windows reach each other only
                                       through what the shell hands them); fails
                                       when there is any

It also lists the includes that run up the layers (foundation < services <
windows < app), which the per-layer include roots turn into build errors.
"""
import argparse
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TallowmereApp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = (".h", ".cpp")


# Bottom to top; each is an include root of its own.
LAYERS = ("foundation", "services", "windows", "app")


def layer_roots():
    """The include roots: each layer folder, or the app folder itself for a flat layout."""
    roots = [os.path.join(ROOT, d) for d in LAYERS if os.path.isdir(os.path.join(ROOT, d))]
    return roots or [ROOT]


def upward(a, b):
    """Whether an include from folder a into folder b runs up the layers."""
    la, lb = a.split("/")[0], b.split("/")[0]
    return la in LAYERS and lb in LAYERS and LAYERS.index(lb) > LAYERS.index(la)


def sideways_between_windows(a, b):
    """Whether an include from folder a into folder b joins two window folders."""
    return a.split("/")[0] == "windows" and b.split("/")[0] == "windows" and a != b


def unit_of(path, roots):
    """The folder a file belongs to: the layer and its first child folder."""
    rel = os.path.relpath(path, ROOT).split(os.sep)
    if roots == [ROOT]:
        return rel[0] if len(rel) > 1 else None
    return "/".join(rel[:2]) if len(rel) > 2 else None


def build_graph():
    roots = layer_roots()
    edges = {}
    for dirpath, _, names in os.walk(ROOT):
        for name in names:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            source_unit = unit_of(path, roots)
            if source_unit is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                for root in roots:
                    candidate = os.path.join(root, target)
                    if os.path.isfile(candidate):
                        target_unit = unit_of(candidate, roots)
                        if target_unit and target_unit != source_unit:
                            edges.setdefault((source_unit, target_unit), []).append(
                                (os.path.relpath(path, ROOT), target))
                        break
    return edges


def strongly_connected(nodes, edges):
    """Tarjan's components with more than one folder: each is a cycle (or several)."""
    out = {n: sorted({b for (a, b) in edges if a == n}) for n in nodes}
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in out[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    sys.setrecursionlimit(10000)
    for n in sorted(nodes):
        if n not in index:
            visit(n)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cycles", action="store_true")
    parser.add_argument("--files", nargs=2, metavar=("FROM", "TO"))
    parser.add_argument("--windows-apart", action="store_true")
    args = parser.parse_args()
    edges = build_graph()
    if args.windows_apart:
        sideways = sorted(edge for edge in edges if sideways_between_windows(*edge))
        for a, b in sideways:
            for source, target in edges[(a, b)]:
                print(f"{source}: {target}")
        print(f"{len(sideways)} window folder(s) including another's")
        return 1 if sideways else 0
    if args.files:
        for source, target in edges.get(tuple(args.files), []):
            print(f"{source}: {target}")
        return 0
    nodes = {n for edge in edges for n in edge}
    if not args.cycles:
        for (a, b), includes in sorted(edges.items()):
            print(f"{a} -> {b} ({len(includes)})")
    components = strongly_connected(nodes, edges)
    up = sorted(edge for edge in edges if upward(*edge))
    if up:
        print(f"\n{len(up)} upward edge(s)")
        for a, b in up:
            print(f"  {a} -> {b} ({len(edges[(a, b)])})")
    mutual = sorted((a, b) for (a, b) in edges if a < b and (b, a) in edges)
    print(f"\n{len(components)} cycle(s)")
    for component in components:
        print("  " + " ".join(component))
    if mutual:
        print(f"{len(mutual)} pair(s) including each other")
        for a, b in mutual:
            print(f"  {a} <-> {b} ({len(edges[(a, b)])}/{len(edges[(b, a)])})")
    return 1 if components or up else 0


if __name__ == "__main__":
    sys.exit(main())
