#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into corpus/<target>/ from the examples and small made-up
inputs in the layout each target reads (see the targets' first lines). Run it again after changing a
target's input layout: python3 tests/fuzz/make_seeds.py"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
CODE_PAGES = [0, 936, 950, 949, 932, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
              874, 1200, 1201, 65001, 12581258, 64386438, -1, 12345]
CP = {cp: i for i, cp in enumerate(CODE_PAGES)}
# More choices than the registry has entries, so that every item gets seeds as the table grows.
ITEM_CHOICES = 64


def crc16_xmodem(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def frame(cmd, param=0, data=b"", device=1, sign=0xF400):
    head = struct.pack(">HIBHHH", sign, device, 0, cmd, param, len(data))
    head += bytes([sum(head) & 0xFF])
    return head + (data + struct.pack(">H", crc16_xmodem(data)) if data else b"")


def identity_payload(device_no=b"        00000001", board=101, version=0x2100, code_page=936):
    p = bytearray(256)
    p[0:3] = b"Q=Q"
    p[3:19] = device_no
    p[19:21] = struct.pack(">H", version)
    p[21:25] = bytes([127, 0, 0, 1])
    board_at = 3 + 16 + 2 + 4 + 8 + 7 * 2 + 2
    p[board_at] = board
    p[224:228] = struct.pack("<i", code_page)
    return bytes(p)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def example(name, lines=None):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        data = f.read()
    if lines is not None:
        data = b"\n".join(data.split(b"\n")[:lines]) + b"\n"
    return data


def sttp_frame():
    write("sttp_frame", "identity_request", frame(0x6551, 0, b"SYNCSTTP", device=0))
    write("sttp_frame", "identity_answer", frame(0x6551, 0, identity_payload()))
    write("sttp_frame", "identity_answer_utf8", frame(0x6551, 0, identity_payload(b"12345678", 1, 0x1400, 65001)))
    write("sttp_frame", "success", frame(0x7D1C, 7))
    write("sttp_frame", "error_reason_3", frame(0x7D1F, 7, b"\x03"))
    write("sttp_frame", "record_counts", frame(0x6552, 0, bytes(range(20))))
    write("sttp_frame", "short", frame(0x7D1C, 7)[:13])
    write("sttp_frame", "no_room_for_crc", frame(0x7D1C, 7, b"\x01")[:15])


def answers(action):
    out = b""
    for i in range(6):
        if action == 1:  # an upload: the record the scale sends, 512 bytes with a bit of everything
            record = bytes((i * 37 + j) & 0xFF for j in range(512))
            out += bytes([0x40]) + struct.pack(">H", len(record)) + record
        else:  # a download or a delete: the scale's success answer
            out += bytes([0x01, 0x00])
    return out + bytes([0x02, 0x01, 0x05])  # and an error answer with a reason


def item_answers():
    plu = example("plu_sample.txt", 4)
    generic = b"Code\tName\tValue\r\n1\tApple\t1.5\r\n2\tPear\t2\r\n"
    for choice in range(ITEM_CHOICES):
        for action in range(3):
            seed = bytes([choice, action, 2]) + struct.pack(">H", 0x2100) + bytes([CP[936]])
            if action == 0:
                body = plu if choice == 0 else generic
                seed += struct.pack(">H", len(body)) + body + bytes([CP[65001]])
            if action == 1:
                seed += bytes([3])
            write("item_answers", f"type{choice:02d}_action{action}", seed + answers(action))


def import_file():
    rows = ("\n".join("\t".join(v for v in r) for r in [
        ["1", "Apple", "1.25", "2026-12-13 10:00:00", "0", "12345678", "<B>bold</B>{$0D}{$0A}", "-1", "99999999"],
        ["2", "梨", "0", "2026-01-01", "1", "0", "x", "3", "7"],
        ["65535", "", "12.5", "", "2", "1", "", "0", "1"],
    ])).encode()
    for choice in range(ITEM_CHOICES):
        for mode in (2, 3, 6):  # task or stream mode, own header, with or without a mark
            head = bytes([choice, mode, CP[936], CP[65001]]) + struct.pack(">H", 0x2100)
            write("import_file", f"type{choice:02d}_mode{mode}", head + b"\xff\xff\xff\xff" + rows)
    write("import_file", "plu_sample_task", bytes([0, 0, CP[936], CP[0]]) + struct.pack(">H", 0x2100) +
          example("plu_sample.txt", 12))
    write("import_file", "plu_sample_stream", bytes([0, 1, CP[936], CP[0]]) + struct.pack(">H", 0x2100) +
          example("plu_sample.txt", 12))


def label_file():
    for name in ("price_label.txt", "cjk_label.txt"):
        write("label_file", name, example(name))


def config_file():
    write("config_file", "system", b"[System]\nSyncTimeOut=300\nSyncTryCount=2\nGetDeviceTimeOut=200\n"
                                   b"GetDeviceTryCount=2\nGetParamTryCount=3\n")
    write("config_file", "tcp", b"[tcp]\r\nport=7002\r\n")
    write("config_file", "odd", b"; comment\n[System]\nSyncTimeOut = -5\nSyncTryCount=99999999999\n[tcp]\nport=x\n")


def note_markup():
    for i, text in enumerate(["<B>Hello</B>{$0D}{$0A}World<U>u</U><D>d</D><N>n",
                              "\x1f1bold\x1f0\r\nline\t2\x1f3",
                              "{$09}<b><B></B></U>{$0"]):
        write("note_markup", f"text{i}", text.encode("utf-16-le"))


def font_ini():
    success = bytes([0x01, 0x00])  # an answer: the scale's success with the packet's Param
    inis = {
        "utf8": (1, 65001, b"[1]\n40A0=a.bin\n40A1=b.ttf\n40A2=empty\n[CodePage]\n1=936\n"),
        "utf16_mark": (0, 0, b"\xff\xfe" + "[0]\r\n40a0 = a.bin\r\n[codepage]\r\n0=0x4E4\r\n".encode("utf-16-le")),
        "gbk": (2, 936, "; 字体\n[2]\n40B0=b.ttf\n[CodePage]\n2=936\n2=x\n".encode("gbk")),
        "odd": (3, 65001, b"[3]\nzz=a.bin\n0xFFFFFFFFFF=b.ttf\n40A0=../a.bin\n[CodePage\n3=-1\n"),
        "missing_file": (1, 0, b"[1]\n40A0=nothing.bin\n"),
    }
    for name, (language, code_page, text) in inis.items():
        seed = bytes([language, CP[code_page]]) + struct.pack(">H", len(text)) + text
        write("font_ini", name, seed + success * 8 + bytes([0x02, 0x01, 0x05]))


if __name__ == "__main__":
    shutil.rmtree(os.path.join(HERE, "corpus"), ignore_errors=True)
    for make in (sttp_frame, item_answers, import_file, label_file, config_file, note_markup, font_ini):
        make()
