#!/usr/bin/env python3
"""Checks that scripts/first-call-table.py refuses a program that takes the
address of a function it reaches through a stub, and names the function.

A function's address taken in the program is its stub's, not the function's:
compared with the library's own (a signal connected by member-function pointer
is), it never matches, and nothing says so at run time. Each case compiles a
small program object against a small library (or module) and runs the script
on it.

    first-call-table-check.py SCRIPT CXX
"""
import os
import subprocess
import sys
import tempfile

LIBRARY = """
struct Window { void shown(); void moved(int); };
void Window::shown() {}
void Window::moved(int) {}
extern "C" int library_count(int n) { return n + 1; }
extern "C" void library_reset() {}
"""

# name, program source, extra compiler flags, the symbol the script must name
# (None: the script accepts the program).
CASES = [
    ("direct calls", """
struct Window { void shown(); void moved(int); };
extern "C" int library_count(int);
extern "C" void library_reset();
int use(Window& w) { w.shown(); w.moved(2); library_reset(); return library_count(3); }
""", [], None),
    ("a tail call", """
extern "C" int library_count(int);
int forward(int n) { return library_count(n); }
""", ["-O2"], None),
    ("calls through the global offset table", """
extern "C" int library_count(int);
int use() { return library_count(4); }
""", ["-fno-plt"], None),
    ("a member-function pointer, as a connection by signal pointer takes", """
struct Window { void shown(); void moved(int); };
template <typename F> bool same(F a, F b) { return a == b; }
bool isShown(void (Window::*signal)()) { return same(signal, &Window::shown); }
""", [], "_ZN6Window5shownEv"),
    ("a function's address kept in a table", """
extern "C" void library_reset();
void (*actions[])() = {&library_reset};
void run(int i) { actions[i](); }
""", [], "library_reset"),
    # Last: the --only-called check below uses it.
    ("a function's address passed on", """
extern "C" int library_count(int);
int apply(int (*f)(int), int n);
int use() { return apply(&library_count, 2); }
""", ["-O2"], "library_count"),
]


def compile_object(compiler, folder, name, source, flags):
    path = os.path.join(folder, name + ".cpp")
    with open(path, "w") as out:
        out.write(source)
    subprocess.run([compiler, "-c", "-fPIE", "-O1", *flags, path, "-o", path[:-4] + ".o"], check=True)
    return path[:-4] + ".o"


def main():
    script, compiler = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory(prefix="first-call-table-") as folder:
        library_source = os.path.join(folder, "window.cpp")
        with open(library_source, "w") as out:
            out.write(LIBRARY)
        library = os.path.join(folder, "libwindow.so.1")
        subprocess.run([compiler, "-shared", "-fPIC", library_source, "-o", library, "-Wl,-soname,libwindow.so.1"],
                       check=True)
        # The fields module's side: its object defines the functions.
        module = compile_object(compiler, folder, "module", LIBRARY, ["-fPIC"])
        for number, (title, source, flags, refused) in enumerate(CASES):
            program = compile_object(compiler, folder, f"program{number}", source, flags)
            for mode, arguments in (("libraries", ["--library", library, "--objects", program]),
                                    ("module", ["--module", module, "--library", program])):
                output = os.path.join(folder, f"out{number}{mode}.S")
                ran = subprocess.run([sys.executable, script, mode, output] + arguments,
                                     capture_output=True, text=True)
                where = f"{title} ({mode}): "
                if refused is None:
                    if ran.returncode != 0:
                        failures.append(where + "refused: " + ran.stderr.strip())
                    continue
                if ran.returncode == 0:
                    failures.append(where + "accepted, yet it takes the address of " + refused)
                elif f" {refused} (" not in ran.stderr or "takes the address" not in ran.stderr:
                    failures.append(where + f"refused without naming {refused}: " + ran.stderr.strip())
                elif os.path.exists(output):
                    failures.append(where + "refused, yet wrote " + output)
        # A function named as only called (a deleter) may have its address
        # handed on; a name the program does not reach through a stub is an
        # error, not a silent pass.
        passed_on = os.path.join(folder, f"program{len(CASES) - 1}.o")
        for only_called, accepted in ((["library_count"], True), (["library_gone"], False)):
            ran = subprocess.run([sys.executable, script, "libraries", os.path.join(folder, "only.S"), "--library",
                                  library, "--objects", passed_on, "--only-called", *only_called],
                                 capture_output=True, text=True)
            if (ran.returncode == 0) != accepted or (not accepted and "library_gone" not in ran.stderr):
                failures.append(f"--only-called {only_called[0]}: " + ("refused: " if accepted else "accepted ")
                                + ran.stderr.strip())
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
