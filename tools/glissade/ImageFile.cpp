/*
 * ImageOutput joins an AtomicFile to the build's row writer. open checks the name, opens the
 * temporary file and writes the header; writeRow passes rows on; commit finishes the writer and
 * puts the file in place. Every failure goes through fail, which records the message and drops the
 * writer, so any later writeRow or commit also fails. readImage and writeImage move a whole image
 * row by row through a RowReader or an ImageOutput.
 */
#include "ImageFile.h"

#include "AtomicFile.h"

bool ImageOutput::fail(const std::string& reason) {
    error_ = path_ + ": " + reason;
    rows_.reset();
    return false;
}

bool ImageOutput::open(const std::string& path, const Image& description, const WriteSettings& settings) {
    path_ = path;
    description_ = description;
    // writableName's message is stored as given, without the path prefix that fail adds.
    if (!writableName(path, error_))
        return false;
    std::string reason;
    if (!file_.open(path, reason))
        return fail(reason);
    rows_ = startWriting(path, file_.file(), description, settings, reason);
    // A null writer means startWriting failed; fail then records its reason and gives false.
    return rows_ || fail(reason);
}

bool ImageOutput::writeRow(const uint8_t* row) {
    // A row after an earlier failure finds no writer and reports that the file was not opened,
    // replacing the first message.
    return (rows_ && rows_->writeRow(row)) || fail(rows_ ? rows_->error() : "cannot write: the file was not opened");
}

bool ImageOutput::commit() {
    if (!rows_)
        return fail("cannot write: the file was not opened");
    if (!rows_->finish())
        return fail(rows_->error());
    // the writer's library lets go of the file before it is put in place
    rows_.reset();
    std::string reason;
    return file_.commit(reason) || fail(reason);
}

bool readImage(const std::string& path, Image& image, std::string& error) {
    const std::unique_ptr<RowReader> reader = openImage(path, error);
    if (!reader)
        return false;
    const Image& description = reader->description();
    if (!allocateImage(image, description.width, description.height, description.channels, error,
                       description.sampleBytes)) {
        error = path + ": " + error;
        return false;
    }
    image.iccProfile = description.iccProfile;
    image.exif = description.exif;
    image.orientation = description.orientation;
    for (int y = 0; y < image.height; ++y) {
        // Rows go straight into the buffer at y x rowBytes(); the offset is taken in size_t so a
        // large image does not overflow int.
        if (!reader->readRow(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes())) {
            error = path + ": " + reader->error();
            return false;
        }
    }
    return true;
}

bool writeImage(const std::string& path, const Image& image, std::string& error, const WriteSettings& settings) {
    ImageOutput output;
    bool done = output.open(path, image, settings);
    // Writing stops at the first failed row, and commit runs only when every row was written.
    for (int y = 0; done && y < image.height; ++y)
        done = output.writeRow(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes());
    done = done && output.commit();
    if (!done)
        error = output.error();
    return done;
}
