#pragma once

// The commands are modules of their own, which the program loads only to run one: what it
// answers itself (--version, --help, a wrong command) then costs no Qt and no library, and the
// commands that show no window load no GUI.

// The commands without windows, and the windows' commands (templates, letters, the translation
// manager, its settings and the coverage report), in lib/sorvi/.
inline constexpr char CommandModuleFile[] = "sorvi-commands.so";
inline constexpr char WindowCommandModuleFile[] = "sorvi-window-commands.so";
// Each module's entry: runs the command argv[1] with the rest of argv; returns the exit status.
inline constexpr char CommandModuleEntry[] = "sorvi_run_command";
extern "C" int sorvi_run_command(int argc, char** argv);
