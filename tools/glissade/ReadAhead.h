// Rows decoded ahead on a thread of their own: the inflating or decoding of a
// compressed file goes on while the engine smooths the rows it already has,
// instead of between its steps.
#pragma once

#include <memory>

#include "ImageRows.h"

// Wraps `decoder`, whose header has been read and none of whose rows have;
// gives `decoder` back unwrapped where no thread can be started.
std::unique_ptr<RowReader> readingAhead(std::unique_ptr<RowReader> decoder);
