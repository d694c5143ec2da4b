#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes THIRD-PARTY-NOTICES.txt and SOURCES.txt for the Windows programs.

What each program contains is read from the linker's map of it: every object
file and every archive member that went in. Each such object is traced back
through the build that made it (its ninja build statement and the headers
that the compiler recorded in the ninja deps log, through generated files
down to the sources), so that a part of Qt is named only when a file of it
was compiled into the program. Qt's own qt_attribution.json files then name
the third-party parts among those files; the runtime libraries of the
compiler and anything else from a Debian package are named with the package
and its copyright file.
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import textwrap
from dataclasses import dataclass, field
from functools import lru_cache
from pathlib import Path

# Parts of the programs that come from Debian packages, by source package:
# what they are and their licence. A package missing here stops the notices,
# so that nothing is shipped without a notice.
DEBIAN_PARTS = {
    "gcc-mingw-w64": ("GCC runtime libraries: libstdc++, libgcc",
                      "GPL-3.0-or-later WITH GCC-exception-3.1"),
    "mingw-w64": ("MinGW-w64 runtime: C runtime, winpthreads, Windows import libraries",
                  "ZPL-2.1 AND MIT AND BSD-3-Clause AND LicenseRef-public-domain"),
    "qt6-translations": ("Qt translations (Qt's own texts in Russian)",
                         "GPL-3.0-only WITH Qt-GPL-exception-1.0"),
}

# Qt 6.4 embeds the shared MIME database into Qt Core without an attribution
# of its own, and makes the file holding it when Qt is configured, so the
# build's dependency records name only that generated file.
QT_UNATTRIBUTED_PARTS = [
    {
        "GeneratedFile": "qmimeprovider_database.cpp",
        "Name": "Shared MIME-info database (freedesktop.org)",
        "Path": "src/corelib/mimetypes/mime/packages/freedesktop.org.xml",
        "LicenseId": "GPL-2.0-or-later",
        "LicenseFile": "LICENSES/GPL-2.0-or-later.txt",
        "Copyright": "Copyright (C) 2002, 2003 Thomas Leonard and the shared-mime-info contributors",
    },
]

RULE = "=" * 78


def fail(message):
    sys.exit(f"make-notices: {message}")


def unescape_ninja(text, variables):
    def expand(match):
        token = match.group(0)
        if token in ("$$", "$ ", "$:"):
            return token[1]
        name = match.group(1) or match.group(2)
        return variables.get(name, "")
    return re.sub(r"\$\{([A-Za-z0-9_.-]+)\}|\$([A-Za-z0-9_-]+)|\$[$ :]", expand, text)


def split_ninja_paths(text):
    """Splits a list of ninja paths at unescaped blanks; keeps the escapes."""
    return [part for part in re.split(r"(?<!\$) +", text.strip()) if part]


