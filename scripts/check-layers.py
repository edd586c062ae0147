#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer or group that stands above its own.

The order is the one of docs/DESIGN.md: the rows of its tables whose first cell is a folder
under src/, in the order they appear; a row of a folder inside another (src/vx_class/core)
stands for a group of that layer, and the groups take the layer's place in the order.
"""
import os
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ROW = re.compile(r"^\|\s*(src/[A-Za-z0-9_/]+?)/?\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def read_order():
    layers, groups = [], {}
    for line in (ROOT / "docs" / "DESIGN.md").read_text(encoding="utf-8").splitlines():
        match = ROW.match(line)
        if not match:
            continue
        folder = match.group(1)
        parts = folder.split("/")
        if len(parts) == 2:
            if folder not in layers:
                layers.append(folder)
        else:
            groups.setdefault("/".join(parts[:2]), []).append(folder)
    order = []
    for layer in layers:
        order.extend(groups.get(layer, [layer]))
    return order


def unit_of(path, order):
    """The layer or group that holds `path` (relative to the root), None outside them."""
    text = path.as_posix()
    best = None
    for unit in order:
        if text.startswith(unit + "/") and (best is None or len(unit) > len(best)):
            best = unit
    return best


def main():
    order = read_order()
    if not order:
        print("check-layers: docs/DESIGN.md lists no folders under src/")
        return 1
    rank = {unit: index for index, unit in enumerate(order)}
    problems = []
    for source in sorted((ROOT / "src").rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(ROOT)
        own = unit_of(relative, order)
        if own is None:
            if len(relative.parts) > 2:
                problems.append(f"{relative}: its folder is not in the layer table")
            continue
        for kind, name in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = (source.parent / name) if kind == '"' else (ROOT / "src" / name)
            if kind == "<" and not target.exists():
                continue  # a system or Qt header
            target_unit = unit_of(pathlib.Path(os.path.normpath(target)).relative_to(ROOT), order)
            if target_unit is None:
                continue
            if rank[target_unit] > rank[own]:
                problems.append(f"{relative}: includes {name} of {target_unit}, "
                                f"which stands above {own}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
