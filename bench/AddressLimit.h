// The largest image the plug-in's final run smooths when its process may
// address no more than a 32-bit editor gives it: a proxy for an editor's
// limit on this 64-bit machine.
#pragma once

// Whether a width x height image is smoothed through the plug-in's entry
// points, its source and output images held too, in a child process whose
// address space is limited to `limitBytes`.
bool smoothsWithin(double limitBytes, int width, int height, int threads);

// The side of the largest square image that smoothsWithin the limit, to
// within `step` pixels; 0 when not even the smallest tried does.
int largestSquareWithin(double limitBytes, int threads, int step);
