#pragma once
// A new employee as a user registers him from a company's list of
// employees: the person pre-check with his CPF, his record, and, when an
// admission date is given, his admission from the record's "Registros de
// Admissões" tab (the employee saved first) with its registration number and
// first occupation, before the record is confirmed.

#include "../config/PercursoTestSupport.h"

#include "core/UCadValidaNovo.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFunc_Lotacoes.h"
#include "employees/UCadFuncionarios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace vemo::test {

struct NovoFuncionario {
    QString cpf;     // typed in the pre-check (none: registered without CPF)
    QString nome;
    QString nit;     // none: left empty
    QDate nascimento;
    QString codigo;  // the employee's code at the company (none: the next one)
    QDate admissao;  // none: no admission
    QString matricula;
    // The first occupation, as its lists show them.
    QString local, ambiente, cargo;
};

// What the dialogs of the new employee showed.
struct NovoFuncionarioVisto {
    bool ficha = false, admissao = false, ocupacao = false;
    bool fechada = false; // the record closed on its Confirmar
};

// The answer to the dialogs of the list's "Incluir" of an employee.
inline std::function<int(QDialog*)> fNovoFuncionarioResposta(vemo::testing::MessageLog& log, const NovoFuncionario& n,
                                                             NovoFuncionarioVisto& visto)
{
    return [&log, n, &visto](QDialog* d) {
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            if (!n.cpf.isEmpty())
                pre->MaskEdNro_Docto->SetText(n.cpf);
            pre->BtnOk->click();
            return pre->result();
        }
        if (auto* o = dynamic_cast<TFrmCadFunc_Lotacoes*>(d)) {
            visto.ocupacao = true;
            escolhe(o->DBLkpCmbLocal, n.local);
            escolhe(o->DBLkpCmbAmbiente, n.ambiente);
            escolhe(o->DBLkpCmbCargo, n.cargo);
            o->RdgS2240->findChildren<QRadioButton*>().at(0)->click(); // "Não Transmitir"
            o->BtnOk->click();
            EXPECT_EQ(o->result(), mrOk) << log.texts().join(u'|').toStdString();
            return o->result();
        }
        if (auto* a = dynamic_cast<TFrmCadFunc_Admissoes*>(d)) {
            visto.admissao = true;
            digitaData(a->DtpDta_Admissao, n.admissao);
            a->DBEdMatricula->setFocus();
            a->DBEdMatricula->selectAll();
            QTest::keyClicks(a->DBEdMatricula, n.matricula);
            QTest::keyClick(a->DBEdMatricula, Qt::Key_Return);
            log.answer(mbYes); // "Deseja salvar (Gravar) as informações e prosseguir?"
            a->BtnInOcupacao->click();
            EXPECT_EQ(a->CdsFunc_Lotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            a->BtnOk->click();
            EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
            return a->result();
        }
        auto* f = dynamic_cast<TFrmCadFuncionarios*>(d);
        if (!f)
            return int(mrCancel);
        visto.ficha = true;
        digita(f->DBEdNome, n.nome);
        if (!n.nit.isEmpty())
            digita(f->DBEdCCM_NIT, n.nit);
        digitaData(f->DtpDta_Nascimento, n.nascimento);
        if (!n.codigo.isEmpty())
            digita(f->EdCod_Funcionario, n.codigo);
        if (n.admissao.isValid()) {
            // The admission saves the new employee first.
            f->PgcFuncionario->setCurrentWidget(f->TabShtAdmissoes);
            log.answer(mbYes);
            f->BtnInFunc_Admissoes->click();
        }
        // The final Confirmar.
        f->BtnOk->click();
        visto.fechada = !f->isVisible();
        if (!visto.fechada) {
            log.answer(mbYes); // leave, losing what was typed
            f->BtnCancelar->click();
        }
        return f->result();
    };
}

} // namespace vemo::test
