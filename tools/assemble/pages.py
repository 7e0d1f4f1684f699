"""Makes each page with tarvela-pagegen."""

import json
import subprocess

from errors import AssembleError


def _absolute(description, base):
    """An inline description's files are relative to the curriculum, but
    pagegen reads them relative to the description's own file, which is a
    scratch file here: make them absolute."""
    copy = dict(description)
    if isinstance(copy.get("font"), str):
        copy["font"] = str(base / copy["font"])
    lines = copy.get("lines")
    if isinstance(lines, list):
        copy["lines"] = [
            [dict(item, recording=str(base / item["recording"]))
             if isinstance(item, dict) and isinstance(item.get("recording"), str) else item
             for item in line] if isinstance(line, list) else line
            for line in lines]
    return copy


def make_page(pagegen, page, lesson_page_ids, base, bundle, scratch):
    """Runs pagegen for one page into bundle; returns the page object."""
    path = page["path"]
    if path is None:
        path = scratch / f"{page['id']}.page.json"
        path.write_text(json.dumps(_absolute(page["description"], base), ensure_ascii=False),
                        encoding="utf-8")
    try:
        done = subprocess.run([str(pagegen), "--pages", ",".join(lesson_page_ids), str(path), str(bundle)],
                              capture_output=True, text=True)
    except OSError as error:
        raise AssembleError(page["place"], f"cannot run {pagegen}: {error}") from None
    if done.returncode != 0:
        message = done.stderr.strip().removeprefix("tarvela-pagegen: ")
        # pagegen names its description file; a scratch file means nothing to the author.
        message = message.removeprefix(f"{path}: ")
        raise AssembleError(page["place"], message or f"tarvela-pagegen failed ({done.returncode})")
    try:
        return json.loads(done.stdout)
    except json.JSONDecodeError as error:
        raise AssembleError(page["place"], f"tarvela-pagegen printed no page object: {error}") from None
