#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The tables that live from library load to unload and keep their contents between calls.

// Collected (column name, value) pairs, valid from 1 to BookmarkCount; 2000 is never filled.
inline constexpr int BookmarkTableSize = 2000;
extern std::array<QString, BookmarkTableSize + 1> BookmarkNames;
extern std::array<QString, BookmarkTableSize + 1> BookmarkValues;
extern std::int32_t BookmarkCount;

// Texts of the language plugin: entry i holds text number 15000 + i.
extern std::array<QString, 1001> PluginTexts;

// Message texts of document production, indices 1 to 30; 15 to 17 are used.
extern std::array<QString, 31> MessageTexts;
// Puts the default texts into MessageTexts 15 to 17.
void ResetMessageTexts();
