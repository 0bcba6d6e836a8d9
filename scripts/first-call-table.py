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
             libraries behind them were about half of a verb's start, and
             libcrypto (the SHA-256 of model files) and libpam (the login check
             that unlocks the vault), about 3 ms of a core verb's. For every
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

Only functions reached by a direct call or jump work through a stub: an
address taken in the program is the stub's, not the function's, so comparing
it with the object's own (a connection to a signal by member-function pointer
does) finds no match. The script fails, naming the symbol and the object file,
when the callers reference a stubbed function any other way, except for the
functions named by --only-called: their address is handed on only to be
called (a deleter), for which the stub's serves as well.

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
        [--shared-with-module LIBRARY.so...] [--only-called FUNCTION...]
"""
import argparse
import re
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


def objects_using(objects, names):
    """The objects that name any of the names without defining them."""
    using = []
    for start in range(0, len(objects), 200):
        command = ["nm", "-g", "--no-sort", "--undefined-only", "-A"] + objects[start:start + 200]
        for line in run(command).splitlines():
            path, _, rest = line.rpartition(":")
            parts = rest.split()
            if parts and parts[-1] in names:
                using.append(path)
    return sorted(set(using))


def demangled(name):
    try:
        return run(["c++filt", name]).strip()
    except (OSError, subprocess.CalledProcessError):
        return name


RELOCATION = re.compile(r"^\s+([0-9a-f]+):\s+(R_X86_64_\w+)\s+(\S+)")


def symbol_of(operand):
    return re.sub(r"[+-]0x[0-9a-f]+$", "", operand).split("@")[0]


def addresses_taken(objects, functions):
    """(object, section, relocation, name) of every reference to the functions
    other than a direct call or jump.

    A call or jump to another object's function is a PLT32 relocation in code;
    a call through the global offset table (call *f@GOTPCREL(%rip)) is a call
    too. Any other reference, in code (lea, mov of the address) or in data (a
    table of function pointers), takes the function's address."""
    taken = []
    suspects = set()
    for start in range(0, len(objects), 100):
        path, section = None, None
        batch = objects[start:start + 100]
        for line in run(["readelf", "-rW"] + batch).splitlines():
            if line.startswith("File: "):
                path = line[len("File: "):].strip()
                continue
            if line.startswith("Relocation section"):
                section = line.split("'")[1].removeprefix(".rela")
                continue
            parts = line.split()
            if len(parts) < 5 or not parts[2].startswith("R_X86_64_") or parts[4] not in functions:
                continue
            source = path or batch[0]
            if parts[2] == "R_X86_64_PLT32" and section.startswith(".text"):
                continue
            if section.startswith(".text") and parts[2] in (
                    "R_X86_64_PC32", "R_X86_64_GOTPCREL", "R_X86_64_GOTPCRELX", "R_X86_64_REX_GOTPCRELX"):
                suspects.add(source)  # a call or a jump, or an address: the instruction tells
                continue
            taken.append((source, section, parts[2], parts[4]))
    # For code the instruction tells: call and jmp are calls, anything else
    # (lea, mov) takes the address.
    for path in sorted(suspects):
        section, instruction = None, ""
        for line in run(["objdump", "-dr", "--no-show-raw-insn", path]).splitlines():
            if line.startswith("Disassembly of section "):
                section = line[len("Disassembly of section "):].rstrip(":")
                continue
            found = RELOCATION.match(line)
            if found:
                name = symbol_of(found.group(3))
                kind = found.group(2)
                if name in functions and kind != "R_X86_64_PLT32" and \
                        not re.match(r"^(notrack |bnd )?(call|jmp)", instruction):
                    taken.append((path, section, kind, name))
                continue
            fields = line.split("\t")
            if len(fields) >= 2 and re.match(r"^\s*[0-9a-f]+:$", fields[0]):
                instruction = fields[-1].strip()
    return taken


