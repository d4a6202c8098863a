#pragma once

#include "CardScreen.h"

#include <QVector>

#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class Tipo_CajasUsuarios;
}

// The four cash boxes the invoicing and cash desk programs post a user's
// money to by default, for each user of the signed-in user's branch. Every
// box must be a box of that branch before the user's row is written.
class Tipo_CajasUsuarios : public CardScreen
{
    Q_OBJECT

public:
    explicit Tipo_CajasUsuarios(QWidget* parent = nullptr);
    ~Tipo_CajasUsuarios() override;

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;
    // The check of a box the user has changed, as when it is left: True
    // when it names a box of the branch.
    bool CompruebaCaja(int nBox);
    // Copies the first box into the other three, unless a box is missing.
    void Arrastrar_BT();
    // Saves the shown user's boxes; nothing without a user.
    bool SaveFormValues();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool SaveAllowed() override;
    QString BindingSql(qint32 nId, bool bIsNew) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CargaCombos();
    void cboUsuarios_TX_Click();
    bool boxOfBranch(const QString& sBox) const;
    // The four boxes, txtApunte0_NU to txtApunte3_NU.
    std::array<QLineEdit*, 4> boxes() const;

    std::unique_ptr<Ui::Tipo_CajasUsuarios> m_ui;
    std::array<bool, 4> m_edited{};
    bool m_cajaNoExiste = false;
    bool m_loading = true;
};
