"""Reads a reviewed DXF file with ezdxf, an independent reader, and checks that it sees what the
writer meant: the version, texts decoded from CP932 through the header's code page, entity counts,
layers, colours, line types and coordinates, and an audit without errors. What each file must
hold is given in a JSON file beside it.

Run with the system interpreter: /usr/bin/python3 check_dxf.py <file>.dxf <expected>.json

Keys of the JSON file (all but "counts" optional):
  counts      {"LINE": n, ...}                 entities per type
  layers      {"layer": n, ...}                entities per layer
  colors      {"TYPE": colour, ...}            colour of every entity of that type
  linetypes   {"name": n, ...}                 LINE entities per line type
  texts       [[text, layer, [x, y], height]]  every TEXT, in file order: [x, y] its insertion
              point; a centred or right-aligned TEXT has [text, layer, [x, y], height, justification]
              with [x, y] its alignment point (justification 1 centred, 2 right)
  lines       {"i": [[x, y], [x, y], layer, linetype]}  LINE number i
  line_x      [x, ...]   the set of x of vertical lines; line_y likewise of horizontal lines
  dashed_y    [y, ...]   the heights of the dashed lines, in file order
  arcs        [[[x, y], r, start, end]]
  circles     [[[x, y], r]]
"""
import json
import sys
from collections import Counter

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def xy(point):
    return [round(v, 6) for v in tuple(point)[:2]]


def text_fact(e):
    if e.dxf.halign == 0:
        return [e.dxf.text, e.dxf.layer, xy(e.dxf.insert), e.dxf.height]
    return [e.dxf.text, e.dxf.layer, xy(e.dxf.align_point), e.dxf.height, e.dxf.halign]


def main(path, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    doc = ezdxf.readfile(path)  # no encoding argument: the header's code page decides
    check(doc.dxfversion == "AC1009", "version %r" % doc.dxfversion)
    check(doc.header.get("$DWGCODEPAGE") == "ANSI_932", "code page %r" % doc.header.get("$DWGCODEPAGE"))
    check(doc.header.get("$LTSCALE") == 100, "line-type scale %r" % doc.header.get("$LTSCALE"))

    msp = doc.modelspace()
    entities = list(msp)
    counts = Counter(e.dxftype() for e in entities)
    check(counts == Counter(expected["counts"]), "counts %r" % counts)
    if "layers" in expected:
        layers = Counter(e.dxf.layer for e in entities)
        check(layers == Counter(expected["layers"]), "layers %r" % layers)
    for kind, color in expected.get("colors", {}).items():
        seen = {e.dxf.color for e in msp.query(kind)}
        check(seen == {color}, "colours of %s %r" % (kind, seen))

    lines = list(msp.query("LINE"))
    if "linetypes" in expected:
        types = Counter(e.dxf.linetype for e in lines)
        check(types == Counter(expected["linetypes"]), "line types %r" % types)
    if "texts" in expected:
        texts = [text_fact(e) for e in msp.query("TEXT")]
        check(texts == expected["texts"], "texts %r" % texts)
    for index, (start, end, layer, linetype) in expected.get("lines", {}).items():
        e = lines[int(index)]
        got = [xy(e.dxf.start), xy(e.dxf.end), e.dxf.layer, e.dxf.linetype]
        check(got[:2] == [start, end] and (layer is None or got[2] == layer)
              and (linetype is None or got[3] == linetype), "line %s %r" % (index, got))
    if "line_x" in expected:
        xs = {xy(e.dxf.start)[0] for e in lines if xy(e.dxf.start)[0] == xy(e.dxf.end)[0]}
        check(xs >= set(expected["line_x"]), "vertical lines at %r" % sorted(xs))
    if "line_y" in expected:
        ys = {xy(e.dxf.start)[1] for e in lines if xy(e.dxf.start)[1] == xy(e.dxf.end)[1]}
        check(ys >= set(expected["line_y"]), "horizontal lines at %r" % sorted(ys))
    if "dashed_y" in expected:
        dashed = [xy(e.dxf.start)[1] for e in lines if e.dxf.linetype == "DASHED1"]
        check(dashed == expected["dashed_y"], "dashed lines at %r" % dashed)
    if "arcs" in expected:
        arcs = [[xy(e.dxf.center), e.dxf.radius, round(e.dxf.start_angle, 6), round(e.dxf.end_angle, 6)]
                for e in msp.query("ARC")]
        check(arcs == expected["arcs"], "arcs %r" % arcs)
    if "circles" in expected:
        circles = [[xy(e.dxf.center), e.dxf.radius] for e in msp.query("CIRCLE")]
        check(circles == expected["circles"], "circles %r" % circles)

    check({lt.dxf.name.upper() for lt in doc.linetypes} >= {"CONTINUOUS", "DASHED1", "CENTER1"},
          "line types %r" % [lt.dxf.name for lt in doc.linetypes])
    check({st.dxf.name.upper() for st in doc.styles} >= {"STANDARD", "TATEGAKI"},
          "styles %r" % [st.dxf.name for st in doc.styles])

    # Every table record carries its own handle, the line types as the styles: the audit finds
    # nothing to mend.
    auditor = doc.audit()
    check(not auditor.has_errors, "audit errors %r" % [e.message for e in auditor.errors])
    fixes = [f.message for f in auditor.fixes]
    check(not fixes, "audit fixes %r" % fixes)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
