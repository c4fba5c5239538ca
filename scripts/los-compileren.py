#!/usr/bin/env python3
"""Checks that every source of the program and the tests compiles on its own.

The CI build joins sources into unity batches; there a file may lean on an
include or a declaration of the file before it in the batch, and the plain
build (the README's, without batches) then fails. This configures such a plain
build (no sanitizers, no debug information), makes only what the sources need
before they can be compiled (the moc files and the precompiled headers) and
then compiles every source with -fsyntax-only, in parallel, with the flags the
plain build gives it. It stops with an error on the first file that fails,
after all files are done.

Usage: scripts/los-compileren.py [build folder, default build/los] [-j N] [--only TEXT]
                                [--mappen src benchmarks tests] [--gebouwd BUILD]
                                [--compiler CXX]
CI checks the program's sources and the benchmarks (--mappen src benchmarks):
the tests' sources are many and heavy, and the plain build compiles them too.
With --gebouwd, the sources that the unity build in BUILD already compiled on
their own are not compiled again: those kept out of its batches, and the
first source of every batch, which sees only the precompiled header before it.
With --compiler, the check compiles with that C++ compiler instead of the
default one (the flags stay the plain build's).
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("map", nargs="?", default="build/los")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--only", default="", help="check only the sources whose path has this text")
    parser.add_argument("--mappen", nargs="+", default=["src", "tests", "benchmarks"],
                        help="the top folders whose sources are checked")
    parser.add_argument("--gebouwd", default="",
                        help="a built unity build of the same sources: what it compiled alone is skipped")
    parser.add_argument("--compiler", default="",
                        help="the C++ compiler to check with (default: CMake's choice)")
    args = parser.parse_args()

    bron = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(bron)
    map_ = os.path.abspath(args.map)
    begin = time.monotonic()
    subprocess.run(
        ["cmake", "-S", ".", "-B", map_, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
         "-DCMAKE_CXX_FLAGS_DEBUG=-g0", "-DCMAKE_UNITY_BUILD=OFF",
         "-DZORVALEN_SANITIZERS=OFF", "-DZORVALEN_BENCHMARKS=ON",
         # moc needs nothing built first; by default a target's moc step
         # waits for the libraries the target links.
         "-DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF"]
        + ([f"-DCMAKE_CXX_COMPILER={args.compiler}"] if args.compiler else []),
        check=True, stdout=subprocess.DEVNULL)

    # moc for every target, run directly: the build's own moc steps wait
    # for the libraries their target links.
    # Only the targets of the folders checked: a test program's moc files are
    # of no use when only the program's sources are checked.
    infos = []
    for wortel, mappen, bestanden in os.walk(map_):
        if "AutogenInfo.json" in bestanden and \
                os.path.relpath(wortel, map_).split(os.sep)[0] in args.mappen:
            infos.append(os.path.join(wortel, "AutogenInfo.json"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as uitvoer:
        for r in uitvoer.map(lambda i: subprocess.run(
                ["cmake", "-E", "cmake_autogen", i, "Debug"], capture_output=True, text=True),
                infos):
            if r.returncode != 0:
                print(r.stdout + r.stderr, file=sys.stderr)
                return 1
    # The precompiled headers, as the plain build makes them.
    doelen = subprocess.run(["ninja", "-C", map_, "-t", "targets", "all"], check=True,
                            capture_output=True, text=True).stdout
    pch = [r.split(":", 1)[0] for r in doelen.splitlines()
           if r.split(":", 1)[0].endswith(("cmake_pch.hxx.gch", "cmake_pch.hxx.pch")) and not r.startswith("/")
           and r.split("/", 1)[0] in args.mappen]
    opdrachten_pch = [subprocess.run(["ninja", "-C", map_, "-t", "commands", "-s", d], check=True,
                                     capture_output=True, text=True).stdout.strip() for d in pch]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as uitvoer:
        for r in uitvoer.map(lambda c: subprocess.run(c, shell=True, cwd=map_, capture_output=True,
                                                      text=True), opdrachten_pch):
            if r.returncode != 0:
                print(r.stdout + r.stderr, file=sys.stderr)
                return 1

    with open(os.path.join(map_, "compile_commands.json")) as f:
        opdrachten = json.load(f)
    al_los = al_los_gecompileerd(os.path.abspath(args.gebouwd)) if args.gebouwd else set()
    taken = []
    overgeslagen = 0
    for o in opdrachten:
        bestand = o["file"]
        if not any(bestand.startswith(os.path.join(bron, d) + "/")
                   for d in args.mappen) or args.only not in bestand:
            continue
        if os.path.realpath(bestand) in al_los:
            overgeslagen += 1
            continue
        woorden = shlex.split(o["command"])
        nieuw = []
        overslaan = False
        for w in woorden:
            if overslaan:
                overslaan = False
                continue
            if w in ("-o", "-MF", "-MT"):
                overslaan = True
                continue
            if w in ("-MD", "-MMD"):
                continue
            nieuw.append(w)
        nieuw.append("-fsyntax-only")
        # Without code generation a unit stays under half a gigabyte and its
        # memory stays in use to the end; the compiler's collector, which
        # starts at 128 MB, still sweeps it a few times, for a fifth of the
        # time of a source and nothing freed. It starts at 1 GB instead.
        # (A GCC option; clang keeps its memory without a collector.)
        if "clang" not in os.path.basename(nieuw[0]):
            nieuw.append("--param=ggc-min-heapsize=1048576")
        taken.append((bestand, o["directory"], nieuw))

    def compileer(taak):
        bestand, werkmap, opdracht = taak
        r = subprocess.run(opdracht, cwd=werkmap, capture_output=True, text=True)
        return bestand, r.returncode, r.stderr

    fouten = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as uitvoer:
        for bestand, code, melding in uitvoer.map(compileer, taken):
            if code != 0:
                fouten += 1
                print(f"--- {os.path.relpath(bestand, bron)} does not compile on its own:",
                      file=sys.stderr)
                print(melding, file=sys.stderr)
    duur = time.monotonic() - begin
    print(f"{len(taken)} sources compiled on their own in {duur:.0f} s, {fouten} failed"
          + (f"; {overgeslagen} were compiled on their own by the unity build" if args.gebouwd else ""))
    return 1 if fouten else 0


def al_los_gecompileerd(gebouwd):
    """The sources a built unity build compiled as a unit of their own, or
    first in a batch (after only the precompiled header)."""
    with open(os.path.join(gebouwd, "compile_commands.json")) as f:
        opdrachten = json.load(f)
    los = set()
    for o in opdrachten:
        bestand = os.path.join(o["directory"], o["file"])
        if not os.path.exists(bestand):
            continue
        if os.path.basename(os.path.dirname(bestand)) == "Unity" and bestand.endswith(".cxx"):
            # A batch starts with a comment, then includes its sources in order.
            with open(bestand) as u:
                for regel in u:
                    regel = regel.strip()
                    if regel.startswith("#include"):
                        los.add(os.path.realpath(regel.split(None, 1)[1].strip('"<>')))
                        break
                    if regel and not regel.startswith("/*"):
                        break
        else:
            los.add(os.path.realpath(bestand))
    return los


if __name__ == "__main__":
    sys.exit(main())
