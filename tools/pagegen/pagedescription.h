#pragma once

// The page description an author writes: page size and colours, the font,
// and lines of Arabic items, each with its recording or its link.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct PageItem
{
    QString id;    // hotspot id, unique in the page; names its recording
    QString text;  // what the page shows
    QString label; // the hotspot's label; the text unless given
    // Exactly one of the three below is set.
    QString speak;        // text for espeak-ng
    QString recording;    // absolute path of an existing recording
    QString targetPageId; // a link to another page
    // The next item continues the same word: no space, letters join.
    bool joinNext = false;
};

struct PageMargins
{
    double top = 0, right = 0, bottom = 0, left = 0;
};

struct PageDescription
{
    enum class Align { Center, Right, Left };

    QString id;
    QList<std::pair<QString, QString>> title; // language code, text
    int width = 0, height = 0;
    QColor background;
    QColor ink;
    QColor markColor;
    QString fontFile; // absolute
    double fontSize = 0;
    double lineHeight = 0; // baseline to baseline
    double wordSpacing = 0; // added to each space
    double hotspotMargin = 0;
    double markSize = 0;
    PageMargins margins;
    Align align = Align::Center;
    QList<QList<PageItem>> lines;
    QString nextPageId;     // mark at the left, pointing left
    QString previousPageId; // mark at the right, pointing right
};

// Reads a description. Relative paths are taken from baseDir. When
// knownPageIds is given, every link must lead to one of them. Throws
// PageGenError naming the place of the first problem.
PageDescription readPageDescription(const QByteArray &json, const QString &baseDir,
                                    const std::optional<QStringList> &knownPageIds = std::nullopt);

// Page and item ids name files: letters, digits, '-' and '_' only.
bool isSafeId(const QString &id);
