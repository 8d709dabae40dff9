#!/usr/bin/python3
"""The project's simulation check on SPE9 against the targets: builds the coarse decks with the
batch script alone (3 flow units; lateral groups of 2 x 2 and 4 x 5 cells), runs the command
simulation_qc on each and prints its measures beside the targets.

    /usr/bin/python3 bench/simulation_qc_spe9.py [build/app/orvane] [../shared/data]"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORVANE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/app/orvane"))
DATA = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "../shared/data"))
DECK = os.path.join(DATA, "spe9", "SPE9_CP.DATA")
# measure: (row label, limit on |error| in %)
TARGETS = [("FOPT", "oil produced", 3), ("FOPR RMS", "oil rate (RMS)", 6),
           ("FPR RMS", "field pressure (RMS)", 1.5), ("5 % water cut day", "5 % water cut", 15)]


def groups(cells, size):
    bounds = []
    for start in range(0, cells, size):
        bounds += [start, min(start + size, cells) - 1]
    return "+".join(map(str, bounds))


def check(work, gi, gj, zones):
    script = open(os.path.join(ROOT, "scripts/upscale_model.orvane")).read()
    script += 'orvane simulation_qc fine_deck "${DECK}" coarse_deck "${COARSE_DECK}"\n'
    name = "C%dx%d" % (gi, gj)
    run = subprocess.run([ORVANE, "--batch", "-", "--set", "DECK=" + DECK, "--set", "ZONES=" + zones,
                          "--set", "FLOW_UNITS=3", "--set", "I_GROUPS=" + groups(24, gi),
                          "--set", "J_GROUPS=" + groups(25, gj),
                          "--set", "OUT=" + os.path.join(work, name + ".grdecl"),
                          "--set", "COARSE_DECK=" + os.path.join(work, name + ".DATA")],
                         input=script.encode(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         check=True)
    rows = {}
    for line in run.stderr.decode().splitlines():
        for _, label, _ in TARGETS + [(0, "water produced", 0)]:
            if line.strip().startswith(label):
                rows[label] = line.split()[-2]
    return rows


def main():
    work = tempfile.mkdtemp(prefix="simulation_qc_")
    zones = os.path.join(work, "spe9.zones")
    open(zones, "w").write("'Upper' 1-5\n'Middle' 6-10\n'Lower' 11-15\n")
    print("| lateral | " + " | ".join("%s (target %g %%)" % (t, lim) for t, _, lim in TARGETS)
          + " | water produced |")
    print("|---" * (len(TARGETS) + 2) + "|")
    for gi, gj in [(2, 2), (4, 5)]:
        rows = check(work, gi, gj, zones)
        cells = []
        for _, label, limit in TARGETS:
            error = float(rows[label].rstrip("%"))
            miss = abs(error) - limit
            cells.append("%s %s" % (rows[label], "met" if miss <= 0 else "missed by %.2f points" % miss))
        print("| %d x %d | %s | %s |" % (gi, gj, " | ".join(cells), rows["water produced"]))


if __name__ == "__main__":
    main()
