// Moves the settings between the dialog's controls, the job's unpacked values
// and the packed block of the context.
#include "plugin/host/DialogLink.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

// Visits the layout pairs in stream order, stopping at the end mark or the pair limit.
template <typename Visit>
void forEachLayoutPair(const uint8_t* layout, int pairLimit, Visit visit) {
    for (int pair = 0; pair < pairLimit; ++pair) {
        const uint8_t index = layout[2 * pair];
        if (index == layoutEnd)
            return;
        visit(index, layout[2 * pair + 1]);
    }
}

// A control that carries no value packs 0.
int32_t controlValue(DialogLink& dialog, int index) {
    int32_t value = 0;
    if (!dialog.readControl(index, value))
        value = 0;
    return value;
}

}  // namespace

void FilterJob::syncParameters(bool fromControls) {
    int position = firstValueBit;
    if (!context->layout)
        return;
    DialogLink* dialog = context->dialog;
    uint8_t* block = context->block;
    forEachLayoutPair(context->layout, maxParameters, [&](uint8_t index, uint8_t width) {
        // a parameter index beyond the table or a stream beyond the block is a broken layout: skip it
        if (index >= maxParameters || width > 32 || position + width > parameterBlockSize * 8) {
            position += width;
            return;
        }
        if (fromControls && dialog) {
            const int32_t value = controlValue(*dialog, index);
            parameterValues[index] = value;
            writeBits(block, position, width, value);
            stampChecksum(block, parameterBlockSize);
            block[5] = context->blockTag;
        } else {
            readBits(block, position, width, parameterValues[index]);
        }
    });
}

void FilterJob::pushParametersToControls() {
    DialogLink* dialog = context->dialog;
    if (!dialog || !context->layout)
        return;
    forEachLayoutPair(context->layout, context->blockSize - 6, [&](uint8_t index, uint8_t) {
        if (index < maxParameters)
            dialog->writeControl(index, parameterValues[index]);
    });
}
