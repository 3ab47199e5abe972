"""Scalink in Python's idiom: scales by address, tasks that raise on failure, a progress callable."""
import atexit
import ctypes
import os
import threading
from dataclasses import dataclass
from typing import Callable, List, Optional, Union

from . import _codes, _native

Address = Union[str, int]
Progress = Callable[[int, int], None]

_library = None
_library_lock = threading.Lock()


def library() -> ctypes.CDLL:
    """The loaded libscalink with its exports declared (loaded on first use)."""
    global _library
    with _library_lock:
        if _library is None:
            _library = _native.load()
            atexit.register(_stop_running_tasks)
        return _library


def code_text(code: int) -> str:
    """The English text of a progress or error code, the same as the C header's SDK_CodeText."""
    entry = _codes.CODES.get(code)
    return entry[1] if entry else _codes.UNKNOWN_CODE_TEXT


class ScalinkError(Exception):
    """A task or call ended with an error code; code and text say why."""

    def __init__(self, code: int, action: str = ""):
        self.code = code
        self.text = code_text(code)
        super().__init__("%s%s (code %d)" % (action + ": " if action else "", self.text, code))


class TaskStopped(Exception):
    """The task was stopped before it finished."""


def address_value(address: Address) -> int:
    """The address as the library takes it: the first octet in the most significant byte."""
    if isinstance(address, int):
        if not 0 <= address <= 0xFFFFFFFF:
            raise ValueError("not an IPv4 address: %r" % address)
        return address
    parts = address.split(".")
    if len(parts) != 4 or not all(p.isdigit() and int(p) <= 255 for p in parts):
        raise ValueError("not an IPv4 address: %r" % address)
    value = 0
    for part in parts:
        value = value << 8 | int(part)
    return value


def address_text(value: int) -> str:
    return "%d.%d.%d.%d" % (value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255)


def data_type_code(data_type: Union[str, int]) -> int:
    """A data-type code from its header name without SDK_DT_ ("plu", "note1", "label-file") or a number."""
    if isinstance(data_type, int):
        return data_type
    key = data_type.strip().upper().replace("-", "_")
    if key not in _codes.DATA_TYPES:
        raise ValueError("unknown data type %r; known: %s"
                         % (data_type, ", ".join(sorted(n.lower() for n in _codes.DATA_TYPES))))
    return _codes.DATA_TYPES[key]


def _text(raw: "ctypes.Array[ctypes.c_uint8]") -> str:
    return bytes(raw).split(b"\0", 1)[0].decode("latin-1")


@dataclass
class ScaleIdentity:
    """What a scale says about itself in its identity answer."""
    address: str
    port: int
    device_no: str
    version: int
    language_id: int
    key_id: int
    plu_storage: int
    note_storage: List[int]
    board_type: int
    print_enable_date: bytes
    printer_km: float
    printer_paper_count: int
    ethernet_mode: int
    mac_address: str
    context_reserve: bytes

    @classmethod
    def from_record(cls, info: "_native.TSDKDeviceInfo") -> "ScaleIdentity":
        return cls(address_text(info.Addr), info.Port, _text(info.DeviceNo), info.Version, info.LanguageID,
                   info.KeyID, info.PLUStorage,
                   [info.Note1Storage, info.Note2Storage, info.Note3Storage, info.Note4Storage],
                   info.BoardType, bytes(info.PrintEnableDate), info.PrinterKm, info.PrinterPaperCount,
                   info.EthernetMode, _text(info.MacAddr), bytes(info.AContext.Reserve))


def discover(section: Address, limit: int = 256) -> List[ScaleIdentity]:
    """Every scale that answers a search sent to section (a broadcast address such as 192.168.1.255),
    in the order they answered, at most limit. Blocks until the network has been silent for
    GetDeviceTimeOut milliseconds."""
    found = (_native.TSDKDeviceInfo * limit)()
    count = library().SDK_GetNetworkSectionDevicesInfo(address_value(section), found, limit)
    return [ScaleIdentity.from_record(found[i]) for i in range(count)]


# Tasks still running, with their callbacks: kept until the task's thread has ended even when the
# caller drops every Task object.
_running = set()
_running_lock = threading.Lock()


def _stop_running_tasks() -> None:
    """At exit, while Python can still run their callbacks: the library would stop them when it is
    unloaded, after the interpreter has gone."""
    with _running_lock:
        tasks = list(_running)
    for task in tasks:
        task.stop()


