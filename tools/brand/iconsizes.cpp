// Makes the menu icons from the brand image: one PNG per size, named
// OUT_DIR/<size>x<size>/apps/<name>.png as the hicolor theme lays them out.
//   tarvela_icon_sizes BRAND.png OUT_DIR NAME SIZE...
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s BRAND.png OUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage brand = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (brand.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 8 || size > brand.width()) {
            std::fprintf(stderr, "not a size between 8 and %d: %s\n", brand.width(), argv[i]);
            return 2;
        }
        // Halving steps keep the small sizes sharp where one big step blurs.
        QImage scaled = brand;
        while (scaled.width() / 2 >= size)
            scaled = scaled.scaled(scaled.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled = scaled.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = folder + u'/' + name + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
