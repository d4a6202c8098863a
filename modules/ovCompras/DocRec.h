#pragma once

#include "SmallDialog.h"

#include <memory>

namespace Ui {
class DocRec;
}

// " Documento Recibido": the number and date of a document a supplier
// sent, typed before the document is recorded. Accepting hands both texts
// to the purchasing context; leaving it any other way leaves both empty.
class DocRec : public SmallDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxNumero = 15;

    explicit DocRec(QWidget* parent = nullptr);
    ~DocRec() override;

    // Both boxes filled: the results are set and the dialog closes; else
    // it stays open and sets nothing.
    void Aceptar();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void dropAsterisks(const QString& text);

    std::unique_ptr<Ui::DocRec> m_ui;
};
