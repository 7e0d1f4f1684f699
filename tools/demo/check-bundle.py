#!/usr/bin/env python3
"""Checks a demo bundle: catalog.json parses, every file it names exists inside
the bundle, page sizes match their images, outlines are well formed, and the
whole assets/ folder stays small.

    check-bundle.py BUNDLE_ROOT
"""

import json
import math
import struct
import sys
from pathlib import Path, PurePosixPath

MAX_BUNDLE_BYTES = 1_500_000
BRAND_IMAGE = "assets/branding/app-icon-1024.png"
OPERANDS = {"M": 2, "L": 2, "Q": 4, "Z": 0}


def png_header(path):
    """(width, height, colour type) from a PNG's IHDR chunk."""
    data = path.read_bytes()[:26]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    return width, height, data[25]


class Checker:
    def __init__(self, root):
        self.root = root.resolve()
        self.problems = []

    def fail(self, where, message):
        self.problems.append(f"{where}: {message}")

    def asset(self, where, path, prefix, suffix):
        """The file of an asset path, or None after reporting why it is unusable."""
        pure = PurePosixPath(path)
        if pure.is_absolute() or ".." in pure.parts or "\\" in path:
            return self.fail(where, f"path leaves the bundle: {path}")
        if not path.startswith(prefix) or not path.endswith(suffix):
            return self.fail(where, f"expected {prefix}...{suffix}: {path}")
        file = (self.root / path).resolve()
        if not file.is_relative_to(self.root / "assets") or not file.is_file():
            return self.fail(where, f"missing file: {path}")
        return file

    def outlines(self, where, hotspot):
        for outline in hotspot.get("hitPaths", []):
            commands = outline["commands"]
            if outline.get("fillRule", "evenOdd") not in ("evenOdd", "nonZero"):
                self.fail(where, "unsupported fill rule")
            if not commands or commands[0][0] != "M":
                self.fail(where, "outline must start with M")
            for command in commands:
                operands = command[1:]
                if (OPERANDS.get(command[0]) != len(operands)
                        or not all(isinstance(v, (int, float)) and math.isfinite(v)
                                   for v in operands)):
                    self.fail(where, f"bad command {command}")

    def page(self, where, page, page_ids):
        file = self.asset(where, page["image"], "assets/pages/", ".png")
        if file:
            width, height, _ = png_header(file)
            if (width, height) != (page["width"], page["height"]):
                self.fail(where, f"size {page['width']}x{page['height']} but image is "
                                 f"{width}x{height}")
        audios = [h["audio"] for h in page.get("hotspots", [])]
        if len(set(audios)) != len(audios):
            self.fail(where, "two hotspots share a recording")
        for hotspot in page.get("hotspots", []):
            spot = f"{where} hotspot {hotspot.get('id')}"
            self.asset(spot, hotspot["audio"], "assets/sounds/", (".ogg", ".m4a"))
            self.inside_page(spot, hotspot, page)
            self.outlines(spot, hotspot)
        for hotspot in page.get("navigationHotspots", []):
            spot = f"{where} link to {hotspot['targetPageId']}"
            if hotspot["targetPageId"] not in page_ids:
                self.fail(spot, "target page is not in this lesson")
            self.inside_page(spot, hotspot, page)
            self.outlines(spot, hotspot)

    def inside_page(self, where, hotspot, page):
        if (hotspot["x"] < 0 or hotspot["y"] < 0
                or hotspot["x"] + hotspot["width"] > page["width"]
                or hotspot["y"] + hotspot["height"] > page["height"]):
            self.fail(where, "rectangle reaches outside the page")

    def catalog(self):
        catalog = json.loads((self.root / "assets/catalog.json").read_text(encoding="utf-8"))
        counts = {"sections": 0, "lessons": 0, "pages": 0, "videos": 0}
        for section in catalog.get("sections", []):
            counts["sections"] += 1
            for lesson in section.get("lessons", []):
                counts["lessons"] += 1
                where = f"lesson {lesson['id']}"
                for video in lesson.get("videos", []):
                    counts["videos"] += 1
                    self.asset(f"{where} video {video['id']}", video["asset"],
                               "assets/videos/", ".mp4")
                page_ids = {p["id"] for p in lesson.get("pages", [])}
                for page in lesson.get("pages", []):
                    counts["pages"] += 1
                    self.page(f"{where} page {page['id']}", page, page_ids)
        return counts

    def brand(self):
        file = self.asset("brand image", BRAND_IMAGE, "assets/branding/", ".png")
        if file:
            width, height, colour_type = png_header(file)
            if (width, height) != (1024, 1024):
                self.fail("brand image", f"is {width}x{height}, expected 1024x1024")
            if colour_type not in (0, 2):  # grey or RGB: no alpha channel
                self.fail("brand image", "has an alpha channel")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-bundle.py BUNDLE_ROOT")
    checker = Checker(Path(sys.argv[1]))
    counts = checker.catalog()
    checker.brand()
    total = sum(f.stat().st_size for f in (checker.root / "assets").rglob("*") if f.is_file())
    if total > MAX_BUNDLE_BYTES:
        checker.fail("assets/", f"{total} bytes, over {MAX_BUNDLE_BYTES}")
    for problem in checker.problems:
        print(problem, file=sys.stderr)
    summary = ", ".join(f"{n} {name}" for name, n in counts.items())
    print(f"{'FAILED' if checker.problems else 'ok'}: {summary}; assets/ holds {total} bytes")
    sys.exit(1 if checker.problems else 0)


if __name__ == "__main__":
    main()
