/*
 * Edits the hotspots of one page through an undoable draft, and offers outlines traced from the
 * page's ink as new ones. loadPage() chooses the page's draft and fills the models. Edits go to
 * that draft, whose changed signal leads to draftChanged(): it refreshes the hotspots, writes
 * previewPage() to the document and marks the proposals again. Tracing for the proposals runs on a
 * pool thread and comes back through the application object, where a ticket tells whether the
 * result is still wanted. Hotspots and proposals use page units, and pixelsPerUnit() leads from
 * these to image pixels.
 */
#include "pageeditor.h"

#include "studiotexts.h"
#include "catalog/assetbundle.h"
#include "hotspot_path/hitpathbuilder.h"
#include "hotspot_path/hotspotpath.h"
#include "media/audioplayer.h"
#include "pagegen/pagegenerror.h"
#include "pagegen/recordings.h"
#include "sound/readingpauses.h"
#include "sound/readingpieces.h"
#include "threads/ownedthreadpool.h"
#include "trace/pageproposals.h"
#ifdef TARVELA_STUDIO_LABELS
#include "labels/labelreader.h"
#endif

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

#ifdef TARVELA_STUDIO_LABELS
class LabelSuggester : public LabelReader {};
#else
class LabelSuggester {};
#endif

namespace {

// One pool for all editors, built when the first trace starts.
OwnedThreadPool &tracingPool()
{
    static OwnedThreadPool pool(1);
    return pool;
}

// Shared area divided by the area of the union, from 0 for rectangles apart to 1 for equal ones.
// Two 10 by 10 squares set 1 apart share 90 of 110, about 0.82. The test on the union avoids
// dividing by zero when both are empty.
double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    const double shared = common.width() * common.height();
    const double either = a.width() * a.height() + b.width() * b.height() - shared;
    return either > 0 ? shared / either : 0;
}

// The proposals of a page Studio keeps (already straight) at one grain.
QList<ProposalListModel::Row> tracedRows(const QImage &page, InkGrain grain, double pixelsPerUnit)
{
    // Runs on the pool for trace() but on the caller's thread for split(), so it works from its
    // arguments alone. Rows start as not taken; showProposals() sets that mark on its own copy.
    QList<ProposalListModel::Row> rows;
    for (const Proposal &proposal : proposeHotspots(page, grain, pixelsPerUnit, Straighten::No).proposals)
        rows << ProposalListModel::Row{proposal.outline, proposal.rect, svgPathOf({proposal.outline}), false};
    return rows;
}

// What each hotspot's outlines cover, whatever rectangle the page gave it:
// a proposal is compared with the ink, not with a margin around it.
QList<QRectF> inkBounds(const QList<DraftHotspot> &hotspots)
{
    QList<QRectF> bounds;
    bounds.reserve(hotspots.size());
    for (const DraftHotspot &hotspot : hotspots)
        bounds << hotspot.outlineBounds();
    return bounds;
}

// The first hotspot whose ink is the proposal's, or -1.
qsizetype hotspotOver(const QList<QRectF> &inks, const QRectF &proposal)
{
    // The bar is high so that a word does not count as the line around it. For 10 by 10 squares, a
    // shift of 0.5 gives 95 / 105, about 0.905, and matches; a shift of 1 gives 0.82 and does not.
    const auto found =
        std::find_if(inks.begin(), inks.end(), [&](const QRectF &ink) { return overlap(ink, proposal) > 0.9; });
    return found == inks.end() ? -1 : found - inks.begin();
}

// M and each L take one corner, and Z takes none. previewPage() compares outlines with this path
// to recognise a bare rectangle, so the order of corners must be the same for both uses.
HitPath rectanglePath(double x, double y, double width, double height)
{
    return HitPath(HitPath::FillRule::NonZero, "MLLLZ", {x, y, x + width, y, x + width, y + height, x, y + height});
}

} // namespace

PageEditor::PageEditor(QObject *parent) : QObject(parent) {}

