"""Reads sheet pages written as DXF with ezdxf, an independent reader, and prints what the page
test compares with the printed page, one line per file:

  <file> audit=<errors> fixes=<n> outside=<n> extents=<n> axes=<x,...> bars=<minx>,<maxx>,<miny>,<maxy> texts=<json>

or, for a file the reader refuses, <file> error=<the reader's message>.

audit     the number of audit errors
fixes     the number of entries the audit had to mend (a table record without its handle, ...)
outside   entities not inside the frame border (x 1890 .. 57510, y 1880 .. 40120), the frame's own
          (layer "FRAME") not inside the sheet (500 .. 58900 x 500 .. 41500): the extents of lines,
          circles and arcs, the insertion point of texts; the first one follows in brackets
outside the header's $EXTMIN .. $EXTMAX, counted the same way
axes      the x of the axis markers (the circles of layer "SPAN" of 3 mm radius or more, 414
          units; the dimensions' dots are far smaller), left to right
bars      the extents of the elevation's horizontal lines (layer "ADD_LINE"), "-" when none
texts     every TEXT's text in file order as a JSON array (to the end of the line; a control
          character would show as its JSON escape)

Run with the system interpreter: /usr/bin/python3 dxf_page_facts.py <file>.dxf ...
"""
import json
import sys

import ezdxf
from ezdxf import bbox

BORDER = (1890, 1880, 57510, 40120)
SHEET = (500, 500, 58900, 41500)


def corners(entity):
    if entity.dxftype() == "TEXT":
        x, y = entity.dxf.insert[0], entity.dxf.insert[1]
        return x, y, x, y
    box = bbox.extents([entity])
    return box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y


def inside(box, limits):
    return (box[0] >= limits[0] and box[1] >= limits[1] and box[2] <= limits[2]
            and box[3] <= limits[3])


def facts(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reader's refusal is the fact reported
        print("%s error=%s" % (path, str(error).replace("\n", " ")))
        return
    auditor = doc.audit()
    lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    extents = (lo[0], lo[1], hi[0], hi[1])
    outside, beyond, first = 0, 0, ""
    axes, bars = [], []
    for e in doc.modelspace():
        box = corners(e)
        if not inside(box, SHEET if e.dxf.layer == "FRAME" else BORDER):
            outside += 1
            if not first:
                first = "[%s:%s:%s]" % (e.dxftype(), e.dxf.layer, ",".join("%g" % v for v in box))
        if not inside(box, extents):
            beyond += 1
        if e.dxftype() == "CIRCLE" and e.dxf.layer == "SPAN" and e.dxf.radius >= 414:
            axes.append(e.dxf.center[0])
        if e.dxftype() == "LINE" and e.dxf.layer == "ADD_LINE":
            s, t = e.dxf.start, e.dxf.end
            if s[1] == t[1] and s[0] != t[0]:
                bars.append((min(s[0], t[0]), max(s[0], t[0]), s[1]))
    bar_text = "-"
    if bars:
        bar_text = "%g,%g,%g,%g" % (min(b[0] for b in bars), max(b[1] for b in bars),
                                    min(b[2] for b in bars), max(b[2] for b in bars))
    texts = [e.dxf.text for e in doc.modelspace().query("TEXT")]
    print("%s audit=%d fixes=%d outside=%d%s extents=%d axes=%s bars=%s texts=%s" % (
        path, len(auditor.errors), len(auditor.fixes), outside, first, beyond,
        ",".join("%g" % x for x in sorted(axes)), bar_text, json.dumps(texts, ensure_ascii=False)))


if __name__ == "__main__":
    for name in sys.argv[1:]:
        facts(name)
