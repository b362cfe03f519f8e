"""Loads every footprint of the family's library with KiCad's own pcbnew module and holds its pads
against the balls `vexlo pins` lists for each base device in that package.

usage: pcbnew_footprints_check.py VEXLO PRETTY_FOLDER
Exit 0 when every footprint agrees, 1 on the first disagreement, 77 (skipped) without pcbnew."""
import json
import os
import re
import subprocess
import sys

try:
    import pcbnew
except ImportError as error:
    print(f"SKIPPED: KiCad's pcbnew Python module is not installed ({error}); scripts/bootstrap.sh installs it")
    sys.exit(77)


def vexlo(binary, *args):
    return json.loads(subprocess.run([binary, *args, "--json"], check=True, capture_output=True, text=True).stdout)


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    names = sorted(f[: -len(".kicad_mod")] for f in os.listdir(folder) if f.endswith(".kicad_mod"))
    loaded = {}
    for name in names:
        footprint = pcbnew.FootprintLoad(folder, name)
        if footprint is None:
            print(f"FAIL: pcbnew cannot load {name}")
            return 1
        pads = [pad.GetNumber() for pad in footprint.Pads()]
        if len(pads) != len(set(pads)):
            print(f"FAIL: {name} has a pad number twice")
            return 1
        loaded[name] = set(pads)

    # One variant per base device and package: the name without its grades.
    bases = {}
    for device in vexlo(binary, "devices"):
        base = re.match(r"^(EP2AGX\d+[A-Z]{2}\d+)", device["name"]).group(1)
        bases.setdefault(base, device["name"])
    checked = set()
    for base, name in sorted(bases.items()):
        package = vexlo(binary, "describe", name)["GetPackageName"]  # "FBGA1152"
        kind, count = re.match(r"^([A-Z]+)(\d+)$", package).groups()
        matches = [n for n in names if f"_{kind}-{count}_" in n]
        if len(matches) != 1:
            print(f"FAIL: {name} ({package}) matches footprints {matches}")
            return 1
        balls = {pin["pin"] for pin in vexlo(binary, "pins", name)["pins"]}
        pads = loaded[matches[0]]
        if pads != balls:
            print(f"FAIL: {matches[0]} against {name}: pads without ball {sorted(pads - balls)[:5]}, "
                  f"balls without pad {sorted(balls - pads)[:5]}")
            return 1
        print(f"{matches[0]}: {len(pads)} pads = the {len(balls)} balls of {base}")
        checked.add(matches[0])
    if checked != set(names):
        print(f"FAIL: footprints no variant uses: {sorted(set(names) - checked)}")
        return 1
    print(f"{len(names)} footprints loaded by pcbnew {pcbnew.Version()}, {len(bases)} base devices checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
