#include "SmoothingPass.h"

#include "plugin/engine/PixelStore.h"
#include "plugin/engine/RowPasses.h"
#include "plugin/engine/SmoothingRun.h"

void processRows(const SmoothingRun& run, int pass, int32_t firstRow, int32_t endRow) {
    if (run.sourceOnly) {
        // cheap, and at 200% the order of the writes matters: pixel by pixel
        if (pass == 0)
            for (int32_t y = firstRow; y < endRow; ++y)
                for (int32_t x = 0; x < run.width; ++x)
                    copySourcePixel(run, y, x);
        return;
    }
    switch (pass) {
    case 0:
        fetchRows(run, firstRow, endRow);
        break;
    case 1:
    case 3:
        smoothRows(run, run.workB, run.workA, firstRow, endRow);
        break;
    case 2:
    case 4:
        smoothRows(run, run.workA, run.workB, firstRow, endRow);
        break;
    case 5:
        storeRows(run, firstRow, endRow);
        break;
    default:
        // a run has six passes; any further pass has nothing to do
        break;
    }
}
