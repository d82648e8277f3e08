#pragma once

// The commands are a module of their own, which the program loads only to run one: what it
// answers itself (--version, --help, a wrong command) then costs no Qt and no library.

// The module's file, found by the program's run path.
inline constexpr char CommandModuleFile[] = "sorvi-commands.so";
// The module's entry: runs the command argv[1] with the rest of argv; returns the exit status.
inline constexpr char CommandModuleEntry[] = "sorvi_run_command";
extern "C" int sorvi_run_command(int argc, char** argv);
