#pragma once

#include <QString>

// Writes a .docx with n paragraphs "Field i: " each followed by a point bookmark Fi, as the
// peers' make_templates.py writes bm_N.docx.
void writeBookmarkTemplate(const QString& path, int n);
