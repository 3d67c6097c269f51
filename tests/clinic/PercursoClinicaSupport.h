#pragma once
// What the clinic's walk-throughs share: the forms on the road from the main
// window to an attendance record registered, and the provider company as the
// own attendance unit with a doctor of its own.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clinic/Clinica.h"
#include "employees/Funcionarios.h"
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
    // doctor of its own.
    static void fUnidadeComMedico(int iMedico, const QString& sNome)
    {
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
                           " (%1, '%2', 2, 1, 0)")
                .arg(iMedico)
                .arg(sNome));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, 0)").arg(iMedico));
    }
};

} // namespace vemo::test
