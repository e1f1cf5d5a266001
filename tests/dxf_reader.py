#!/usr/bin/python3
"""Reads a DXF drawing with ezdxf, an independent reader, and reports what a CAD program would
find in it as JSON on standard output: the version and code page, the audit's errors and fixes,
the layers with their line types, every DIMENSION with its text and measurement (linear ones
times the DIMLFAC of their style, as CAD shows them), the texts, and the entities per layer.
With a second argument it also renders model space to that PNG file with ezdxf's drawing add-on
and reports the share of the picture that is ink."""
import json
import sys

import ezdxf


def main():
    path = sys.argv[1]
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    report = {
        "version": doc.dxfversion,
        "codepage": doc.header.get("$DWGCODEPAGE", ""),
        "errors": [str(e.message) for e in auditor.errors],
        "fixes": [str(f.message) for f in auditor.fixes],
        "layers": {layer.dxf.name: layer.dxf.linetype for layer in doc.layers},
        "dimensions": [],
        "texts": [],
        "entities": {},
    }
    for entity in doc.modelspace():
        kind = entity.dxftype()
        layer = entity.dxf.layer
        report["entities"].setdefault(layer, {}).setdefault(kind, 0)
        report["entities"][layer][kind] += 1
        if kind == "DIMENSION":
            style = doc.dimstyles.get(entity.dxf.dimstyle)
            measured = entity.get_measurement()
            angular = entity.dimtype in (2, 5)
            factor = 1.0 if angular else style.dxf.get("dimlfac", 1.0)
            block = entity.get_geometry_block()
            report["dimensions"].append({
                "text": entity.dxf.text,
                "value": round(measured * factor, 6),
                "angular": angular,
                "block": block is not None and len(block) > 0,
            })
        elif kind == "TEXT":
            report["texts"].append(entity.dxf.text)
    if len(sys.argv) > 2:
        report["ink"] = render(doc, sys.argv[2])
    json.dump(report, sys.stdout, ensure_ascii=False)


def render(doc, png):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    # The GB drafting faces are SHX files CAD programs bring; here Debian's Song face stands in.
    from ezdxf.tools import fonts
    fonts.load()
    fonts.font_face_cache["uming.ttc"] = fonts.FontFace("uming.ttc", "AR PL UMing CN", "normal", "normal", "normal")
    for style in doc.styles:
        if style.dxf.name.upper() == "HZ":
            style.dxf.font = "uming.ttc"
    from ezdxf.addons.drawing.properties import LayoutProperties
    width = doc.header.get("$LIMMAX", (420, 297))
    fig = plt.figure(figsize=(11.69, 11.69 * width[1] / width[0]))
    ax = fig.add_axes([0, 0, 1, 1])
    context = RenderContext(doc)
    # Black on white, as the sheet is printed.
    layout = LayoutProperties.from_layout(doc.modelspace())
    layout.set_colors("#ffffff")
    Frontend(context, MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True, layout_properties=layout)
    fig.savefig(png, dpi=150, facecolor="white")
    plt.close(fig)
    from matplotlib import image
    pixels = image.imread(png)
    dark = (pixels[:, :, :3].mean(axis=2) < 0.5).mean()
    return float(dark)


if __name__ == "__main__":
    main()
