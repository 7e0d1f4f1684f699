#pragma once

#include <QObject>
#include <QtQmlIntegration>

// QML's access to AppStrings (the singleton "Strings"): every call names
// its language, so a binding that passes the store's language re-evaluates
// when it changes.
class QmlStrings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString call(const QString &language, const QString &key) const;
    Q_INVOKABLE QString number(const QString &language, const QString &key, qint64 n) const;
    Q_INVOKABLE QString arabicSite() const;
    Q_INVOKABLE QString englishSite() const;
    Q_INVOKABLE QString hostOf(const QString &address) const;
};
