// The command-line tool as a user runs it, file in and file out, beside the
// peer filter on the same image held in memory.
#pragma once

// Runs `tool INPUT OUTPUT --radius R --threads T` and the peer on the image
// of INPUT in turn, three times each, and prints the best times and their
// ratio. (The tool's memory is not measured here: a child's peak starts from
// this program's own; /usr/bin/time -v tells it.) Returns a process exit code.
int benchTool(const char* tool, const char* input, const char* output, int radius, int threads);
