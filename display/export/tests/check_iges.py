"""Reads an IGES file with OpenCASCADE's occt-draw and checks what it built.

usage: check_iges.py FILE ENTITIES EDGES [XMIN YMIN ZMIN XMAX YMAX ZMAX]

The reader must load ENTITIES entities and build EDGES edges, the shape's
bounding box must be the given one in millimetres when one is given
(OpenCASCADE converts to them; it widens the box by its tolerance, so 1e-3
is allowed), and the shape must be valid.
"""
import re
import shutil
import subprocess
import sys


def main():
    if len(sys.argv) not in (4, 10):
        print(__doc__)
        return 2
    path = sys.argv[1]
    entities, edges = int(sys.argv[2]), int(sys.argv[3])
    box = [float(v) for v in sys.argv[4:10]]  # empty: the box is not checked
    draw = shutil.which("occt-draw")
    if not draw:
        print("occt-draw is not installed")
        return 1
    script = (f"pload ALL; testreadiges {path} s; puts \"EDGES [nbshapes s]\"; "
              "puts \"BOX [bounding s]\"; puts \"CHECK [checkshape s]\"; exit")
    run = subprocess.run([draw, "-b", "-c", script], capture_output=True, text=True, timeout=300)
    out = run.stdout + run.stderr
    failures = []
    m = re.search(r"Total number of loaded entities (\d+)", out)
    if not m:
        failures.append("the IGES reader did not load the file")
    elif int(m.group(1)) != entities:
        failures.append(f"{m.group(1)} entities loaded, expected {entities}")
    m = re.search(r"EDGE\s*:\s*(\d+)", out)
    if not m or int(m.group(1)) != edges:
        failures.append(f"{m.group(1) if m else 'no'} edges built, expected {edges}")
    m = re.search(r"BOX ([-+0-9.eE ]+)", out)
    got = [float(v) for v in m.group(1).split()] if m else []
    if box and (len(got) != 6 or any(abs(a - b) > 1e-3 for a, b in zip(got, box))):
        failures.append(f"bounding box {got}, expected {box}")
    if "This shape seems to be valid" not in out:
        failures.append("the shape is not valid")
    for f in failures:
        print(f"{path}: {f}")
    if failures:
        print(out[-3000:])
        return 1
    print(f"{path}: {entities} entities, {edges} edges, {'box and ' if box else ''}shape as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
