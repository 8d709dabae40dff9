#!/usr/bin/python3
"""Fine against coarse SPE9 in the simulator: builds the coarse decks with the project's batch
script (3 flow units; lateral groups of 2 x 2 and 4 x 5 cells), runs `flow` on the fine and the
coarse decks, and prints cumulative oil, RMS rate and pressure errors and the 5 % water-cut day.

    /usr/bin/python3 bench/coarse_deck_flow.py [build/app/orvane] [../shared/data]

The fine deck is read in place; a copy in a temporary folder only adds FOPT, FPR and FWCT to its
SUMMARY (the coarse deck takes them over)."""
import os
import subprocess
import sys
import tempfile

import numpy as np
from opm.io.ecl import ESmry

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORVANE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/app/orvane"))
DATA = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "../shared/data"))
SPE9 = os.path.join(DATA, "spe9")


def groups(cells, size):
    bounds = []
    for start in range(0, cells, size):
        bounds += [start, min(start + size, cells) - 1]
    return "+".join(map(str, bounds))


def run_flow(deck, out):
    subprocess.run(["flow", deck, "--output-dir=" + out], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return ESmry(os.path.join(out, os.path.splitext(os.path.basename(deck))[0].upper() + ".SMSPEC"))


def water_cut_day(s):
    cut = s["FWCT"]
    hit = np.nonzero(cut >= 0.05)[0]
    return float(s["TIME"][hit[0]]) if len(hit) else float("nan")


def compare(fine, coarse):
    t = fine["TIME"]
    at = lambda s, key: np.interp(t, s["TIME"], s[key])
    rms = lambda key: np.sqrt(np.mean((at(coarse, key) - fine[key]) ** 2)) / np.sqrt(np.mean(fine[key] ** 2))
    fopt = coarse["FOPT"][-1] / fine["FOPT"][-1] - 1
    return fopt, rms("FOPR"), rms("FPR"), water_cut_day(coarse), coarse["FWPT"][-1] / fine["FWPT"][-1] - 1


def main():
    work = tempfile.mkdtemp(prefix="coarse_deck_")
    text = open(os.path.join(SPE9, "SPE9_CP.DATA")).read()
    text = text.replace("'SPE9.GRDECL'", "'%s'" % os.path.join(SPE9, "SPE9.GRDECL"))
    text = text.replace("PERMVALUES.DATA", "'%s'" % os.path.join(SPE9, "PERMVALUES.DATA"))
    text = text.replace("\nSUMMARY", "\nSUMMARY\nFOPT\nFPR\nFWCT\nFWPT\n", 1)
    fine_deck = os.path.join(work, "SPE9_CP.DATA")
    open(fine_deck, "w").write(text)
    zones = os.path.join(work, "spe9.zones")
    open(zones, "w").write("'Upper' 1-5\n'Middle' 6-10\n'Lower' 11-15\n")
    fine = run_flow(fine_deck, os.path.join(work, "fine"))
    print("| lateral | FOPT | FOPR RMS | FPR RMS | 5 % water cut | water produced |")
    print("|---|---|---|---|---|---|")
    print("| fine | | | | day %.0f | |" % water_cut_day(fine))
    for (gi, gj) in [(2, 2), (4, 5)]:
        name = "C%dx%d" % (gi, gj)
        deck = os.path.join(work, name + ".DATA")
        subprocess.run([ORVANE, "--batch", os.path.join(ROOT, "scripts/upscale_model.orvane"),
                        "--set", "DECK=" + fine_deck, "--set", "ZONES=" + zones,
                        "--set", "FLOW_UNITS=3", "--set", "I_GROUPS=" + groups(24, gi),
                        "--set", "J_GROUPS=" + groups(25, gj),
                        "--set", "OUT=" + os.path.join(work, name + ".grdecl"),
                        "--set", "COARSE_DECK=" + deck], check=True, stderr=subprocess.DEVNULL)
        fopt, fopr, fpr, day, water = compare(fine, run_flow(deck, os.path.join(work, name)))
        print("| %d x %d | %+.1f %% | %.1f %% | %.1f %% | day %.0f | %+.0f %% |"
              % (gi, gj, 100 * fopt, 100 * fopr, 100 * fpr, day, 100 * water))


if __name__ == "__main__":
    main()
