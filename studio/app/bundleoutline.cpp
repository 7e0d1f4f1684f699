/*
 * Flattens sections, lessons and pages into one list, each parent directly before its children. A
 * reset rebuilds two parallel lists, the rows with their indexes and the titles already resolved
 * for one language, and the model's reads only look things up in them. A change of language
 * therefore needs another reset.
 */
#include "bundleoutline.h"

#include "studiotexts.h"

using namespace Qt::StringLiterals;

void BundleOutline::reset(const QList<CourseSection> &sections, const QString &language)
{
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    m_titles.clear();
    // A title that is empty in this language falls back to a stock text.
    const auto titled = [&](const LocalizedText &title, QStringView untitled) {
        const QString text = title.inLanguage(language);
        return text.isEmpty() ? StudioTexts::text(language, untitled) : text;
    };
    for (int s = 0; s < sections.size(); ++s) {
        m_rows << Row{Kind::Section, s};
        m_titles << titled(sections[s].title, u"untitledSection");
        for (int l = 0; l < sections[s].lessons.size(); ++l) {
            const Lesson &lesson = sections[s].lessons[l];
            m_rows << Row{Kind::Lesson, s, l};
            m_titles << titled(lesson.title, u"untitledLesson");
            for (int p = 0; p < lesson.pages.size(); ++p) {
                m_rows << Row{Kind::Page, s, l, p};
                const QString title = lesson.pages[p].title.inLanguage(language);
                // Untitled pages are numbered from 1 within their lesson, so index 0 gives 1.
                m_titles << (title.isEmpty() ? StudioTexts::text(language, u"pageNumber").arg(p + 1) : title);
            }
        }
    }
    endResetModel();
    // Compared with the count before the reset, so a rebuild of equal length does not signal.
    if (before != m_rows.size())
        emit countChanged();
}

const BundleOutline::Row *BundleOutline::rowAt(int row) const
{
    // The pointer leads into m_rows and is valid only until the next reset.
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int BundleOutline::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BundleOutline::data(const QModelIndex &index, int role) const
{
    const Row *row = rowAt(index.row());
    if (!row)
        return {};
    switch (role) {
    case KindRole:
        return QVariant::fromValue(row->kind);
    case DepthRole:
        // The depth is the kind's numeric value, so reordering that enum would change it.
        return int(row->kind);
    case TitleRole:
    case Qt::DisplayRole:
        return m_titles[index.row()];
    }
    return {};
}

QHash<int, QByteArray> BundleOutline::roleNames() const
{
    return {{KindRole, "kind"}, {DepthRole, "depth"}, {TitleRole, "title"}};
}
