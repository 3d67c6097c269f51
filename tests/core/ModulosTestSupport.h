#pragma once
// Stand-ins for the record forms and working windows that the module
// dispatcher opens: a form registered under any class name, which records
// what the dispatcher handed over before its show (the form, the Tags of its
// labels LbID and LbModulo, the state of a dataset and the Tags of fields),
// and answers with a scripted modal result.

#include "UtilTestSupport.h"

#include "core/UCadValidaNovo.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace vemo::test {

class FormModulo : public FormBase {
public:
    explicit FormModulo(const QString& classe) : classe(classe)
    {
        setObjectName(classe.mid(1)); // TFrmCadCNAE -> FrmCadCNAE
        LbID = new QLabel(this);
        LbID->setObjectName(QStringLiteral("LbID"));
        LbModulo = new QLabel(this);
        LbModulo->setObjectName(QStringLiteral("LbModulo"));
        GboxTipoCadastro = new QGroupBox(this);
        GboxTipoCadastro->setObjectName(QStringLiteral("GboxTipoCadastro"));
        auto* layout = new QVBoxLayout(GboxTipoCadastro);
        for (const char* item : {"Serviços", "Pacote de Produtos"})
            layout->addWidget(new QRadioButton(QString::fromUtf8(item), GboxTipoCadastro));
    }

    QString classe;
    QLabel* LbID;
    QLabel* LbModulo;
    QGroupBox* GboxTipoCadastro;
};

// What one show of a registered form saw.
struct Mostra {
    QString classe;
    int lbID = 0;
    int lbModulo = 0;
    QString observado; // what the test's observer read at the show
};

// Registers FormModulo under class names while it lives; each show is
// recorded, observed (optional) and answered with `resultado` (and, for the
// product chooser, the item `itemTipoCadastro` chosen). The person pre-check
// is answered by `preCheck` when set, else cancelled.
class FormsModulo {
public:
    explicit FormsModulo(const QStringList& classes) : m_classes(classes), m_modal([this](QDialog* d) { return responde(d); })
    {
        for (const QString& c : classes)
            m_registros << RegisterClass(c, [c] { return static_cast<FormBase*>(new FormModulo(c)); });
    }
    ~FormsModulo()
    {
        for (int r : m_registros)
            UnRegisterClass(r);
    }

    QList<Mostra> mostras;
    int resultado = mrOk;
    int itemTipoCadastro = 0;
    std::function<QString()> observa;
    // Fills the pre-check and returns its modal result.
    std::function<int(TFrmCadValidaNovo&)> preCheck;

private:
    int responde(QDialog* d)
    {
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d))
            return preCheck ? preCheck(*pre) : mrCancel;
        auto* f = dynamic_cast<FormModulo*>(d);
        if (!f)
            return mrCancel;
        SetItemIndex(f->GboxTipoCadastro, itemTipoCadastro);
        mostras << Mostra{f->classe, Tag(f->LbID), Tag(f->LbModulo), observa ? observa() : QString()};
        return resultado;
    }

    QStringList m_classes;
    QList<int> m_registros;
    ModalScope m_modal;
};

// A pre-check answer: the document kind, the number and the postal code
// typed, then Confirm; the dialog's result (0 while an abort kept it open).
inline std::function<int(TFrmCadValidaNovo&)> digita(int tipo, const QString& documento, const QString& cep = {})
{
    return [=](TFrmCadValidaNovo& f) {
        if (f.GboxTipoPessoa->isEnabled())
            SetItemIndex(f.GboxTipoPessoa, tipo);
        const auto botoes = f.GboxTipoPessoa->findChildren<QRadioButton*>();
        if (tipo >= 0 && tipo < botoes.size() && f.GboxTipoPessoa->isEnabled())
            botoes[tipo]->click();
        f.MaskEdNro_Docto->SetText(documento);
        f.MaskEdCEP->SetText(cep);
        f.BtnOk->click();
        return f.result();
    };
}

} // namespace vemo::test
