// What the portable core asks of the filter dialog while it is open: the
// values of its controls, and its preview, to which runs then go. The core
// knows the dialog only through this interface; the dialog puts its link in
// the context's `dialog` for as long as it is open, tests put their own.
// Portable: no Windows header.
#pragma once

#include <cstdint>

class FilterJob;

class DialogLink {
public:
    virtual ~DialogLink() = default;

    // The value of the control at a list position of the dialog; false when it has none.
    virtual bool readControl(int index, int32_t& value) = 0;
    virtual void writeControl(int index, int32_t value) = 0;
    // Whether the dialog shows a preview: runFilter then runs into it, never
    // into the host's output.
    virtual bool showsPreview() const = 0;
    // The preview path of runFilter.
    virtual int16_t runPreview(FilterJob& job) = 0;
    // The preview mode of prepareRun: the display's rows and columns, the
    // region, and the origin and zoom from the navigator.
    virtual void placeRegion(FilterJob& job) = 0;
};
