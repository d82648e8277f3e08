#pragma once

#include "DemoTable.h"

// The translation tables of the demo office: the template and letters windows' units with their
// entries under the names the form walk gives them, translated into CRO and ENG (one Croatian
// entry left a placeholder), and the counters past their ids. Filled together or not at all.
QList<DemoTable> DemoTranslationTables();
