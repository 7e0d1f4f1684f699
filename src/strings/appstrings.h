#pragma once

#include <QString>
#include <QStringList>

// Looks interface texts up by key for one interface language.
class AppStrings
{
public:
    explicit AppStrings(QString language = QStringLiteral("ar")) : m_language(std::move(language)) {}

    const QString &language() const { return m_language; }

    // The key's text; the English text for a language outside the table,
    // the key itself for an unknown key.
    QString call(const QString &key) const;
    QString operator()(const QString &key) const { return call(key); }

    // call(key) with every "{n}" replaced by n's decimal digits.
    QString number(const QString &key, qint64 n) const;

    // The one rule for texts written with their feature (InlineText):
    // French for "fr", English for "en", Arabic for anything else.
    static QString tr(QStringView language, QStringView ar, QStringView en, QStringView fr);

    // Every key of the table, in table order.
    static const QStringList &keys();

private:
    QString m_language;
};
