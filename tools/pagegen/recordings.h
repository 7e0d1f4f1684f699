#pragma once

// The hotspots' recordings: spoken with espeak-ng, or copied from the
// author's files.

#include <QString>

// Speaks text with espeak-ng (voice "ar", slow, for learners) and stores it
// at out as small mono Opus in Ogg. workDir holds the intermediate WAV.
// Throws PageGenError starting with place.
void makeSpokenRecording(const QString &text, const QString &workDir, const QString &out, const QString &place);

// Copies an existing recording unchanged.
void copyRecording(const QString &source, const QString &out, const QString &place);