// Defined here because the unique_ptr members need the full LabelSuggester and AudioPlayer types,
// which the header only declares.
PageEditor::~PageEditor() = default;

void PageEditor::setDocument(StudioDocument *document)
{
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        // Another bundle makes the drafts meaningless, even where page ids agree. m_draft is
        // cleared before loadPage(), which would otherwise disconnect a deleted object, and the
        // player goes because it was built on the earlier bundle.
        connect(m_document, &StudioDocument::openedChanged, this, [this] {
            qDeleteAll(m_drafts);
            m_drafts.clear();
            m_draft = nullptr;
            m_player.reset();
            m_row = -1;
            loadPage();
        });
        connect(m_document, &StudioDocument::pagesChanged, this, [this] {
            // The rows moved under us: find the page again by its id.
            if (const LessonPage *page = m_document->pageAt(m_row); !page || page->id != m_pageId) {
                loadPage();
            } else {
                // The same page is still at this row, so the selection and loaded image stay. Only
                // what depends on the other pages or on the page's own properties is refreshed.
                refreshTargets();
                emit pageChanged();
            }
        });
        connect(m_document, &StudioDocument::languageChanged, this, &PageEditor::refreshTargets);
    }
    emit documentChanged();
    loadPage();
}

void PageEditor::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    loadPage();
}

void PageEditor::loadPage()
{
    const LessonPage *page = m_document ? m_document->pageAt(m_row) : nullptr;
    const QString pageId = page ? page->id : QString();
    // Traces, reading and suggestion belong to one page. Loading the same id again keeps them, so
    // the ink need not be traced anew.
    if (!page || pageId != m_pageId) {
        m_traced.clear();
        m_reading.clear();
        m_suggestion.clear();
        m_suggestionFor = -1;
        emit suggestionChanged();
    }
    m_pageId = pageId;
    m_image = page ? QImage(m_document->workspace()->fileOf(page->image)) : QImage();
    // Stays empty when the image cannot be read, and pixelsPerUnit() then falls back to 1.
    m_pageSize = page && !m_image.isNull() ? QSizeF(page->width, page->height) : QSizeF();
    // Drafts outlive the visit, so a hidden one must stop reporting here. Without this, coming
    // back to a page would connect it a second time and run draftChanged() twice for each change.
    if (m_draft)
        disconnect(m_draft, nullptr, this, nullptr);
    m_draft = nullptr;
    if (page) {
        // A reference into the hash, so the assignment below stores the new draft. On later visits
        // the stored draft is used as it stands and the page's hotspots are not read again.
        PageDraft *&draft = m_drafts[pageId];
        if (!draft) {
            draft = new PageDraft(this);
            // A hotspot with no outline of its own is its rectangle.
            const auto outlines = [](const auto &h) {
                return h.hitPaths && !h.hitPaths->isEmpty() ? *h.hitPaths
                                                            : QList<HitPath>{rectanglePath(h.x, h.y, h.width, h.height)};
            };
            QList<DraftHotspot> hotspots;
            // Sound hotspots come first and links after them, since the page stores them in
            // separate lists. An empty targetPageId is what marks a sound hotspot from here on;
            // links carry no id.
            for (const SoundHotspot &h : page->soundHotspots)
                hotspots << DraftHotspot{h.id, outlines(h), h.label.value_or(QString()), h.audio, {},
                                         QRectF(h.x, h.y, h.width, h.height)};
            for (const NavigationHotspot &h : page->navigationHotspots)
                hotspots << DraftHotspot{{}, outlines(h), {}, {}, h.targetPageId, QRectF(h.x, h.y, h.width, h.height)};
            draft->load(hotspots);
        }
        m_draft = draft;
        // Connected after load(), so that filling a new draft is not taken for an edit and written
        // back to the document.
        connect(m_draft, &PageDraft::changed, this, &PageEditor::draftChanged);
        connect(m_draft->undoStack(), &QUndoStack::indexChanged, this, &PageEditor::historyChanged);
    }
    m_hotspots.reset(m_draft ? m_draft->hotspots() : QList<DraftHotspot>());
    refreshTargets();
    m_selected = -1;
    emit selectedChanged();
    emit pageChanged();
    emit hotspotsChanged();
    emit historyChanged();
    showProposals();
}

