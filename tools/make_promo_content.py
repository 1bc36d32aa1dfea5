#!/usr/bin/env python3
"""Writes the promotion and house-ad content the game ships and the local promotion server
serves, so the game promotes something real-looking even offline:

  data/promo/catalogue.txt        the packaged campaign catalogue (same format as the site's)
  data/promo/icons/<k>.png        packaged icons of the 16 promoted games (128 x 128)
  data/promo/inst/<n>.png         packaged full-screen promotion pictures (slots 1..5)
  data/promo/site/...             the account website's layout, as tools/promo_server.py
                                  serves it: <app id>/compaign.html, <app id>/ads.jpg (the
                                  512 x 512 icon sheet), inst/<n>.jpg, config.json, and two
                                  broken pictures the server's misbehaviour flags hand out
  data/ads/house/<kind>_<n>.png   the simulated ads network's house content

The downloaded versions differ from the packaged ones (a lighter frame and a "NEW" tag), so a
screen shows which it has. PNGs are written with the standard library; JPEGs through cjpeg
(libjpeg-turbo-progs). The same run gives the same files. scripts/setup runs this; the files
are not committed.
"""
import argparse
import json
import pathlib
import struct
import subprocess
import tempfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
APP_ID = "com.fernhollow.sniper"

GAMES = [
    ("com.fernhollow.ridgearcher", "Ridge Archer"), ("com.fernhollow.marshranger", "Marsh Ranger"),
    ("com.fernhollow.frosttrail", "Frost Trail"), ("com.fernhollow.canyonscout", "Canyon Scout"),
    ("com.fernhollow.pinetracker", "Pine Tracker"), ("com.fernhollow.deltafalcon", "Delta Falcon"),
    ("com.fernhollow.emberwoods", "Ember Woods"), ("com.fernhollow.tundracall", "Tundra Call"),
    ("com.fernhollow.riverhunt", "River Hunt"), ("com.fernhollow.stonehollow", "Stone Hollow"),
    ("com.fernhollow.owlnight", "Owl Night"), ("com.fernhollow.moorstalker", "Moor Stalker"),
    ("com.fernhollow.glenwarden", "Glen Warden"), ("com.fernhollow.dunerider", "Dune Rider"),
    ("com.fernhollow.cedarpeak", "Cedar Peak"), (APP_ID, "Fernhollow"),
]
INST_GAMES = ["com.fernhollow.ridgearcher", "com.fernhollow.frosttrail", "com.fernhollow.owlnight",
              "com.fernhollow.riverhunt", "com.fernhollow.cedarpeak"]

