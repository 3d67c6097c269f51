#pragma once
// The way the employees' walk-throughs go to an admission record from the
// main window: the client found there, its employees' list, the employee
// record's "Registros de Admissões" tab.

#include "../config/PercursoTestSupport.h"

#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFuncionarios.h"

#include <functional>

namespace vemo::test {

// Opens the client the main window lists, searches its employees for
// sFuncionario, opens the employee record on its admissions and adds an
// admission (bIncluir) or edits the current one; naAdmissao runs inside the
// admission record, depois in the employee record once the admission record
// closed. Whether the admission record showed.
inline bool fPercorreAdmissao(TFrmPrincipal& frm, const QString& sFuncionario, bool bIncluir,
                              const std::function<void(TFrmCadFunc_Admissoes&)>& naAdmissao,
                              const std::function<void(TFrmCadFuncionarios&)>& depois = {})
{
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmCadClientes*>(d);
        if (!c)
            return int(mrCancel);
        auto* l = c->findChild<clients::TListasCliente*>();
        EXPECT_NE(l, nullptr);
        if (!l)
            return int(mrCancel);
        clients::ListaCliente& lista = l->Funcionarios;
        l->PgcListas->setCurrentWidget(lista.Pagina);
        lista.EdTexto->setText(sFuncionario);
        Guard([&] { l->pPesquisa(lista); });
        {
            ModalScope ficha([&](QDialog* f) {
                auto* func = dynamic_cast<TFrmCadFuncionarios*>(f);
                if (!func)
                    return int(mrCancel);
                func->PgcFuncionario->setCurrentWidget(func->TabShtAdmissoes);
                {
                    ModalScope adm([&](QDialog* a) {
                        auto* fa = dynamic_cast<TFrmCadFunc_Admissoes*>(a);
                        if (!fa)
                            return int(mrCancel);
                        visto = true;
                        naAdmissao(*fa);
                        return fa->result();
                    });
                    (bIncluir ? func->BtnInFunc_Admissoes : func->BtnEdFunc_Admissoes)->click();
                }
                if (depois)
                    depois(*func);
                func->BtnCancelar->click();
                return func->result();
            });
            lista.BtnEditar->click();
        }
        c->BtnCancelar->click();
        return c->result();
    });
    Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    return visto;
}

} // namespace vemo::test