double PageEditor::pixelsPerUnit() const
{
    // An image 2400 pixels wide on a page 800 units wide gives 3.
    return m_pageSize.width() > 0 ? m_image.width() / m_pageSize.width() : 1.0;
}

QUrl PageEditor::imageUrl() const
{
    const LessonPage *page = m_document ? m_document->pageAt(m_row) : nullptr;
    return page ? QUrl::fromLocalFile(m_document->workspace()->fileOf(page->image)) : QUrl();
}

void PageEditor::setGrain(int grain)
{
    // Out-of-range values go to the nearest grain: -1 becomes 0, and 7 becomes 2.
    const auto chosen = InkGrain(std::clamp(grain, 0, 2));
    if (chosen == m_grain)
        return;
    m_grain = chosen;
    emit grainChanged();
    showProposals();
}

void PageEditor::showProposals()
{
    // Past this test m_draft is not null: loadPage() reads an image only for a page, and gives
    // each page a draft.
    if (m_image.isNull()) {
        m_proposals.reset({});
        return;
    }
    // trace() returns at once with the list emptied, and calls this method again when its result
    // is stored.
    if (!m_traced.contains(int(m_grain))) {
        trace();
        return;
    }
    QList<ProposalListModel::Row> rows = m_traced.value(int(m_grain));
    const QList<QRectF> inks = inkBounds(m_draft->hotspots());
    // Worked out afresh from the hotspots instead of remembered, so undoing a take or removing a
    // hotspot makes its proposal available again.
    for (ProposalListModel::Row &row : rows)
        row.taken = hotspotOver(inks, row.rect) >= 0;
    m_proposals.reset(rows);
}

void PageEditor::trace()
{
    // Only the newest request counts. If words are being traced under ticket 4 and letters are
    // asked for under 5, the result of 4 is dropped on arrival, and words are traced again when
    // next chosen. m_tracing stays true until 5 arrives.
    const int ticket = ++m_traceTicket;
    // The worker gets its own copies and does not touch the editor, which may load another page or
    // be destroyed in the meantime.
    const QImage image = m_image;
    const InkGrain grain = m_grain;
    const double scale = pixelsPerUnit();
    m_tracing = true;
    emit tracingChanged();
    m_proposals.reset({});
    QPointer<PageEditor> self(this);
    tracingPool().start([self, ticket, image, grain, scale] {
        const QList<ProposalListModel::Row> rows = tracedRows(image, grain, scale);
        // Posted to the application object because the editor may be gone by now. The QPointer is
        // then tested on the application's thread, not on the worker's.
        QMetaObject::invokeMethod(qApp, [self, ticket, grain, rows] {
            if (!self || ticket != self->m_traceTicket)
                return;
            self->m_traced.insert(int(grain), rows);
            self->m_tracing = false;
            emit self->tracingChanged();
            // The grain may have changed to one already traced, which takes no new ticket. The
            // result is then stored for later but must not replace the list on show.
            if (grain == self->m_grain)
                self->showProposals();
        });
    });
}

void PageEditor::setSelected(int index)
{
    const int chosen = valid(index) ? index : -1;
    if (chosen == m_selected)
        return;
    m_selected = chosen;
    emit selectedChanged();
}

void PageEditor::draftChanged()
{
    m_hotspots.reset(m_draft->hotspots());
    if (!valid(m_selected))
        m_selected = -1;
    // Sent even when the index is the same, because the label, audio or target of the chosen
    // hotspot may have changed.
    emit selectedChanged();
    if (m_document)
        m_document->setPage(m_row, previewPage());
    emit hotspotsChanged();
    showProposals();
}

