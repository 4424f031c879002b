import os
import shutil
import subprocess

import pytest

EXAMPLES = os.environ.get("CHLORVEX_EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
CLI = os.environ.get("CHLORVEX_CLI", "chlorvex-cli")


def example(name):
    return os.path.join(EXAMPLES, name)


def cli(*args):
    """chlorvex-cli's standard output; a failure fails the test with its message."""
    r = subprocess.run([CLI, *args], capture_output=True)
    assert r.returncode == 0, r.stderr.decode()
    return r.stdout


@pytest.fixture
def crop(tmp_path):
    """A copy of the photosynthesis example in a scratch folder."""
    path = tmp_path / "crop.cxp"
    shutil.copy(example("crop.cxp"), path)
    return path


@pytest.fixture
def energy(tmp_path):
    path = tmp_path / "canopy-energy.cxe"
    shutil.copy(example("canopy-energy.cxe"), path)
    return path
