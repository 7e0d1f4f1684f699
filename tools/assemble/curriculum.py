"""Reads and checks a curriculum description before anything is made.

Every problem found here is reported with its place, e.g.
`section 2 ("reading"), lesson "words-1": missing "summary"`.
"""

import json
import re
from pathlib import Path
from urllib.parse import urlsplit

from errors import AssembleError

LANGUAGES = ("ar", "fr", "en")
# Ids name files in the bundle, so they may not carry path syntax.
SAFE_ID = re.compile(r"^[A-Za-z0-9_-]+$")

SECTION_MEMBERS = {"id", "title", "description", "kind", "level", "lessons"}
LESSON_MEMBERS = {"id", "title", "summary", "sourceUrl", "videos", "pages"}
VIDEO_MEMBERS = {"id", "title", "file", "slides"}
SLIDE_MEMBERS = {"text", "caption", "speak", "seconds"}
VIDEO_SUFFIXES = (".mp4",)


def read_json(path, place):
    try:
        text = Path(path).read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        raise AssembleError(place, f"cannot read {path}: {error}") from None
    try:
        return json.loads(text)
    except json.JSONDecodeError as error:
        raise AssembleError(place, f"malformed JSON at line {error.lineno}, column {error.colno}: "
                                   f"{error.msg}") from None


def _members(value, place, allowed, required):
    if not isinstance(value, dict):
        raise AssembleError(place, "must be an object")
    for name in value:
        if name not in allowed:
            raise AssembleError(place, f'unknown member "{name}"')
    for name in required:
        if name not in value:
            raise AssembleError(place, f'missing "{name}"')


def _list(value, name, place):
    items = value.get(name, [])
    if not isinstance(items, list):
        raise AssembleError(place, f'"{name}" must be a list')
    return items


def _id(value, place):
    ident = value["id"]
    if not isinstance(ident, str) or not SAFE_ID.match(ident):
        raise AssembleError(place, f'unsafe id {json.dumps(ident, ensure_ascii=False)}: '
                                   'use only letters, digits, "-" and "_"')
    return ident


def trilingual(value, name, place):
    text = value.get(name)
    if not isinstance(text, dict):
        raise AssembleError(place, f'"{name}" must be an object with "ar", "fr" and "en"')
    missing = [lang for lang in LANGUAGES
               if not isinstance(text.get(lang), str) or not text[lang].strip()]
    if missing:
        raise AssembleError(place, f'"{name}" has no text in ' + ", ".join(f'"{m}"' for m in missing))
    return {lang: text[lang] for lang in LANGUAGES}


class Ids:
    """Ids of one kind must be unique across the whole curriculum."""

    def __init__(self, kind):
        self.kind, self.seen = kind, {}

    def add(self, ident, place):
        if ident in self.seen:
            raise AssembleError(place, f'duplicate {self.kind} id "{ident}" (first used by {self.seen[ident]})')
        self.seen[ident] = place


def _source_url(lesson, place):
    url = lesson.get("sourceUrl")
    if url is None:
        return None
    if not isinstance(url, str):
        raise AssembleError(place, '"sourceUrl" must be a string')
    parts = urlsplit(url)
    if parts.scheme != "https" or not parts.hostname:
        raise AssembleError(place, f'"sourceUrl" must be an https address, not "{url}"')
    return url


def _slide(slide, place):
    _members(slide, place, SLIDE_MEMBERS, ("text",))
    for name in ("text", "caption", "speak"):
        if name in slide and (not isinstance(slide[name], str) or not slide[name].strip()):
            raise AssembleError(place, f'"{name}" must be a non-empty string')
    seconds = slide.get("seconds", 0)
    if not isinstance(seconds, (int, float)) or isinstance(seconds, bool) or not 0 <= seconds <= 60:
        raise AssembleError(place, '"seconds" must be a number from 0 to 60')
    return {"text": slide["text"], "caption": slide.get("caption"),
            "speak": slide.get("speak", slide["text"]), "seconds": float(seconds)}