LessonPage PageEditor::previewPage() const
{
    const LessonPage *saved = m_document ? m_document->pageAt(m_row) : nullptr;
    if (!saved || !m_draft)
        return {};
    // Starts from the document's page, so everything except the hotspots passes through unchanged.
    LessonPage page = *saved;
    page.soundHotspots.clear();
    page.navigationHotspots.clear();
    // A hotspot keeps the id it came with (what refers to it stays right);
    // a new one takes the first number no other has.
    QSet<QString> ids;
    for (const DraftHotspot &hotspot : m_draft->hotspots())
        ids.insert(hotspot.id);
    int next = 1;
    // With ids 1 and 3 in use, the first two new hotspots get 2 and 4. Each number joins the set
    // when handed out, so it is not given twice.
    const auto newId = [&] {
        while (ids.contains(QString::number(next)))
            ++next;
        ids.insert(QString::number(next));
        return QString::number(next);
    };
    // Ids already written in this pass. If two hotspots of the draft share an id, the first keeps
    // it and the second gets a new one.
    QSet<QString> given;
    // A hotspot that came as a bare rectangle, and still is one, stays bare.
    const auto outlinesOf = [](const DraftHotspot &hotspot) -> std::optional<QList<HitPath>> {
        // A null area means the hotspot did not come with a rectangle, so its outline is written
        // even if rectangular. Leaving the outlines unset mirrors loadPage(), which rebuilds the
        // same rectangle from x, y, width and height.
        const QRectF area = hotspot.area;
        if (!area.isNull() && hotspot.outlines.size() == 1
            && hotspot.outlines.first() == rectanglePath(area.x(), area.y(), area.width(), area.height()))
            return std::nullopt;
        return hotspot.outlines;
    };
    for (const DraftHotspot &hotspot : m_draft->hotspots()) {
        const QRectF rect = hotspot.rect();
        if (hotspot.targetPageId.isEmpty()) {
            SoundHotspot sound;
            sound.id = hotspot.id.isEmpty() || given.contains(hotspot.id) ? newId() : hotspot.id;
            given.insert(sound.id);
            sound.x = rect.x();
            sound.y = rect.y();
            sound.width = rect.width();
            sound.height = rect.height();
            sound.audio = hotspot.audio;
            if (!hotspot.label.isEmpty())
                sound.label = hotspot.label;
            sound.hitPaths = outlinesOf(hotspot);
            page.soundHotspots << sound;
        } else {
            // A link takes only its place, target and outlines; the id, label and audio in the
            // draft are not written to the page.
            NavigationHotspot link;
            link.x = rect.x();
            link.y = rect.y();
            link.width = rect.width();
            link.height = rect.height();
            link.targetPageId = hotspot.targetPageId;
            link.hitPaths = outlinesOf(hotspot);
            page.navigationHotspots << link;
        }
    }
    return page;
}

void PageEditor::refreshTargets()
{
    QList<TargetListModel::Row> rows;
    if (m_document && m_draft) {
        // The empty id matches the empty targetPageId of a sound hotspot, so choosing this row
        // turns a link back into one.
        rows << TargetListModel::Row{{}, m_document->text(u"playsRecording")};
        const QList<LessonPage> pages = m_document->lessonPagesAt(m_row);
        for (int i = 0; i < pages.size(); ++i) {
            if (pages[i].id == m_pageId)
                continue;
            QString title = pages[i].title.inLanguage(m_document->language());
            // The number counts all the lesson's pages, including the one skipped above: with page
            // 2 open, the untitled page after it is still called 3.
            if (title.isEmpty())
                title = m_document->text(u"pageNumber").arg(i + 1);
            rows << TargetListModel::Row{pages[i].id, m_document->text(u"goesTo").arg(title)};
        }
    }
    m_targets.reset(rows);
}

bool PageEditor::canUndo() const
{
    return m_draft && m_draft->undoStack()->canUndo();
}

bool PageEditor::canRedo() const
{
    return m_draft && m_draft->undoStack()->canRedo();
}

