#!/usr/bin/python3
"""What Explorer, the taskbar and Windows' loader read from the two programs, over a table:
the icon (every size from 16 to 256 pixels, 32 bits with alpha), the version strings, the
manifest (per-monitor DPI awareness v2, common controls 6.0 for the launcher only, Windows 7 to
11, asInvoker) and the hardening bits of the image (ASLR with high entropy, DEP).
  program_resources_test.py GAME_DIR GAME_VERSION LAUNCHER_VERSION
"""
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def Resources(pe, kind):
    """{id: bytes} of the resources of one type (any language)."""
    found = {}
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                found[named.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def IconSizes(pe):
    """The sizes and bit depths the icon group names, checked against the images it points to."""
    groups = Resources(pe, RT_GROUP_ICON)
    if len(groups) != 1:
        return f"{len(groups)} icon groups"
    icons = Resources(pe, RT_ICON)
    group = next(iter(groups.values()))
    _, kind, count = struct.unpack_from("<HHH", group)
    if kind != 1:
        return "not an icon group"
    sizes = []
    for i in range(count):
        width, height, _, _, _, bits, size, iconId = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = icons.get(iconId)
        if image is None or len(image) != size:
            return f"icon image {iconId} missing or of another size"
        header, imageWidth, imageHeight, _, imageBits = struct.unpack_from("<IiiHH", image)
        if header != 40 or imageWidth != width or imageHeight != 2 * height or imageBits != 32:
            return f"icon image {iconId} is not the {width} px 32-bit image its group names"
        sizes.append((width, height, bits))
    return sorted(sizes)


def VersionStrings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    fixed = pe.VS_FIXEDFILEINFO[0]
    strings["fixed"] = "%d.%d.%d.%d" % (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                                        fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    return strings


def ManifestFacts(pe):
    manifests = Resources(pe, RT_MANIFEST)
    if list(manifests) != [1]:
        return {"manifest ids": sorted(manifests)}
    root = ElementTree.fromstring(manifests[1])
    facts = {"supportedOS": set(), "dependencies": set()}
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        if tag == "dpiAwareness":
            facts["dpiAwareness"] = element.text.strip()
        elif tag == "dpiAware":
            facts["dpiAware"] = element.text.strip()
        elif tag == "requestedExecutionLevel":
            facts["level"] = element.get("level")
        elif tag == "supportedOS":
            facts["supportedOS"].add(element.get("Id"))
        elif tag == "assemblyIdentity" and element.get("name") == "Microsoft.Windows.Common-Controls":
            facts["dependencies"].add("Common-Controls " + element.get("version"))
    return facts


def main():
    game, gameVersion, launcherVersion = sys.argv[1:]
    full = lambda v: ".".join((v.split(".") + ["0"] * 4)[:4])
    programs = [
        # file, description, version, common controls 6.0 wanted
        ("KROM.exe", "KROM", gameVersion, False),
        ("launcher.exe", "KROM Launcher", launcherVersion, True),
    ]
    failures = []
    for name, description, version, commonControls in programs:
        pe = pefile.PE(os.path.join(game, name))
        check = lambda what, got, wanted: got == wanted or failures.append(f"{name}: {what} is {got!r}, not {wanted!r}")

        check("icon", IconSizes(pe), [(s, s, 32) for s in ICON_SIZES])

        strings = VersionStrings(pe)
        for key, wanted in [("CompanyName", "Quillmarsh Games"), ("ProductName", "KROM"),
                            ("FileDescription", description), ("OriginalFilename", name),
                            ("FileVersion", version), ("ProductVersion", version), ("fixed", full(version))]:
            check(key, strings.get(key), wanted)

        facts = ManifestFacts(pe)
        check("dpiAwareness", facts.get("dpiAwareness"), "PerMonitorV2, PerMonitor")
        check("dpiAware", facts.get("dpiAware"), "true/pm")
        check("requestedExecutionLevel", facts.get("level"), "asInvoker")
        check("supportedOS", facts.get("supportedOS"), SUPPORTED_OS)
        check("dependencies", facts.get("dependencies"), {"Common-Controls 6.0.0.0"} if commonControls else set())

        flags = pe.OPTIONAL_HEADER.DllCharacteristics
        for bit, what in [(0x0020, "HIGH_ENTROPY_VA"), (0x0040, "DYNAMIC_BASE"), (0x0100, "NX_COMPAT")]:
            check(what, bool(flags & bit), True)
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print("icon, version strings, manifest and image flags as wanted in", ", ".join(p[0] for p in programs))


main()
