#pragma once
// A new user as the supervisor registers him from the main window's
// "Usuários": the person pre-check with his CPF, his name, login and
// password and, for a physician or a safety engineer, the professional's box
// and the profession's with its council number and state, then confirmed;
// and the company he logs in to added in his saved record.

#include "PercursoTestSupport.h"

#include "config/UCadUsuarios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <algorithm>
#include <functional>

namespace vemo::test {

struct NovoUsuario {
    QString cpf;
    QString nome;
    QString login;
    QString senha;
    QString crm;   // a physician's council number (none: no professional)
    QString ufCrm; // its state
    QString crea;   // a safety engineer's council number (none: not one)
    QString ufCrea; // its state
};

// The answer to the dialogs of the list's "Incluir" of a user; antesDeConfirmar
// runs on the record filled in, before its Confirmar (visto set).
inline std::function<int(QDialog*)> fNovoUsuarioResposta(vemo::testing::MessageLog& log, const NovoUsuario& u,
                                                         bool& visto,
                                                         const std::function<void(TFrmCadUsuarios&)>& antesDeConfirmar = {})
{
    return [&log, u, &visto, antesDeConfirmar](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
        if (!f)
            return fPreCadastro(u.cpf)(d);
        visto = true;
        digita(f->DBEdNome, u.nome);
        f->EdUsuario->setText(u.login);
        f->EdSenha->setText(u.senha);
        if (!u.crm.isEmpty() || !u.crea.isEmpty())
            f->DBCkbProfissional->click();
        // The profession's box ticked, its council number and state filled.
        const auto profissao = [f](const char* flag, const QString& nro, const QString& uf) {
            if (nro.isEmpty())
                return;
            const auto p = std::find_if(f->Profissoes.begin(), f->Profissoes.end(),
                                        [flag](const TFrmCadUsuarios::Profissao& q) { return qstrcmp(q.flag, flag) == 0; });
            ASSERT_NE(p, f->Profissoes.end()) << flag;
            p->Ckb->click();
            EXPECT_TRUE(p->Ckb->isChecked()) << flag;
            EXPECT_FALSE(p->Nro->isReadOnly()) << flag;
            digita(p->Nro, nro);
            escolhe(p->UF, uf);
        };
        profissao("Medico", u.crm, u.ufCrm);
        profissao("Eng_Seguranca", u.crea, u.ufCrea);
        if (antesDeConfirmar)
            antesDeConfirmar(*f);
        log.clear();
        f->BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        return f->result();
    };
}

// The answer to the list's "Editar" of a saved user: on "Empresas logon" the
// provider company found by sEmpresa is added (a new record cannot take it;
// without it he cannot log in), naFicha runs on the record, then it is
// confirmed (visto set).
inline std::function<int(QDialog*)> fEmpresaLogonResposta(vemo::testing::MessageLog& log, const QString& sEmpresa,
                                                          bool& visto,
                                                          const std::function<void(TFrmCadUsuarios&)>& naFicha = {})
{
    return [&log, sEmpresa, &visto, naFicha](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        f->PgcUsuarios->setCurrentWidget(f->TsEmpresasLogon);
        {
            ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, sEmpresa); });
            f->BtnIncluirEmpresa->click();
        }
        EXPECT_EQ(f->CdsUsu_Empresas->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        if (naFicha)
            naFicha(*f);
        const qsizetype antes = log.texts().size();
        f->BtnOk->click();
        EXPECT_FALSE(f->isVisible()) << log.texts().mid(antes).join(u'|').toStdString();
        return f->result();
    };
}

// The provider company added to the companies a saved user logs in to, as
// the supervisor does from the "Usuários" list: the user found by sNome, his
// record opened by "Editar" (fEmpresaLogonResposta, naFicha run on it), and
// the company stored for the user with CPF sCPF, active.
inline void fAdicionaEmpresaLogon(vemo::testing::MessageLog& log, TFrmPrincipal& frm, const QString& sNome,
                                  const QString& sCPF, std::function<void(TFrmCadUsuarios&)> naFicha = {})
{
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();
    ASSERT_FALSE(empresa.isEmpty());
    frm.EdTextoPesquisa->setText(sNome);
    Guard([&] { frm.BtnPesquisaClick(); });
    ASSERT_EQ(DM1->CdsUsuarios->RecordCount(), 1) << sNome.toStdString();
    bool visto = false;
    {
        ModalScope modal(fEmpresaLogonResposta(log, empresa.section(u' ', 0, 0), visto, naFicha));
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    }
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Usu_Empresas"),
                     QStringLiteral("ID_Empresa = 1 AND Status = 0 AND ID_Usuario ="
                                    " (SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')")
                         .arg(sCPF)),
              1)
        << log.texts().join(u'|').toStdString();
}

} // namespace vemo::test
