#pragma once

#include "TextTrim.h"

#include <QString>

// The amount notation of a number written with a decimal comma: full stops between thousands,
// ",00" when there are no decimals, a minus sign kept in front (-1234,5 gives -1.234,5).
QString FormatAmount(const QString& text);
// Field `index` (from 1) of a ";"-separated list, trimmed; empty when there is no such field.
QString GetListField(int index, const QString& text);
