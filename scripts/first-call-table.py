#!/usr/bin/env python3
"""Writes the stubs through which a program calls a shared object it loads on first call (x86-64 assembly).

Two kinds of shared object are reached this way, one mode each:

  module     the fields module: the core library's files that read pictures,
             documents, sound and films through the large field libraries
             (poppler, FFmpeg, OpenCV, Tesseract, exiv2, libheif, TagLib, qpdf,
             libarchive, libcurl) are compiled into a module of their own
             (Platform/FieldsModule.h). The rest of the library keeps calling
             them by their ordinary names: for every function the module's
             objects define, a stub of that name.
  libraries  libraries a program names in its code yet seldom calls: furrow's
             programs and Qt Gui and Qt DBus, which with the twenty-odd
             libraries behind them were about half of a verb's start. For every
             function of those libraries that the program's objects call, a
             stub of that name, hidden so that only the program's own code
             binds to it (the libraries, and modules the program loads, keep
             binding to the real function). The program then names none of
             them, so the dynamic loader maps none at start.

Each shared object gets one record (Platform/FirstCallTable.h) and one table;
every stub jumps through its table entry, which starts at a resolver: it keeps
the caller's argument registers, has tallowmere_first_call_load (the core
library, Platform/Linux/FirstCallTableLinux.cpp) load the object and fill the
whole table, and goes on to the function; from then on the stub's jump goes
straight to it.

A function's address taken in the program is its stub's, not the object's:
a connection to one of these libraries' signals by member-function pointer
would find no signal, so the program makes none.

The module is linked against no copy of the core library: what it uses of the
library it finds in the program that loads it. A program linking the library's
archive takes only the members it calls itself, so the module's table also
names every library function the module calls (a list the linker must
resolve), which keeps those members in every program that can load the module.
A variable of the module's (a class's virtual table among them) cannot be
reached: the script fails and names it.

A class's virtual table or type information of the libraries that the
program's own code uses (an inline constructor stores the table's address in
the object, the undefined-behaviour checker compares types) gets a hidden copy
of its size, which the loader fills from the library's; no object of the class
exists before the library is loaded, as making one calls into it, and types
compare by name. Any other variable of the libraries cannot be reached: the
script fails and names it.

    first-call-table.py module OUTPUT.S --module OBJECTS... --library OBJECTS...
    first-call-table.py libraries OUTPUT.S --library LIBRARY.so... --objects OBJECTS...
"""
import argparse
import subprocess
import sys

PROGRAM = "first-call-table"


