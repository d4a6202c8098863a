#pragma once

#include "CardScreen.h"

#include <memory>

namespace Ui {
class Empresa;
}

// The company record: the single row of ConfiguracionEmpresa, bound to the
// screen's fields by their Tags. The company name is the one required field;
// a saved name becomes the program's company name at once.
class Empresa : public CardScreen
{
    Q_OBJECT

public:
    explicit Empresa(QWidget* parent = nullptr);
    ~Empresa() override;

    bool DisplayInForm(qint32 nId) override;
    void CleanFields() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    QString BindingSql(qint32 nId, bool bIsNew) const override;
    void AfterSave(qint32 nId, bool bWasNew) override;

private:
    std::unique_ptr<Ui::Empresa> m_ui;
    bool m_activated = false;
};
