#pragma once

#include "widgets/widgettexts.h"

#include <QObject>
#include <QtQmlIntegration>

// QML's access to WidgetTexts (the singleton "WidgetTexts"). The language
// is passed so that bindings follow it.
class QmlWidgetTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WidgetTexts)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &language, const QString &key) const
    {
        return WidgetTexts::text(language, key);
    }
};
