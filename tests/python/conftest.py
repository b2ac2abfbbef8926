"""Fixtures of the korvix module's tests: a program folder of their own (KORVIX_HOME,
with the build's Resources) so that backups and preferences never touch the build's,
and a fresh copy of the demo cartridge for every test."""

import os
import pathlib
import shutil
import tempfile

import pytest

BUILD_DIR = pathlib.Path(os.environ.get("KORVIX_BUILD_DIR", ".")).resolve()
_HOME = pathlib.Path(tempfile.mkdtemp(prefix="korvix-pytest-"))
(_HOME / "Resources").symlink_to(BUILD_DIR / "Resources")
# The module reads the folders when it is imported: before any test imports it.
os.environ["KORVIX_HOME"] = str(_HOME)


def _clear_home():
    shutil.rmtree(_HOME / "Backups", ignore_errors=True)
    (_HOME / "options.ini").unlink(missing_ok=True)


@pytest.fixture(autouse=True)
def home():
    """The program folder the module uses (options.ini, Backups/), empty for each test."""
    _clear_home()
    yield _HOME
    _clear_home()


@pytest.fixture
def demo_rom(tmp_path):
    """A copy of the demo cartridge that a test may change."""
    path = tmp_path / "demo.nes"
    shutil.copyfile(BUILD_DIR / "korvix-demo.nes", path)
    return path


@pytest.fixture
def game(demo_rom):
    import korvix

    return korvix.open(demo_rom)


def pytest_sessionfinish(session, exitstatus):
    shutil.rmtree(_HOME, ignore_errors=True)
