/*
 * Holds the one shared ModalWindows object, created on first use.
 */
#include "ModalWindows.h"

ModalWindows& ModalWindows::instance() {
    static ModalWindows windows;
    return windows;
}
