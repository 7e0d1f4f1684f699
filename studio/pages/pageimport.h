#pragma once

#include <QImage>
#include <QList>
#include <QString>

// A teacher's own book pages brought in as images: a scan or a photo, or
// pages of a PDF rendered at a chosen resolution.

struct ImportedPages
{
    QList<QImage> pages;
    QString problem; // why nothing could be brought in; empty otherwise
};

// A PNG or JPEG scan or photo, turned upright as its camera recorded.
ImportedPages importImage(const QString &file);

// How many pages the PDF has; -1 with the reason in *problem when it
// cannot be read.
int pdfPageCount(const QString &file, QString *problem);

// Pages of a PDF from `first` (0-based), `count` of them (-1: to the end),
// rendered at `dpi` on white.
ImportedPages importPdf(const QString &file, int dpi = 300, int first = 0, int count = -1);
