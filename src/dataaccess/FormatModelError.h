#pragma once

#include <QString>

#include <stdexcept>

// An element of an Oracle format model (of a date or a number) outside the supported set.
class FormatModelError : public std::runtime_error {
public:
    FormatModelError(const QString& element, qsizetype offset)
        : std::runtime_error(element.toStdString()), element_(element), offset_(offset) {}
    // The element as written.
    const QString& element() const { return element_; }
    // Its index in the model.
    qsizetype offset() const { return offset_; }

private:
    QString element_;
    qsizetype offset_;
};
