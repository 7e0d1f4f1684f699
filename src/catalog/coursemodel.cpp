#include "coursemodel.h"

namespace {

const QString *findText(const QList<LocalizedText::Entry> &texts, QStringView language)
{
    for (const auto &entry : texts) {
        if (entry.first == language)
            return &entry.second;
    }
    return nullptr;
}

} // namespace

QString LocalizedText::inLanguage(const QString &language) const
{
    for (QStringView wanted : {QStringView(language), QStringView(u"ar"), QStringView(u"en")}) {
        if (const QString *text = findText(m_texts, wanted))
            return *text;
    }
    return m_texts.isEmpty() ? QString() : m_texts.first().second;
}
