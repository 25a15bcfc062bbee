"""Puts the tool's folders on the import path, so that every module imports
the others by their plain names wherever it lives:

    makers/  the modules that draw and write the data set
    checks/  the data check's rules, each beside its test, and their readers
    shared/  the helpers both sides use

generate.py, check_data.py and the rule tests put this folder on the path and
import this module before anything else of the tool."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

for _folder in ("shared", "checks", "makers"):
    _path = os.path.join(HERE, _folder)
    if _path not in sys.path:
        sys.path.insert(0, _path)