# A 5 x 7 pixel font: each glyph is 7 rows of 5 bits.
FONT = {
    "A": "0E 11 11 1F 11 11 11", "B": "1E 11 11 1E 11 11 1E", "C": "0E 11 10 10 10 11 0E",
    "D": "1E 11 11 11 11 11 1E", "E": "1F 10 10 1E 10 10 1F", "F": "1F 10 10 1E 10 10 10",
    "G": "0E 11 10 17 11 11 0F", "H": "11 11 11 1F 11 11 11", "I": "0E 04 04 04 04 04 0E",
    "J": "07 02 02 02 02 12 0C", "K": "11 12 14 18 14 12 11", "L": "10 10 10 10 10 10 1F",
    "M": "11 1B 15 15 11 11 11", "N": "11 11 19 15 13 11 11", "O": "0E 11 11 11 11 11 0E",
    "P": "1E 11 11 1E 10 10 10", "Q": "0E 11 11 11 15 12 0D", "R": "1E 11 11 1E 14 12 11",
    "S": "0F 10 10 0E 01 01 1E", "T": "1F 04 04 04 04 04 04", "U": "11 11 11 11 11 11 0E",
    "V": "11 11 11 11 11 0A 04", "W": "11 11 11 15 15 15 0A", "X": "11 11 0A 04 0A 11 11",
    "Y": "11 11 0A 04 04 04 04", "Z": "1F 01 02 04 08 10 1F", " ": "00 00 00 00 00 00 00",
    "0": "0E 11 13 15 19 11 0E", "1": "04 0C 04 04 04 04 0E", "2": "0E 11 01 02 04 08 1F",
    "3": "1F 02 04 02 01 11 0E", "4": "02 06 0A 12 1F 02 02", "5": "1F 10 1E 01 01 11 0E",
    "6": "06 08 10 1E 11 11 0E", "7": "1F 01 02 04 08 08 08", "8": "0E 11 11 0E 11 11 0E",
    "9": "0E 11 11 0F 01 02 0C", "!": "04 04 04 04 04 00 04", "+": "00 04 04 1F 04 04 00",
}


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour) * (w * h))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            row = y * self.w
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[(row + x) * 4:(row + x) * 4 + 4] = bytes(colour)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom)) + b"\xff"
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = c * self.w

    def disc(self, cx, cy, r, colour):
        for y in range(max(0, cy - r), min(self.h, cy + r + 1)):
            for x in range(max(0, cx - r), min(self.w, cx + r + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[(y * self.w + x) * 4:(y * self.w + x) * 4 + 4] = bytes(colour)

    def text(self, s, x, y, scale, colour):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "]).split()
            for ry, bits in enumerate(rows):
                v = int(bits, 16)
                for rx in range(5):
                    if v & (1 << (4 - rx)):
                        self.rect(x + rx * scale, y + ry * scale, x + (rx + 1) * scale, y + (ry + 1) * scale, colour)
            x += 6 * scale

    def blit(self, other, ox, oy):
        for y in range(other.h):
            src = other.px[y * other.w * 4:(y + 1) * other.w * 4]
            start = ((oy + y) * self.w + ox) * 4
            self.px[start:start + len(src)] = src

    def text_width(self, s, scale):
        return len(s) * 6 * scale - scale


def write_png(path, c):
    raw = b"".join(b"\x00" + bytes(c.px[y * c.w * 4:(y + 1) * c.w * 4]) for y in range(c.h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", c.w, c.h, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_jpeg(path, c):
    rgb = bytes(b for i in range(0, len(c.px), 4) for b in c.px[i:i + 3])
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile(suffix=".ppm") as ppm:
        ppm.write(b"P6\n%d %d\n255\n" % (c.w, c.h) + rgb)
        ppm.flush()
        subprocess.run(["cjpeg", "-quality", "88", "-outfile", str(path), ppm.name], check=True)


def hue(k):
    palette = [(46, 94, 58), (120, 72, 40), (52, 84, 130), (140, 110, 40), (90, 50, 110), (40, 110, 110),
               (150, 60, 50), (70, 90, 40)]
    return palette[k % len(palette)]


def icon(k, name, downloaded):
    base = hue(k)
    c = Canvas(128, 128, base + (255,))
    c.gradient(tuple(min(255, v + 60) for v in base), base)
    c.disc(64, 58, 34, (240, 230, 200, 255))
    c.disc(64, 58, 24, base + (255,))
    initials = "".join(w[0] for w in name.split())[:2]
    c.text(initials, 64 - c.text_width(initials, 4) // 2, 44, 4, (250, 250, 240, 255))
    if downloaded:
        c.rect(0, 0, 128, 6, (255, 220, 90, 255))
        c.text("NEW", 4, 108, 2, (255, 220, 90, 255))
    return c


def poster(w, h, title, subtitle, colour, tag):
    c = Canvas(w, h, colour + (255,))
    c.gradient(tuple(min(255, v + 70) for v in colour), tuple(v // 3 for v in colour))
    for i in range(6):
        c.disc(w // 7 * (i + 1), int(h * 0.72) - (i % 2) * h // 12, h // 6, tuple(v // 2 for v in colour) + (255,))
    scale = max(2, min(w // (len(title) * 7), h // 10))
    c.text(title, (w - c.text_width(title, scale)) // 2, h // 5, scale, (250, 245, 225, 255))
    small = max(2, scale // 2)
    c.text(subtitle, (w - c.text_width(subtitle, small)) // 2, h // 5 + scale * 9, small, (230, 220, 180, 255))
    if tag:
        c.rect(w - 160, 16, w - 16, 60, (255, 220, 90, 255))
        c.text(tag, w - 150, 24, 4, (40, 30, 10, 255))
    return c


def catalogue_text():
    # Written the way a hand-kept catalogue looks: spaces, line breaks and a quoted id.
    parts = []
    for i, (pid, name) in enumerate(GAMES):
        shown = '"%s"' % pid if i == 2 else ("  %s\n" % pid if i == 1 else pid)
        parts += [shown, name]
    return ",".join(parts + INST_GAMES) + ","


def promo(out):
    names = dict(GAMES)
    out.mkdir(parents=True, exist_ok=True)
    (out / "catalogue.txt").write_text(catalogue_text())
    sheet = Canvas(512, 512, (0, 0, 0, 255))
    for k, (_, name) in enumerate(GAMES):
        write_png(out / "icons" / ("%d.png" % (k + 1)), icon(k, name, False))
        sheet.blit(icon(k, name, True), (k % 4) * 128, (k // 4) * 128)
    site = out / "site"
    (site / APP_ID).mkdir(parents=True, exist_ok=True)
    (site / APP_ID / "compaign.html").write_text(catalogue_text())
    write_jpeg(site / APP_ID / "ads.jpg", sheet)
    small = Canvas(256, 256, (0, 0, 0, 255))
    small.blit(icon(0, "Ridge Archer", True), 0, 0)
    write_jpeg(site / "wrong_size_ads.jpg", small)
    for n in range(1, 6):
        pid = INST_GAMES[n - 1]
        title = names[pid]
        write_png(out / "inst" / ("%d.png" % n), poster(960, 540, title, "PLAY FREE", hue(n + 2), ""))
        write_jpeg(site / "inst" / ("%d.jpg" % n), poster(960, 540, title, "OUT NOW", hue(n + 2), "NEW"))
    (site / "config.json").write_text(json.dumps({"IsHoliday": False}) + "\n")


def house(out):
    looks = {"interstitial": ("HOUSE AD", (60, 80, 120)), "rewarded": ("WATCH AND WIN", (120, 70, 40)),
             "banner": ("FERNHOLLOW", (50, 90, 60))}
    for kind, (title, colour) in looks.items():
        for n in range(1, 4):
            if kind == "banner":
                c = poster(256, 256, "FH", "HUNT", hue(n), "")
            else:
                c = poster(960, 540, title, "FERNHOLLOW %d" % n, tuple(min(255, v + 20 * n) for v in colour), "AD")
            write_png(out / ("%s_%d.png" % (kind, n)), c)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=str(ROOT / "data"), help="the data folder to write into")
    data = pathlib.Path(ap.parse_args().data)
    promo(data / "promo")
    house(data / "ads" / "house")
    print("promo content written to %s" % data)


if __name__ == "__main__":
    main()
