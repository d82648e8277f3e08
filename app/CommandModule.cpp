// The commands without windows: they run without the GUI libraries.
#include "CommandModule.h"

#include "ArchiveCommand.h"
#include "DocumentCommand.h"
#include "InitCommand.h"
#include "ModuleCommands.h"
#include "TranslationFileCommands.h"

int sorvi_run_command(int argc, char** argv) {
    static const ModuleCommand commands[] = {
        {"init", RunInitCommand},
        {"document", RunDocumentCommand},
        {"archive", RunArchiveCommand},
        {"translations", RunTranslationFileCommand},
    };
    return RunModuleCommand(argc, argv, commands);
}
