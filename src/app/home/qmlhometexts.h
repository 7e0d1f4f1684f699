#pragma once

#include "app/home/hometexts.h"

#include <QObject>
#include <QtQmlIntegration>

// QML's access to HomeTexts (the singleton "HomeTexts"). The language is
// passed so that bindings follow it.
class QmlHomeTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeTexts)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &language, const QString &key) const
    {
        return HomeTexts::text(language, key);
    }
};
