"""The README's example runs as printed, from a scratch folder."""
import os
import re
import subprocess
import sys

from conftest import EXAMPLES

README = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")


def test_the_readme_example_runs(tmp_path):
    text = open(README, encoding="utf-8").read()
    block = re.search(r"## From Python.*?```python\n(.*?)```", text, re.S).group(1)
    assert len(block.strip().splitlines()) <= 12
    code = block.replace('"examples/', '"%s/' % os.path.abspath(EXAMPLES))
    import chlorvex
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(chlorvex.__file__))))
    r = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    assert (tmp_path / "my-crop.cxp").exists()
    assert len(r.stdout.splitlines()) == 3
