#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct ReadingPieces
{
    QStringList files; // one a sound, in reading order
    QString problem;   // why the reading could not be cut; no files then
};

// The reading cut at the given points (seconds, rising) into cuts + 1
// pieces, each stored in outDir as small mono Opus in Ogg, named
// <stem>-1.ogg, <stem>-2.ogg, and so on. A piece that cannot be made
// removes the ones made before it.
ReadingPieces cutReading(const QString &reading, const std::vector<double> &cuts, const QString &outDir,
                         const QString &stem);
