#pragma once

#include "editormodels.h"
#include "readingcuts.h"
#include "studiodocument.h"
#include "edit/pagedraft.h"
#include "ink/inkgroups.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <memory>

class AudioPlayer;
class LabelSuggester;

// One page of the document being made interactive: its image, what the
// ink proposes at the chosen grain, and its hotspots with every edit
// undoable. Each edit is written back to the document at once.
class PageEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StudioDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // The outline row of the page; other rows show no page.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY pageChanged)
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY pageChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY pageChanged)
    Q_PROPERTY(QSizeF pageSize READ pageSize NOTIFY pageChanged)
    Q_PROPERTY(int grain READ grain WRITE setGrain NOTIFY grainChanged) // 0 letters, 1 words, 2 lines
    Q_PROPERTY(bool tracing READ isTracing NOTIFY tracingChanged)
    // The hotspot chosen for editing (-1: none), and its fields (empty
    // when none is chosen).
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedAudio READ selectedAudio NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedTarget READ selectedTarget NOTIFY selectedChanged)
    Q_PROPERTY(ProposalListModel *proposals READ proposals CONSTANT)
    Q_PROPERTY(HotspotListModel *hotspots READ hotspots CONSTANT)
    // The page read aloud, and its cuts.
    Q_PROPERTY(ReadingCuts *reading READ reading CONSTANT)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)
    Q_PROPERTY(int soundCount READ soundCount NOTIFY hotspotsChanged)
    Q_PROPERTY(bool canSuggest READ canSuggest CONSTANT)
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY suggestionChanged)
    Q_PROPERTY(int suggestionFor READ suggestionFor NOTIFY suggestionChanged)
    // What the chosen hotspot may do when tapped: its recording, or one of
    // the lesson's other pages.
    Q_PROPERTY(TargetListModel *targets READ targets CONSTANT)
    // The page as it now stands, for the viewer's preview.
    Q_PROPERTY(LessonPage previewPage READ previewPage NOTIFY hotspotsChanged)
public:
    explicit PageEditor(QObject *parent = nullptr);
    ~PageEditor() override;

    StudioDocument *document() const { return m_document; }
    void setDocument(StudioDocument *document);
    int row() const { return m_row; }
    void setRow(int row);
    bool hasPage() const { return !m_image.isNull(); }
    QUrl imageUrl() const;
    // In page units, which the hotspots use; the image may have more
    // pixels a unit (the page generator draws three).
    QSizeF pageSize() const { return m_pageSize; }
    int grain() const { return int(m_grain); }
    void setGrain(int grain);
    bool isTracing() const { return m_tracing; }
    int selected() const { return m_selected; }
    void setSelected(int index);
    QString selectedLabel() const { return valid(m_selected) ? m_draft->hotspots()[m_selected].label : QString(); }
    QString selectedAudio() const { return valid(m_selected) ? m_draft->hotspots()[m_selected].audio : QString(); }
    QString selectedTarget() const
    {
        return valid(m_selected) ? m_draft->hotspots()[m_selected].targetPageId : QString();
    }
    ProposalListModel *proposals() { return &m_proposals; }
    HotspotListModel *hotspots() { return &m_hotspots; }
    ReadingCuts *reading() { return &m_reading; }
    bool canUndo() const;
    bool canRedo() const;
    int soundCount() const;
    bool canSuggest() const;
    QString suggestion() const { return m_suggestion; }
    int suggestionFor() const { return m_suggestionFor; }
    TargetListModel *targets() { return &m_targets; }
    LessonPage previewPage() const;
    PageDraft *draft() const { return m_draft; }

    Q_INVOKABLE bool takeProposal(int row);
    Q_INVOKABLE int takeAllProposals();
    // A free outline through points given in page units.
    Q_INVOKABLE bool addOutline(const QVariantList &points);
    Q_INVOKABLE bool remove(int index);
    Q_INVOKABLE bool reorder(int index, int by);
    Q_INVOKABLE bool nudge(int index, double dx, double dy);
    // What lies under a point of the page (page units), the topmost first:
    // a hotspot whose outline holds it, or a proposal not yet taken; -1.
    Q_INVOKABLE int hotspotAt(double x, double y) const;
    Q_INVOKABLE int proposalAt(double x, double y) const;
    Q_INVOKABLE bool mergeWithNext(int index);
    // Into its outlines, or, for one outline, into the letters inside it.
    Q_INVOKABLE bool split(int index);
    Q_INVOKABLE bool setLabel(int index, const QString &label);
    Q_INVOKABLE bool setTarget(int index, const QString &pageId);
    Q_INVOKABLE bool chooseRecording(int index, const QUrl &file);
    Q_INVOKABLE bool speakLabel(int index);
    Q_INVOKABLE void play(int index);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // A label read from the ink under the hotspot, offered and never
    // given until useSuggestion().
    Q_INVOKABLE bool suggestLabel(int index);
    Q_INVOKABLE bool useSuggestion();

    // The page read aloud, cut at its pauses; its pieces heard, then
    // given to the sound hotspots in reading order (one step to undo).
    Q_INVOKABLE bool importReading(const QUrl &file);
    Q_INVOKABLE void playPiece(int piece);
    Q_INVOKABLE bool applyReading();

signals:
    void documentChanged();
    void pageChanged();
    void grainChanged();
    void tracingChanged();
    void historyChanged();
    void hotspotsChanged();
    void suggestionChanged();
    void selectedChanged();

private:
    void loadPage();
    void trace();
    void showProposals();
    void refreshTargets();
    void draftChanged();
    void fail(QStringView key, const QString &detail = {});
    bool valid(int index) const;
    // A recording made small (mono Ogg) and added to the bundle.
    QString addRecording(const QString &file, QString *problem);
    AudioPlayer *player();

    QPointer<StudioDocument> m_document;
    int m_row = -1;
    int m_selected = -1;
    QString m_pageId;
    QImage m_image;
    QSizeF m_pageSize;
    double pixelsPerUnit() const;
    InkGrain m_grain = InkGrain::Words;
    bool m_tracing = false;
    int m_traceTicket = 0;
    // Each grain's proposals, traced once per page.
    QHash<int, QList<ProposalListModel::Row>> m_traced;
    ProposalListModel m_proposals;
    HotspotListModel m_hotspots;
    TargetListModel m_targets;
    ReadingCuts m_reading;
    // A draft a page, so that its history outlives a visit to another.
    QHash<QString, PageDraft *> m_drafts;
    PageDraft *m_draft = nullptr;
    QString m_suggestion;
    int m_suggestionFor = -1;
    std::unique_ptr<LabelSuggester> m_labels;
    std::unique_ptr<AudioPlayer> m_player;
};
