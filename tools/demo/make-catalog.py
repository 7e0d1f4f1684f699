#!/usr/bin/env python3
"""Generates the minimal demo curriculum: page images, recordings, videos and
assets/catalog.json, all under the bundle root given on the command line.

    make-catalog.py BUNDLE_ROOT PAGE_TOOL

The curriculum below is the single source: each page is drawn by PAGE_TOOL,
which reports where its words landed, and the hotspots are placed around that
ink, so the outlines always match the pictures.
"""

import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
PAGE_WIDTH, PAGE_HEIGHT = 800, 1100
WORD_ROWS = (330, 560, 790)  # vertical centres of the three words of a page
LINK_ROW = 960
PADDING = 16  # page units between a word's ink and its outline
SITE = "https://www.tarvela.example/lessons/"


def text(ar, fr, en):
    return {"ar": ar, "fr": fr, "en": en}


# Page words are (id, text drawn on the page, text spoken); the id also names
# the recording. Letters are drawn alone and their recording says their name.
CURRICULUM = [
    {
        "id": "letters", "kind": "course", "level": 1,
        "title": text("الحروف", "Les lettres", "Letters"),
        "description": text("تعرّف على أشكال الحروف وأصواتها، حرفًا حرفًا.",
                             "Découvrez la forme et le son des lettres, une à une.",
                             "Discover the shape and sound of the letters, one by one."),
        "lessons": [
            {
                "id": "letters-ba-ta-tha",
                "title": text("الباء والتاء والثاء", "Ba, ta et tha", "Ba, ta and tha"),
                "summary": text("ثلاثة حروف لها شكل واحد، تفرّق بينها النقاط.",
                                "Trois lettres de même forme, distinguées par leurs points.",
                                "Three letters with one shape, told apart by their dots."),
                "pages": [
                    {"id": "letters-ba-ta-tha-1",
                     "title": text("الحروف", "Les lettres", "The letters"),
                     "size": 190,
                     "words": [("ba", "ب", "بَاءْ"),
                               ("ta", "ت", "تَاءْ"),
                               ("tha", "ث", "ثَاءْ")]},
                    {"id": "letters-ba-ta-tha-2",
                     "title": text("كلمات", "Des mots", "Words"),
                     "size": 140,
                     "words": [("bab", "بَابٌ", "بَابٌ"),
                               ("tut", "تُوتٌ", "تُوتٌ"),
                               ("thawb", "ثَوْبٌ", "ثَوْبٌ")]},
                ],
            },
            {
                "id": "letters-meet",
                "title": text("تعرّف على الحروف", "Faire connaissance avec les lettres",
                              "Meet the letters"),
                "summary": text("مقطعان قصيران يقدّمان الحروف العربية.",
                                "Deux courtes vidéos présentent les lettres arabes.",
                                "Two short videos introduce the Arabic letters."),
                "videos": [
                    {"id": "letters-meet-1",
                     "title": text("الحروف الثمانية والعشرون", "Les vingt-huit lettres",
                                   "The twenty-eight letters"),
                     "seconds": 3, "colour": "0x177E79", "tone": 440,
                     "caption": "Meet the letters  1/2"},
                    {"id": "letters-meet-2",
                     "title": text("الحروف المتصلة", "Les lettres liées", "Joined letters"),
                     "seconds": 4, "colour": "0xBD793E", "tone": 523,
                     "caption": "Joined letters  2/2"},
                ],
            },
        ],
    },
    {
        "id": "reading-words", "kind": "pretest", "level": 2,
        "title": text("قراءة الكلمات", "Lire des mots", "Reading words"),
        "description": text("اختبر قراءتك لكلمات قصيرة قبل أن تتقدّم.",
                            "Vérifiez votre lecture de mots courts avant d'avancer.",
                            "Check your reading of short words before moving on."),
        "lessons": [
            {
                "id": "reading-first-words",
                "title": text("كلماتي الأولى", "Mes premiers mots", "My first words"),
                "summary": text("اقرأ كلمات من ثلاثة أحرف واستمع إلى نطقها.",
                                "Lisez des mots de trois lettres et écoutez leur prononciation.",
                                "Read three-letter words and listen to how they sound."),
                "videos": [
                    {"id": "reading-first-words-intro",
                     "title": text("كيف نقرأ الكلمة", "Comment lire un mot",
                                   "How to read a word"),
                     "seconds": 3, "colour": "0x5D76A1", "tone": 392,
                     "caption": "How to read a word"},
                ],
                "pages": [
                    {"id": "reading-first-words-1",
                     "title": text("في البيت", "À la maison", "At home"),
                     "size": 140,
                     "words": [("qalam", "قَلَمٌ", "قَلَمٌ"),
                               ("kitab", "كِتَابٌ", "كِتَابٌ"),
                               ("walad", "وَلَدٌ", "وَلَدٌ")]},
                    {"id": "reading-first-words-2",
                     "title": text("في الطبيعة", "Dans la nature", "In nature"),
                     "size": 140,
                     "words": [("shams", "شَمْسٌ", "شَمْسٌ"),
                               ("qamar", "قَمَرٌ", "قَمَرٌ"),
                               ("bahr", "بَحْرٌ", "بَحْرٌ")]},
                ],
            },
        ],
    },
]

ARABIC_DIGITS = "٠١٢٣٤٥٦٧٨٩"