class Task:
    """One running job against one scale. wait() returns when it finished and raises when it failed."""

    def __init__(self, address: int, proc_type: int, data_type: int, file_name: Optional[str],
                 progress: Optional[Progress]):
        self._progress = progress
        self._last_code = 0
        self._finished = False  # the task reported 0: all data handled
        self._callback_thread = None  # the thread inside the progress callable
        self._handle = None
        self._progress_failure = None
        self._stopped = False
        self._ended = threading.Event()
        self._lock = threading.Lock()
        self._callback = _native.TSDKOnProgressEvent(self._on_progress)
        name = _native.utf16(file_name)
        handle = library().SDK_ExecTask(address, proc_type, data_type, name, self._callback, None)
        if handle == _native.SDK_NO_TASK:
            self._ended.set()
            raise ScalinkError(self._last_code, "no task")
        self._handle = handle
        with _running_lock:
            _running.add(self)
        if self._progress_failure is not None:  # it failed before the handle was known
            library().SDK_StopTask(handle)
        threading.Thread(target=self._watch, name="scalink task %#x" % handle, daemon=True).start()

    def _on_progress(self, code: int, index: int, total: int, _user: Optional[int]) -> None:
        # On the task's thread; the transfer waits for this, so it stays short.
        if code != 1:
            self._last_code = code
            self._finished = code == 0
        elif self._progress is not None and self._progress_failure is None:
            self._callback_thread = threading.get_ident()
            try:
                self._progress(index, total)
            except BaseException as failure:  # nothing may propagate into the library
                self._progress_failure = failure
                if self._handle is not None:
                    library().SDK_StopTask(self._handle)
            finally:
                self._callback_thread = None

    def _watch(self) -> None:
        library().SDK_WaitForTask(self._handle)  # ctypes lets go of the GIL while it waits
        with self._lock:
            self._finish()

    def _finish(self) -> None:
        self._ended.set()
        with _running_lock:
            _running.discard(self)

    @property
    def done(self) -> bool:
        return self._ended.is_set()

    def stop(self) -> None:
        """Asks the task to stop and returns once it has ended; then it reports nothing more. Called
        from the task's own progress callable it returns at once (the task ends after the call)."""
        if self._callback_thread == threading.get_ident():
            self._stopped = True
            if self._handle is not None:
                library().SDK_StopTask(self._handle)
            else:
                self._progress_failure = TaskStopped("the task was stopped")
            return
        with self._lock:
            if not self._ended.is_set():
                self._stopped = True
                library().SDK_StopTask(self._handle)
        self._ended.wait()

    def wait(self, timeout: Optional[float] = None) -> None:
        """Blocks until the task ended: returns if it finished, raises ScalinkError with the code that
        ended it, or TaskStopped. With a timeout that passes first, raises TimeoutError."""
        if not self._ended.wait(timeout):
            raise TimeoutError("the task is still running")
        if self._progress_failure is not None and not isinstance(self._progress_failure, TaskStopped):
            raise self._progress_failure
        if self._last_code != 0:
            raise ScalinkError(self._last_code)
        if self._stopped and not self._finished:
            raise TaskStopped("the task was stopped")

    def __enter__(self) -> "Task":
        return self

    def __exit__(self, *exc) -> None:
        self.stop()


class Scale:
    """A scale at one IPv4 address ("192.168.1.100" or the integer)."""

    def __init__(self, address: Address):
        self.value = address_value(address)
        self.address = address_text(self.value)

    def identity(self) -> ScaleIdentity:
        """The scale's identity; raises ScalinkError(264) when it does not answer."""
        info = _native.TSDKDeviceInfo()
        if not library().SDK_GetDevicesInfo(self.value, ctypes.byref(info)):
            raise ScalinkError(264, self.address)
        return ScaleIdentity.from_record(info)

    def start(self, proc_type: int, data_type: Union[str, int], file_name: Optional[str] = None,
              progress: Optional[Progress] = None) -> Task:
        """Starts a task (proc_type 0 download, 1 upload, 2 delete) and returns it running.
        progress(done, total) is called on the task's thread after each unit the scale confirmed."""
        return Task(self.value, proc_type, data_type_code(data_type), file_name, progress)

    def push(self, data_type: Union[str, int], file_name: str, progress: Optional[Progress] = None) -> None:
        """Sends the import file to the scale; raises ScalinkError when the task fails."""
        self.start(0, data_type, file_name, progress).wait()

    def pull(self, data_type: Union[str, int], file_name: str, progress: Optional[Progress] = None) -> None:
        """Writes what the scale holds into the export file; raises ScalinkError when the task fails."""
        self.start(1, data_type, file_name, progress).wait()

    def delete(self, data_type: Union[str, int], progress: Optional[Progress] = None) -> None:
        """Deletes the data type's records on the scale; raises ScalinkError when the task fails."""
        self.start(2, data_type, None, progress).wait()

    def read_plu(self, plu_number: int, file_name: str) -> None:
        """Writes PLU plu_number into file_name; raises ScalinkError (269 for a PLU the scale lacks)."""
        _check(library().SDK_GetOnePLU(self.value, plu_number, _native.utf16(file_name)), "read PLU")

    def delete_plu(self, plu_number: int) -> None:
        """Deletes PLU plu_number on the scale; raises ScalinkError when the scale refuses."""
        _check(library().SDK_DeleteOnePLU(self.value, plu_number), "delete PLU")


def _check(result: int, action: str) -> None:
    if result == -1:
        raise ScalinkError(264, action)
    if result != 0:
        raise ScalinkError(result, action)


def http_cache(data_type: Union[str, int], file_name: Union[str, "os.PathLike[str]"]) -> bytes:
    """The HTTP cache the library builds from an import file, received through a host stream."""
    chunks = []

    def clear(_context: Optional[int]) -> None:
        chunks.clear()

    def write(_context: Optional[int], data: int, count: int) -> int:
        chunks.append(ctypes.string_at(data, count))
        return count

    stream = _native.TSDKHostStream(None, _native.HostStreamClear(clear), _native.HostStreamWrite(write))
    if library().SDK_GetHttpStreamW(_native.utf16(file_name), ctypes.byref(stream), data_type_code(data_type)) != 1:
        raise ValueError("no HTTP cache made from %s" % os.fspath(file_name))
    return b"".join(chunks)
