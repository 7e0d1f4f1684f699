/*
 * Holds one page viewer's state and turns its taps and commands into playback, quiz answers,
 * navigation and fullscreen changes, which views learn of through signals. A sound tap either goes
 * to the playback or, while a quiz is unfinished, becomes the answer to its question. Quiz stage,
 * feedback and the failure message are worked out when read, so each change to what they rest on
 * must be followed by the matching signal. Page changes and fullscreen have an order to keep:
 * state is cleared before views hear of the new page, and a link tapped in the presentation waits
 * until the window is back.
 */
#include "interactive_lesson/interactivelessonviewstate.h"

#include "media/audioplayer.h"
#include "interactive_lesson/pagegeometry.h"
#include "interactive_lesson/pageplayback.h"
#include "interactive_lesson/pagetransform.h"
#include "interactive_lesson/pointergestures.h"
#include "catalog/qmlassets.h"
#include "interactive_lesson/viewertexts.h"

#include <cmath>

InteractiveLessonViewState::InteractiveLessonViewState(QObject *parent)
    : InteractiveLessonViewState(nullptr, parent)
{
}

// A given playback is used as it is, and m_audioPlayer then stays null, which the other methods
// must allow for. A null one, as the constructor above passes, makes this object create its own
// player.
InteractiveLessonViewState::InteractiveLessonViewState(std::unique_ptr<PagePlayback> playback, QObject *parent)
    : QObject(parent),
      m_playback(std::move(playback)),
      m_pageTransform(new PageTransform(this)),
      m_fullscreenTransform(new PageTransform(this)),
      m_gestures(new PointerGestures(this))
{
    if (!m_playback) {
        // Made with the viewer (its core once the assets are known), so a
        // tap finds the engine ready.
        m_audioPlayer = std::make_unique<AudioPlayer>();
        // The playback works on this player by reference, so the player has to outlive it.
        m_playback = std::make_unique<PagePlayback>(PagePlayback::on(*m_audioPlayer));
        connect(m_audioPlayer.get(), &AudioPlayer::playingChanged, this, &InteractiveLessonViewState::audioPlayingChanged);
    }
    connect(m_playback.get(), &PagePlayback::changed, this, &InteractiveLessonViewState::playbackChanged);
}

InteractiveLessonViewState::~InteractiveLessonViewState()
{
    // Playbacks still waiting for their stop must not start: the playback
    // goes first (advancing its counter), then the player, without waiting.
    m_playback.reset();
    if (m_audioPlayer) {
        // Disposing of the player must not send audioPlayingChanged from an object that is being
        // destroyed.
        disconnect(m_audioPlayer.get(), nullptr, this, nullptr);
        m_audioPlayer->dispose();
    }
}

void InteractiveLessonViewState::setAssets(QmlAssets *assets)
{
    if (assets == m_assets)
        return;
    m_assets = assets;
    emit assetsChanged();
}

void InteractiveLessonViewState::componentComplete()
{
    // The bundle is handed over here and not in setAssets, so the order in which the properties
    // are first set does not matter.
    if (m_audioPlayer)
        m_audioPlayer->setBundle(m_assets ? m_assets->bundle() : nullptr);
}

void InteractiveLessonViewState::setPage(const LessonPage &page)
{
    // Compared before m_page is overwritten. The same id with new content counts as the same page:
    // sound, zooms and quiz carry on, and only pageChanged goes out.
    const bool another = page.id != m_page.id;
    m_page = page;
    if (another) {
        m_playback->reset();
        m_pageTransform->reset();
        m_fullscreenTransform->reset();
        const bool hadQuiz = m_quiz.has_value();
        m_quiz.reset();
        m_lastAnswerCorrect.reset();
        if (hadQuiz)
            emit quizChanged();
    }
    emit pageChanged();
}

void InteractiveLessonViewState::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    emit languageChanged();
    // The failure message follows the language.
    emit playbackChanged();
}

void InteractiveLessonViewState::setShowHotspots(bool show)
{
    if (show == m_showHotspots)
        return;
    m_showHotspots = show;
    emit showHotspotsChanged();
}

QString InteractiveLessonViewState::activeHotspotId() const
{
    return m_playback->activeHotspotId();
}

// Stays false when the playback was given from outside, as there is no player to ask.
bool InteractiveLessonViewState::isAudioPlaying() const
{
    return m_audioPlayer && m_audioPlayer->isPlaying();
}

QString InteractiveLessonViewState::audioError() const
{
    return m_playback->audioFailed() ? ViewerTexts::audioFailure(m_language) : QString();
}

QSizeF InteractiveLessonViewState::viewportSize(bool fullscreen, qreal availableWidth, qreal availableHeight,
                                                const QSizeF &page)
{
    const QSizeF size = PageGeometry::viewportSize(fullscreen, availableWidth, availableHeight, page);
    // NaN passes both comparisons with 0, so only the finite checks catch it. A width of 0 is let
    // through, while -1 or infinity gives the empty size.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() < 0 || size.height() < 0)
        return {};
    return size;
}

qreal InteractiveLessonViewState::pageScale(const QSizeF &viewport, const QSizeF &page)
{
    const double scale = PageGeometry::pageScale(viewport, page);
    // Bindings get 0 for a scale that is NaN, infinite, zero or negative, and 0.5 comes back
    // unchanged.
    return std::isfinite(scale) && scale > 0 ? scale : 0;
}

