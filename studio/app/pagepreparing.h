#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// Pages of a scan, photo or PDF made ready to keep: each turned straight,
// cut to its paper, kept no larger than a page needs, and written as PNG
// into a folder of its own. The work of an import, done off the UI thread.
struct PreparedPages
{
    std::shared_ptr<QTemporaryDir> folder;
    QStringList files;      // one PNG a page kept, in book order
    QList<QSize> sizes;     // their pixel sizes
    QStringList emptyPages; // numbers (from 1) of pages left out for showing no ink
    QString problem;        // why nothing could be brought in
};

// first and count as importPdf takes them; ignored for an image.
PreparedPages preparePages(const QString &file, int dpi, int first, int count);
