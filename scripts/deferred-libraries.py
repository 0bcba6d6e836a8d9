#!/usr/bin/env python3
"""Writes the stubs through which a program calls libraries it loads on first use (x86-64 assembly).

furrow's programs name Qt Gui and Qt DBus in their code (the readers that
draw pictures, the power readings on the system bus), yet most verbs call
neither: loading them at start, with the twenty-odd libraries behind them,
was about half of such a verb's start. For every function of those libraries
that the program's objects call, this script writes a stub of the same name,
hidden so that only the program's own code binds to it (the libraries, and
modules the program loads, keep binding to the real function). Each stub
jumps through a table whose entries start at a resolver: it loads the library
(furrow_deferred_load, helper/DeferredLibraries.cpp), fills the library's
whole table and goes on to the function, with the caller's argument
registers as they were. The program then names neither library, so the
dynamic loader maps none of them at start.

A class's virtual table or type information that the program's own code
uses (an inline constructor stores the table's address in the object, the
undefined-behaviour checker compares types) gets a hidden copy of its size,
which the loader fills from the library's; no object of the class exists
before the library is loaded, as making one calls into it, and types compare
by name. Any other variable of the libraries cannot be reached this way: the
script fails and names it.

A function's address taken in the program is its stub's, not the library's:
a connection to one of these libraries' signals by member-function pointer
would find no signal, so the program makes none.

    deferred-libraries.py OUTPUT.S --library LIBRARY.so... --objects OBJECTS...
"""
import argparse
import subprocess
import sys


def run(command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def object_symbols(objects):
    """(defined, undefined) global names of the objects."""
    defined, undefined = set(), set()
    for start in range(0, len(objects), 200):
        for line in run(["nm", "-g", "--no-sort"] + objects[start:start + 200]).splitlines():
            parts = line.split()
            if len(parts) < 2 or line.endswith(":"):
                continue
            (undefined if parts[-2] in ("U", "w") else defined).add(parts[-1])
    return defined, undefined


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
    sys.exit(f"deferred-libraries: {path} has no SONAME")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--library", nargs="+", required=True)
    parser.add_argument("--objects", nargs="+", required=True)
    arguments = parser.parse_args()

    defined, used = object_symbols(arguments.objects)
    wanted = used - defined
    taken = set()
    lines = ["# Written by scripts/deferred-libraries.py: do not edit.", "\t.text"]
    records = []
    for number, path in enumerate(arguments.library):
        symbols = library_symbols(path)
        names = sorted(n for n in wanted - taken if n in symbols)
        taken.update(names)
        functions = [n for n in names if symbols[n][0] in ("T", "W", "i")]
        tables = [n for n in names if n not in functions and n.startswith(("_ZTV", "_ZTI"))]
        others = [n for n in names if n not in functions and n not in tables]
        if others:
            sys.exit(f"deferred-libraries: the program uses variables of {path}, which only loading it at start "
                     "can reach: " + " ".join(others))
        table = f"furrow_deferred_table{number}"
        for index, name in enumerate(functions):
            lines += [f"\t.globl {name}", f"\t.hidden {name}", f"\t.type {name}, @function", f"{name}:",
                      f"\tjmp *{table}+{8 * index}(%rip)", f"\t.size {name}, .-{name}"]
        for index in range(len(functions)):
            lines += [f".Lresolve{number}_{index}:", f"\tmovl ${index}, %r11d", f"\tjmp .Lresolve{number}"]
        # The resolver keeps every register an argument may arrive in, loads
        # the library and jumps to the entry it filled.
        saved = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax", "r10", "r11"]
        lines.append(f".Lresolve{number}:")
        lines += [f"\tpushq %{register}" for register in saved]
        lines.append("\tsubq $128, %rsp")
        lines += [f"\tmovdqu %xmm{n}, {16 * n}(%rsp)" for n in range(8)]
        lines += [f"\tmovl ${number}, %edi", "\tcall furrow_deferred_load@PLT"]
        lines += [f"\tmovdqu {16 * n}(%rsp), %xmm{n}" for n in range(8)]
        lines.append("\taddq $128, %rsp")
        lines += [f"\tpopq %{register}" for register in reversed(saved)]
        lines += [f"\tleaq {table}(%rip), %r10", "\tjmp *(%r10,%r11,8)"]
        records.append((path, functions, tables, symbols))

    lines += ["\t.data", "\t.balign 8"]
    for number, (path, functions, tables, symbols) in enumerate(records):
        lines.append(f"furrow_deferred_table{number}:")
        lines += [f"\t.quad .Lresolve{number}_{index}" for index in range(len(functions))] or ["\t.quad 0"]
        for name in tables:
            size = symbols[name][1]
            if size < 16:
                sys.exit(f"deferred-libraries: {path} gives no size for {name}")
            lines += [f"\t.globl {name}", f"\t.hidden {name}", f"\t.type {name}, @object", f"\t.balign 8",
                      f"{name}:", f"\t.zero {size}", f"\t.size {name}, {size}"]
    # One record per library (DeferredLibraries.cpp reads them):
    # file name, table, function names, count, table copies, their names,
    # their sizes, count.
    lines += ["\t.section .data.rel.ro", "\t.balign 8", "\t.globl furrow_deferred_libraries",
              "\t.hidden furrow_deferred_libraries", "furrow_deferred_libraries:"]
    for number, (path, functions, tables, _) in enumerate(records):
        lines += [f"\t.quad .Lsoname{number}", f"\t.quad furrow_deferred_table{number}",
                  f"\t.quad .Lnames{number}", f"\t.quad {len(functions)}",
                  f"\t.quad .Lcopies{number}", f"\t.quad .Lcopynames{number}", f"\t.quad .Lsizes{number}",
                  f"\t.quad {len(tables)}"]
    for number, (path, functions, tables, symbols) in enumerate(records):
        lines.append(f".Lnames{number}:")
        lines += [f"\t.quad .Lname{number}_{index}" for index in range(len(functions))]
        lines.append(f".Lcopies{number}:")
        lines += [f"\t.quad {name}" for name in tables]
        lines.append(f".Lcopynames{number}:")
        lines += [f"\t.quad .Lcopyname{number}_{index}" for index in range(len(tables))]
        lines.append(f".Lsizes{number}:")
        lines += [f"\t.quad {symbols[name][1]}" for name in tables]
    lines += ["\t.section .rodata", "\t.balign 8", "\t.globl furrow_deferred_library_count",
              "\t.hidden furrow_deferred_library_count", "furrow_deferred_library_count:",
              f"\t.quad {len(records)}"]
    lines.append("\t.section .rodata.str1.1, \"aMS\", @progbits, 1")
    for number, (path, functions, tables, _) in enumerate(records):
        lines.append(f".Lsoname{number}:\n\t.asciz \"{soname(path)}\"")
        lines += [f".Lname{number}_{index}:\n\t.asciz \"{name}\"" for index, name in enumerate(functions)]
        lines += [f".Lcopyname{number}_{index}:\n\t.asciz \"{name}\"" for index, name in enumerate(tables)]
    lines.append("\t.section .note.GNU-stack, \"\", @progbits")
    with open(arguments.output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
