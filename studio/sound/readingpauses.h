#pragma once

#include <QString>

#include <vector>

// A recording of a whole page read aloud, cut at its pauses: the pieces
// go to the page's hotspots in reading order, and the teacher corrects
// the cut points while listening.

struct Pause
{
    double start = 0; // seconds
    double end = 0;
};

struct ReadingPauses
{
    double duration = 0;      // seconds
    std::vector<double> cuts; // seconds, rising: the middle of each pause between sounds
    QString problem;          // why the file could not be read as a recording
};

// ffmpeg's silencedetect report (its standard error) read: the pauses it
// found, and the length decoded (0 when it named none). A pause still
// open at the end runs to the duration.
std::vector<Pause> pausesInReport(const QString &report, double *duration);

// The cuts between sounds: the middle of each pause, leaving out the quiet
// before the first sound and after the last.
std::vector<double> cutsBetween(const std::vector<Pause> &pauses, double duration);

// Runs ffmpeg's silence detection on the file: pauses of at least
// minPauseSeconds quieter than thresholdDb. A file that is not audio, or
// no file, gives a problem and no cuts.
ReadingPauses findPauses(const QString &file, double minPauseSeconds = 0.25, double thresholdDb = -35);
