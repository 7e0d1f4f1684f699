#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQmlIntegration>

#include <vector>

class BundleWorkspace;

// One recording of a page read aloud and the points, in seconds, where it
// is cut into a piece a hotspot: a row a cut, kept rising. The pieces are
// made when first heard or given, and made again after a cut changes.
class ReadingCuts : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the page editor")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool hasReading READ hasReading NOTIFY readingChanged)
public:
    enum Role { SecondsRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    void load(const QString &file, std::vector<double> cuts);
    void clear();
    bool hasReading() const { return !m_file.isEmpty(); }
    const std::vector<double> &cuts() const { return m_cuts; }

    // Moved, a cut stays between its neighbours (50 ms apart).
    Q_INVOKABLE void setCut(int index, double seconds);
    // A cut in the middle of the piece (the last piece: 1 s into it).
    Q_INVOKABLE void addCut(int piece);
    Q_INVOKABLE void removeCut(int index);

    // The pieces as small mono Ogg files of the bundle, stem-N.ogg in
    // assets/sounds; empty with the reason in *problem when they cannot
    // be made.
    QStringList pieces(BundleWorkspace &workspace, const QString &stem, QString *problem);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void readingChanged();

private:
    void reset(std::vector<double> cuts);

    QString m_file;
    std::vector<double> m_cuts;
    // The pieces made last, and the cuts they were made at.
    std::vector<double> m_piecesCuts;
    QStringList m_pieces;
};
