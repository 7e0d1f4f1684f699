#pragma once

#include "catalog/coursemodel.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

// The videos or the pages of one lesson as rows for the lesson screen's
// selectors: "n. title" in the interface language, the item's id and its
// asset. A language change touches only the texts.
class LessonItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LessonContents")
    Q_PROPERTY(int count READ count CONSTANT)
    // Bind through it: titleAt() follows it.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    enum Role { ItemIdRole = Qt::UserRole + 1, TitleRole, LabelRole, AssetRole };
    enum class Kind { Videos, Pages };

    LessonItems(Kind kind, QObject *parent);

    void setLesson(const Lesson &lesson);
    void setLanguage(const QString &language);

    int count() const;
    QString language() const { return m_language; }
    Q_INVOKABLE QString titleAt(int row) const;
    Q_INVOKABLE QString assetAt(int row) const;
    Q_INVOKABLE QString idAt(int row) const;
    // Of the pages; an empty page for a row that is not one.
    Q_INVOKABLE LessonVideo videoAt(int row) const;
    Q_INVOKABLE LessonPage pageAt(int row) const;
    // The first item with that id, or -1.
    Q_INVOKABLE int indexOf(const QString &itemId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void languageChanged();

private:
    Kind m_kind;
    Lesson m_lesson;
    QString m_language = QStringLiteral("ar");
};
