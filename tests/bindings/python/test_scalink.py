"""The Python binding against libscalink and the scalesim program on loopback.

Run by ctest with: SCALINK_LIBRARY (the built library), SCALINK_CONFIG (short time-outs), SCALESIM,
SCALINK_CLI, SCALINK_CODE_TEXTS (prints SDK_CodeText for every code), SCALINK_EXAMPLES, and the
staged package on PYTHONPATH.
"""
import ctypes
import gc
import os
import random
import subprocess
import tempfile
import threading
import time
import unittest
import weakref

import scalink
from scalink import _codes, _native

EXAMPLES = os.environ.get("SCALINK_EXAMPLES", "")
PLU_SAMPLE = os.path.join(EXAMPLES, "plu_sample.txt")


class CodesAndRecords(unittest.TestCase):
    def test_code_texts_equal_the_headers_for_every_code(self):
        output = subprocess.run([os.environ["SCALINK_CODE_TEXTS"]], check=True, capture_output=True).stdout
        lines = output.decode("utf-8").splitlines()
        self.assertGreater(len(lines), 1024)
        for line in lines:
            code, text = line.split("\t", 1)
            self.assertEqual(scalink.code_text(int(code)), text, "code " + code)

    def test_error_carries_code_and_text(self):
        error = scalink.ScalinkError(269, "read PLU")
        self.assertEqual((error.code, error.text), (269, scalink.code_text(269)))
        self.assertIn("(code 269)", str(error))

    def test_records_are_checked_against_the_header(self):
        self.assertEqual(_native.RECORDS["TSDKDeviceInfo"].AContext.offset, 225)
        _native.check_records()  # as declared: no complaint
        cases = [
            ("a size differs", {"TSDKDeviceInfo": 258}, {}),
            ("an offset differs", {}, {("TSDKDeviceInfo", "PrinterKm"): 53}),
            ("a record has no declaration", {"TSDKNewRecord": 8}, {}),
        ]
        for name, sizes, offsets in cases:
            with self.subTest(name), _patched(_codes.RECORD_SIZES, sizes), _patched(_codes.FIELD_OFFSETS, offsets):
                with self.assertRaises(RuntimeError):
                    _native.check_records()

    def test_data_types_and_addresses(self):
        self.assertEqual([scalink.data_type_code(n) for n in ("plu", "PLU", "note1", "label-file", 8195)],
                         [0, 0, 5, 0x2002, 8195])
        self.assertRaises(ValueError, scalink.data_type_code, "plus")
        self.assertEqual(scalink.address_value("192.168.1.100"), 0xC0A80164)
        self.assertEqual(scalink.address_text(0x7F000001), "127.0.0.1")
        for bad in ("1.2.3", "1.2.3.256", "a.b.c.d", -1, 1 << 32):
            with self.subTest(bad=bad):
                self.assertRaises(ValueError, scalink.address_value, bad)


class _patched:
    """Adds entries to a dictionary for the time of a with block."""

    def __init__(self, table, entries):
        self.table, self.entries, self.saved = table, entries, dict(table)

    def __enter__(self):
        self.table.update(self.entries)

    def __exit__(self, *exc):
        self.table.clear()
        self.table.update(self.saved)


def start_scalesim(directory, count):
    """scalesim with count scales on a loopback section no other process serves: (process, section)."""
    for _ in range(50):
        section = "127.%d.%d." % (random.randint(1, 254), random.randint(1, 254))
        log = os.path.join(directory, "scalesim.log")
        with open(log, "w") as out:
            process = subprocess.Popen(
                [os.environ["SCALESIM"], "--count", str(count), "--first", section + "1", "--no-broadcast", "--quiet",
                 "--firmware-version", "0x1500", "--board-type", "1", "--print-length", "12345", "--plu-storage", "4000",
                 "--device-no", "SIM-0042", "--mac", "02:00:5E:10:20:30", "--code-page", "936"],
                stdout=out, stderr=subprocess.STDOUT)
        for _ in range(250):
            with open(log) as f:
                text = f.read()
            if "ready:" in text or process.poll() is not None:
                break
            time.sleep(0.02)
        if "ready:" in text and "sections: " + section + "255" in text:
            return process, section
        process.kill()
        process.wait()
    raise RuntimeError("no free loopback section for scalesim")


def write_plu_file(path, count):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("LFCode\tName1\tUnitPrice\r\n")
        f.writelines("%d\tItem %d\t%d.25\r\n" % (n, n, n % 1000) for n in range(1, count + 1))


