#pragma once

#include "AutomationSettings.h"
#include "ProgramFolder.h"
#include "UserInteraction.h"
#include "WordApplication.h"

#include <QStringList>

// What a test of the windows that print fixes while it lives: every message recorded instead
// of shown, the program folder, a show command that shows nothing. Destroyed, it quits the
// word processor and restores all three.
class PrintingWindows {
public:
    explicit PrintingWindows(const QString& programFolder) {
        SetUserInteraction([this](const UserRequest& request) {
            messages << request.text;
            return UserAnswer{};
        });
        SetProgramFolder(programFolder);
        AutomationSettings::setShowCommand(QStringLiteral("true"));
    }
    ~PrintingWindows() {
        if (WordApplicationRef word = WordApplication::GetActiveObject())
            word->Quit();
        AutomationSettings::setShowCommand({});
        SetProgramFolder({});
        SetUserInteraction({});
    }
    PrintingWindows(const PrintingWindows&) = delete;
    PrintingWindows& operator=(const PrintingWindows&) = delete;

    // The texts shown, in order.
    QStringList messages;
};
