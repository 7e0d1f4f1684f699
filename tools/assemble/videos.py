"""Copies existing videos and makes slide videos with espeak-ng and ffmpeg."""

import json
import shutil
import subprocess
import wave
from pathlib import Path

from errors import AssembleError

FONTS = Path("/usr/share/fonts/truetype/noto")
ARABIC_FONT = FONTS / "NotoSansArabic-Bold.ttf"
CAPTION_FONT = FONTS / "NotoSans-Bold.ttf"
WIDTH, HEIGHT, RATE = 480, 270, 25
BACKGROUND, INK = "0x177E79", "0xFFFDF7"
# Silence kept after each spoken text, so the next card does not cut it off.
TAIL_SECONDS = 0.5


def _run(command, place, step):
    try:
        done = subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        raise AssembleError(place, f"cannot run {command[0]}: {error}") from None
    if done.returncode != 0:
        raise AssembleError(place, f"{step} failed: {done.stderr.strip()[-600:]}")


def _speak(text, wav, place):
    _run(["espeak-ng", "-v", "ar", "-s", "120", "-w", str(wav), text], place, "espeak-ng")
    with wave.open(str(wav)) as sound:
        return sound.getnframes() / sound.getframerate()


def _card_image(pagegen, card_id, slide, scratch, place):
    """The slide's Arabic text drawn by tarvela-pagegen, shaped by HarfBuzz,
    so that its marks sit where the font puts them (ffmpeg's drawtext joins
    the letters but misplaces the marks)."""
    work = scratch / card_id
    work.mkdir(parents=True, exist_ok=True)
    description = {
        "id": card_id, "title": card_id, "width": WIDTH, "height": HEIGHT,
        "font": str(ARABIC_FONT), "fontSize": 72, "lineHeight": 100,
        "margins": {"top": 40, "right": 16, "bottom": 16, "left": 16},
        "background": "#" + BACKGROUND[2:].lower(), "ink": "#" + INK[2:].lower(),
        "lines": [[{"text": word, "speak": word} for word in slide["text"].split()]],
    }
    path = work / "card.json"
    path.write_text(json.dumps(description, ensure_ascii=False), encoding="utf-8")
    _run([str(pagegen), "-o", str(work / "page.json"), str(path), str(work / "bundle")], place, "tarvela-pagegen")
    return work / "bundle" / "assets" / "pages" / f"{card_id}.png"


def _card_filter(index, slide, scratch, seconds):
    # The card's image is drawn finer than the video (the page generator's
    # density): brought down to the video's size, smoothly.
    card = f"[{2 * index}:v]scale={WIDTH}:{HEIGHT}:flags=area,fps={RATE}"
    if slide["caption"]:
        # drawtext reads texts from files so no character is taken for filter syntax.
        caption_file = scratch / f"caption{index}.txt"
        caption_file.write_text(slide["caption"], encoding="utf-8")
        card += (f",drawtext=fontfile={CAPTION_FONT}:textfile={caption_file}"
                 f":fontcolor={INK}:fontsize=26:x=(w-text_w)/2:y=h-64")
    card += f",format=yuv420p[v{index}];"
    sound = f"[{2 * index + 1}:a]aformat=sample_rates=22050:channel_layouts=mono,apad=whole_dur={seconds}[a{index}];"
    return card + sound


def make_slides(video, out, scratch, pagegen):
    """A card per slide, each lasting as long as its spoken text (or its
    "seconds" when longer), H.264 + AAC, small."""
    inputs, graph = [], ""
    for index, slide in enumerate(video["slides"]):
        place = f"{video['place']}, slide {index + 1}"
        wav = scratch / f"{video['id']}-{index}.wav"
        spoken = _speak(slide["speak"], wav, place)
        seconds = round(max(slide["seconds"], spoken + TAIL_SECONDS), 2)
        card = _card_image(pagegen, f"card-{video['id']}-{index}", slide, scratch, place)
        inputs += ["-loop", "1", "-framerate", str(RATE), "-t", str(seconds), "-i", str(card), "-i", str(wav)]
        graph += _card_filter(index, slide, scratch, seconds)
    count = len(video["slides"])
    graph += "".join(f"[v{i}][a{i}]" for i in range(count)) + f"concat=n={count}:v=1:a=1[v][a]"
    _run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", *inputs,
          "-filter_complex", graph, "-map", "[v]", "-map", "[a]",
          "-c:v", "libx264", "-preset", "medium", "-crf", "30", "-pix_fmt", "yuv420p", "-threads", "1",
          "-c:a", "aac", "-b:a", "32k", "-ac", "1",
          "-movflags", "+faststart", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags", "+bitexact",
          str(out)], video["place"], "ffmpeg")


def make_video(video, bundle, scratch, pagegen):
    """Puts the video at assets/videos/<id>.mp4; returns the catalog object."""
    asset = f"assets/videos/{video['id']}.mp4"
    out = bundle / asset
    out.parent.mkdir(parents=True, exist_ok=True)
    if "file" in video:
        try:
            shutil.copyfile(video["file"], out)
        except OSError as error:
            raise AssembleError(video["place"], f"cannot copy {video['file']}: {error}") from None
    else:
        make_slides(video, out, scratch, pagegen)
    return {"id": video["id"], "title": video["title"], "asset": asset}