def refuse_addresses(objects, functions, only_called=()):
    """Fails on an address taken of the functions, except those of only_called
    (their addresses are only ever called, never compared)."""
    taken = [found for found in addresses_taken(objects, set(functions)) if found[3] not in only_called]
    if taken:
        lines = [f"  {name} ({demangled(name)}): {kind} in {section} of {path}"
                 for path, section, kind, name in sorted(set(taken), key=lambda t: (t[3], t[0]))]
        fail("code that reaches these functions through stubs takes the address of them, which is the stub's and "
             "not the function's (a signal connected by member-function pointer would never match); call them "
             "directly, or connect by signal name:\n" + "\n".join(lines))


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

    def add(self, file_name, functions, copies=(), before_module=False):
        """One shared object: its soname (None for the fields module, whose file
        is looked for at run time), its functions, (name, size) copies, and
        whether it is loaded before the fields module."""
        number = len(self.records)
        table = f".Ltable{number}"
        record = f".Lfiles+{80 * number}"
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
        self.records.append((file_name, number, len(functions), len(copies), before_module))

    def write(self, path, extra_constants=()):
        files = f"{self.prefix}_files"
        # The records (struct FirstCallFile): file name, table, function
        # names, their count, copies, their names, their sizes, their count,
        # whether loaded before the fields module, and whether loaded (written
        # when loaded).
        lines = list(self.data) + ["\t.balign 8", f"\t.globl {files}"] + \
            ([] if self.hidden else [f"\t.hidden {files}"]) + [f"\t.type {files}, @object", f"{files}:", ".Lfiles:"]
        for file_name, number, functions, copies, before_module in self.records:
            lines += [f"\t.quad .Lfile{number}" if file_name else "\t.quad 0",
                      f"\t.quad .Ltable{number}", f"\t.quad .Lnames{number}", f"\t.quad {functions}",
                      f"\t.quad .Lcopies{number}", f"\t.quad .Lcopynames{number}", f"\t.quad .Lsizes{number}",
                      f"\t.quad {copies}", f"\t.quad {int(before_module)}", "\t.quad 0"]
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
    called = [name for name in functions if name in library_uses]
    refuse_addresses(objects_using(arguments.library, set(called)), called)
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
    stubbed = []
    shared = set(arguments.shared_with_module)
    for path in arguments.library:
        symbols = library_symbols(path)
        names = sorted(n for n in wanted - taken if n in symbols)
        taken.update(names)
        functions = [n for n in names if symbols[n][0] in ("T", "W", "i")]
        tables = [n for n in names if n not in functions and n.startswith(("_ZTV", "_ZTI"))]
        others = [n for n in names if n not in functions and n not in tables]
        if others:
            fail(f"the program uses variables of {path}, which only loading it at start can reach (a class's "
                 "meta-object among them, as a signal connected by member-function pointer uses): " +
                 ", ".join(f"{name} ({demangled(name)})" for name in others))
        for name in tables:
            if symbols[name][1] < 16:
                fail(f"{path} gives no size for {name}")
        stubbed += functions
        writer.add(soname(path), functions, [(name, symbols[name][1]) for name in tables], path in shared)
    unknown = sorted(set(arguments.only_called) - set(stubbed))
    if unknown:
        fail("--only-called names functions the program does not reach through stubs: " + " ".join(unknown))
    refuse_addresses(objects_using(arguments.objects, set(stubbed)), stubbed, set(arguments.only_called))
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
    libraries.add_argument("--shared-with-module", nargs="*", default=[], metavar="LIBRARY.so",
                           help="those of the libraries whose objects the fields module shares with the program: "
                                "loaded before it")
    libraries.add_argument("--only-called", nargs="*", default=[], metavar="FUNCTION",
                           help="functions whose address the program takes only to call it later (a deleter), "
                                "where the stub's address serves as well")
    arguments = parser.parse_args()
    (module_mode if arguments.mode == "module" else libraries_mode)(arguments)


if __name__ == "__main__":
    main()
