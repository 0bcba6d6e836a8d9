#!/usr/bin/env python3
"""Writes the core library's entry points into the fields module (x86-64 assembly).

The files that read pictures, documents, sound and films through the large
field libraries (poppler, FFmpeg, OpenCV, Tesseract, exiv2, libheif, TagLib,
qpdf, libarchive, libcurl) are compiled into a module of their own, loaded the
first time a program calls one of their functions. The rest of the core library
keeps calling them by their ordinary names: for every function the module
defines, this script writes a stub of the same name that jumps through one
table. Each table entry starts at a resolver that loads the module, fills the
whole table (TallowmereFields::load, Platform/FieldsModule.cpp) and goes on to
the function, with the caller's argument registers as they were; from then on
the stub's jump goes straight to the module's function.

The module is linked against no copy of the core library: what it uses of the
library it finds in the program that loads it. A program linking the library's
archive takes only the members it calls itself, so the table also names every
library function the module calls (a list the linker must resolve), which keeps
those members in every program that can load the module.

    fields-table.py OUTPUT.S --module OBJECTS... --library OBJECTS...

Fails when the rest of the library uses a variable of the module's (a class's
virtual table among them): only functions can be reached through the table.
"""
import argparse
import subprocess
import sys


def symbols(objects, defined):
    """name -> nm type letter of the global symbols the objects define (or use)."""
    found = {}
    for start in range(0, len(objects), 200):
        options = ["--defined-only"] if defined else ["--undefined-only"]
        out = subprocess.run(["nm", "-g", "--no-sort"] + options + objects[start:start + 200],
                             capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 2 and not line.endswith(":"):
                found[parts[-1]] = parts[-2]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--module", nargs="+", required=True)
    parser.add_argument("--library", nargs="+", required=True)
    arguments = parser.parse_args()

    module = symbols(arguments.module, defined=True)
    functions = sorted(name for name, kind in module.items() if kind == "T")
    library_uses = symbols(arguments.library, defined=False)
    # A variable of the module's, or a class's virtual table whose functions
    # the module defines, cannot be reached through the table.
    variables = sorted(name for name in library_uses if name in module and module[name] != "T")
    if variables:
        sys.exit("fields-table: the core library uses the fields module's variables " + " ".join(variables) +
                 "; only its functions can be reached")
    library = symbols(arguments.library, defined=True)
    module_uses = symbols(arguments.module, defined=False)
    kept = sorted(name for name in module_uses if name in library and name not in module)

    lines = ["# Written by scripts/fields-table.py: do not edit.", "\t.text"]
    for index, name in enumerate(functions):
        lines += [f"\t.globl {name}", f"\t.type {name}, @function", f"{name}:",
                  f"\tjmp *tallowmere_fields_table+{8 * index}(%rip)", f"\t.size {name}, .-{name}"]
    for index in range(len(functions)):
        lines += [f".Lresolve{index}:", f"\tmovl ${index}, %r11d", "\tjmp .Lresolve"]
    # The resolver keeps every register an argument may arrive in, loads the
    # module and jumps to the entry it filled.
    saved = ["rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax", "r11"]
    lines.append(".Lresolve:")
    lines += [f"\tpushq %{register}" for register in saved]
    lines.append("\tsubq $136, %rsp")
    lines += [f"\tmovdqu %xmm{n}, {16 * n}(%rsp)" for n in range(8)]
    lines.append("\tcall tallowmere_fields_load@PLT")
    lines += [f"\tmovdqu {16 * n}(%rsp), %xmm{n}" for n in range(8)]
    lines.append("\taddq $136, %rsp")
    lines += [f"\tpopq %{register}" for register in reversed(saved)]
    lines += ["\tleaq tallowmere_fields_table(%rip), %r10", "\tjmp *(%r10,%r11,8)"]

    lines += ["\t.data", "\t.balign 8", "\t.globl tallowmere_fields_table", "\t.hidden tallowmere_fields_table",
              "tallowmere_fields_table:"]
    lines += [f"\t.quad .Lresolve{index}" for index in range(len(functions))]
    lines += ["\t.section .rodata", "\t.balign 8", "\t.globl tallowmere_fields_count",
              "\t.hidden tallowmere_fields_count", "tallowmere_fields_count:", f"\t.quad {len(functions)}"]
    lines += ["\t.section .data.rel.ro", "\t.balign 8", "\t.globl tallowmere_fields_names",
              "\t.hidden tallowmere_fields_names", "tallowmere_fields_names:"]
    lines += [f"\t.quad .Lname{index}" for index in range(len(functions))]
    lines += ["\t.globl tallowmere_fields_kept", "\t.hidden tallowmere_fields_kept", "tallowmere_fields_kept:"]
    lines += [f"\t.quad {name}" for name in kept] + ["\t.quad 0"]
    lines.append("\t.section .rodata.str1.1, \"aMS\", @progbits, 1")
    lines += [f".Lname{index}:\n\t.asciz \"{name}\"" for index, name in enumerate(functions)]
    lines.append("\t.section .note.GNU-stack, \"\", @progbits")
    with open(arguments.output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