void PageEditor::undo()
{
    if (m_draft)
        m_draft->undoStack()->undo();
}

void PageEditor::redo()
{
    if (m_draft)
        m_draft->undoStack()->redo();
}

int PageEditor::soundCount() const
{
    if (!m_draft)
        return 0;
    const QList<DraftHotspot> &all = m_draft->hotspots();
    return int(std::count_if(all.begin(), all.end(), [](const DraftHotspot &h) { return h.targetPageId.isEmpty(); }));
}

bool PageEditor::valid(int index) const
{
    return m_draft && index >= 0 && index < m_draft->hotspots().size();
}

void PageEditor::fail(QStringView key, const QString &detail)
{
    if (m_document)
        m_document->setMessage(m_document->text(key).arg(detail));
}

bool PageEditor::takeProposal(int row)
{
    const ProposalListModel::Row *proposal = m_proposals.rowAt(row);
    if (!m_draft || !proposal || proposal->taken)
        return false;
    // Into reading order: before the first hotspot that comes after it.
    const QList<ProposalListModel::Row> &all = m_proposals.rows();
    const QList<QRectF> inks = inkBounds(m_draft->hotspots());
    // Starts at the end and moves to the first later proposal that is already a hotspot. With two
    // hotspots, taking proposal 1 when proposal 3 is hotspot 1 inserts at 1; with no later one
    // taken, it is added last.
    int at = int(inks.size());
    for (int i = row + 1; i < all.size() && at == inks.size(); ++i) {
        if (const qsizetype over = all[i].taken ? hotspotOver(inks, all[i].rect) : -1; over >= 0)
            at = int(over);
    }
    // Once the draft reports the change, draftChanged() resets the proposals, so the proposal
    // pointer must not be used after this call.
    return m_draft->take(DraftHotspot{{}, {proposal->outline}, {}, {}, {}}, at);
}

int PageEditor::takeAllProposals()
{
    if (!m_draft)
        return 0;
    int taken = 0;
    // The macro makes all the takes one step to undo. Row numbers hold through the loop because
    // each refresh copies the same cached trace in the same order and only the taken marks change.
    m_draft->undoStack()->beginMacro(u"take all"_s);
    for (int row = 0; row < m_proposals.rowCount(); ++row)
        taken += takeProposal(row) ? 1 : 0;
    m_draft->undoStack()->endMacro();
    return taken;
}

bool PageEditor::addOutline(const QVariantList &points)
{
    // Fewer than three points enclose no area.
    if (!m_draft || points.size() < 3)
        return false;
    HitPathBuilder builder;
    builder.moveTo(points.first().toPointF());
    for (qsizetype i = 1; i < points.size(); ++i)
        builder.lineTo(points[i].toPointF());
    builder.close();
    if (!m_draft->take(DraftHotspot{{}, {builder.path()}, {}, {}, {}}))
        return false;
    // Selects the last hotspot, relying on take() without a position to add at the end.
    setSelected(int(m_draft->hotspots().size()) - 1);
    return true;
}

bool PageEditor::remove(int index)
{
    if (!m_draft || !m_draft->remove(index))
        return false;
    // Selects the hotspot that moved into the gap, or the last one: removing index 2 of three
    // selects 1, and removing the only one gives -1, no selection.
    setSelected(std::min(index, int(m_draft->hotspots().size()) - 1));
    return true;
}

bool PageEditor::reorder(int index, int by)
{
    if (!m_draft || !m_draft->reorder(index, index + by))
        return false;
    setSelected(index + by);
    return true;
}

bool PageEditor::nudge(int index, double dx, double dy)
{
    return m_draft && m_draft->moveBy(index, {dx, dy});
}

namespace {

bool holds(const QList<HitPath> &outlines, QPointF point)
{
    return std::any_of(outlines.begin(), outlines.end(), [point](const HitPath &outline) {
        return outlinePath(QRectF(), outline, 1.0).contains(point);
    });
}

} // namespace

