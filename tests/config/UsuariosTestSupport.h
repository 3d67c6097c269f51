#pragma once
// The users' register against a real server: a supervisor whose session the
// program's connection holds, and the users module dataset on one user.

#include "CadastrosTestSupport.h"

#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "server/usuarios/Senhas.h"

namespace vemo::test {

const QString kSenha = QStringLiteral("Sup3r");

class CadUsuarios : public CadastrosServidor {
protected:
    static constexpr int kSupervisor = 950001;

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kSupervisor)) == 0) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (%1, 'Supervisor Usuários', 1)")
                    .arg(kSupervisor));
            sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (%1, 'supusu')").arg(kSupervisor));
            sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kSupervisor));
            sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                               " VALUES (%1, 1, 0, 0)")
                    .arg(kSupervisor));
            sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
                    .arg(kSupervisor)
                    .arg(server::fHashSenha(kSenha)));
        }
        // The program's connection belongs to this supervisor.
        TDMUsuariosClient usuarios(dm.SQLConn);
        QString token;
        usuarios.fLogin_Usuario(QStringLiteral("supusu"), kSenha, token);
        ASSERT_FALSE(token.isEmpty());
        dm.SQLConn->SetSessionToken(token);
        logado(kSupervisor, 1);
    }

    // The users module dataset on one user, as the module's grid leaves it.
    void mostraUsuario(int id)
    {
        dm.CdsUsuarios->Close();
        pSetDMModulo(201, QStringLiteral("P.ID_Pessoa = %1").arg(id), QString());
        dm.CdsUsuarios->Open();
        ASSERT_EQ(dm.CdsUsuarios->RecordCount(), 1);
    }

    // The search dialog reaches only the modules the user's rights list:
    // the supervisor's rights on the products (module 4).
    void direitoProdutos()
    {
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0) ON CONFLICT DO NOTHING")
                .arg(kSupervisor));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 1, 4, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
                .arg(kSupervisor));
    }
};

} // namespace vemo::test
