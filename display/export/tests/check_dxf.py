"""Reads a DXF drawing with ezdxf and checks it as another program sees it.

usage: check_dxf.py FILE KIND:COUNT...

Each KIND:COUNT names the next POLYLINE of the drawing in order: "mesh:MxN"
(a polygon mesh of M rows of N vertices), "3d:N" (a 3D polyline) or "2d:N".
The drawing must load, its audit must report no error, and every polyline
must have the kind, polyline flags, vertex count and vertex flags given.
"""
import sys

try:
    import ezdxf
except ImportError as exc:
    print(f"ezdxf is not installed: {exc}")
    sys.exit(1)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    path, wanted = sys.argv[1], sys.argv[2:]
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    errors = [str(e.message) for e in auditor.errors]
    failures = [f"audit: {m}" for m in errors]
    polylines = [e for e in doc.modelspace() if e.dxftype() == "POLYLINE"]
    if len(polylines) != len(wanted):
        failures.append(f"{len(polylines)} polylines, expected {len(wanted)}")
    for i, (entity, want) in enumerate(zip(polylines, wanted)):
        kind, _, size = want.partition(":")
        flags = entity.dxf.get("flags", 0)
        vertex_flags = [v.dxf.get("flags", 0) for v in entity.vertices]
        if kind == "mesh":
            m, n = (int(x) for x in size.split("x"))
            want_flags, want_vertex, count = 16, 64, m * n
            if (entity.dxf.get("m_count"), entity.dxf.get("n_count")) != (m, n):
                failures.append(f"polyline {i}: mesh size {entity.dxf.get('m_count')}x{entity.dxf.get('n_count')}")
        elif kind == "3d":
            want_flags, want_vertex, count = 8, 32, int(size)
        else:
            want_flags, want_vertex, count = 0, 0, int(size)
        if flags != want_flags:
            failures.append(f"polyline {i}: flags {flags}, expected {want_flags}")
        if len(vertex_flags) != count:
            failures.append(f"polyline {i}: {len(vertex_flags)} vertices, expected {count}")
        if any(f != want_vertex for f in vertex_flags):
            failures.append(f"polyline {i}: vertex flags {sorted(set(vertex_flags))}, expected {want_vertex}")
        if any(v.dxf.layer != "0" for v in entity.vertices) or entity.dxf.layer != "0":
            failures.append(f"polyline {i}: not on layer 0")
    for f in failures:
        print(f"{path}: {f}")
    if not failures:
        print(f"{path}: {len(polylines)} polylines read and checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
