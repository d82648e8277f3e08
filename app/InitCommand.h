#pragma once

#include <QStringList>

// sorvi init [--db URL] [--demo]: creates the host's tables and, with --demo, demo data.
int RunInitCommand(const QStringList& arguments);
