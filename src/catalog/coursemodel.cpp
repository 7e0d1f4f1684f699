/*
 * Chooses the text of an entry list by language preference, and builds outlines whose letters and
 * operands must agree, which debug builds assert.
 */
#include "catalog/coursemodel.h"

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
    // Preference beats list order: with entries "en" then "ar", a request for "fr" returns the
    // "ar" text.
    for (QStringView wanted : {QStringView(language), QStringView(u"ar"), QStringView(u"en")}) {
        if (const QString *text = findText(m_texts, wanted))
            return *text;
    }
    return m_texts.isEmpty() ? QString() : m_texts.first().second;
}

HitPath::HitPath(FillRule fillRule, QByteArray letters, QList<double> operands)
    : m_letters(std::move(letters)), m_operands(std::move(operands)), m_fillRule(fillRule)
{
#ifndef QT_NO_DEBUG
    // Iteration trusts the letters to say how many operands follow.
    qsizetype expected = 0;
    // For example, the letters "MQZ" need 2 + 4 + 0 = 6 operands.
    for (const char letter : std::as_const(m_letters)) {
        Q_ASSERT(operandCountOf(letter) >= 0);
        expected += operandCountOf(letter);
    }
    Q_ASSERT(expected == m_operands.size());
#endif
}
