"""Scalink for Python: talk to networked label-printing weighing scales through libscalink.

The library is found by its name (libscalink.so.1, scalink.dll) or at the path in the environment
variable SCALINK_LIBRARY. Codes and their texts come from the library's C header.

    import scalink
    scale = scalink.Scale("192.168.1.100")
    scale.push("plu", "plu.txt", progress=lambda done, total: print(done, "of", total))
"""
from ._native import LIBRARY_VARIABLE
from .client import (Scale, ScaleIdentity, ScalinkError, Task, TaskStopped, address_text, address_value,
                     code_text, data_type_code, discover, http_cache, library)

__all__ = ["LIBRARY_VARIABLE", "Scale", "ScaleIdentity", "ScalinkError", "Task", "TaskStopped", "address_text",
           "address_value", "code_text", "data_type_code", "discover", "http_cache", "library"]
