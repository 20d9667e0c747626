"""Both wheels against what they must carry: the kit's version and the
platform tag in the name and the metadata, the tqr7300 entry point, the
library for their platform (the Linux wheel: an ELF file named by its own
SONAME; the Windows wheel: a PE DLL), nothing built for the other platform,
and a RECORD that lists every file with its hash.
    python3 wheel_contents.py VERSION LINUX_WHEEL WINDOWS_WHEEL"""

import base64
import hashlib
import sys
import zipfile

version, linux_wheel, windows_wheel = sys.argv[1:4]
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def elf_soname(data):
    """The DT_SONAME of a 64-bit little-endian ELF shared object, or None."""
    import struct
    if data[:4] != b"\x7fELF" or data[4] != 2:
        return None
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
    for _, kind, _, _, offset, size, link, _, _, entsize in sections:
        if kind != 6:  # SHT_DYNAMIC
            continue
        strings = sections[link][4]
        for at in range(offset, offset + size, entsize):
            tag, value = struct.unpack_from("<qQ", data, at)
            if tag == 14:  # DT_SONAME
                end = data.index(b"\0", strings + value)
                return data[strings + value:end].decode()
    return None


for wheel, platform in ((linux_wheel, "linux_x86_64"), (windows_wheel, "win_amd64")):
    name = wheel.rsplit("/", 1)[-1]
    check(name == f"can_tqr7300-{version}-py3-none-{platform}.whl", f"{name}: not can_tqr7300-{version}-py3-none-{platform}.whl")
    with zipfile.ZipFile(wheel) as archive:
        files = {info.filename: archive.read(info.filename) for info in archive.infolist()}
    dist_info = f"can_tqr7300-{version}.dist-info"
    metadata = files.get(f"{dist_info}/METADATA", b"").decode()
    check(f"\nVersion: {version}\n" in metadata, f"{name}: METADATA does not give version {version}")
    check("Requires-Dist: python-can" in metadata, f"{name}: METADATA does not require python-can")
    wheel_info = files.get(f"{dist_info}/WHEEL", b"").decode()
    check(f"Tag: py3-none-{platform}" in wheel_info, f"{name}: WHEEL has no tag py3-none-{platform}")
    check("tqr7300 = can_tqr7300.bus:TQR7300Bus" in files.get(f"{dist_info}/entry_points.txt", b"").decode(),
          f"{name}: no can.interface entry point tqr7300")
    check(files.get("can_tqr7300/_version.py", b"").decode().strip().endswith(f'"{version}"'),
          f"{name}: can_tqr7300/_version.py does not hold {version}")
    libraries = sorted(path for path in files if path.endswith(".dll") or ".so" in path)
    if platform == "linux_x86_64":
        check(len(libraries) == 1 and elf_soname(files[libraries[0]]) == libraries[0].split("/")[-1],
              f"{name}: one ELF library named by its SONAME expected, found {libraries}")
        soname = libraries[0].split("/")[-1] if libraries else ""
        check(f'SONAME = "{soname}"' in files.get("can_tqr7300/_installed_library.py", b"").decode(),
              f"{name}: _installed_library.py does not name {soname}")
    else:
        check(libraries == ["can_tqr7300/TQR7300_CAN.dll"] and files[libraries[0]][:2] == b"MZ",
              f"{name}: only can_tqr7300/TQR7300_CAN.dll (a PE file) expected, found {libraries}")
    record = {line.split(",")[0]: line.split(",")[1] for line in files.get(f"{dist_info}/RECORD", b"").decode().splitlines()}
    for path, data in files.items():
        if path.endswith("/RECORD"):
            continue
        digest = "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
        check(record.get(path) == digest, f"{name}: RECORD does not list {path} with its hash")
    print(f"{name}: {len(files)} files, library {libraries}, version {version}")

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
