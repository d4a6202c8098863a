#pragma once

// The end of the program in a test: a fixture sets G's end handler to throw
// this, so a test sees the exit code instead of losing the process.
struct ProgramEnded
{
    int code;
};