QString InteractiveLessonViewState::text(const QString &language, const QString &key)
{
    return ViewerTexts::text(language, key);
}

InteractiveLessonViewState::QuizStage InteractiveLessonViewState::quizStage() const
{
    if (!m_quiz)
        return QuizStage::None;
    // Asked before answered(), so a finished quiz reports Finished whatever answered() says.
    if (m_quiz->isFinished())
        return QuizStage::Finished;
    return m_quiz->answered() ? QuizStage::Answered : QuizStage::Asking;
}

InteractiveLessonViewState::AnswerFeedback InteractiveLessonViewState::answerFeedback() const
{
    if (!m_lastAnswerCorrect)
        return AnswerFeedback::None;
    return *m_lastAnswerCorrect ? AnswerFeedback::Right : AnswerFeedback::Wrong;
}

void InteractiveLessonViewState::play(const SoundHotspot &hotspot)
{
    m_playback->play(hotspot.id, hotspot.audio);
}

void InteractiveLessonViewState::tapSound(int index)
{
    // With three hotspots, indexes 0 to 2 go on, while -1 and 3 are ignored. A tap during a
    // multi-touch gesture neither plays nor answers.
    if (m_gestures->isMultiTouch() || index < 0 || index >= m_page.soundHotspots.size())
        return;
    const SoundHotspot &hotspot = m_page.soundHotspots[index];
    // While the score card shows, m_quiz is still set but hotspots play as they do without a quiz.
    if (!m_quiz || m_quiz->isFinished()) {
        play(hotspot);
        return;
    }
    // An answered question takes no more taps until the learner moves on.
    if (m_quiz->answered())
        return;
    // The recording is what gets judged, not the hotspot's id, so two hotspots with the same
    // recording give the same answer. The tapped one becomes active without being played.
    m_lastAnswerCorrect = m_quiz->answer(hotspot.audio);
    m_playback->setActiveHotspotId(hotspot.id);
    emit quizChanged();
}

void InteractiveLessonViewState::navigateToPage(const QString &targetPageId)
{
    if (m_gestures->isMultiTouch())
        return;
    // From inside the presentation: the page changes only once it has
    // fully ended and the window is back.
    if (m_fullscreenShown) {
        // A second link tapped before the presentation closes replaces the first.
        m_pendingNavigation = targetPageId;
        emit closeFullscreenRequested();
        return;
    }
    emit navigate(targetPageId);
}

void InteractiveLessonViewState::stopAudio()
{
    m_playback->stop();
}

void InteractiveLessonViewState::fitPage(bool fullscreen)
{
    (fullscreen ? m_fullscreenTransform : m_pageTransform)->reset();
}

void InteractiveLessonViewState::startQuiz()
{
    if (!canStartQuiz())
        return;
    m_playback->reset();
    QList<QString> audios;
    audios.reserve(m_page.soundHotspots.size());
    for (const SoundHotspot &hotspot : std::as_const(m_page.soundHotspots))
        audios.append(hotspot.audio);
    // One entry per hotspot in page order, repeated recordings included. Any quiz already there is
    // replaced.
    m_quiz.emplace(audios);
    m_lastAnswerCorrect.reset();
    emit quizChanged();
}

void InteractiveLessonViewState::listen()
{
    // Without a quiz, or when it has no target, there is nothing to play.
    const std::optional<QString> target = m_quiz ? m_quiz->target() : std::nullopt;
    if (!target)
        return;
    for (const SoundHotspot &hotspot : std::as_const(m_page.soundHotspots)) {
        if (hotspot.audio == *target) {
            play(hotspot);
            return;
        }
    }
}

void InteractiveLessonViewState::nextQuestion()
{
    if (!m_quiz)
        return;
    m_quiz->next();
    m_lastAnswerCorrect.reset();
    // The hotspot last answered must not stay active under the new question.
    m_playback->setActiveHotspotId({});
    emit quizChanged();
    if (m_quiz->isFinished())
        emit quizFinished(m_quiz->score(), int(m_quiz->count()));
}

void InteractiveLessonViewState::endQuiz()
{
    if (!m_quiz)
        return;
    m_quiz.reset();
    m_lastAnswerCorrect.reset();
    m_playback->setActiveHotspotId({});
    emit quizChanged();
}

void InteractiveLessonViewState::closeScore()
{
    if (!m_quiz)
        return;
    m_quiz.reset();
    m_lastAnswerCorrect.reset();
    emit quizChanged();
}

void InteractiveLessonViewState::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
}

void InteractiveLessonViewState::showFullscreen()
{
    // One at a time, until the window is back from the last one.
    if (m_presentation.isRunning())
        return;
    // The viewer going away ends it: the window comes back.
    m_presentation.begin(m_window, [this] {
        m_fullscreenTransform->reset();
        m_fullscreenShown = true;
        emit fullscreenChanged();
    });
    // Tells views that presenting has changed; the callback above signals again once the page may
    // show.
    emit fullscreenChanged();
}

void InteractiveLessonViewState::fullscreenClosed()
{
    // A repeated close report stops here, so the presentation is ended once for each time it was
    // shown.
    if (!m_fullscreenShown)
        return;
    m_fullscreenShown = false;
    emit fullscreenChanged();
    m_presentation.end([this] {
        emit fullscreenChanged();
        // Taking the target out before the signal keeps a later close from following the same link
        // again.
        if (const std::optional<QString> target = std::exchange(m_pendingNavigation, std::nullopt))
            emit navigate(*target);
    });
}
