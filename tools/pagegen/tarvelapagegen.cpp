// tarvela-pagegen: makes one interactive book page from a page description:
// the page image, the recordings and the page object for the catalog.

#include "pagegen/pagedescription.h"
#include "pagegen/pagegenerror.h"
#include "pagegen/pagelayout.h"
#include "pagegen/pagewriter.h"
#include "pagegen/shapingfont.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

// The message leaves out the path, as main puts it in front of every PageGenError.
QByteArray readDescription(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PageGenError(QStringLiteral("cannot read: %1").arg(file.errorString()));
    return file.readAll();
}

} // namespace

// Returns 0 on success, 1 when making or writing the page fails and 2 for a wrong command line.
// Everything that can be checked without writing, from description to layout and JSON, comes
// before the first file is touched.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvela-pagegen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes an interactive book page from a page description: writes the page image and the "
                       "recordings under BUNDLE_DIR/assets and prints the page object for the catalog."));
    parser.addHelpOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the page object to FILE instead of standard output."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption pages(QStringLiteral("pages"),
                                   QStringLiteral("The ids of the lesson's pages, comma separated; every link must "
                                                  "lead to one of them."),
                                   QStringLiteral("IDS"));
    parser.addOptions({output, pages});
    parser.addPositionalArgument(QStringLiteral("DESCRIPTION"), QStringLiteral("The page description (JSON)."));
    parser.addPositionalArgument(QStringLiteral("BUNDLE_DIR"), QStringLiteral("The bundle to write assets into."));
    // parse() is used instead of process(), which would exit by itself, so that wrong usage can
    // return 2.
    if (!parser.parse(app.arguments()) || parser.positionalArguments().size() != 2) {
        // "--help" alone has no positional arguments and so ends up in this branch; it must still
        // count as a request for help, not an error. showHelp() doesn't return.
        if (parser.isSet(QStringLiteral("help")))
            parser.showHelp(0);
        // The text is empty when the options were fine and only the number of arguments was wrong;
        // then just the help is printed.
        const QString error = parser.errorText();
        std::fprintf(stderr, "%s%s", error.isEmpty() ? "" : qPrintable(error + u'\n'), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    const QString descriptionPath = parser.positionalArguments().at(0);
    const QString bundleDir = QFileInfo(parser.positionalArguments().at(1)).absoluteFilePath();
    // Stays unset without --pages, which differs from a list that is given but empty.
    std::optional<QStringList> knownPages;
    if (parser.isSet(pages))
        knownPages = parser.value(pages).split(u',', Qt::SkipEmptyParts);

    try {
        PageDescription description;
        // The inner try only adds the description's path to a PageGenError. The new exception
        // leaves its handler and is reported by the outer one.
        try {
            description = readPageDescription(readDescription(descriptionPath),
                                              QFileInfo(descriptionPath).absolutePath(), knownPages);
            const ShapingFont font(description.fontFile);
            const PageLayout layout = layOutPage(description, font);
            const QByteArray json = pageObjectJson(description, layout);

            // Opened before the assets move, so a bad output path fails
            // while nothing is written yet.
            std::optional<QSaveFile> jsonFile;
            // "-" stands for standard output, the same as leaving the option out.
            if (parser.isSet(output) && parser.value(output) != u"-") {
                // QSaveFile writes to a temporary file and leaves the destination alone until
                // commit(). If the assets fail, the object is destroyed uncommitted and an earlier
                // output file keeps its contents.
                jsonFile.emplace(parser.value(output));
                if (!jsonFile->open(QIODevice::WriteOnly) || jsonFile->write(json) != json.size())
                    throw PageGenError(QStringLiteral("cannot write %1: %2")
                                           .arg(parser.value(output), jsonFile->errorString()));
            }
            writePageAssets(description, layout, bundleDir);
            if (jsonFile) {
                // Committed after the assets are in place, so a new page object never appears
                // ahead of the files it names.
                if (!jsonFile->commit())
                    throw PageGenError(QStringLiteral("cannot write %1: %2")
                                           .arg(parser.value(output), jsonFile->errorString()));
            } else {
                std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
            }
        } catch (const PageGenError &error) {
            throw PageGenError(descriptionPath + QStringLiteral(": ") + error.message());
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tarvela-pagegen: %s\n", error.what());
        return 1;
    }
    // Output to stdout is buffered, so a full disk or a closed pipe may show only at the flush;
    // the exit code then reports it.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
