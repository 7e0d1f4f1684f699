/*
 * Holds the cut points of one recording as a list model and makes the sound pieces between them on
 * demand. The editing methods work on a copy of the cuts and hand it to reset, which swaps it in
 * as a whole and tells the views. pieces compares the present cuts with those it last worked from,
 * so an edit needs no call of its own to make the old pieces stale.
 */
#include "readingcuts.h"

#include "bundle/bundleworkspace.h"
#include "sound/readingpieces.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

void ReadingCuts::load(const QString &file, std::vector<double> cuts)
{
    m_file = file;
    // Equal cuts in another recording would otherwise pass for unchanged and give back the old
    // recording's pieces.
    m_pieces.clear();
    m_piecesCuts.clear();
    reset(std::move(cuts));
    emit readingChanged();
}

void ReadingCuts::clear()
{
    if (m_file.isEmpty())
        return;
    load({}, {});
}

void ReadingCuts::reset(std::vector<double> cuts)
{
    const std::size_t before = m_cuts.size();
    beginResetModel();
    m_cuts = std::move(cuts);
    endResetModel();
    if (before != m_cuts.size())
        emit countChanged();
}

void ReadingCuts::setCut(int index, double seconds)
{
    if (index < 0 || std::size_t(index) >= m_cuts.size())
        return;
    std::vector<double> cuts = m_cuts;
    const auto at = std::size_t(index);
    const double low = at > 0 ? cuts[at - 1] + 0.05 : 0.05;
    const double high = at + 1 < cuts.size() ? cuts[at + 1] - 0.05 : 1e9;
    // With cuts at 2, 5 and 9, moving the middle one to 10 stops at 8.95. The inner max keeps the
    // bounds in order, which std::clamp requires.
    cuts[at] = std::clamp(seconds, low, std::max(low, high));
    reset(cuts);
}

void ReadingCuts::addCut(int piece)
{
    if (piece < 0 || std::size_t(piece) > m_cuts.size())
        return;
    std::vector<double> cuts = m_cuts;
    const auto at = std::size_t(piece);
    const double start = at > 0 ? cuts[at - 1] : 0;
    // The last piece has no cut after it: with cuts at 2 and 5, piece 2 runs from 5 to an assumed
    // 7 and is cut at 6.
    const double end = at < cuts.size() ? cuts[at] : start + 2;
    cuts.insert(cuts.begin() + piece, (start + end) / 2);
    reset(cuts);
}

void ReadingCuts::removeCut(int index)
{
    if (index < 0 || std::size_t(index) >= m_cuts.size())
        return;
    std::vector<double> cuts = m_cuts;
    cuts.erase(cuts.begin() + index);
    reset(cuts);
}

QStringList ReadingCuts::pieces(BundleWorkspace &workspace, const QString &stem, QString *problem)
{
    if (m_file.isEmpty())
        return {};
    if (m_piecesCuts == m_cuts && !m_pieces.isEmpty())
        return m_pieces;
    QTemporaryDir scratch;
    const ReadingPieces made = cutReading(m_file, m_cuts, scratch.path(), u"piece"_s);
    if (!made.problem.isEmpty()) {
        *problem = made.problem;
        return {};
    }
    // Gathered apart and stored only once every file is in the workspace, so a failure halfway is
    // not remembered as a finished set.
    QStringList pieces;
    for (const QString &file : made.files) {
        const QString path = workspace.newPath(u"assets/sounds"_s, stem, u"ogg"_s);
        if (!workspace.addFile(file, path, problem))
            return {};
        pieces << path;
    }
    m_pieces = pieces;
    m_piecesCuts = m_cuts;
    return m_pieces;
}

int ReadingCuts::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cuts.size());
}

QVariant ReadingCuts::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_cuts.size() || role != SecondsRole)
        return {};
    return m_cuts[std::size_t(index.row())];
}

QHash<int, QByteArray> ReadingCuts::roleNames() const
{
    return {{SecondsRole, "seconds"}};
}