def arabic_number(n):
    return "".join(ARABIC_DIGITS[int(d)] for d in str(n))


def rounded_outline(x, y, w, h, r):
    """A rounded rectangle as hit-path commands, clockwise from the top edge."""
    return {"fillRule": "nonZero", "commands": [
        ["M", x + r, y], ["L", x + w - r, y], ["Q", x + w, y, x + w, y + r],
        ["L", x + w, y + h - r], ["Q", x + w, y + h, x + w - r, y + h],
        ["L", x + r, y + h], ["Q", x, y + h, x, y + h - r],
        ["L", x, y + r], ["Q", x, y, x + r, y], ["Z"]]}


def draw_page(page_tool, image, page, number, link):
    spec = {
        "out": str(image), "width": PAGE_WIDTH, "height": PAGE_HEIGHT,
        "heading": page["title"]["ar"], "number": arabic_number(number),
        "words": [{"text": drawn, "cx": PAGE_WIDTH // 2, "cy": row, "size": page["size"]}
                  for (_, drawn, _), row in zip(page["words"], WORD_ROWS)],
        "link": {"text": link[0], "cx": PAGE_WIDTH // 2, "cy": LINK_ROW, "forward": link[1]},
    }
    done = subprocess.run([str(page_tool)], input=json.dumps(spec), capture_output=True,
                          text=True, check=True)
    return json.loads(done.stdout)


def padded(box, padding):
    return (box["x"] - padding, box["y"] - padding,
            box["width"] + 2 * padding, box["height"] + 2 * padding)


def build_page(root, page_tool, lesson_pages, index):
    page = lesson_pages[index]
    forward = index + 1 < len(lesson_pages)
    target = lesson_pages[index + 1 if forward else index - 1]
    link = ("الصفحة التالية", True) if forward else ("الصفحة السابقة", False)
    image = Path("assets/pages") / f"{page['id']}.png"
    boxes = draw_page(page_tool, root / image, page, index + 1, link)

    hotspots = []
    for (sound_id, drawn, spoken), box in zip(page["words"], boxes["words"]):
        audio = Path("assets/sounds") / f"{sound_id}.ogg"
        if not (root / audio).exists():
            subprocess.run([str(HERE / "make-recording"), spoken, str(root / audio)], check=True)
        x, y, w, h = padded(box, PADDING)
        hotspots.append({"id": sound_id, "x": x, "y": y, "width": w, "height": h,
                         "audio": audio.as_posix(), "label": drawn,
                         "hitPaths": [rounded_outline(x, y, w, h, 24)]})

    x, y, w, h = padded(boxes["link"], 0)
    navigation = {"id": f"to-{target['id']}", "x": x, "y": y, "width": w, "height": h,
                  "targetPageId": target["id"],
                  "hitPaths": [rounded_outline(x, y, w, h, h // 2)]}
    return {"id": page["id"], "title": page["title"], "width": PAGE_WIDTH,
            "height": PAGE_HEIGHT, "image": image.as_posix(), "hotspots": hotspots,
            "navigationHotspots": [navigation]}


def build_video(root, video):
    asset = Path("assets/videos") / f"{video['id']}.mp4"
    subprocess.run([str(HERE / "make-video"), str(root / asset), str(video["seconds"]),
                    video["colour"], str(video["tone"]), video["caption"]], check=True)
    return {"id": video["id"], "title": video["title"], "asset": asset.as_posix()}


def build_lesson(root, page_tool, lesson):
    built = {"id": lesson["id"], "title": lesson["title"], "summary": lesson["summary"],
             "sourceUrl": SITE + lesson["id"]}
    if "videos" in lesson:
        built["videos"] = [build_video(root, v) for v in lesson["videos"]]
    if "pages" in lesson:
        pages = lesson["pages"]
        built["pages"] = [build_page(root, page_tool, pages, i) for i in range(len(pages))]
    return built


def to_json(catalog):
    """Indented JSON with each hit-path command kept on one line."""
    commands = []

    def hide(value):
        if isinstance(value, dict):
            return {k: (hide_commands(v) if k == "commands" else hide(v))
                    for k, v in value.items()}
        if isinstance(value, list):
            return [hide(v) for v in value]
        return value

    def hide_commands(value):
        marks = []
        for command in value:
            commands.append(json.dumps(command, ensure_ascii=False))
            marks.append(f"@command{len(commands) - 1}@")
        return marks

    textual = json.dumps(hide(catalog), ensure_ascii=False, indent=2)
    for i, command in enumerate(commands):
        textual = textual.replace(f'"@command{i}@"', command, 1)
    return textual + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-catalog.py BUNDLE_ROOT PAGE_TOOL")
    root, page_tool = Path(sys.argv[1]), Path(sys.argv[2])
    for folder in ("pages", "sounds", "videos"):
        (root / "assets" / folder).mkdir(parents=True, exist_ok=True)
    sections = []
    for section in CURRICULUM:
        sections.append({
            "id": section["id"], "title": section["title"],
            "description": section["description"], "kind": section["kind"],
            "level": section["level"],
            "lessons": [build_lesson(root, page_tool, lesson) for lesson in section["lessons"]],
        })
    (root / "assets" / "catalog.json").write_text(to_json({"sections": sections}),
                                                   encoding="utf-8")


if __name__ == "__main__":
    main()
