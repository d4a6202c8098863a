#pragma once

#include "ScreenForm.h"

#include <QString>

#include <functional>
#include <memory>

class ClipPlayer;
class QFrame;
class QListWidget;

namespace Ui {
class Videos;
}

// The clinic's video clips: the clips of the videos folder, the chosen one
// playing in the player, a clip added by copying a file into the folder
// under a new name, a clip deleted, and frames written as bitmap files,
// every frame of the clip or the one the player shows.
class Videos : public ScreenWidget
{
    Q_OBJECT

public:
    explicit Videos(QWidget* parent = nullptr);
    ~Videos() override;


    // The choice of the clip to add (a path; empty when cancelled) and of
    // the folder frames go to, replaceable where no one can answer a dialog.
    std::function<QString(QWidget* parent, const QString& sTitle)> ElegirArchivo;
    std::function<QString(const QString& sTitle)> ElegirCarpeta;

    // The path of the clip last chosen in the list; empty for none.
    QString CurrentClip() const { return m_currentClip; }

    void FillComboAvi();
    // Plays the clip of that list row (a click on it).
    void lsAvi_SN_Click(int nRow);
    void Video_Nuevo();
    void Video_Eliminar();
    void DescomponerAvi(bool bCurrentFrame);
    void Frm_evtButtonPressed(const QString& sControlName);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void setupButtons();
    void showOutcome(int nResult, const QString& sFailedFile);
    void information(const QString& sText);

    std::unique_ptr<Ui::Videos> m_ui;
    QString m_currentClip;
};
