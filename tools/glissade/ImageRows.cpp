/*
 * RowReader's shared part: it closes the file it was given and counts rows, so a subclass is never
 * asked for a row past the last.
 */
#include "ImageRows.h"

RowReader::~RowReader() {
    if (file_)
        std::fclose(file_);
}

bool RowReader::readRow(uint8_t* row) {
    if (nextRow_ >= description_.height) {
        error_ = "no rows are left to read";
        return false;
    }
    if (!readNextRow(row, nextRow_))
        return false;
    ++nextRow_;
    return true;
}
