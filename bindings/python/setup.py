"""Installs the scalink package: pip install ./bindings/python (offline; setuptools from the system).

The table of codes and record sizes (scalink/_codes.py) is generated while building, from the C
header of this source tree, so it always matches the library built beside it.
"""
import os
import subprocess
import sys

from setuptools import setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "gen_code_tables.py")
HEADER = os.path.join(HERE, "..", "..", "include", "scalink", "scalink.h")


class BuildWithCodeTables(build_py):
    def run(self):
        super().run()
        target = os.path.join(self.build_lib, "scalink", "_codes.py")
        subprocess.check_call([sys.executable, GENERATOR, HEADER, "--python", target])


setup(
    name="scalink",
    version="1.0.0",
    description="Python binding of libscalink: talk to networked label-printing weighing scales",
    packages=["scalink"],
    python_requires=">=3.7",
    cmdclass={"build_py": BuildWithCodeTables},
)
