#pragma once

#include "bundleoutline.h"
#include "bundle/bundleworkspace.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

#include <memory>

struct PreparedPages;

// The bundle being edited: its sections, lessons and pages, the outline
// that lists them, and the work folder their new files go to. Every change
// stays in the work folder until save().
class StudioDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openedChanged)
    Q_PROPERTY(QString root READ root NOTIFY openedChanged)
    Q_PROPERTY(bool modified READ isModified NOTIFY modifiedChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(BundleOutline *outline READ outline CONSTANT)
    Q_PROPERTY(bool importing READ isImporting NOTIFY importingChanged)
    // What the last action could not do, or what it did that the teacher
    // should know; in the interface language.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    explicit StudioDocument(QObject *parent = nullptr);
    ~StudioDocument() override;

    bool isOpen() const { return bool(m_workspace); }
    QString root() const;
    bool isModified() const { return m_modified; }
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    BundleOutline *outline() { return &m_outline; }
    QString message() const { return m_message; }
    BundleWorkspace *workspace() const { return m_workspace.get(); }

    // Opens the bundle in folder, or starts a new one in an empty folder.
    Q_INVOKABLE bool open(const QUrl &folder);
    Q_INVOKABLE bool save();
    // Forgets the changes since the last save: the bundle as saved again.
    Q_INVOKABLE void discard();

    // Each returns the new row, or -1 with the reason in message.
    Q_INVOKABLE int addSection();
    Q_INVOKABLE int addLesson(int row);
    // A PNG or JPEG scan or photo, or pages of a PDF rendered at dpi (pages:
    // "4" or "4-9", counted from 1; empty for all), added after the row's
    // lesson's pages (or the page's): each turned straight and cut to its
    // paper. Pages without ink are left out.
    // The work runs on a worker: pagesImported tells the first new row, or
    // -1 with the reason in message. False, and nothing starts, for a bad
    // range or while another import runs.
    Q_INVOKABLE bool importPages(int row, const QUrl &file, int dpi = 200, const QString &pages = {});
    bool isImporting() const { return m_importing; }
    Q_INVOKABLE bool removeRow(int row);
    Q_INVOKABLE int moveRow(int row, int by);
    Q_INVOKABLE QString titleAt(int row) const;
    Q_INVOKABLE void setTitle(int row, const QString &title);
    Q_INVOKABLE bool isPage(int row) const;

    // The page at row, and the pages of its lesson.
    const LessonPage *pageAt(int row) const;
    QList<LessonPage> lessonPagesAt(int row) const;
    void setPage(int row, const LessonPage &page);
    // The catalog as it stands.
    Catalog catalog() const { return Catalog(m_sections); }

    void setMessage(const QString &message);
    QString text(QStringView key) const;

signals:
    void openedChanged();
    void modifiedChanged();
    void languageChanged();
    void messageChanged();
    // Before a save and whenever the pages change under an editor: editors
    // write what they hold back first.
    void aboutToSave();
    void pagesChanged();
    void importingChanged();
    void pagesImported(int row);

private:
    void changed();
    // prefix-N, with the first N no section, lesson or page has yet (nor
    // any of pending, pages not yet in the catalog).
    QString newId(const QString &prefix, const QList<LessonPage> &pending = {}) const;
    QString missingRecording() const;
    void addPrepared(const PreparedPages &prepared, const QString &lessonId, const QString &afterPageId);

    std::unique_ptr<BundleWorkspace> m_workspace;
    QList<CourseSection> m_sections;
    BundleOutline m_outline;
    QString m_language = QStringLiteral("ar");
    QString m_message;
    bool m_modified = false;
    bool m_importing = false;
};