int PageEditor::hotspotAt(double x, double y) const
{
    const QList<DraftHotspot> &all = m_draft ? m_draft->hotspots() : QList<DraftHotspot>();
    // Goes from last to first, so where outlines overlap the later hotspot wins.
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (holds(all[i].outlines, {x, y}))
            return i;
    }
    return -1;
}

int PageEditor::proposalAt(double x, double y) const
{
    const QList<ProposalListModel::Row> &all = m_proposals.rows();
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        // Taken proposals are passed over, since a hotspot already covers their ink.
        if (!all[i].taken && holds({all[i].outline}, {x, y}))
            return i;
    }
    return -1;
}

bool PageEditor::mergeWithNext(int index)
{
    return m_draft && m_draft->merge({index, index + 1});
}

bool PageEditor::split(int index)
{
    if (!valid(index))
        return false;
    const DraftHotspot &hotspot = m_draft->hotspots()[index];
    QList<QList<HitPath>> pieces;
    if (hotspot.outlines.size() > 1) {
        for (const HitPath &outline : hotspot.outlines)
            pieces << QList<HitPath>{outline};
    } else {
        // The letters whose middle lies inside it, traced once a page.
        const int letterGrain = int(InkGrain::Letters);
        // This trace runs at once on the calling thread, because the pieces are needed now. The
        // result goes into the same cache as trace() uses, so choosing the letters grain later
        // costs nothing more.
        if (!m_traced.contains(letterGrain))
            m_traced.insert(letterGrain, tracedRows(m_image, InkGrain::Letters, pixelsPerUnit()));
        const QRectF area = hotspot.rect();
        for (const ProposalListModel::Row &letter : m_traced.value(letterGrain)) {
            // The middle decides for letters that cross the edge: one from 8 to 14 has its middle
            // at 11, so it is left out of an area ending at 10 and included in one ending at 12.
            if (area.contains(letter.rect.center()))
                pieces << QList<HitPath>{letter.outline};
        }
    }
    return m_draft->split(index, pieces);
}

bool PageEditor::setLabel(int index, const QString &label)
{
    return m_draft && m_draft->setLabel(index, label.trimmed());
}

bool PageEditor::setTarget(int index, const QString &pageId)
{
    return m_draft && m_draft->setTargetPage(index, pageId);
}

QString PageEditor::addRecording(const QString &file, QString *problem)
{
    // The folder is deleted on return, so the cut file must be in the workspace before then. With
    // no cuts given, the first file made is the one used.
    QTemporaryDir scratch;
    const ReadingPieces made = cutReading(file, {}, scratch.path(), u"recording"_s);
    if (!made.problem.isEmpty()) {
        *problem = made.problem;
        return {};
    }
    const QString path = m_document->workspace()->newPath(u"assets/sounds"_s, m_pageId, u"ogg"_s);
    return m_document->workspace()->addFile(made.files.first(), path, problem) ? path : QString();
}

bool PageEditor::chooseRecording(int index, const QUrl &file)
{
    if (!valid(index))
        return false;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    // Used only to check that the file is audio with some length; its pauses are ignored here.
    const ReadingPauses heard = findPauses(path);
    if (!heard.problem.isEmpty() || heard.duration <= 0) {
        fail(u"notAudio", heard.problem.isEmpty() ? path : heard.problem);
        return false;
    }
    QString problem;
    const QString added = addRecording(path, &problem);
    if (added.isEmpty()) {
        fail(u"notAudio", problem);
        return false;
    }
    // Reached only once the file is in the workspace, so a failure above leaves the hotspot's
    // recording as it was.
    return m_draft->setAudio(index, added);
}

