#pragma once

#include "app/apptexts.h"

#include <QObject>
#include <QtQmlIntegration>

// QML's access to AppTexts (the singleton "AppTexts"). The language is
// passed so that bindings follow it.
class QmlAppTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppTexts)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &language, const QString &key) const
    {
        return AppTexts::text(language, key);
    }
};
