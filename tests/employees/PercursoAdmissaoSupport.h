#pragma once
// The way the employees' walk-throughs go to an employee record and to an
// admission record from the main window: the client found there, its
// employees' list, the employee record and its "Registros de Admissões" tab.

#include "../config/PercursoTestSupport.h"

#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/UCadFunc_Admissoes.h"
#include "employees/UCadFuncionarios.h"

#include <functional>

namespace vemo::test {

// Opens the client the main window lists, searches its employees for
// sFuncionario and opens the employee record; naFicha runs inside it, then the
// record and the client are cancelled (antesDeSair runs before each cancel,
// e.g. to answer the leave question). Whether the employee record showed.
inline bool fNaFichaDoFuncionario(TFrmPrincipal& frm, const QString& sFuncionario,
                                  const std::function<void(TFrmCadFuncionarios&)>& naFicha,
                                  const std::function<void(TFrmCadClientes&)>& naLista = {},
                                  const std::function<void()>& antesDeSair = {})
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
        if (naLista)
            naLista(*c);
        {
            ModalScope ficha([&](QDialog* f) {
                auto* func = dynamic_cast<TFrmCadFuncionarios*>(f);
                if (!func)
                    return int(mrCancel);
                visto = true;
                naFicha(*func);
                if (antesDeSair)
                    antesDeSair();
                func->BtnCancelar->click();
                return func->result();
            });
            lista.BtnEditar->click();
        }
        if (antesDeSair)
            antesDeSair();
        c->BtnCancelar->click();
        return c->result();
    });
    Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    return visto;
}

// The employee record of sFuncionario opened on its admissions, adding an
// admission (bIncluir) or editing the current one; naAdmissao runs inside the
// admission record, depois in the employee record once the admission record
// closed. Whether the admission record showed.
inline bool fPercorreAdmissao(TFrmPrincipal& frm, const QString& sFuncionario, bool bIncluir,
                              const std::function<void(TFrmCadFunc_Admissoes&)>& naAdmissao,
                              const std::function<void(TFrmCadFuncionarios&)>& depois = {})
{
    bool visto = false;
    fNaFichaDoFuncionario(frm, sFuncionario, [&](TFrmCadFuncionarios& func) {
        func.PgcFuncionario->setCurrentWidget(func.TabShtAdmissoes);
        {
            ModalScope adm([&](QDialog* a) {
                auto* fa = dynamic_cast<TFrmCadFunc_Admissoes*>(a);
                if (!fa)
                    return int(mrCancel);
                visto = true;
                naAdmissao(*fa);
                return fa->result();
            });
            (bIncluir ? func.BtnInFunc_Admissoes : func.BtnEdFunc_Admissoes)->click();
        }
        if (depois)
            depois(func);
    });
    return visto;
}

} // namespace vemo::test
