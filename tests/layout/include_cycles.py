#!/usr/bin/env python3
"""Fails when two files of the source tree include each other, directly or through a
chain of other files.

Every #include "..." of a file under the given root is resolved the way the build
resolves it: against the including file's own folder first, then against each
include folder given with -I (default: every area folder the build puts on the
include path). A header and its source file count as one unit, since the source
includes its own header by design; a cycle between units is reported with the
chain of includes that closes it. Includes that name no file of the tree (Qt,
the standard library) are left out.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def unit_of(path):
    """A header and its source file with the same base name are one unit."""
    return os.path.splitext(path)[0]


def resolve(name, including, include_dirs):
    for folder in [os.path.dirname(including)] + include_dirs:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def include_graph(root, include_dirs):
    graph = {}
    for folder, _, files in os.walk(root):
        for file_name in files:
            if not file_name.endswith(SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(folder, file_name))
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            unit = unit_of(path)
            edges = graph.setdefault(unit, {})
            for name in INCLUDE.findall(text):
                target = resolve(name, path, include_dirs)
                if target is None:
                    continue
                target_unit = unit_of(target)
                if target_unit != unit:
                    edges.setdefault(target_unit, f"{path} includes \"{name}\"")
    return graph


def find_cycles(graph):
    """Tarjan's strongly connected components; each component of more than one
    unit is a cycle."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for successor in graph.get(node, {}):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def chain_in(component, graph):
    """One closed chain of includes through the component, for the report."""
    members = set(component)
    start = component[0]
    path, seen = [start], {start}
    while True:
        successors = [s for s in graph.get(path[-1], {}) if s in members]
        back = [s for s in successors if s == start]
        if back and len(path) > 1:
            path.append(start)
            break
        fresh = [s for s in successors if s not in seen]
        if not fresh:
            path.append(successors[0])
            break
        path.append(fresh[0])
        seen.add(fresh[0])
    return [graph[a][b] for a, b in zip(path, path[1:])]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the source folder (src)")
    parser.add_argument("-I", dest="include_dirs", action="append", default=None,
                        help="an include folder; default: ROOT/core and ROOT/ui and ROOT")
    args = parser.parse_args()
    root = os.path.normpath(args.root)
    include_dirs = args.include_dirs or [os.path.join(root, "core"), os.path.join(root, "ui"), root]
    graph = include_graph(root, [os.path.normpath(d) for d in include_dirs])
    cycles = find_cycles(graph)
    for component in cycles:
        print("Include cycle between " + ", ".join(os.path.relpath(u, root) for u in component) + ":")
        for step in chain_in(component, graph):
            print("  " + step)
    if cycles:
        return 1
    print(f"No include cycles among {len(graph)} units under {root}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