bool PageEditor::speakLabel(int index)
{
    if (!valid(index))
        return false;
    const QString label = m_draft->hotspots()[index].label;
    if (label.isEmpty()) {
        fail(u"noLabel");
        return false;
    }
    QTemporaryDir scratch;
    const QString spoken = scratch.filePath(u"spoken.ogg"_s);
    try {
        // Reports failure by throwing. It is caught here because this method is called from QML,
        // and Qt does not support exceptions passing through its event handling.
        makeSpokenRecording(label, scratch.path(), spoken, m_document->text(u"hotspotNumber").arg(index + 1));
    } catch (const PageGenError &error) {
        fail(u"couldNotSpeak", error.message());
        return false;
    }
    const QString path = m_document->workspace()->newPath(u"assets/sounds"_s, m_pageId, u"ogg"_s);
    QString problem;
    if (!m_document->workspace()->addFile(spoken, path, &problem)) {
        fail(u"couldNotSpeak", problem);
        return false;
    }
    return m_draft->setAudio(index, path);
}

AudioPlayer *PageEditor::player()
{
    // Built on first use, and again after another bundle is opened, since it plays from the bundle
    // it was given. Returns null while there is no document or workspace.
    if (!m_player && m_document && m_document->workspace())
        m_player = std::make_unique<AudioPlayer>(m_document->workspace()->bundle());
    return m_player.get();
}

void PageEditor::play(int index)
{
    if (valid(index) && !m_draft->hotspots()[index].audio.isEmpty() && player())
        player()->play(m_draft->hotspots()[index].audio);
}

bool PageEditor::canSuggest() const
{
#ifdef TARVELA_STUDIO_LABELS
    return true;
#else
    return false;
#endif
}

bool PageEditor::suggestLabel(int index)
{
    if (!valid(index))
        return false;
#ifdef TARVELA_STUDIO_LABELS
    if (!m_labels)
        m_labels = std::make_unique<LabelSuggester>();
    const QRectF area = m_draft->hotspots()[index].rect();
    const double scale = pixelsPerUnit();
    // The reader works on image pixels: at 3 pixels a unit, an area at 10, 20 of size 30 by 8
    // becomes 90 by 24 at 30, 60.
    m_suggestion = m_labels->isAvailable()
                       ? m_labels->suggest(m_image, QRectF(area.topLeft() * scale, area.size() * scale))
                       : QString();
#endif
    m_suggestionFor = index;
    emit suggestionChanged();
    return !m_suggestion.isEmpty();
}

bool PageEditor::useSuggestion()
{
    // The label goes to the hotspot the suggestion was read for, not to the current selection. If
    // it cannot be set, the suggestion stays on offer.
    if (m_suggestion.isEmpty() || !setLabel(m_suggestionFor, m_suggestion))
        return false;
    m_suggestion.clear();
    m_suggestionFor = -1;
    emit suggestionChanged();
    return true;
}

bool PageEditor::importReading(const QUrl &file)
{
    if (!m_draft)
        return false;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const ReadingPauses heard = findPauses(path);
    if (!heard.problem.isEmpty() || heard.duration <= 0) {
        fail(u"notAudio", heard.problem.isEmpty() ? path : heard.problem);
        return false;
    }
    // Only the path and cuts are kept at this point; hotspots get their recordings in
    // applyReading().
    m_reading.load(path, heard.cuts);
    return true;
}

void PageEditor::playPiece(int piece)
{
    QString problem;
    // Needs an open document. A problem is reported only when the piece cannot be played; a piece
    // number out of range with no problem is ignored.
    const QStringList pieces = m_reading.pieces(*m_document->workspace(), m_pageId, &problem);
    if (piece >= 0 && piece < pieces.size() && player())
        player()->play(pieces[piece]);
    else if (!problem.isEmpty())
        fail(u"notAudio", problem);
}

bool PageEditor::applyReading()
{
    QString problem;
    const QStringList pieces = m_reading.pieces(*m_document->workspace(), m_pageId, &problem);
    if (pieces.isEmpty()) {
        // An empty list without a problem means there is nothing to give, so no message is shown.
        if (!problem.isEmpty())
            fail(u"notAudio", problem);
        return false;
    }
    return m_draft->giveRecordings(pieces);
}