def _video(video, place, base, ids):
    _members(video, place, VIDEO_MEMBERS, ("id", "title"))
    ident = _id(video, place)
    place = f'{place} ("{ident}")'
    ids.add(ident, place)
    result = {"id": ident, "title": trilingual(video, "title", place), "place": place}
    if ("file" in video) == ("slides" in video):
        raise AssembleError(place, 'give exactly one of "file" and "slides"')
    if "file" in video:
        if not isinstance(video["file"], str):
            raise AssembleError(place, '"file" must be a path')
        path = base / video["file"]
        if path.suffix.lower() not in VIDEO_SUFFIXES:
            raise AssembleError(place, f'"{video["file"]}" is not an .mp4 file')
        if not path.is_file():
            raise AssembleError(place, f'video file "{video["file"]}" not found')
        result["file"] = path
    else:
        slides = video["slides"]
        if not isinstance(slides, list) or not slides:
            raise AssembleError(place, '"slides" must be a non-empty list')
        result["slides"] = [_slide(s, f"{place}, slide {n}") for n, s in enumerate(slides, 1)]
    return result


def _page(page, place, base, ids):
    """A page is a description for tarvela-pagegen, inline or in a file."""
    if isinstance(page, str):
        path = base / page
        description = read_json(path, place)
        place = f"{place} ({page})"
    elif isinstance(page, dict):
        path, description = None, page
    else:
        raise AssembleError(place, "must be a page description or the path of one")
    if not isinstance(description, dict):
        raise AssembleError(place, "a page description must be an object")
    if "id" not in description:
        raise AssembleError(place, 'missing "id"')
    ident = _id(description, place)
    ids.add(ident, place)
    trilingual(description, "title", place)
    return {"id": ident, "place": place, "path": path, "description": description}


def _lesson(lesson, place, base, ids):
    _members(lesson, place, LESSON_MEMBERS, ("id", "title", "summary"))
    ident = _id(lesson, place)
    ids["lesson"].add(ident, f'{place} ("{ident}")')
    place = f'lesson "{ident}"'
    return {
        "id": ident,
        "title": trilingual(lesson, "title", place),
        "summary": trilingual(lesson, "summary", place),
        "sourceUrl": _source_url(lesson, place),
        "videos": [_video(v, f"{place}, video {n}", base, ids["video"])
                   for n, v in enumerate(_list(lesson, "videos", place), 1)],
        "pages": [_page(p, f"{place}, page {n}", base, ids["page"])
                  for n, p in enumerate(_list(lesson, "pages", place), 1)],
    }


def _section(section, place, base, ids):
    _members(section, place, SECTION_MEMBERS, ("id", "title", "description"))
    ident = _id(section, place)
    place = f'{place} ("{ident}")'
    ids["section"].add(ident, place)
    kind = section.get("kind", "course")
    if not isinstance(kind, str) or not kind:
        raise AssembleError(place, '"kind" must be a non-empty string')
    level = section.get("level")
    if level is not None and (not isinstance(level, int) or isinstance(level, bool)):
        raise AssembleError(place, '"level" must be a whole number')
    lessons = _list(section, "lessons", place)
    if not lessons:
        raise AssembleError(place, "has no lessons")
    return {
        "id": ident,
        "title": trilingual(section, "title", place),
        "description": trilingual(section, "description", place),
        "kind": kind,
        "level": level,
        "lessons": [_lesson(l, f"{place}, lesson {n}", base, ids) for n, l in enumerate(lessons, 1)],
    }


def read_curriculum(path):
    """The checked curriculum: plain dicts, paths resolved against its folder."""
    path = Path(path)
    data = read_json(path, str(path))
    _members(data, str(path), {"sections"}, ("sections",))
    sections = _list(data, "sections", str(path))
    if not sections:
        raise AssembleError(str(path), "has no sections")
    ids = {kind: Ids(kind) for kind in ("section", "lesson", "video", "page")}
    base = path.resolve().parent
    return [_section(s, f"section {n}", base, ids) for n, s in enumerate(sections, 1)]
