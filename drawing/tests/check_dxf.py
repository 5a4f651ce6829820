"""Reads the reviewed sample DXF file with ezdxf, an independent reader, and checks that it sees
what the writer meant: the version, texts decoded from CP932 through the header's code page,
entity counts, layers and coordinates, and an audit without errors.

Run with the system interpreter: /usr/bin/python3 check_dxf.py <file>.
"""
import sys
from collections import Counter

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def main(path):
    doc = ezdxf.readfile(path)  # no encoding argument: the header's code page decides
    check(doc.dxfversion == "AC1009", "version %r" % doc.dxfversion)
    check(doc.header.get("$DWGCODEPAGE") == "ANSI_932", "code page %r" % doc.header.get("$DWGCODEPAGE"))
    check(doc.header.get("$LTSCALE") == 100, "line-type scale %r" % doc.header.get("$LTSCALE"))

    msp = doc.modelspace()
    entities = list(msp)
    counts = Counter(e.dxftype() for e in entities)
    check(counts == Counter({"LINE": 10, "TEXT": 6, "ARC": 1, "CIRCLE": 4}), "counts %r" % counts)
    layers = Counter(e.dxf.layer for e in entities)
    check(layers == Counter({"ADD_LINE": 5, "文字": 5, "配筋": 11}), "layers %r" % layers)

    texts = [(e.dxf.text, e.dxf.layer, tuple(e.dxf.insert)[:2], e.dxf.height) for e in msp.query("TEXT")]
    check(texts == [
        ("工事名称：テスト邸新築工事", "文字", (24500, 3300), 400),
        ("備考", "文字", (1000, 3500), 280),
        ("ｾﾝ断筋 D13@200", "文字", (1000, 3100), 280),
        ("鉄筋①", "文字", (1000, 2700), 280),
        ("?", "文字", (1000, 2300), 280),
        ("4000", "配筋", (7500, 37000), 300),
    ], "texts %r" % texts)

    lines = [(tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2], e.dxf.layer, e.dxf.linetype)
             for e in msp.query("LINE")]
    check(lines[:5] == [
        ((500, 500), (58900, 500), "ADD_LINE", "CONTINUOUS"),
        ((58900, 500), (58900, 41500), "ADD_LINE", "CONTINUOUS"),
        ((58900, 41500), (500, 41500), "ADD_LINE", "CONTINUOUS"),
        ((500, 41500), (500, 500), "ADD_LINE", "CONTINUOUS"),
        ((500, 4300), (58900, 4300), "ADD_LINE", "CONTINUOUS"),
    ], "frame lines %r" % lines[:5])
    # The joined run: two touching pieces became one LINE; the bend and the held run follow.
    check(lines[5:9] == [
        ((5500, 30000), (9500, 30000), "配筋", "CONTINUOUS"),
        ((9500, 30000), (9500, 29000), "配筋", "CONTINUOUS"),
        ((12000, 30000), (14000, 30000), "配筋", "CONTINUOUS"),
        ((5500, 25000), (14000, 25000), "配筋", "CENTER1"),
    ], "girder lines %r" % lines[5:9])
    check(lines[9][:2] == ((5500, 37000), (9500, 37000)), "dimension line %r" % (lines[9],))

    arc = next(iter(msp.query("ARC")))
    check(tuple(arc.dxf.center)[:2] == (5500, 30000) and arc.dxf.radius == 500
          and abs(arc.dxf.start_angle - 90) < 1e-6 and abs(arc.dxf.end_angle + 90) < 1e-6,
          "arc %r %r %r %r" % (arc.dxf.center, arc.dxf.radius, arc.dxf.start_angle, arc.dxf.end_angle))
    circles = [(tuple(e.dxf.center)[:2], e.dxf.radius) for e in msp.query("CIRCLE")]
    check(circles == [((7500, 30000), 60), ((9500, 29000), 60), ((5500, 37000), 20), ((9500, 37000), 20)],
          "circles %r" % circles)

    check({lt.dxf.name.upper() for lt in doc.linetypes} >= {"CONTINUOUS", "DASHED1", "CENTER1"},
          "line types %r" % [lt.dxf.name for lt in doc.linetypes])
    check({st.dxf.name.upper() for st in doc.styles} >= {"STANDARD", "TATEGAKI"},
          "styles %r" % [st.dxf.name for st in doc.styles])

    # The style table's fixed handle 3 meets the handles the reader hands out to the line types:
    # exactly one fix of that kind is expected, and nothing else.
    auditor = doc.audit()
    check(not auditor.has_errors, "audit errors %r" % [e.message for e in auditor.errors])
    fixes = [f.message for f in auditor.fixes]
    check(len(fixes) == 1 and fixes[0].startswith("Fixed invalid table entry handle")
          and "LTYPE" in fixes[0].upper(), "audit fixes %r" % fixes)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
