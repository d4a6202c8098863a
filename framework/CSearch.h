#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// Binds a screen's two combo boxes, one of pet names and one of client
// names, so that a pet can be found by typing either name: typing or
// choosing a pet name narrows the client list to the owners of pets of that
// name, and Dato gives the ids and names of the pet the two texts name.
// Names typed by the user reach the database as bound values only.
class CSearch : public QObject
{
    Q_OBJECT

public:
    explicit CSearch(QObject* parent = nullptr);

    void Setup(QWidget* oForm, QComboBox* cboMascota, QComboBox* cboCliente);
    // 0 pet id, 1 pet name, 2 species, 3 client id, 4 client name, 5 vet;
    // "0" when the two texts name no pet, "" for any other n.
    QString Dato(qint16 n);
    // The six of them from one read, in that order.
    QStringList Datos();
    void RedefinirClientes();
    void DefineFrom_nIdMascota(qint32 nIdMascota);

signals:
    void ClientesRedefinidos(bool bDummy);
    void ClienteElegido(bool bDummy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillClientsOfPet(const QString& petName);

    QPointer<QWidget> m_form;
    QPointer<QComboBox> m_cboMascota;
    QPointer<QComboBox> m_cboCliente;
};
