/*
 * Plays one clip at a time and keeps the controls in step with it through signals. The player's
 * duration, position and state set the slider's range, move it and change the button's icon; the
 * slider and the button send seeks and play or pause back to the player. Open starts a clip and
 * Release lets it go.
 */
#include "ClipPlayer.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

ClipPlayer::ClipPlayer(QWidget* parent)
    : QWidget(parent)
    , m_video(new QVideoWidget(this))
    , m_play(new QToolButton(this))
    , m_position(new QSlider(Qt::Horizontal, this))
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
{
    m_video->setObjectName(QStringLiteral("MP_Video"));
    m_play->setObjectName(QStringLiteral("MP_Play"));
    m_position->setObjectName(QStringLiteral("MP_Position"));
    m_video->setMinimumSize(320, 240);
    m_video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_play->setAutoRaise(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_play);
    controls->addWidget(m_position, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_video, 1);
    layout->addLayout(controls);

    m_player->setVideoOutput(m_video);
    m_player->setAudioOutput(m_audio);
    m_video->installEventFilter(this);
    // Watches its own events as well as the picture's, so Escape is caught when either one gets
    // the key.
    installEventFilter(this);

    connect(m_play, &QToolButton::clicked, this, &ClipPlayer::togglePlay);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) { m_position->setRange(0, int(d)); });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        // While the user drags the slider, playback must not pull it back.
        if (!m_position->isSliderDown())
            m_position->setValue(int(p));
    });
    // sliderMoved comes only from the user's drag. With valueChanged, each setValue above would
    // seek the player again.
    connect(m_position, &QSlider::sliderMoved, m_player, [this](int p) { m_player->setPosition(p); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        showPlaybackState();
        // Sent again when a paused clip resumes, not only at its first start.
        if (state == QMediaPlayer::PlayingState)
            emit evtPlaying();
    });
}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::Open(const QString& sPath)
{
    m_player->setSource(QUrl::fromLocalFile(sPath));
    m_player->play();
}

void ClipPlayer::Release()
{
    m_player->stop();
    // Stopping keeps the source set; the empty URL is what drops the file.
    m_player->setSource(QUrl());
}

qint64 ClipPlayer::Position() const
{
    return m_player->position();
}

qint64 ClipPlayer::Duration() const
{
    return m_player->duration();
}

void ClipPlayer::togglePlay()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void ClipPlayer::showPlaybackState()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    // The icon shows what the next click does, not the current state.
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

bool ClipPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit evtEscape();
        // The key ends here and goes no further to the watched widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
