#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

// Suggests a hotspot's label, the Arabic text of a word or a letter, from
// the ink inside it, with Tesseract's Arabic model. Tesseract's engine is
// not thread-safe: a reader is used on one thread at a time (one reader per
// worker, never shared).
class LabelReader
{
public:
    // Loads the model "ara" from dataFolder, or from Tesseract's own folder
    // when dataFolder is empty.
    explicit LabelReader(const QString &dataFolder = {});
    ~LabelReader();
    LabelReader(LabelReader &&) noexcept;
    LabelReader &operator=(LabelReader &&) noexcept;

    // False when the model could not be loaded: every suggestion is empty.
    bool isAvailable() const;

    // The text read in that area of the page, with a white margin around it,
    // trimmed and with its whitespace collapsed. Empty when nothing was
    // read, when the area holds no ink or lies outside the page.
    QString suggest(const QImage &page, const QRectF &areaInPixels) const;

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