def run(command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def fail(message):
    sys.exit(f"{PROGRAM}: {message}")


def object_symbols(objects, defined):
    """name -> nm type letter of the global symbols the objects define (or use)."""
    found = {}
    for start in range(0, len(objects), 200):
        options = ["--defined-only"] if defined else ["--undefined-only"]
        for line in run(["nm", "-g", "--no-sort"] + options + objects[start:start + 200]).splitlines():
            parts = line.split()
            if len(parts) >= 2 and not line.endswith(":"):
                found[parts[-1]] = parts[-2]
    return found


class Writer:
    """The assembly of one output: stubs, resolvers, tables and records."""

    def __init__(self, prefix, hidden):
        """Hidden stubs (a program's stubs of a library's functions must not
        stand in for them in the libraries and modules it loads) have their
        records seen by the core library's loader; the fields module's stubs
        are the core library's entry points and their record its own."""
        self.prefix = prefix
        self.hidden = hidden
        self.text = ["\t.text"]
        self.data = ["\t.data", "\t.balign 8"]
        self.constants = ["\t.section .data.rel.ro", "\t.balign 8"]
        self.strings = ["\t.section .rodata.str1.1, \"aMS\", @progbits, 1"]
        self.records = []

    def add(self, file_name, functions, copies=()):
        """One shared object: its soname (None for the fields module, whose file
        is looked for at run time), its functions and (name, size) copies."""
        number = len(self.records)
        table = f".Ltable{number}"
        record = f".Lfiles+{72 * number}"
        for index, name in enumerate(functions):
            self.text += [f"\t.globl {name}"] + ([f"\t.hidden {name}"] if self.hidden else []) + [
                f"\t.type {name}, @function", f"{name}:", f"\tjmp *{table}+{8 * index}(%rip)",
                f"\t.size {name}, .-{name}"]
        for index in range(len(functions)):
            self.text += [f".Lresolve{number}_{index}:", f"\tmovl ${index}, %r11d", f"\tjmp .Lresolve{number}"]
        # The resolver keeps every register an argument may arrive in (and the
        # static chain), loads the object and jumps to the entry it filled.
        saved = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax", "r10", "r11"]
        self.text.append(f".Lresolve{number}:")
        self.text += [f"\tpushq %{register}" for register in saved]
        self.text.append("\tsubq $128, %rsp")
        self.text += [f"\tmovdqu %xmm{n}, {16 * n}(%rsp)" for n in range(8)]
        self.text += [f"\tleaq {record}(%rip), %rdi", "\tcall tallowmere_first_call_load@PLT"]
        self.text += [f"\tmovdqu {16 * n}(%rsp), %xmm{n}" for n in range(8)]
        self.text.append("\taddq $128, %rsp")
        self.text += [f"\tpopq %{register}" for register in reversed(saved)]
        self.text += [f"\tleaq {table}(%rip), %r10", "\tjmp *(%r10,%r11,8)"]

        self.data += [f"{table}:"]
        self.data += [f"\t.quad .Lresolve{number}_{index}" for index in range(len(functions))] or ["\t.quad 0"]
        for name, size in copies:
            self.data += [f"\t.globl {name}", f"\t.hidden {name}", f"\t.type {name}, @object", "\t.balign 8",
                          f"{name}:", f"\t.zero {size}", f"\t.size {name}, {size}"]
        self.constants.append(f".Lnames{number}:")
        self.constants += [f"\t.quad .Lname{number}_{index}" for index in range(len(functions))]
        self.constants.append(f".Lcopies{number}:")
        self.constants += [f"\t.quad {name}" for name, _ in copies]
        self.constants.append(f".Lcopynames{number}:")
        self.constants += [f"\t.quad .Lcopyname{number}_{index}" for index in range(len(copies))]
        self.constants.append(f".Lsizes{number}:")
        self.constants += [f"\t.quad {size}" for _, size in copies]
        if file_name:
            self.strings.append(f".Lfile{number}:\n\t.asciz \"{file_name}\"")
        self.strings += [f".Lname{number}_{index}:\n\t.asciz \"{name}\"" for index, name in enumerate(functions)]
        self.strings += [f".Lcopyname{number}_{index}:\n\t.asciz \"{name}\"" for index, (name, _) in
                         enumerate(copies)]
        self.records.append((file_name, number, len(functions), len(copies)))

    def write(self, path, extra_constants=()):
        files = f"{self.prefix}_files"
        # The records (struct FirstCallFile): file name, table, function
        # names, their count, copies, their names, their sizes, their count,
        # and whether loaded. Written to when loaded.
        lines = list(self.data) + ["\t.balign 8", f"\t.globl {files}"] + \
            ([] if self.hidden else [f"\t.hidden {files}"]) + [f"\t.type {files}, @object", f"{files}:", ".Lfiles:"]
        for file_name, number, functions, copies in self.records:
            lines += [f"\t.quad .Lfile{number}" if file_name else "\t.quad 0",
                      f"\t.quad .Ltable{number}", f"\t.quad .Lnames{number}", f"\t.quad {functions}",
                      f"\t.quad .Lcopies{number}", f"\t.quad .Lcopynames{number}", f"\t.quad .Lsizes{number}",
                      f"\t.quad {copies}", "\t.quad 0"]
        lines += [f"\t.size {files}, .-{files}"]
        count = f"{self.prefix}_file_count"
        lines += ["\t.section .rodata", "\t.balign 8", f"\t.globl {count}"] + \
            ([] if self.hidden else [f"\t.hidden {count}"]) + \
            [f"\t.type {count}, @object", f"{count}:", f"\t.quad {len(self.records)}"]
        out = ["# Written by scripts/first-call-table.py: do not edit."] + self.text + lines + \
            self.constants + list(extra_constants) + self.strings + ["\t.section .note.GNU-stack, \"\", @progbits"]
        with open(path, "w") as output:
            output.write("\n".join(out) + "\n")


def module_mode(arguments):
    module = object_symbols(arguments.module, defined=True)
    functions = sorted(name for name, kind in module.items() if kind == "T")
    library_uses = object_symbols(arguments.library, defined=False)
    # A variable of the module's, or a class's virtual table whose functions
    # the module defines, cannot be reached through the table.
    variables = sorted(name for name in library_uses if name in module and module[name] != "T")
    if variables:
        fail("the core library uses the fields module's variables " + " ".join(variables) +
             "; only its functions can be reached")
    library = object_symbols(arguments.library, defined=True)
    module_uses = object_symbols(arguments.module, defined=False)
    kept = sorted(name for name in module_uses if name in library and name not in module)

    writer = Writer("tallowmere_fields", hidden=False)
    writer.add(None, functions)
    writer.write(arguments.output, ["\t.globl tallowmere_fields_kept", "\t.hidden tallowmere_fields_kept",
                                    "tallowmere_fields_kept:"] + [f"\t.quad {name}" for name in kept] +
                 ["\t.quad 0"])


def library_symbols(path):
    """name -> (nm type letter, size) of the library's dynamic symbols."""
    found = {}
    for line in run(["nm", "-D", "--defined-only", "-S", path]).splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        name = parts[-1].split("@")[0]
        size = int(parts[1], 16) if len(parts) == 4 else 0
        found.setdefault(name, (parts[-2], size))
    return found


def soname(path):
    for line in run(["objdump", "-p", path]).splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "SONAME":
            return parts[1]
    fail(f"{path} has no SONAME")


def libraries_mode(arguments):
    defined = object_symbols(arguments.objects, defined=True)
    wanted = set(object_symbols(arguments.objects, defined=False)) - set(defined)
    taken = set()
    writer = Writer("tallowmere_deferred", hidden=True)
    for path in arguments.library:
        symbols = library_symbols(path)
        names = sorted(n for n in wanted - taken if n in symbols)
        taken.update(names)
        functions = [n for n in names if symbols[n][0] in ("T", "W", "i")]
        tables = [n for n in names if n not in functions and n.startswith(("_ZTV", "_ZTI"))]
        others = [n for n in names if n not in functions and n not in tables]
        if others:
            fail(f"the program uses variables of {path}, which only loading it at start can reach: " +
                 " ".join(others))
        for name in tables:
            if symbols[name][1] < 16:
                fail(f"{path} gives no size for {name}")
        writer.add(soname(path), functions, [(name, symbols[name][1]) for name in tables])
    writer.write(arguments.output)


def main():
    parser = argparse.ArgumentParser(prog=PROGRAM)
    modes = parser.add_subparsers(dest="mode", required=True)
    module = modes.add_parser("module", help="the core library's calls into the fields module")
    module.add_argument("output")
    module.add_argument("--module", nargs="+", required=True, help="the module's objects")
    module.add_argument("--library", nargs="+", required=True, help="the rest of the core library's objects")
    libraries = modes.add_parser("libraries", help="a program's calls into libraries it loads on first call")
    libraries.add_argument("output")
    libraries.add_argument("--library", nargs="+", required=True, help="the libraries, in the order they load")
    libraries.add_argument("--objects", nargs="+", required=True, help="the program's objects")
    arguments = parser.parse_args()
    (module_mode if arguments.mode == "module" else libraries_mode)(arguments)


if __name__ == "__main__":
    main()