class NinjaBuild:
    """The build statements and recorded dependencies of a ninja build folder."""

    def __init__(self, build_dir):
        self.dir = Path(build_dir).resolve()
        self.inputs = {}  # output -> explicit and implicit inputs, absolute
        self.variables = {}
        self._read_manifest(self.dir / "build.ninja")
        self.recorded = self._read_deps_log(self.dir / ".ninja_deps")

    def absolute(self, path):
        return os.path.normpath(path if os.path.isabs(path) else self.dir / path)

    def _read_manifest(self, manifest):
        text = manifest.read_text(encoding="utf-8").replace("$\n", "")
        for line in text.splitlines():
            if line.startswith(("include ", "subninja ")):
                self._read_manifest(Path(self.absolute(unescape_ninja(line.split(None, 1)[1], self.variables))))
            elif re.match(r"[A-Za-z0-9_.-]+ = ", line):
                name, value = line.split(" = ", 1)
                self.variables[name] = unescape_ninja(value, self.variables)
            elif line.startswith("build "):
                self._read_build_statement(line[len("build "):])

    def _read_build_statement(self, statement):
        colon = re.search(r"(?<!\$):", statement)
        outputs, rest = statement[:colon.start()], statement[colon.end():]
        rest = rest.split("||", 1)[0]  # order-only inputs do not go into the output
        parts = split_ninja_paths(rest)[1:]  # the first is the rule
        inputs = [self.absolute(unescape_ninja(part, self.variables)) for part in parts if part != "|"]
        for output in split_ninja_paths(outputs):
            if output != "|":
                self.inputs[self.absolute(unescape_ninja(output, self.variables))] = inputs

    def _read_deps_log(self, log):
        """Reads ninja's binary deps log (format 4): the headers and other
        files that the compiler said each output was made from."""
        data = log.read_bytes()
        header = b"# ninjadeps\n"
        if not data.startswith(header) or struct.unpack_from("<i", data, len(header))[0] != 4:
            fail(f"{log} is not a ninja deps log of format 4")
        offset = len(header) + 4
        paths, recorded = [], {}
        while offset + 4 <= len(data):
            (size,) = struct.unpack_from("<I", data, offset)
            is_deps, size = bool(size & 0x80000000), size & 0x7FFFFFFF
            offset += 4
            if offset + size > len(data):
                break  # a record still being written
            record = data[offset:offset + size]
            offset += size
            if is_deps:
                output = struct.unpack_from("<i", record, 0)[0]
                count = (size - 12) // 4
                found = struct.unpack_from(f"<{count}i", record, 12)
                recorded[paths[output]] = [paths[i] for i in found]
            else:
                paths.append(self.absolute(record[:-4].rstrip(b"\0").decode("utf-8")))
        return recorded

    def files_behind(self, outputs):
        """Every file that went into the given outputs, through generated
        files; programs that a build step ran are left out."""
        seen, pending = set(), list(outputs)
        while pending:
            path = pending.pop()
            if path in seen or is_program(path):
                continue
            seen.add(path)
            pending.extend(self.inputs.get(path, []))
            pending.extend(self.recorded.get(path, []))
        return seen

    def archive_objects(self, archive):
        """The object files of a static library of this build, by their name
        in the archive."""
        members = {}
        for path in self.inputs.get(self.absolute(archive), []):
            members.setdefault(os.path.basename(path), []).append(path)
        return members


def is_program(path):
    try:
        with open(path, "rb") as file:
            return file.read(4) == b"\x7fELF"
    except OSError:
        return False


def read_link_map(map_file, link_dir):
    """The object files and archive members (archive, member) linked into a
    program, from the GNU linker's map."""
    text = Path(map_file).read_text(encoding="utf-8", errors="replace")
    included = text.split("Archive member included to satisfy reference by file (symbol)", 1)[1]
    included = included.split("\nDiscarded input sections", 1)[0]
    members = set()
    for match in re.finditer(r"^(\S+\.a)\((.+?)\)\s*$", included, re.MULTILINE):
        members.add((os.path.normpath(os.path.join(link_dir, match.group(1))), match.group(2)))
    objects = set()
    for match in re.finditer(r"^LOAD (\S+)$", text, re.MULTILINE):
        path = match.group(1)
        if not path.endswith(".a") and path != "dll":
            objects.add(os.path.normpath(os.path.join(link_dir, path)))
    return objects, members


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


@dataclass
class Part:
    name: str
    version: str
    licence: str
    copyright: str
    licence_files: list
    programs: set = field(default_factory=set)
    where: str = ""


def load_attributions(qt_source):
    """Every entry of Qt's qt_attribution.json files, with the files it covers."""
    entries = []
    for json_file in sorted(Path(qt_source).rglob("qt_attribution.json")):
        try:
            # Some of them have line breaks inside strings; a repeated key
            # means its last value, as in Qt's own reader.
            loaded = json.loads(json_file.read_text(encoding="utf-8"), strict=False)
        except json.JSONDecodeError as error:
            entries.append({"_folder": str(json_file.parent), "_error": f"{json_file}: {error}"})
            continue
        for entry in loaded if isinstance(loaded, list) else [loaded]:
            entry["_folder"] = str(json_file.parent)
            entries.append(entry)
    for entry in entries:
        folder = entry["_folder"]
        covered = []
        if "Files" in entry:
            covered = [os.path.join(folder, name) for name in re.split(r"[\s,]+", entry["Files"]) if name]
            covered = [path for path in covered if os.path.exists(path)]
        if not covered and "Path" in entry:
            covered = [os.path.normpath(os.path.join(folder, entry["Path"]))]
        entry["_covers"] = covered or [folder]
    return entries


