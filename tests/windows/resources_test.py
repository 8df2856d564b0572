#!/usr/bin/env python3
"""The resources of the Windows programs, read back from the built .exe files:
the version resource names the version of the top CMakeLists.txt, which the
Debian changelog must give too, and the company and copyright of the
licence; the icon holds every size; the manifest asks for common controls 6,
per-monitor DPI awareness, the UTF-8 code page and the user's own rights.

    resources_test.py SOURCE_FOLDER PROGRAM.exe...
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ICON_SIZES = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*command, binary=False):
    result = subprocess.run(command, check=True, capture_output=True)
    return result.stdout if binary else result.stdout.decode("latin-1")


def project_version(source):
    text = (source / "CMakeLists.txt").read_text()
    return re.search(r"project\(Karbules VERSION ([0-9.]+)", text).group(1)


def changelog(source):
    first = (source / "debian/changelog").read_text().splitlines()
    version = re.match(r"karbules \(([^)]+)\)", first[0]).group(1)
    maintainer = next(line for line in first if line.startswith(" -- "))
    # The upstream version, without a Debian revision.
    return version.rsplit("-", 1)[0], re.match(r" -- (.*?) <", maintainer).group(1)


def version_values(program):
    rc = run("x86_64-w64-mingw32-windres", "-i", str(program), "-O", "rc")
    values = dict(re.findall(r'VALUE "(\w+)", L?"((?:[^"]|"")*)"', rc))
    numbers = re.search(r"FILEVERSION ([0-9, ]+)", rc)
    return values, numbers.group(1).replace(" ", "") if numbers else None


def icon_sizes(program, work):
    ico = work / (program.stem + ".ico")
    ico.write_bytes(run("wrestool", "-x", "-t", "14", str(program), binary=True))
    listing = run("icotool", "-l", str(ico))
    return {int(width) for width in re.findall(r"--width=(\d+)", listing)}


def manifest(program):
    data = run("wrestool", "-x", "-t", "24", "--raw", str(program), binary=True)
    return ET.fromstring(data)


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check_program(program, source, work):
    name = program.name
    version = project_version(source)
    changelog_version, maintainer = changelog(source)
    check(changelog_version == version,
          f"debian/changelog names {changelog_version}, CMakeLists.txt {version}")
    licence = next(line for line in (source / "LICENSE").read_text().splitlines()
                   if line.startswith("Copyright "))

    values, numbers = version_values(program)
    expected = {
        "ProductName": "Karbules",
        "FileVersion": version,
        "ProductVersion": version,
        "OriginalFilename": name,
        "InternalName": program.stem,
        "CompanyName": maintainer,
        "LegalCopyright": licence.replace("(c)", "\\251"),
    }
    for key, value in expected.items():
        check(values.get(key) == value, f"{name}: {key} is {values.get(key)!r}, not {value!r}")
    check(values.get("FileDescription"), f"{name}: no FileDescription")
    major, minor = version.split(".")
    check(numbers == f"{major},{minor},0,0", f"{name}: FILEVERSION is {numbers}")

    sizes = icon_sizes(program, work)
    check(sizes == ICON_SIZES, f"{name}: the icon has the sizes {sorted(sizes)}")

    root = manifest(program)
    elements = {local(e.tag): e for e in root.iter()}
    identity = root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
    check(identity is not None and identity.get("version") == f"{major}.{minor}.0.0",
          f"{name}: the manifest's own version is not {major}.{minor}.0.0")
    controls = [e for e in root.iter() if local(e.tag) == "assemblyIdentity"
                and e.get("name") == "Microsoft.Windows.Common-Controls"]
    check(controls and controls[0].get("version") == "6.0.0.0",
          f"{name}: the manifest asks for no common controls 6")
    level = elements.get("requestedExecutionLevel")
    check(level is not None and level.get("level") == "asInvoker",
          f"{name}: the manifest does not run the program as the invoker")
    awareness = elements.get("dpiAwareness")
    check(awareness is not None and awareness.text.split(",")[0].strip() == "PerMonitorV2",
          f"{name}: the manifest asks for no per-monitor DPI awareness")
    check(elements.get("dpiAware") is not None and elements["dpiAware"].text == "true/pm",
          f"{name}: no per-monitor DPI awareness for Windows 8.1")
    code_page = elements.get("activeCodePage")
    check(code_page is not None and code_page.text == "UTF-8",
          f"{name}: the manifest asks for no UTF-8 code page")


def main():
    source = Path(sys.argv[1])
    programs = [Path(p) for p in sys.argv[2:] if p]
    work = Path(programs[0]).parent.parent / "tests" / "resources"
    work.mkdir(parents=True, exist_ok=True)
    for program in programs:
        check_program(program, source, work)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
