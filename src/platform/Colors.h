#pragma once

#include <QColor>
#include <QtGlobal>

// A colour as the class library stores it: 00BBGGRR for plain colours (255 is red, 12632256
// silver), or clSystemColor plus the index of a system colour.
using TColor = qint32;

// The flag of a system colour; the low byte is the system colour's index.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;

// The colour a TColor stands for; system colours come from the application's palette.
QColor ColorFromTColor(TColor color);
// The plain TColor (00BBGGRR) of a colour; the alpha channel is dropped.
TColor TColorFromColor(const QColor& color);
