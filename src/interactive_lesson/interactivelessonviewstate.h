#pragma once

#include "interactive_lesson/pagetransform.h"
#include "interactive_lesson/pointergestures.h"
#include "catalog/coursemodel.h"
#include "catalog/qmlassets.h"
#include "fullscreen/fullscreenpresentation.h"
#include "listening_quiz/listeningquiz.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QWindow>
#include <QtQmlIntegration>

#include <memory>

class AudioPlayer;
class PagePlayback;

// What one page viewer remembers while it shows a page: the recordings
// player and its playbacks, the zoom of the page in the lesson screen and
// in the fullscreen presentation, the pointers down, and whether the
// outlines show. Views bind to it; it never refers to them.
class InteractiveLessonViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The run's assets: the recordings player and the page image read
    // their bundle.
    Q_PROPERTY(QmlAssets *assets READ assets WRITE setAssets NOTIFY assetsChanged)
    Q_PROPERTY(LessonPage page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(PageTransform *pageTransform READ pageTransform CONSTANT)
    Q_PROPERTY(PageTransform *fullscreenTransform READ fullscreenTransform CONSTANT)
    Q_PROPERTY(PointerGestures *gestures READ gestures CONSTANT)
    Q_PROPERTY(bool showHotspots READ showsHotspots WRITE setShowHotspots NOTIFY showHotspotsChanged)
    Q_PROPERTY(QString activeHotspotId READ activeHotspotId NOTIFY playbackChanged)
    // The localised audio-failure message, or empty.
    Q_PROPERTY(QString audioError READ audioError NOTIFY playbackChanged)
    // A recording of this page is sounding.
    Q_PROPERTY(bool audioPlaying READ isAudioPlaying NOTIFY audioPlayingChanged)
    // A quiz is on the page (asking, answered or finished): navigation
    // hotspots hide and no hotspot is highlighted.
    Q_PROPERTY(bool quizRunning READ isQuizRunning NOTIFY quizChanged)
    Q_PROPERTY(QuizStage quizStage READ quizStage NOTIFY quizChanged)
    // The current question, counted from 0, and the number of questions.
    Q_PROPERTY(int quizIndex READ quizIndex NOTIFY quizChanged)
    Q_PROPERTY(int quizCount READ quizCount NOTIFY quizChanged)
    Q_PROPERTY(int quizScore READ quizScore NOTIFY quizChanged)
    Q_PROPERTY(AnswerFeedback answerFeedback READ answerFeedback NOTIFY quizChanged)
    Q_PROPERTY(bool canStartQuiz READ canStartQuiz NOTIFY pageChanged)
    // The window the fullscreen presentation switches.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // A presentation runs: from the request to the window's return.
    Q_PROPERTY(bool presenting READ isPresenting NOTIFY fullscreenChanged)
    // Its page is to be shown (the window is fullscreen by then).
    Q_PROPERTY(bool fullscreenShown READ isFullscreenShown NOTIFY fullscreenChanged)
public:
    enum class QuizStage { None, Asking, Answered, Finished };
    Q_ENUM(QuizStage)
    enum class AnswerFeedback { None, Right, Wrong };
    Q_ENUM(AnswerFeedback)

    explicit InteractiveLessonViewState(QObject *parent = nullptr);
    // For tests and measurements: playbacks go to this player instead of
    // the application's recordings player.
    explicit InteractiveLessonViewState(std::unique_ptr<PagePlayback> playback, QObject *parent = nullptr);
    ~InteractiveLessonViewState() override;

    QmlAssets *assets() const { return m_assets; }
    void setAssets(QmlAssets *assets);
    void classBegin() override {}
    // The recordings player's core is made on the assets given by then.
    void componentComplete() override;

    LessonPage page() const { return m_page; }
    // Another page (by id) stops the audio and forgets the highlight, the
    // failure, the quiz and both zooms; the outline toggle stays.
    void setPage(const LessonPage &page);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    PageTransform *pageTransform() const { return m_pageTransform; }
    PageTransform *fullscreenTransform() const { return m_fullscreenTransform; }
    PointerGestures *gestures() const { return m_gestures; }
    bool showsHotspots() const { return m_showHotspots; }
    void setShowHotspots(bool show);
    QString activeHotspotId() const;
    QString audioError() const;
    bool isAudioPlaying() const;
    bool isQuizRunning() const { return m_quiz.has_value(); }
    QuizStage quizStage() const;
    int quizIndex() const { return m_quiz ? int(m_quiz->index()) : 0; }
    int quizCount() const { return m_quiz ? int(m_quiz->count()) : 0; }
    int quizScore() const { return m_quiz ? m_quiz->score() : 0; }
    AnswerFeedback answerFeedback() const;
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool isPresenting() const { return m_presentation.isRunning(); }
    bool isFullscreenShown() const { return m_fullscreenShown; }
    bool canStartQuiz() const { return !m_page.soundHotspots.isEmpty(); }

    // The viewport for the space available and a page's scale in it (see
    // PageGeometry); a page without a usable size gets an empty viewport.
    // The page's size is passed so that bindings follow the page.
    Q_INVOKABLE static QSizeF viewportSize(bool fullscreen, qreal availableWidth, qreal availableHeight,
                                           const QSizeF &page);
    Q_INVOKABLE static qreal pageScale(const QSizeF &viewport, const QSizeF &page);

    // The viewer's text with this key (ViewerTexts). The language is passed
    // so that bindings follow it.
    Q_INVOKABLE static QString text(const QString &language, const QString &key);

    // A sound hotspot of the page was tapped (by index in the catalog):
    // it plays, or answers the quiz's question.
    Q_INVOKABLE void tapSound(int index);
    // A navigation hotspot was tapped.
    Q_INVOKABLE void navigateToPage(const QString &targetPageId);
    // Silences the recording without waiting; the highlight stays.
    Q_INVOKABLE void stopAudio();
    Q_INVOKABLE void fitPage(bool fullscreen);
    // A new quiz on the page's recordings, replacing any other; the
    // page falls silent.
    Q_INVOKABLE void startQuiz();
    // Plays the current question's recording (the first hotspot that has it).
    Q_INVOKABLE void listen();
    // To the next question; past the last, the result goes to quizFinished.
    Q_INVOKABLE void nextQuestion();
    // Ends a running quiz early; reports nothing and forgets the
    // hotspot last answered.
    Q_INVOKABLE void endQuiz();
    // Leaves a finished quiz's score card; the hotspot last played
    // stays highlighted.
    Q_INVOKABLE void closeScore();
    // Presents the page fullscreen: the window first, then the page, with
    // its own zoom fitted afresh. One presentation at a time: a request
    // while one runs joins it.
    Q_INVOKABLE void showFullscreen();
    // The presentation's page has closed (by any way, its exit transition
    // over): the window leaves fullscreen, then a navigation asked from
    // inside goes ahead.
    Q_INVOKABLE void fullscreenClosed();

signals:
    void assetsChanged();
    void pageChanged();
    void languageChanged();
    void showHotspotsChanged();
    void playbackChanged();
    void audioPlayingChanged();
    void quizChanged();
    // Asks the host to show another page of the lesson.
    void navigate(const QString &targetPageId);
    void quizFinished(int correct, int total);
    void windowChanged();
    void fullscreenChanged();
    // Asks the view to close the presentation's page (a link inside it).
    void closeFullscreenRequested();

private:
    void play(const SoundHotspot &hotspot);

    std::unique_ptr<AudioPlayer> m_audioPlayer;
    QPointer<QmlAssets> m_assets;
    std::unique_ptr<PagePlayback> m_playback;
    PageTransform *m_pageTransform;
    PageTransform *m_fullscreenTransform;
    PointerGestures *m_gestures;
    LessonPage m_page;
    QString m_language = QStringLiteral("ar");
    bool m_showHotspots = false;
    std::optional<ListeningQuiz> m_quiz;
    std::optional<bool> m_lastAnswerCorrect;
    QPointer<QWindow> m_window;
    FullscreenPresentation m_presentation;
    bool m_fullscreenShown = false;
    // A link tapped in the presentation, followed once it has ended.
    std::optional<QString> m_pendingNavigation;
};
