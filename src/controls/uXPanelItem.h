#pragma once

#include <QString>

#include <optional>

// One line of a TXPanel's Items, read as the markup of its button:
// [!]caption[!flat][{tooltip}]. The line counts up to its 255th character.
struct XPanelItem {
    // False when the line begins with "!".
    bool enabled = true;
    QString caption;
    // True unless a "!" follows the caption with a flag other than "true" (trimmed, any case).
    bool flat = true;
    // The text between "{" and the next "}" (empty without "}"); none without "{".
    std::optional<QString> tooltip;
};

// Reads the markup of one line.
XPanelItem ParseXPanelItem(const QString& line);
