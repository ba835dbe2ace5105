#!/usr/bin/env python3
"""Writes the seed corpora fuzz/corpus/<target>/ from the game's own files.

    fuzz/make-seeds.py GAME_DIR USER_DAT SMALL_PAK

GAME_DIR is a built runtime folder (build/game); USER_DAT a profile file
written by the game (totem-save-crash leaves one); SMALL_PAK a pack of a few
small files made with totem-pak. Each corpus gets a few shipped files and
damaged copies of them: cut short, bytes flipped, counts and sizes made huge.
The pictures are drawn here, one per layout the decoders read. Seeds found by
fuzzing are added beside these by hand and kept.
"""
import os
import random
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def damaged(target, name, data, seed):
    """The file as shipped, then cut in half, cut to one byte short and with
    a few bytes flipped."""
    rng = random.Random(seed)
    put(target, name, data)
    put(target, name + ".half", data[: len(data) // 2])
    put(target, name + ".short", data[:-1])
    flipped = bytearray(data)
    for _ in range(max(1, len(data) // 200)):
        flipped[rng.randrange(len(flipped))] ^= 1 << rng.randrange(8)
    put(target, name + ".flipped", bytes(flipped))


def xml_seeds(target, name, data, seed):
    damaged(target, name, data, seed)
    text = data.decode("latin-1")
    # Numbers nothing can hold, an unclosed element and one without a root.
    huge = text.replace('"', '"1e39 -1e39 ', 8).encode("latin-1")
    put(target, name + ".huge", huge)
    put(target, name + ".open", data.rsplit(b"</", 1)[0])
    put(target, name + ".noroot", data.split(b">", 2)[-1])


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events):
    """A track chunk of (tick, bytes) events, in time order."""
    data, now = bytearray(), 0
    for tick, event in sorted(events, key=lambda e: e[0]):
        data += varlen(tick - now) + event
        now = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def players_chart():
    """A chart laid out as players' own songs are: a tempo track with a
    change, a named guitar part with four difficulties an octave apart whose
    notes end with note-ons of velocity 0 under running status, star power,
    and a drums part on the same numbers."""
    name = lambda text: b"\xff\x03" + varlen(len(text)) + text
    tempo = [(0, name(b"tempo")), (0, b"\xff\x51\x03\x07\xa1\x20"), (1920, b"\xff\x51\x03\x03\xd0\x90")]
    guitar = [(0, name(b"PART GUITAR")), (0, bytes([0x90, 116, 100])), (7680, bytes([116, 0]))]
    drums = [(0, name(b"PART DRUMS"))]
    for d, base in enumerate([60, 72, 84, 96]):
        for lane in range(5):
            tick = 480 + d * 1920 + lane * 240
            held = 600 if lane == 0 else 60
            guitar += [(tick, bytes([0x90, base + lane, 100])), (tick + held, bytes([base + lane, 0]))]
            drums += [(tick + 120, bytes([0x99, base + lane, 90])), (tick + 180, bytes([0x89, base + lane, 0]))]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, 480)
    return header + track(tempo) + track(guitar) + track(drums)


def players_sections_chart():
    """Players' section marks on an events track, as text, lyric and marker
    events, after a tempo change; one overlong, one not UTF-8, one empty."""
    text = lambda kind, body: bytes([0xFF, kind]) + varlen(len(body)) + body
    tempo = [(0, b"\xff\x03\x05tempo"), (0, b"\xff\x51\x03\x07\xa1\x20"), (960, b"\xff\x51\x03\x03\xd0\x90")]
    guitar = [(0, b"\xff\x03\x0bPART GUITAR"), (1920, bytes([0x90, 84, 100])), (2040, bytes([0x80, 84, 64]))]
    events = [(0, b"\xff\x03\x06EVENTS"), (0, text(0x01, b"[section Intro]")), (1920, text(0x01, b"[prc_verse_1]")),
              (2400, text(0x05, b"[section Chorus 1]")), (2880, text(0x06, b"[section " + b"x" * 90 + b"]")),
              (3360, text(0x01, b"[section Caf\xe9]")), (3840, text(0x01, b"[section ]"))]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, 480)
    return header + track(tempo) + track(guitar) + track(events)


def bmp(width, height, bpp, top_down=False, masks=None, palette=None):
    stride = ((width * bpp + 31) // 32) * 4
    rows = []
    for y in range(height):
        row = bytearray()
        if bpp < 8:
            bits = 0
            nbits = 0
            for x in range(width):
                bits = (bits << bpp) | ((x + y) % (1 << bpp))
                nbits += bpp
                if nbits == 8:
                    row.append(bits)
                    bits = nbits = 0
            if nbits:
                row.append(bits << (8 - nbits))
        else:
            for x in range(width):
                v = (x * 37 + y * 91) & 0xFFFFFFFF
                row += struct.pack("<I", v | 0x80000000)[: bpp // 8]
        rows.append(bytes(row) + b"\0" * (stride - len(row)))
    pixels = b"".join(rows)
    compression = 3 if masks else 0
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    pal = b""
    if bpp <= 8:
        count = palette or (1 << bpp)
        pal = b"".join(struct.pack("<BBBB", i * 7 & 255, i * 13 & 255, i * 29 & 255, 0) for i in range(count))
    header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bpp, compression,
                         len(pixels), 2835, 2835, palette or 0, 0)
    offset = 14 + len(header) + len(extra) + len(pal)
    body = header + extra + pal + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def tga(width, height, kind, bits, rle=False, descriptor=0, mapped=None):
    map_bytes = b""
    map_spec = struct.pack("<HHB", 0, 0, 0)
    if mapped:
        map_spec = struct.pack("<HHB", 0, mapped, 24)
        map_bytes = b"".join(struct.pack("<BBB", i * 5 & 255, i * 11 & 255, i * 17 & 255) for i in range(mapped))
    size = (bits + 7) // 8
    pixels = [struct.pack("<I", ((x // 3) * 0x010203 + y * 0x300000) | 0xFF000000)[:size]
              if not mapped else bytes([(x + y) % mapped]) for y in range(height) for x in range(width)]
    if rle:
        body = b""
        i = 0
        while i < len(pixels):
            run = 1
            while i + run < len(pixels) and run < 128 and pixels[i + run] == pixels[i]:
                run += 1
            if run > 1:
                body += bytes([0x80 | (run - 1)]) + pixels[i]
                i += run
            else:
                body += b"\0" + pixels[i]
                i += 1
    else:
        body = b"".join(pixels)
    image_type = kind + (8 if rle else 0)
    header = struct.pack("<BBB", 2, 1 if mapped else 0, image_type) + map_spec + \
        struct.pack("<HHHHBB", 0, 0, width, height, bits, descriptor)
    return header + b"id" + map_bytes + body


def chart_seeds():
    """A player's text chart as charting tools write it, its damaged copies,
    one with Windows line ends and a byte order mark, and numbers and counts
    past every limit."""
    chart = (b"[Song]\n{\n  Name = \"Night Drive\"\n  Artist = \"The Lanes\"\n  Offset = 0.25\n"
             b"  Resolution = 192\n}\n[SyncTrack]\n{\n  0 = TS 4\n  0 = B 120000\n  768 = B 145500\n}\n"
             b"[Events]\n{\n  0 = E \"section Intro\"\n  768 = E \"section Verse 1\"\n}\n")
    for block in (b"EasySingle", b"MediumSingle", b"HardSingle", b"ExpertSingle"):
        chart += b"[" + block + b"]\n{\n"
        for i in range(12):
            chart += b"  %d = N %d %d\n" % (192 * (i + 1), i % 5 if i % 4 else 7, 300 * (i % 3))
        chart += b"  384 = N 5 0\n  576 = N 6 0\n  192 = S 2 768\n}\n"
    chart += b"[ExpertDrums]\n{\n  192 = N 0 0\n}\n"
    damaged("chart", "notes.chart", chart, 70)
    put("chart", "windows.chart", b"\xef\xbb\xbf" + chart.replace(b"\n", b"\r\n").replace(b"  ", b"\t"))
    put("chart", "huge.chart", b"[Song]\n{\n  Resolution = 99999999999\n}\n[SyncTrack]\n{\n  0 = B 1\n}\n"
        b"[ExpertSingle]\n{\n  99999999999999999999 = N 0 0\n  5 = N 0 -1\n  7 = N 1 1099511627776\n}\n")
    put("chart", "open.chart", b"[ExpertSingle]\n{\n  0 = N 0 0\n[HardSingle]\n")
    put("chart", "junk.chart", bytes(range(1, 256)) * 4)


def picture_seeds():
    put("bmp", "pal1.bmp", bmp(13, 5, 1))
    put("bmp", "pal4.bmp", bmp(9, 4, 4, palette=10))
    put("bmp", "pal8.bmp", bmp(7, 6, 8, top_down=True))
    put("bmp", "rgb16.bmp", bmp(5, 3, 16))
    put("bmp", "rgb24.bmp", bmp(6, 4, 24))
    put("bmp", "rgb32.bmp", bmp(4, 4, 32))
    put("bmp", "fields16.bmp", bmp(5, 5, 16, masks=[0xF800, 0x07E0, 0x001F]))
    put("bmp", "fields32.bmp", bmp(3, 7, 32, masks=[0xFF0000, 0xFF00, 0xFF]))
    big = bytearray(bmp(4, 4, 24))
    struct.pack_into("<ii", big, 18, 16384, 2048)  # asks for far more rows than it holds
    put("bmp", "huge.bmp", bytes(big))
    short = bmp(6, 4, 24)
    put("bmp", "short.bmp", short[: len(short) - 5])

    put("tga", "true24.tga", tga(6, 4, 2, 24))
    put("tga", "true32_top.tga", tga(5, 3, 2, 32, descriptor=0x28))
    put("tga", "true16_right.tga", tga(4, 4, 2, 16, descriptor=0x10))
    put("tga", "grey8.tga", tga(7, 2, 3, 8))
    put("tga", "mapped.tga", tga(6, 5, 1, 8, mapped=12))
    put("tga", "rle24.tga", tga(9, 4, 2, 24, rle=True))
    put("tga", "rle_mapped.tga", tga(8, 3, 1, 8, rle=True, mapped=6))
    big = bytearray(tga(3, 3, 2, 24, rle=True))
    struct.pack_into("<HH", big, 12, 8192, 4096)  # millions of pixels from a few packets
    put("tga", "huge_rle.tga", bytes(big))
    short = tga(6, 4, 2, 24)
    put("tga", "short.tga", short[:-4])


def song_cache(songs):
    """A songcache.bin as the song library writes it: a header over the songs'
    bytes (stamp, file count, ten texts, five numbers, band files,
    difficulties), with its checksum."""
    def text(t):
        return struct.pack("<I", len(t)) + t
    body = b""
    for folder, title, problem, band, difficulties in songs:
        body += struct.pack("<QI", 0x1234 + len(body), 5)
        for t in [folder, title, b"Band", b"", b"", b"2001", b"", b"", problem, b"guitar.ogg" if band else b""]:
            body += text(t)
        body += struct.pack("<iiiii", -20, 180000, -1, 4, 0 if problem else 1)
        body += struct.pack("<I", len(band)) + b"".join(text(b) for b in band) + struct.pack("<I", difficulties)
    mask = (1 << 64) - 1
    h = 0xcbf29ce484222325
    whole = len(body) // 8 * 8
    for at in range(0, whole, 8):
        h = ((h ^ struct.unpack_from("<Q", body, at)[0]) * 0x100000001b3) & mask
        h ^= h >> 29
    for b in body[whole:]:
        h = ((h ^ b) * 0x100000001b3) & mask
    return b"TRSONGS\n" + struct.pack("<IIQQ", 1, len(songs), len(body), h) + body


def main():
    game, user_dat, pak = sys.argv[1:4]
    media = os.path.join(game, "media")
    xml_seeds("xml", "res.xml", read(os.path.join(game, "res.xml")), 1)
    xml_seeds("gui", "gui.xml", read(os.path.join(game, "gui.xml")), 2)
    xml_seeds("levels", "levels.xml", read(os.path.join(media, "levels.xml")), 3)
    xml_seeds("skins", "skins.xml", read(os.path.join(media, "skins.xml")), 4)
    effects = os.path.join(os.path.dirname(ROOT), "..", "assets", "effects")
    for i, name in enumerate(["line.xml", "button.xml", "note_star.xml"]):
        xml_seeds("effect", name, read(os.path.join(effects, name)), 10 + i)
    for name in ["map.xml", "water.xml", "impulse_longnote.xml", "bonus50_pick.xml"]:
        put("effect", name, read(os.path.join(effects, name)))

    fonts = os.path.join(media, "fonts")
    for i, name in enumerate(["font_main.fnt", "font_menu.fnt"]):
        damaged("fnt", name, read(os.path.join(fonts, name)), 20 + i)
    table = bytearray(read(os.path.join(fonts, "font_main.fnt")))
    struct.pack_into("<ii", table, 8, 0x7FFFFFFF, 0x7FFFFFFF)  # counts nothing can hold
    put("fnt", "huge_count.fnt", bytes(table))
    struct.pack_into("<ii", table, 8, -5, -1)
    put("fnt", "negative_count.fnt", bytes(table))

    text = read(os.path.join(media, "StringE.dat"))
    damaged("stringe", "StringE.dat", text, 30)
    put("stringe", "big_endian.dat", bytes(b for i in range(0, len(text) - 1, 2) for b in (text[i + 1], text[i])))
    put("stringe", "no_mark.dat", text[2:])
    put("stringe", "lone_surrogates.dat", b"\xff\xfe" + "999 x\r\n-12 y\r\n".encode("utf-16-le") + b"\x00\xd8\x00\xdc\x41\x00")

    options = read(os.path.join(game, "options.dat"))
    put("options", "options.dat", options)
    put("options", "short.dat", options[:3])
    put("options", "long.dat", options + b"\0\0")
    put("options", "nan.dat", b"\x00\x00\xc0\x7f\x01")
    put("options", "loud.dat", struct.pack("<f", 7.5) + b"\x02")

    put("timing", "timing.ini", b"# written by the game\naudio_offset_ms = 35\nvideo_offset_ms = -20\n")
    put("timing", "odd.ini", b"  audio_offset_ms=+999\r\nvideo_offset_ms = 1.5\nmetronome = on\n= 4\n")
    put("timing", "junk.ini", bytes(range(256)))
    put("songscores", "songscores.txt", b"# results\nAnn\tSurf\texpert\t1234\t97\t3\nBob\ttwo%09words\teasy\t5\t100\t0\r\n")
    put("songscores", "odd.txt", b"Ann\tSurf\tnightmare\t1\t2\t3\n%zz\tx\thard\t1\t1\t1\nAnn\tSurf\teasy\t99999999999999\t1\t1\n")

    damaged("songcache", "songcache.bin", song_cache([
        (b"/songs/Artist/Album/one", b"One", b"", [b"song.ogg", b"drums.opus"], 0b1011),
        (b"/songs/Caf\xe9", b"Caf\xc3\xa9", b"no notes.mid or notes.chart (the chart) in the folder", [], 0),
        (b"/songs/two", b"Two", b"", [b"guitar.ogg"], 0b1000)]), 60)
    put("songcache", "empty.bin", song_cache([]))

    put("songini", "song.ini", b"[song]\nname = Night Drive\nartist = The Lanes\nalbum = Roads\ngenre = rock\n"
        b"year = 2019\ndelay = -120\ncharter = someone\nsong_length = 201000\n")
    put("songini", "odd.ini", b"\xef\xbb\xbf; made by hand\r\n[Song]\r\n  NAME\t=  Caf\xe9 \r\nArtist=\r\n"
        b"delay = 12.5\r\n[other]\r\nname = no\r\n=7\r\n[broken\r\n")
    put("songini", "junk.ini", bytes(range(256)))
    put("songini", "fields.ini", b"[song]\nname = Tune\nfrets = hand\npreview_start_time = 41000\n"
        b"diff_guitar = 7\nsong_length = -3\nyear = , 1999\nloading_phrase = Tune up first!\n")

    damaged("userdat", "User.dat", read(user_dat), 40)
    damaged("pak", "small.pak", read(pak), 50)
    songs = os.path.join(media, "songs")
    for i, song in enumerate(["moonlit_shore", "sunrise_skank"]):
        damaged("midi", song + ".mid", read(os.path.join(songs, song, "notes.mid")), 60 + i)
    damaged("midi", "players_chart.mid", players_chart(), 62)
    damaged("midi", "players_sections.mid", players_sections_chart(), 63)
    chart_seeds()
    picture_seeds()


if __name__ == "__main__":
    main()
