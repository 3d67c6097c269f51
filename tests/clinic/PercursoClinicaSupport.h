#pragma once
// What the clinic's walk-throughs share: the forms on the road from the main
// window to an attendance record registered, and the provider company as the
// own attendance unit with a doctor of its own.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"
#include "../employees/PercursoAdmissaoSupport.h"

#include "clients/Clientes.h"
#include "clinic/Clinica.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "riskmaps/MapasRiscos.h"

namespace vemo::test {

class PercursoClinica : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        clinic::registraForms();
        employees::registraForms();
        riskmaps::registraForms();
    }

    // The provider company (person 1) is the own attendance unit; iMedico a
    // doctor of its own (with his CRM number and state when given).
    static void fUnidadeComMedico(int iMedico, const QString& sNome, const QString& sCRM = QString(),
                                  const QString& sUF_CRM = QString())
    {
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
                           " (%1, '%2', 2, 1, 0)")
                .arg(iMedico)
                .arg(sNome));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM) VALUES (%1, 0, %2, %3)")
                .arg(iMedico)
                .arg(sCRM.isEmpty() ? QStringLiteral("NULL") : u'\'' + sCRM + u'\'')
                .arg(sUF_CRM.isEmpty() ? QStringLiteral("NULL") : u'\'' + sUF_CRM + u'\''));
    }

    // The employee record of sCliente's sFuncionario from the main window, on
    // its attendances tab; fn runs there.
    void naAbaAtendimentos(TFrmPrincipal& frm, const QString& sCliente, const QString& sFuncionario,
                           const std::function<void(TFrmCadFuncionarios&)>& fn)
    {
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm.EdTextoPesquisa->setText(sCliente);
        Guard([&] { frm.BtnPesquisaClick(); });
        ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
        const bool visto = fNaFichaDoFuncionario(frm, sFuncionario, [&](TFrmCadFuncionarios& func) {
            func.PgcFuncionario->setCurrentWidget(func.TabShtAtendimentos);
            fn(func);
        });
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

} // namespace vemo::test