class AgainstTheEmulator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.sim, cls.section = start_scalesim(cls.dir.name, 3)

    @classmethod
    def tearDownClass(cls):
        cls.sim.terminate()
        cls.sim.wait()
        cls.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def scale(self, n):
        return scalink.Scale(self.section + str(n))

    def test_discover_finds_the_three_scales(self):
        found = scalink.discover(self.section + "255")
        self.assertEqual(sorted(s.address for s in found), [self.section + str(n) for n in (1, 2, 3)])
        self.assertEqual(scalink.discover(self.section + "255", limit=1)[0].address[:len(self.section)], self.section)

    def test_identity_fields(self):
        identity = self.scale(2).identity()
        self.assertEqual((identity.address, identity.port), (self.section + "2", 7001))
        self.assertEqual((identity.device_no, identity.mac_address), ("SIM-0042", "02:00:5E:10:20:30"))
        self.assertEqual((identity.version, identity.board_type, identity.plu_storage), (0x1500, 1, 4000))
        self.assertAlmostEqual(identity.printer_km, 12.345)
        # The by-value form returns the 257-byte record through a hidden result pointer.
        by_value = scalink.library().SDK_GetDeviceInfo(scalink.address_value(self.section + "2"))
        self.assertEqual((by_value.ProtocolType, by_value.Version, by_value.PrinterKm), (1, 0x1500, 12.345))
        self.assertEqual(scalink.library().SDK_GetDeviceInfo(scalink.address_value(self.section + "200")).Addr, 0)

    def test_push_pull_and_delete_300_plus_byte_for_byte(self):
        reports = []
        scale = self.scale(1)
        scale.push("plu", PLU_SAMPLE, progress=lambda done, total: reports.append((done, total)))
        self.assertEqual(reports[0], (0, 300))
        self.assertEqual(reports[-1], (300, 300))
        scale.pull("plu", self.path("pulled.txt"))
        with open(PLU_SAMPLE, "rb") as pushed, open(self.path("pulled.txt"), "rb") as pulled:
            sample = pushed.read()
            self.assertEqual(pulled.read(), sample)
        scale.delete("plu")
        scale.pull("plu", self.path("emptied.txt"))
        with open(self.path("emptied.txt"), "rb") as emptied:
            self.assertEqual(emptied.read(), sample[:sample.index(b"\n") + 1])  # the header line alone

    def test_one_plu_read_and_delete(self):
        scale = self.scale(2)
        scale.push("plu", PLU_SAMPLE)
        with open(PLU_SAMPLE, encoding="utf-8-sig") as f:
            header, first = f.readline(), f.readline()
        number = int(first.split("\t")[0])
        scale.read_plu(number, self.path("one.txt"))
        with open(self.path("one.txt"), encoding="utf-8-sig") as f:
            one = dict(zip(f.readline().rstrip("\r\n").split("\t"), f.readline().rstrip("\r\n").split("\t")))
        pushed = dict(zip(header.rstrip("\r\n").split("\t"), first.rstrip("\r\n").split("\t")))
        for column in ("LFCode", "ItemCode", "Name1", "Name2", "UnitPrice", "ProducedDateTime"):
            self.assertEqual(one[column], pushed[column], column)
        scale.delete_plu(number)
        with self.assertRaises(scalink.ScalinkError) as refused:
            scale.read_plu(number, self.path("gone.txt"))
        self.assertEqual((refused.exception.code, refused.exception.text), (269, scalink.code_text(269)))

    def test_an_absent_scale_is_error_264_with_its_text(self):
        with self.assertRaises(scalink.ScalinkError) as absent:
            self.scale(200).push("plu", PLU_SAMPLE)
        self.assertEqual(absent.exception.code, 264)
        self.assertEqual(absent.exception.text, "no scale answered the identity request")
        self.assertRaises(scalink.ScalinkError, self.scale(200).identity)

    def test_http_cache_through_a_host_stream_equals_the_cli(self):
        cached = scalink.http_cache("plu", PLU_SAMPLE)
        subprocess.run([os.environ["SCALINK_CLI"], "httpcache", "plu", PLU_SAMPLE, self.path("cli.bin")],
                       check=True, capture_output=True)
        with open(self.path("cli.bin"), "rb") as f:
            self.assertEqual(cached, f.read())
        self.assertEqual(len(cached), 300 * 512)
        # The 8-bit form takes a pointer to the stream pointer.
        chunks = []
        stream = _native.TSDKHostStream(None, _native.HostStreamClear(lambda _: chunks.clear()),
                                        _native.HostStreamWrite(lambda _, data, n: chunks.append(ctypes.string_at(data, n)) or n))
        pointer = ctypes.pointer(stream)
        self.assertEqual(scalink.library().SDK_GetHttpStream(os.fsencode(PLU_SAMPLE), ctypes.byref(pointer), 0), 1)
        self.assertEqual(b"".join(chunks), cached)
        with self.assertRaises(ValueError):
            scalink.http_cache("plu", self.path("missing.txt"))

    def test_a_stopped_task_reports_nothing_more(self):
        write_plu_file(self.path("stop.txt"), 20000)
        reports = []
        started = threading.Event()

        def progress(done, total):
            reports.append(done)
            if done >= 100:
                started.set()

        task = self.scale(3).start(0, "plu", self.path("stop.txt"), progress)
        self.assertTrue(started.wait(60))
        task.stop()
        self.assertTrue(task.done)
        seen = len(reports)
        with self.assertRaises(scalink.TaskStopped):
            task.wait()
        time.sleep(0.3)  # a report after the stop would arrive in this time
        self.assertEqual(len(reports), seen)
        self.assertLess(reports[-1], 20000)

    def test_a_progress_callable_that_raises_stops_the_task(self):
        def progress(done, total):
            if done >= 50:
                raise RuntimeError("host failure at %d" % done)

        task = self.scale(1).start(0, "plu", PLU_SAMPLE, progress)
        with self.assertRaisesRegex(RuntimeError, "host failure at 50"):
            task.wait(60)
        self.assertTrue(task.done)

    def test_the_callback_outlives_a_garbage_collection_during_a_20000_plu_push(self):
        write_plu_file(self.path("many.txt"), 20000)
        reports = []

        def progress(done, total):
            reports.append((done, total))
            if done % 2000 == 0:
                gc.collect()  # on the task's thread, in the middle of the transfer

        # The caller keeps no Task: only the binding keeps the callback alive until the task ended.
        task = weakref.ref(self.scale(3).start(0, "plu", self.path("many.txt"), progress))
        deadline = time.monotonic() + 120
        while task() is not None and time.monotonic() < deadline:
            gc.collect()
            time.sleep(0.05)
        self.assertIsNone(task(), "the task did not end")
        self.assertEqual(reports[-1], (20000, 20000))


if __name__ == "__main__":
    unittest.main()
