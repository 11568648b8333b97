// Rows encoded behind the smoothing on a thread of their own: the deflating
// or encoding of a compressed file goes on while the engine smooths the next
// rows, instead of between its steps. The mirror of ReadAhead.
#pragma once

#include <memory>

#include "ImageRows.h"

// Wraps `encoder`, whose header has been written and none of whose rows have;
// gives `encoder` back unwrapped where no thread can be started. The encoder
// is given the same rows in the same order, so the file's bytes are the same.
std::unique_ptr<RowWriter> writingBehind(std::unique_ptr<RowWriter> encoder, const Image& description);
