#pragma once

#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// The clip player of the video screen: the picture, a play/pause button and
// the position slider under it. Opening a clip starts it playing.
class ClipPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit ClipPlayer(QWidget* parent = nullptr);
    ~ClipPlayer() override;

    // Opens the clip of that path and plays it.
    void Open(const QString& sPath);
    // Lets go of the clip, so that its file can be deleted.
    void Release();

    // Where the clip stands and how long it lasts, in milliseconds.
    qint64 Position() const;
    qint64 Duration() const;

    QMediaPlayer* Player() const { return m_player; }

signals:
    // Playback started.
    void evtPlaying();
    // Escape was pressed in the player.
    void evtEscape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void togglePlay();
    void showPlaybackState();

    QVideoWidget* m_video = nullptr;
    QToolButton* m_play = nullptr;
    QSlider* m_position = nullptr;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
};
