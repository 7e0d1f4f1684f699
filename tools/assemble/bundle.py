"""The catalog file, its checks, and the move of a finished bundle into place."""

import json
import shutil
import subprocess
import tempfile
from pathlib import Path

from errors import AssembleError

# Folders of assets/ the assembler makes; anything else there (the brand
# image, fonts) is carried over from the previous bundle.
OWNED = ("catalog.json", "pages", "sounds", "videos")


def catalog_text(catalog):
    """Indented JSON with each outline command on one line."""
    commands = []

    def hide(value, key=None):
        if isinstance(value, dict):
            return {k: hide(v, k) for k, v in value.items()}
        if isinstance(value, list):
            if key == "commands":
                marks = []
                for command in value:
                    commands.append(json.dumps(command, ensure_ascii=False))
                    marks.append(f"\0{len(commands) - 1}\0")
                return marks
            return [hide(v) for v in value]
        return value

    text = json.dumps(hide(catalog), ensure_ascii=False, indent=2)
    for index, command in enumerate(commands):
        text = text.replace(json.dumps(f"\0{index}\0"), command, 1)
    return text + "\n"


def named_assets(catalog):
    for section in catalog["sections"]:
        for lesson in section["lessons"]:
            for video in lesson.get("videos", []):
                yield f'lesson "{lesson["id"]}", video "{video["id"]}"', video["asset"]
            for page in lesson.get("pages", []):
                place = f'lesson "{lesson["id"]}", page "{page["id"]}"'
                yield place, page["image"]
                for hotspot in page.get("hotspots", []):
                    yield place, hotspot["audio"]


def check_bundle(root, catalog, catalog_tool):
    """The application's own reader must load it, and every asset it names
    must be a file inside the bundle."""
    inside = root.resolve()
    for place, asset in named_assets(catalog):
        path = (root / asset).resolve()
        if not path.is_relative_to(inside) or not path.is_file():
            raise AssembleError(place, f'asset "{asset}" is not a file inside the bundle')
    try:
        done = subprocess.run([str(catalog_tool), "check", str(root)], capture_output=True, text=True)
    except OSError as error:
        raise AssembleError("", f"cannot run {catalog_tool}: {error}") from None
    if done.returncode != 0:
        raise AssembleError("catalog check", done.stderr.strip() or f"exit status {done.returncode}")
    return done.stdout.strip()


class Staging:
    """A bundle made in a folder beside the output, moved into place only
    when finished; on failure the output stays as it was."""

    def __init__(self, out):
        self.out = Path(out)
        self.out.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix=".assemble-", dir=self.out))
        self.root = self.folder / "bundle"
        self.scratch = self.folder / "scratch"
        (self.root / "assets").mkdir(parents=True)
        self.scratch.mkdir()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)

    def commit(self):
        new, current = self.root / "assets", self.out / "assets"
        if current.is_dir():
            for entry in current.iterdir():
                if entry.name in OWNED:
                    continue
                if entry.is_dir() and not entry.is_symlink():
                    shutil.copytree(entry, new / entry.name, symlinks=True)
                else:
                    shutil.copy2(entry, new / entry.name, follow_symlinks=False)
        # Two renames on one file system: the old assets are whole until the
        # first, the new ones whole after the second.
        old = self.folder / "previous-assets"
        if current.exists():
            current.rename(old)
        try:
            new.rename(current)
        except OSError as error:
            if old.exists():
                old.rename(current)
            raise AssembleError(str(current), f"cannot move the new assets into place: {error}") from None
