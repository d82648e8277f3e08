/*
 * Defines the tables shared by the export steps; the bookmark arrays have one slot more than
 * BookmarkTableSize because pairs are numbered from 1.
 */
#include "ModuleTables.h"

std::array<QString, BookmarkTableSize + 1> BookmarkNames;
std::array<QString, BookmarkTableSize + 1> BookmarkValues;
std::int32_t BookmarkCount = 0;
std::array<QString, 1001> PluginTexts;
std::array<QString, 31> MessageTexts = [] {
    std::array<QString, 31> texts;
    texts[15] = QStringLiteral("Napaka v SQL queriju");
    texts[16] = QStringLiteral("Vzorca ne morem odpreti!");
    texts[17] = QStringLiteral("Ni datoteke vzorca!");
    return texts;
}();

// Undoes changes made to these three texts since load; the other entries are left as they are.
void ResetMessageTexts() {
    MessageTexts[15] = QStringLiteral("Napaka v SQL queriju");
    MessageTexts[16] = QStringLiteral("Vzorca ne morem odpreti!");
    MessageTexts[17] = QStringLiteral("Ni datoteke vzorca!");
}