def attributions_of(path, attributions):
    """The entries covering a file; for a file of a third-party folder that
    no entry names, every entry of the nearest folder with attributions."""
    covering = [entry for entry in attributions if any(under(path, covered) for covered in entry["_covers"])]
    if covering:
        return covering
    folders = [entry["_folder"] for entry in attributions if under(path, entry["_folder"])]
    if not folders or spdx_expression(path):
        return []
    nearest = max(folders, key=len)
    return [entry for entry in attributions if entry["_folder"] == nearest]


def attribution_part(entry):
    folder = entry["_folder"]
    licence_files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if "LicenseFile" in entry else [])
    licence_files = [os.path.normpath(os.path.join(folder, name)) for name in licence_files]
    copyright_text = entry.get("Copyright", "")
    if "CopyrightFile" in entry:
        copyright_text = Path(folder, entry["CopyrightFile"]).read_text(encoding="utf-8").strip()
    return Part(name=entry.get("Name", entry.get("Id", "")), version=entry.get("Version", ""),
                licence=entry.get("LicenseId", entry.get("License", "")),
                copyright=copyright_text.strip(), licence_files=licence_files,
                where=entry.get("QtUsage", ""))


def spdx_expression(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            head = file.read(4000)
    except OSError:
        return None
    match = re.search(r"SPDX-License-Identifier:\s*(.+?)\s*(?:\*/|-->|$)", head, re.MULTILINE)
    return match.group(1).strip() if match else None


def copyright_lines(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        head = file.read(4000)
    return [match.group(1) for match in re.finditer(r"^\W*(Copyright .+?)\s*$", head, re.MULTILINE)]


def debian_packages(paths):
    """The installed Debian package of each path, from dpkg's records."""
    owners = {}
    paths = sorted(paths)
    for start in range(0, len(paths), 400):
        chunk = paths[start:start + 400]
        result = subprocess.run(["dpkg-query", "-S", *chunk], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            packages, _, path = line.partition(": ")
            if path in chunk:
                owners[path] = packages.split(",")[0].split(":")[0].strip()
    return owners


@lru_cache(maxsize=None)
def package_field(package, query):
    return subprocess.run(["dpkg-query", "-W", "-f", query, package],
                          capture_output=True, text=True, check=True).stdout.strip()


class Inventory:
    def __init__(self, args):
        self.qt_source = os.path.normpath(args.qt_source)
        self.qt_prefix = os.path.normpath(args.qt_prefix)
        self.kelmora_source = os.path.realpath(args.kelmora_source)
        self.kelmora = NinjaBuild(args.kelmora_build)
        self.qt = NinjaBuild(args.qt_build)
        self.qt_modules = {}    # program -> Qt libraries and plugins linked in
        self.qt_files = {}      # program -> files of Qt's source and build in it
        self.outside = {}       # program -> files from elsewhere (Debian packages)

    def qt_build_object(self, installed):
        """The Qt build's object file that an installed object file is a copy of."""
        relative = os.path.relpath(installed, self.qt_prefix)
        match = re.search(r"(?:^|/)objects-[^/]+/([^/]+)/(.+)$", relative)
        if not match:
            fail(f"{installed} is in the Qt folder but not one of its installed objects")
        target, inside = match.groups()
        suffix = f"/CMakeFiles/{target}.dir/{inside}"
        found = [path for path in self.qt.inputs if path.endswith(suffix)]
        if len(found) != 1:
            fail(f"no single object of Qt's build for {installed}")
        return found[0]

    def add_program(self, program, map_file):
        objects, members = read_link_map(map_file, str(self.kelmora.dir))
        kelmora_outputs, qt_outputs, outside = [], [], set()
        modules = set()
        for path in objects:
            if under(path, self.qt_prefix):
                qt_outputs.append(self.qt_build_object(path))
            elif under(path, str(self.kelmora.dir)):
                kelmora_outputs.append(path)
            else:
                outside.add(path)
        for archive, member in members:
            if under(archive, self.qt_prefix):
                relative = os.path.relpath(archive, self.qt_prefix)
                found = self.qt.archive_objects(relative).get(member)
                if not found:
                    fail(f"{member} of {archive} is not an object of Qt's build in {self.qt.dir}")
                qt_outputs.extend(found)
                modules.add(re.sub(r"^lib|\.a$", "", os.path.basename(archive)))
            elif under(archive, str(self.kelmora.dir)):
                found = self.kelmora.archive_objects(archive).get(member)
                if not found:
                    fail(f"{member} of {archive} is not an object of Kelmora's build")
                kelmora_outputs.extend(found)
            else:
                outside.add(archive)
        for path in self.kelmora.files_behind(kelmora_outputs):
            # Kelmora's own files, and Qt's headers as installed: the Qt entry
            # and its attributions cover what Qt's build put into them.
            if not any(under(path, folder) for folder in
                       (self.kelmora_source, str(self.kelmora.dir), self.qt_prefix)):
                outside.add(path)
        qt_files = set()
        for path in self.qt.files_behind(qt_outputs):
            if under(path, self.qt_source) or under(path, str(self.qt.dir)):
                qt_files.add(path)
            elif os.path.isfile(path):
                outside.add(path)
        self.qt_modules[program] = modules
        self.qt_files[program] = qt_files
        self.outside[program] = {path for path in outside if os.path.isfile(path)}


def qt_parts(inventory, attributions):
    """Qt itself and the parts of it under other licences, with the programs
    that contain each."""
    qt_version = re.search(r'QT_REPO_MODULE_VERSION "([^"]+)"',
                           Path(inventory.qt_source, ".cmake.conf").read_text()).group(1)
    parts, by_entry = [], {}
    own_spdx = {}
    for program, files in inventory.qt_files.items():
        if not files:
            continue
        for path in files:
            covering = attributions_of(path, attributions)
            for entry in covering:
                if "_error" in entry:
                    fail(entry["_error"])
                key = id(entry)
                if key not in by_entry:
                    by_entry[key] = attribution_part(entry)
                by_entry[key].programs.add(program)
            for extra in QT_UNATTRIBUTED_PARTS:
                if os.path.basename(path) == extra["GeneratedFile"]:
                    key = extra["Name"]
                    if key not in by_entry:
                        by_entry[key] = Part(name=extra["Name"], version=f"as in Qt {qt_version}",
                                             licence=extra["LicenseId"], copyright=extra["Copyright"],
                                             licence_files=[os.path.join(inventory.qt_source, extra["LicenseFile"])],
                                             where=f"{extra['Path']} in Qt's source")
                    by_entry[key].programs.add(program)
            if not covering and under(path, inventory.qt_source):
                expression = spdx_expression(path)
                if expression and "LGPL-3.0-only" not in expression:
                    own_spdx.setdefault(expression, {}).setdefault(path, set()).add(program)
    programs_with_qt = {program for program, files in inventory.qt_files.items() if files}
    if programs_with_qt:
        modules = sorted(set().union(*(inventory.qt_modules[p] for p in programs_with_qt)))
        qt = Part(name="Qt", version=qt_version, licence="LGPL-3.0-only",
                  copyright="Copyright (C) The Qt Company Ltd. and other contributors",
                  licence_files=[os.path.join(inventory.qt_source, "LICENSES", "LGPL-3.0-only.txt")],
                  programs=programs_with_qt,
                  where="Kelmora uses Qt under the GNU Lesser General Public License version 3, "
                        "which adds to the GNU General Public License version 3 in LICENSE.txt. "
                        "The static libraries of Qt's qtbase module linked in: " + ", ".join(modules) + ".")
        parts.append(qt)
    # Qt's own files under another licence than Qt's (such as its Windows
    # entry point), with the copyright lines of their headers.
    for expression, files in sorted(own_spdx.items()):
        ids = [name for name in re.split(r"\s+(?:OR|AND|WITH)\s+|[()]", expression)
               if name and not name.startswith("LicenseRef-")]
        copyrights = sorted({line for path in files for line in copyright_lines(path)})
        parts.append(Part(name=f"Qt files under {' '.join(ids)}", version=qt_version, licence=expression,
                          copyright="\n".join(copyrights),
                          licence_files=[os.path.join(inventory.qt_source, "LICENSES", f"{name}.txt") for name in ids],
                          programs=set().union(*files.values()),
                          where="Files: " + ", ".join(sorted(os.path.relpath(path, inventory.qt_source)
                                                             for path in files))))
    parts.extend(sorted(by_entry.values(), key=lambda part: part.name.lower()))
    return parts


def package_parts(inventory):
    paths = set().union(*inventory.outside.values())
    owners = debian_packages(paths)
    # Symbolic links are recorded under their own names; try the target too.
    missing = [path for path in paths if path not in owners]
    owners.update({path: owner for path, owner in
                   zip(missing, (debian_packages([os.path.realpath(p)]).get(os.path.realpath(p)) for p in missing))
                   if owner})
    unowned = sorted(path for path in paths if path not in owners)
    if unowned:
        fail("files in the programs from neither Kelmora, Qt nor a Debian package:\n  " + "\n  ".join(unowned))
    by_source = {}
    for program, files in inventory.outside.items():
        for path in files:
            package = owners[path]
            source = package_field(package, "${source:Package}")
            by_source.setdefault(source, {}).setdefault(package, set()).add(program)
    parts, sources = [], []
    for source, packages in sorted(by_source.items()):
        if source not in DEBIAN_PARTS:
            fail(f"the programs contain files of Debian's {source} ({', '.join(sorted(packages))}), "
                 "which make-notices does not know: add it to DEBIAN_PARTS")
        name, licence = DEBIAN_PARTS[source]
        source_version = package_field(next(iter(packages)), "${source:Version}")
        versions = sorted({package_field(p, "${Version}") for p in packages})
        copyright_files = sorted({f"/usr/share/doc/{p}/copyright" for p in packages})
        parts.append(Part(name=name, version=", ".join(versions), licence=licence,
                          copyright="Copyright: as in Debian's copyright file below.",
                          licence_files=copyright_files, programs=set().union(*packages.values()),
                          where=f"Built into the programs from Debian 12's packages {', '.join(sorted(packages))} "
                                f"(source package {source} {source_version})."))
        built_using = sorted({used.strip() for p in packages
                              for used in package_field(p, "${Built-Using}").split(",") if used.strip()})
        sources.append((source, source_version, built_using, name, sorted(packages)))
    return parts, sources


def notices_text(version, programs, parts):
    lines = [f"Kelmora {version} for 64-bit Windows: third-party notices", ""]
    lines += textwrap.wrap(
        "Kelmora is free software under the GNU General Public License version 3 or later (LICENSE.txt). "
        "The programs contain the following parts of other projects, each under its own licence; "
        "the full texts follow. Debian's copyright files below point to licence texts in "
        "/usr/share/common-licenses of a Debian system: of those, the GNU General Public License "
        "version 3 is LICENSE.txt, and the others are the Free Software Foundation's published texts.", 78)
    lines.append("")
    for program in programs:
        contained = [part.name for part in parts if program in part.programs]
        lines.append(f"{program} contains:")
        lines.extend(f"  - {name}" for name in contained)
        lines.append("")
    printed = {}
    for part in parts:
        lines += [RULE, part.name, RULE]
        if part.version:
            lines.append(f"Version:   {part.version}")
        lines.append(f"Licence:   {part.licence}")
        lines.append(f"In:        {', '.join(sorted(part.programs))}")
        if part.where:
            lines += [""] + textwrap.wrap(" ".join(part.where.split()), 78)
        if part.copyright:
            lines += ["", part.copyright]
        for licence_file in part.licence_files:
            text = Path(licence_file).read_text(encoding="utf-8", errors="replace").strip("\n")
            if printed.get(text) == part.name:
                continue
            if text in printed:
                lines += ["", f"Licence text: as for {printed[text]} above."]
                continue
            printed[text] = part.name
            debian_package = re.match(r"/usr/share/doc/([^/]+)/copyright$", licence_file)
            heading = (f"Debian's copyright file of {debian_package.group(1)}" if debian_package
                       else os.path.basename(licence_file))
            lines += ["", f"--- {heading} ---", "", text]
        lines.append("")
    return "\n".join(lines) + "\n"


def sources_text(args, qt_debian_version, package_sources, build_packages):
    version = args.version
    lines = [f"Kelmora {version} for 64-bit Windows: sources", "",
             "kelmora.exe and kelmora-convert.exe are built from the sources below; with",
             "them anyone can build the same programs again, also with a changed Qt.", "",
             RULE, f"Kelmora {version}", RULE]
    if args.commit:
        lines.append(f"Git commit {args.commit}" + (", with changes not yet committed" if args.uncommitted else "") + ".")
    lines += [f"Source archive: {args.source_archive}, published beside this package.",
              "Licence: GPL-3.0-or-later (LICENSE.txt).", "",
              RULE, f"Qt (statically linked into kelmora.exe)", RULE,
              f"Debian's source package qt6-base, version {qt_debian_version}, unpacked with",
              f"Debian's patches applied as `apt-get source qt6-base={qt_debian_version}` does.",
              "", "Configured, built and installed with:", "",
              "  cmake -S qt6-base-<version> -B <build> -G Ninja \\",
              "    -DCMAKE_TOOLCHAIN_FILE=<Kelmora's source>/cmake/toolchains/mingw-w64-x86_64.cmake \\",
              "    -DCMAKE_INSTALL_PREFIX=<Qt folder> \\"]
    lines += [f"    {option} \\" for option in args.qt_option]
    lines[-1] = lines[-1][:-2]
    lines += ["  cmake --build <build>", "  cmake --install <build>", "",
              "Kelmora is then configured with that Qt and built with:", "",
              f"  <Qt folder>/bin/qt-cmake -S kelmora-{version} -B <build> -G Ninja \\"]
    lines += [f"    {option} \\" for option in args.kelmora_option]
    lines[-1] = lines[-1][:-2]
    lines += ["  cmake --build <build>", ""]
    lines += textwrap.wrap(
        "scripts/build-windows.sh does all of this. To build with a changed Qt, put the changed "
        "qt6-base folder into the source folder of its Qt cache (KELMORA_QT_MINGW_CACHE) before "
        "its first run, or build that Qt as above and configure Kelmora with it.", 78)
    lines += ["",
              RULE, "Runtime libraries and translations", RULE,
              "The programs also contain parts of these Debian 12 packages; their sources",
              "are Debian's source packages of the same names and versions:", ""]
    for source, source_version, built_using, name, packages in package_sources:
        lines.append(f"  {source} {source_version}" + (f", built with {', '.join(built_using)}" if built_using else "") + ":")
        lines += textwrap.wrap(f"{name} (packages {', '.join(packages)})", 78,
                               initial_indent="    ", subsequent_indent="    ")
    lines += ["", RULE, "Build tools", RULE,
              "Built on Debian 12 (x86-64) with these packages:", ""]
    for package in build_packages:
        lines.append(f"  {package} {package_field(package, '${Version}')}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True, help="Kelmora's version")
    parser.add_argument("--program", action="append", required=True, metavar="NAME=MAP",
                        help="a program and its link map, relative to the Kelmora build folder")
    parser.add_argument("--kelmora-source", required=True)
    parser.add_argument("--kelmora-build", required=True)
    parser.add_argument("--qt-source", required=True)
    parser.add_argument("--qt-build", required=True)
    parser.add_argument("--qt-prefix", required=True)
    parser.add_argument("--qt-option", action="append", default=[], help="an option Qt was configured with")
    parser.add_argument("--kelmora-option", action="append", default=[], help="an option Kelmora was configured with")
    parser.add_argument("--build-package", action="append", default=[], help="a Debian package Qt was built with")
    parser.add_argument("--commit", default="", help="Kelmora's git commit")
    parser.add_argument("--uncommitted", action="store_true", help="the work tree had changes not committed")
    parser.add_argument("--source-archive", required=True, help="name of Kelmora's source archive")
    parser.add_argument("--output", required=True, help="folder to write the two files to")
    args = parser.parse_args()

    inventory = Inventory(args)
    programs = []
    for program in args.program:
        name, _, map_file = program.partition("=")
        inventory.add_program(name, os.path.join(args.kelmora_build, map_file))
        programs.append(name)
    parts = qt_parts(inventory, load_attributions(args.qt_source))
    debian, package_sources = package_parts(inventory)
    parts += debian
    qt_debian_version = subprocess.run(
        ["dpkg-parsechangelog", "-l", os.path.join(args.qt_source, "debian", "changelog"), "-S", "Version"],
        capture_output=True, text=True, check=True).stdout.strip()
    output = Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    (output / "THIRD-PARTY-NOTICES.txt").write_text(notices_text(args.version, programs, parts), encoding="utf-8")
    (output / "SOURCES.txt").write_text(
        sources_text(args, qt_debian_version, package_sources, args.build_package), encoding="utf-8")
    for part in parts:
        print(f"  {part.name} [{part.licence}] in {', '.join(sorted(part.programs))}")


if __name__ == "__main__":
    main()
