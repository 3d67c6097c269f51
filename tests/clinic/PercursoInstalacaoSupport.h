#pragma once
// What the walk-throughs that start on a new installation share, the
// supervisor registering through the windows: the attendance unit's doctor
// as a user, the provider company's register completed, a client included by
// its CNPJ, the client's record opened from the main window, and there its
// contract put in force (the billing account, which a new installation
// lacks, registered when the refusal offers it).

#include "PercursoImpressoesSupport.h"
#include "../clients/PercursoClienteSupport.h"
#include "../config/NovoUsuarioSupport.h"

#include "clients/UCadCli_Contratos.h"
#include "config/UCadEmpresas.h"
#include "core/UPesquisa.h"
#include "finance/Financeiro.h"
#include "finance/UCadCta_Bancarias.h"

#include <QLineEdit>

namespace vemo::test {

class PercursoInstalacao : public PercursoImpressoes {
protected:
    using PercursoImpressoes::PercursoImpressoes;

    static void SetUpTestSuite()
    {
        PercursoImpressoes::SetUpTestSuite();
        finance::registraForms();
    }

    // The attendance unit's doctor as the supervisor registers her in
    // "Usuários": a user who is a physician with her council number (the
    // unit is the provider company the installation ships); with bLogin
    // her saved record is opened again and the provider company added to
    // the companies she logs in to.
    void registraMedica(TFrmPrincipal& frm, const NovoUsuario& medica, bool bLogin = false)
    {
        fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
        bool visto = false;
        {
            ModalScope modal(fNovoUsuarioResposta(log, medica, visto));
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Usuario, P.Profissional, PC.Medico, PC.Nro_CRM)"
                                          " FROM Pessoas P JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
                                          " WHERE P.Nro_Docto = '%1'")
                               .arg(medica.cpf))
                      .toString(),
                  QStringLiteral("2|1|0|") + medica.crm)
            << log.texts().join(u'|').toStdString();
        if (!bLogin)
            return;
        frm.EdTextoPesquisa->setText(medica.nome);
        Guard([&] { frm.BtnPesquisaClick(); });
        ASSERT_EQ(DM1->CdsUsuarios->RecordCount(), 1) << medica.nome.toStdString();
        visto = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
                if (!f)
                    return int(mrCancel);
                visto = true;
                f->PgcUsuarios->setCurrentWidget(f->TsEmpresasLogon);
                {
                    ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Empresa Prestadora")); });
                    f->BtnIncluirEmpresa->click();
                }
                captura(f, m_pastaCapturas, "00a-medica-empresas-logon");
                fConfirmaJanela(log, f, f->BtnOk);
                return f->result();
            });
            Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Usu_Empresas"),
                             QStringLiteral("ID_Empresa = 1 AND Status = 0 AND ID_Usuario ="
                                            " (SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')")
                                 .arg(medica.cpf)),
                      1)
                << log.texts().join(u'|').toStdString();
    }

    // The provider company's register completed as its supervisor does on a
    // new installation, in "Empresas - Unidades": its CNPJ, registrations,
    // address and contacts (the accounts its contracts bill to are its own
    // by its CNPJ).
    void registraEmpresa(TFrmPrincipal& frm)
    {
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Empresas - Unidades"));
        frm.EdTextoPesquisa->setText(QStringLiteral("Empresa Prestadora"));
        Guard([&] { frm.BtnPesquisaClick(); });
        ASSERT_EQ(dm.CdsEmpresas->RecordCount(), 1);
        bool visto = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadEmpresas*>(d);
                if (!f)
                    return int(mrCancel);
                visto = true;
                fPreencheCampos(f->Cadastro(),
                                {{"Fantasia", "Prestadora"}, {"Nro_Docto", "45723174000110"}, {"IE_RG", "110042490114"},
                                 {"Tipo_End", "R"}, {"Endereco", "Rua da Clínica"}, {"End_Nro", "10"},
                                 {"Bairro", "Centro"}, {"Cod_Municipio", municipio}, {"Cep", "01001000"}, {"UF", "SP"},
                                 {"Fone1", "1134567870"}, {"Email", "contato@prestadora.exemplo.com.br"}});
                fConfirmaJanela(log, f, f->BtnOk);
                return f->result();
            });
            Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // A new client included from the main window's "Clientes - Empresas" by
    // its CNPJ, its record given the values and the CNAE code. Its id (0
    // when it was not saved).
    int registraNovoCliente(TFrmPrincipal& frm, const QString& sCNPJ, const QVariantMap& valores, const QString& sCNAE)
    {
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
        bool visto = false;
        {
            ModalScope modal(fNovoClienteResposta(log, sCNPJ, valores, sCNAE, m_pastaCapturas, visto));
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
        return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(sCNPJ)).toInt();
    }

    // The client's record opened from the main window's list ("Editar"), fn
    // run on it and its lists, then confirmed. Whether it was shown.
    bool naFichaDoCliente(TFrmPrincipal& frm, const QString& sNome,
                          const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& fn)
    {
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm.EdTextoPesquisa->setText(sNome);
        Guard([&] { frm.BtnPesquisaClick(); });
        EXPECT_EQ(dm.CdsClientes->RecordCount(), 1) << sNome.toStdString();
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmCadClientes*>(d);
            if (!c)
                return int(mrCancel);
            auto* l = c->findChild<clients::TListasCliente*>();
            EXPECT_NE(l, nullptr);
            if (!l)
                return int(mrCancel);
            visto = true;
            fn(*c, *l);
            if (c->isVisible())
                fConfirmaJanela(log, c, c->BtnOk);
            return c->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
        return visto;
    }

    // The client's contract from its record's list, put into force: billed
    // by the provider on its account, which a new installation lacks, so the
    // billing's refusal is answered by registering the account there and
    // then, in the accounts' window, as it offers.
    void registraContrato(clients::TListasCliente& l, int iCliente)
    {
        const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();
        const QDate hoje = QDate::currentDate();
        const QDate mesPassado = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        const auto escreve = [](QLineEdit* e, const QString& texto) {
            vemo::test::digita(e, texto); // typed, as the user types
            Q_EMIT e->editingFinished();
        };
        bool contaVista = false, contratoVisto = false;
        ModalScope modal([&](QDialog* d) {
            if (dynamic_cast<TFrmPesquisa*>(d))
                return fEscolhePesquisa(d, QStringLiteral("Banco do Brasil"));
            if (auto* conta = dynamic_cast<TFrmCadCta_Bancarias*>(d)) {
                contaVista = true;
                conta->LbCadastroBancoClick();
                escreve(conta->DBEdAg_Codigo, QStringLiteral("1234"));
                escreve(conta->DBEdAg_Digito, QStringLiteral("5"));
                escreve(conta->DBEdAg_Nome, QStringLiteral("Centro"));
                escreve(conta->DBEdCta_Numero, QStringLiteral("71001"));
                escreve(conta->DBEdCta_Digito, QStringLiteral("7"));
                conta->PgcContas->setCurrentWidget(conta->TbsSaldos);
                conta->Cadastro()->FieldByName(QStringLiteral("Dta_SaldoInicial"))->SetValue(QDate(hoje.year(), 1, 1));
                escreve(conta->DBEdVlr_SaldoInicial, QStringLiteral("1000,00"));
                captura(conta, m_pastaCapturas, "00c-conta");
                fConfirmaJanela(log, conta, conta->BtnOk);
                return conta->result();
            }
            auto* k = dynamic_cast<TFrmCadCli_Contratos*>(d);
            if (!k)
                return int(mrCancel);
            contratoVisto = true;
            digitaData(k->DtpDta_IniContrato, mesPassado.addMonths(-2));
            k->PgcContrato->setCurrentIndex(1);
            escreve(k->DBEdVlr_ServMed, QStringLiteral("32,50"));
            k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
            for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT})
                fEscolheComecando(g->Empresa, empresa);
            // No account yet: registered now, as the refusal offers.
            log.clear();
            log.answer(mbYes);
            k->Painel.BtnOk->click();
            EXPECT_TRUE(contaVista) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(k->isVisible());
            for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                fEscolheComecando(g->Conta, QStringLiteral("Banco do Brasil"));
                log.answer(mbYes);
                Q_EMIT g->Alterar->linkActivated(QStringLiteral("#"));
                digitaData(g->UltCobranca, mesPassado);
            }
            captura(k, m_pastaCapturas, "00d-contrato");
            log.clear();
            log.answer(mbYes); // put into force
            fConfirmaJanela(log, k, k->Painel.BtnOk);
            return k->result();
        });
        fEntraPagina(l.Contratos.Pagina);
        l.Contratos.BtnIncluir->click();
        EXPECT_TRUE(contratoVisto) << log.texts().join(u'|').toStdString();
        // In force, the client's contract, billed on the new account.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CC.Status, B.Nome) FROM Cli_Contratos CC"
                                          " JOIN Cli_AD CA ON CA.ID_Contrato = CC.ID_Contrato"
                                          " JOIN Cta_Bancarias CB ON CB.ID_CtaBancaria = CC.ID_CtaServMed"
                                          " JOIN Bancos B ON B.Cod_Banco = CB.Cod_Banco WHERE CC.ID_Cliente = %1")
                               .arg(iCliente))
                      .toString(),
                  QStringLiteral("0|Banco do Brasil S.A."))
            << log.texts().join(u'|').toStdString();
    }
};

} // namespace vemo::test
