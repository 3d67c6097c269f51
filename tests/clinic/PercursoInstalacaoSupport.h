#pragma once
// What the walk-throughs that start on a new installation share, the
// supervisor registering through the windows: the attendance unit's doctor
// as a user, the provider company's register completed, a client included by
// its CNPJ, the client's record opened from the main window, and there its
// contract put in force (the billing account, which a new installation
// lacks, registered when the refusal offers it), its representative, its
// first map with its PPRA finished and its PCMSO put in force, and its
// employee admitted; the own contract client registered whole with its
// admitted employee, the receptionist's ticks in the rights editor, and the
// desk's periodic exam for that employee.

#include "PercursoImpressoesSupport.h"
#include "../clients/PercursoClienteSupport.h"
#include "../config/NovoUsuarioSupport.h"
#include "../config/PercursoDireitosSupport.h"
#include "../employees/NovoFuncionarioSupport.h"
#include "../riskmaps/ListaMapasSupport.h"

#include "clients/UCadCli_Contratos.h"
#include "clients/UCadContatos.h"
#include "clinic/UNovoAtend_Recepcao.h"
#include "clinic/URecepcao.h"
#include "config/UCadEmpresas.h"
#include "core/UPesquisa.h"
#include "finance/Financeiro.h"
#include "finance/UCadCta_Bancarias.h"
#include "riskmaps/UCadCli_MRCargos.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MapRiscos.h"
#include "riskmaps/UEstruturaMapa.h"

#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>

namespace vemo::test {

// A client's first map as registraMapa makes it: the environment and the
// position looked up for its PPRA, the exam its PCMSO requests of that
// position, the professional responsible for both programmes and for the
// environmental records, the client's representative who followed the
// survey. noCargo fills the position's editor that opens when the position
// is put on the map, then confirmed; without it the editor is cancelled
// (the position stays, without its texts).
struct PrimeiroMapa {
    QString ambiente, cargo, exame, responsavel, representante;
    std::function<void(TFrmCadCli_MRCargos&)> noCargo;
};

class PercursoInstalacao : public PercursoImpressoes {
protected:
    using PercursoImpressoes::PercursoImpressoes;

    static void SetUpTestSuite()
    {
        PercursoImpressoes::SetUpTestSuite();
        finance::registraForms();
    }

    // A user as the supervisor registers him in "Usuários": the person
    // pre-check with his CPF, then his name, login and password (a
    // physician or engineer also his council number); with bLogin his saved
    // record is opened again and the provider company added to the
    // companies he logs in to (sCaptura names its picture).
    void registraUsuario(TFrmPrincipal& frm, const NovoUsuario& usuario, bool bLogin, const char* sCaptura)
    {
        fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
        bool visto = false;
        {
            ModalScope modal(fNovoUsuarioResposta(log, usuario, visto));
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        if (bLogin)
            adicionaEmpresaLogon(frm, usuario, sCaptura);
    }

    // The attendance unit's doctor as the supervisor registers her in
    // "Usuários": a user who is a physician with her council number (the
    // unit is the provider company the installation ships); with bLogin
    // she may log in to the provider company.
    void registraMedica(TFrmPrincipal& frm, const NovoUsuario& medica, bool bLogin = false)
    {
        registraUsuario(frm, medica, bLogin, "00a-medica-empresas-logon");
        if (HasFatalFailure())
            return;
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Usuario, P.Profissional, PC.Medico, PC.Nro_CRM)"
                                          " FROM Pessoas P JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
                                          " WHERE P.Nro_Docto = '%1'")
                               .arg(medica.cpf))
                      .toString(),
                  QStringLiteral("2|1|0|") + medica.crm)
            << log.texts().join(u'|').toStdString();
    }

    // The company a user saved from "Usuários" logs in to, added by the
    // supervisor in his saved record (a new record cannot take it, and
    // without it he cannot log in).
    void adicionaEmpresaLogon(TFrmPrincipal& frm, const NovoUsuario& usuario, const char* sCaptura)
    {
        fAdicionaEmpresaLogon(log, frm, usuario.nome, usuario.cpf,
                              [this, sCaptura](TFrmCadUsuarios& f) { captura(&f, m_pastaCapturas, sCaptura); });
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

    // The shared client steps (PercursoClienteSupport.h) with this
    // fixture's messages and pictures.
    int registraNovoCliente(TFrmPrincipal& frm, const QString& sCNPJ, const QVariantMap& valores, const QString& sCNAE)
    {
        return fRegistraNovoCliente(log, frm, sCNPJ, valores, sCNAE, m_pastaCapturas);
    }

    bool naFichaDoCliente(TFrmPrincipal& frm, const QString& sNome,
                          const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& fn)
    {
        return fNaFichaDoCliente(log, frm, sNome, fn);
    }

    // The own contract client as the supervisor registers it from the main
    // window: the client by its CNPJ, then in its record its contract, its
    // work environment and position, and its employee with his admission to
    // them.
    void registraClienteContrato(TFrmPrincipal& frm)
    {
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '1321900'")).toString();
        ASSERT_FALSE(cnae.isEmpty());
        m_idCliente = registraNovoCliente(
            frm, QStringLiteral("11222333000181"),
            {{"Nome", "Tecelagem Serra Azul"}, {"Fantasia", "Serra Azul"}, {"IE_RG", "323456789"}, {"Tipo_End", "R"},
             {"Endereco", "Rua dos Teares"}, {"End_Nro", "71"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio},
             {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567871"}},
            cnae);
        ASSERT_GT(m_idCliente, 0) << log.texts().join(u'|').toStdString();

        NovoFuncionarioVisto funcionario;
        const bool fichaVista =
            naFichaDoCliente(frm, QStringLiteral("Tecelagem Serra Azul"), [&](TFrmCadClientes& c, clients::TListasCliente& l) {
                c.PgcCliente->setCurrentWidget(c.TbsFinanceiro);
                registraContrato(l, m_idCliente);
                fAmbienteECargoNasListas(log, l.Ambientes, l.Cargos, QStringLiteral("Tecelagem"), QStringLiteral("AMB-T"),
                                         QStringLiteral("Tecelão"), QStringLiteral("CG-T"));
                {
                    ModalScope novo(fNovoFuncionarioResposta(
                        log,
                        {QStringLiteral("52998224725"), QStringLiteral("Marta Tecelã"), QStringLiteral("12056412545"),
                         QDate(1987, 9, 14), QStringLiteral("11"), QDate(2021, 5, 3), QStringLiteral("T-11"),
                         QStringLiteral("Tecelagem Serra Azul"), QStringLiteral("Tecelagem (AMB-T)"),
                         QStringLiteral("Tecelão (CG-T)")},
                        funcionario));
                    fEntraPagina(l.Funcionarios.Pagina);
                    l.PgcListas->setCurrentWidget(l.Funcionarios.Pagina);
                    l.Funcionarios.BtnIncluir->click();
                }
                captura(&c, m_pastaCapturas, "00b-cliente");
            });
        ASSERT_TRUE(fichaVista) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(funcionario.ficha && funcionario.admissao && funcionario.ocupacao && funcionario.fechada)
            << log.texts().join(u'|').toStdString();
        m_idFuncionario = valorSql(QStringLiteral("SELECT ID_Funcionario FROM Cli_Funcionarios WHERE ID_Cliente = %1"
                                                  " AND Cod_Funcionario = 11")
                                       .arg(m_idCliente))
                              .toInt();
        ASSERT_GT(m_idFuncionario, 0) << log.texts().join(u'|').toStdString();
    }

    // The receptionist as the supervisor makes her in the rights editor:
    // the desk, the attendances, the employees' record and the clients'
    // view, and nothing else.
    void direitosRecepcionista(TFrmPrincipal& frm, const QString& sNome)
    {
        using C = CaixaEditor;
        fDireitosNoEditor(frm, log, sNome,
                          {{QStringLiteral("Cadastros")},
                           {QStringLiteral("Atendimento")},
                           {QStringLiteral("Atendimento"), QStringLiteral("Recepção"), {}, {C::Habilitar}},
                           {QStringLiteral("Atendimento"), QStringLiteral("Atendimentos (Exame Ocupacional ou Exame Médico)"),
                            {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {QStringLiteral("Cadastros"), QStringLiteral("Funcionários"), {}, {C::Consultar, C::Alterar}},
                           {QStringLiteral("Cadastros"), QStringLiteral("Clientes - Empresas"), {}, {C::Consultar}}},
                          m_pastaCapturas);
    }

    // At the desk, "Novo Atendimento": a periodic exam for the own contract
    // client's admitted employee (registraClienteContrato), his occupation
    // shown and the periodic checked. The attendance record the desk opens
    // next is handed to noRegistro, which closes it. Whether the attendance
    // was opened.
    bool novoPeriodicoNaRecepcao(TFrmRecepcao& r, const std::function<int(TFrmAtendimentos&)>& noRegistro,
                                 const char* sCaptura)
    {
        bool aberto = false;
        ModalScope novo([&](QDialog* d) {
            if (auto* a = dynamic_cast<TFrmAtendimentos*>(d))
                return noRegistro(*a);
            auto* n = dynamic_cast<TFrmNovoAtend_Recepcao*>(d);
            if (!n)
                return int(mrCancel);
            n->show();
            digitaConfirma(n->EdID_Cliente, QString::number(m_idCliente));
            digitaConfirma(n->EdCod_Funcionario, QStringLiteral("11"));
            EXPECT_EQ(n->LbTipo_Atendimento->text(), QStringLiteral("Atendimento Contrato"));
            EXPECT_TRUE(n->RBtnPeriodico->isChecked());
            EXPECT_EQ(n->EdDsc_Lotacao->text(), QStringLiteral("Tecelagem (AMB-T)"));
            captura(n, m_pastaCapturas, sCaptura);
            n->BtnOk->click();
            aberto = n->result() == 1;
            return n->result();
        });
        r.BtnNovoAtendimento->click();
        return aberto;
    }

    int m_idCliente = 0;
    int m_idFuncionario = 0;

    // The client's contract from its record's list, put into force: billed
    // by the provider on its account, which a new installation lacks, so the
    // billing's refusal is answered by registering the account there and
    // then, in the accounts' window, as it offers.
    void registraContrato(clients::TListasCliente& l, int iCliente)
    {
        const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();
        const QDate hoje = QDate::currentDate();
        const QDate mesPassado = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        bool contaVista = false, contratoVisto = false;
        ModalScope modal([&](QDialog* d) {
            if (dynamic_cast<TFrmPesquisa*>(d))
                return fEscolhePesquisa(d, QStringLiteral("Banco do Brasil"));
            if (auto* conta = dynamic_cast<TFrmCadCta_Bancarias*>(d)) {
                contaVista = true;
                conta->LbCadastroBancoClick();
                digitaConfirma(conta->DBEdAg_Codigo, QStringLiteral("1234"));
                digitaConfirma(conta->DBEdAg_Digito, QStringLiteral("5"));
                digitaConfirma(conta->DBEdAg_Nome, QStringLiteral("Centro"));
                digitaConfirma(conta->DBEdCta_Numero, QStringLiteral("71001"));
                digitaConfirma(conta->DBEdCta_Digito, QStringLiteral("7"));
                conta->PgcContas->setCurrentWidget(conta->TbsSaldos);
                digitaData(conta->DtpDta_SaldoInicial, QDate(hoje.year(), 1, 1));
                digitaConfirma(conta->DBEdVlr_SaldoInicial, QStringLiteral("1000,00"));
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
            digitaConfirma(k->DBEdVlr_ServMed, QStringLiteral("32,50"));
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
        // The opening balance dated as picked in the account's window.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT CB.Dta_SaldoInicial FROM Cli_Contratos CC"
                                          " JOIN Cta_Bancarias CB ON CB.ID_CtaBancaria = CC.ID_CtaServMed"
                                          " WHERE CC.ID_Cliente = %1")
                               .arg(iCliente))
                      .toDate(),
                  QDate(hoje.year(), 1, 1))
            << log.texts().join(u'|').toStdString();
    }

    // Answers a search: the text looked up, its only row confirmed.
    std::function<int(QDialog*)> pesquisa(const QString& texto) const
    {
        return fEscolheTodos(texto, m_pastaCapturas, nullptr, 1);
    }

    // Clicks a button answering Yes to its questions, every dialog it
    // opens answered by fn.
    void clica(QPushButton* b, int sim, const std::function<int(QDialog*)>& fn = {})
    {
        ModalScope modal([&](QDialog* d) { return fn ? fn(d) : int(mrCancel); });
        log.clear();
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
    }

    // The client's representative, a contact included from its record's
    // "Contatos": the person pre-check with the CPF, the contact's record.
    void registraRepresentante(clients::TListasCliente& l, const QString& sCPF, const QString& sNome)
    {
        bool visto = false;
        fEntraPagina(l.Contatos.Pagina);
        clica(l.Contatos.BtnIncluir, 0, [&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadContatos*>(d);
            if (!f)
                return fPreCadastro(sCPF)(d);
            visto = true;
            fPreencheCampos(f->Cadastro(), {{"Nome", sNome}});
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(l.CdsPess_Contatos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    }

    // The programme's editor (PPRA or PCMSO) opened by the map's button
    // (its questions answered Yes); fn runs in it, then it closes.
    void noEditor(QPushButton* botao, int sim, const std::function<void(TFrmCadCli_MRPPRA&)>& fn)
    {
        bool visto = false;
        clica(botao, sim, [&](QDialog* d) {
            auto* e = dynamic_cast<TFrmCadCli_MRPPRA*>(d);
            if (!e)
                return int(mrCancel);
            visto = true;
            fn(*e);
            e->done(mrOk);
            return e->result();
        });
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // The professional chosen as a programme's responsible from its list's
    // search.
    void responsavel(ListaResponsaveis& lista, const QString& sNome)
    {
        clica(lista.BtnIncluir, 0, pesquisa(sNome));
        EXPECT_EQ(lista.Cds->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    }

    // The map's form confirmed; one that stays open fails and is cancelled.
    void confirmaMapa(TFrmCadCli_MapRiscos& m)
    {
        log.clear();
        m.BtnOk->click();
        if (m.isVisible()) {
            ADD_FAILURE() << "the map stays open: " << log.texts().join(u'|').toStdString();
            m.done(mrCancel);
        }
    }

    // The client's employee included and admitted from its record's list of
    // employees, his first occupation as n gives it. Whether every dialog
    // of the inclusion showed and the record closed.
    bool admiteFuncionario(TFrmPrincipal& frm, const QString& sCliente, const NovoFuncionario& n)
    {
        NovoFuncionarioVisto visto;
        EXPECT_TRUE(naFichaDoCliente(frm, sCliente, [&](TFrmCadClientes&, clients::TListasCliente& l) {
            ModalScope novo(fNovoFuncionarioResposta(log, n, visto));
            fEntraPagina(l.Funcionarios.Pagina);
            l.PgcListas->setCurrentWidget(l.Funcionarios.Pagina);
            l.Funcionarios.BtnIncluir->click();
        })) << log.texts().join(u'|').toStdString();
        return visto.ficha && visto.admissao && visto.ocupacao && visto.fechada;
    }

    // Every document slot of the programme marked "Não Gerar".
    static void naoGerar(const DocumentosPrograma& d)
    {
        for (const ControlesDocto& c : d.Slots) {
            c.CkbUpLoad->click();
            EXPECT_TRUE(c.CkbUpLoad->isChecked()) << c.Slot.sSlot.toStdString();
        }
    }

    // The client's first map, from the head office's list: its PPRA
    // elaborated with the environment and position, finished; its PCMSO
    // elaborated with the position's exam and put in force today.
    void registraMapa(clients::TListasCliente& l, const PrimeiroMapa& p)
    {
        const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        fEntraMapas(l, 0);
        ASSERT_FALSE(HasFatalFailure());
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* m = dynamic_cast<TFrmCadCli_MapRiscos*>(d);
            if (!m)
                return int(mrCancel);
            visto = true;
            m->show();
            fEscolheComecando(m->DBLkpCmbEmpresa, QStringLiteral("Empresa Prestadora"));
            digitaData(m->DtpDta_IniPPRA, hoje.addDays(-5));
            // The PPRA: the environment and the position put on the map.
            noEditor(m->BtnElaborarPPRA, 2, [&](TFrmCadCli_MRPPRA& e) {
                const auto inclui = [&](QPushButton* b, const QString& texto) {
                    clica(b, 0, [&](QDialog* d2) {
                        if (dynamic_cast<TFrmPesquisa*>(d2))
                            return fEscolhePesquisa(d2, texto);
                        if (auto* cargo = dynamic_cast<TFrmCadCli_MRCargos*>(d2); cargo && p.noCargo) {
                            p.noCargo(*cargo);
                            fConfirmaJanela(log, cargo, cargo->BtnOk);
                            return cargo->result();
                        }
                        if (auto* estrutura = dynamic_cast<TFrmEstruturaMapa*>(d2)) {
                            estrutura->BtnCancelar->click();
                            return estrutura->result();
                        }
                        return int(mrCancel);
                    });
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                };
                inclui(e.BtnInAmbiente, p.ambiente);
                EXPECT_EQ(e.CdsCli_MRLotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                inclui(e.BtnInCargo, p.cargo);
                EXPECT_EQ(e.CdsCli_MRCargos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                captura(&e, m_pastaCapturas, "01-ppra-estrutura");
            });
            m->PgcMap_Riscos->setCurrentWidget(m->TbsPPRA);
            m->PgcPPRA->setCurrentWidget(m->RespPPRA.Pagina);
            responsavel(m->RespPPRA, p.responsavel);
            digitaData(m->DtpDta_LevPPRA, hoje.addDays(-5));
            m->DBEdQtde_FuncLev->setFocus();
            QTest::keyClicks(m->DBEdQtde_FuncLev, QStringLiteral("1"));
            fEscolheComecando(m->DBLkpCmbPrestPPRA, QStringLiteral("Empresa Prestadora"));
            fEscolheComecando(m->DBLkpCmbAcompPPRA, p.representante);
            fEscolheComecando(m->DBLkpCmbRespAmbPPP, p.responsavel);
            naoGerar(m->Documentos[0]);
            captura(m, m_pastaCapturas, "02-ppra");
            clica(m->BtnFinalizarPPRA, 1);
            EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().value(0).startsWith(
                QStringLiteral("Informamos que essa operação irá finalizar a elaboração do PPRA.")));
            EXPECT_EQ(m->BtnElaborarPPRA->text(), QStringLiteral("Consultar PPRA")) << log.texts().join(u'|').toStdString();

            // The PCMSO: the exam for the position, put in force today.
            m->PgcMap_Riscos->setCurrentWidget(m->TbsPCMSO);
            noEditor(m->BtnElaborarPCMSO, 1, [&](TFrmCadCli_MRPPRA& e) {
                EXPECT_EQ(e.CdsCli_MRCargos->RecordCount(), 1);
                e.PgcInferior->setCurrentWidget(e.TbsExames);
                clica(e.BtnInInferior, 0, pesquisa(p.exame));
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(e.CdsCli_MRExames->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                captura(&e, m_pastaCapturas, "03-pcmso-exames");
            });
            m->PgcPCMSO->setCurrentWidget(m->RespPCMSO.Pagina);
            responsavel(m->RespPCMSO, p.responsavel);
            fEscolheComecando(m->DBLkpCmbPrestPCMSO, QStringLiteral("Empresa Prestadora"));
            digitaData(m->DtpDta_IniPCMSO, hoje);
            naoGerar(m->Documentos[2]);
            captura(m, m_pastaCapturas, "04-pcmso");
            clica(m->BtnVigenciaPCMSO, 2);
            EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().value(1).startsWith(QStringLiteral("Essa operação colocará o PCMSO em vigência")));
            EXPECT_FALSE(m->BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
            confirmaMapa(*m);
            return m->result();
        });
        l.Mapas.BtnIncluir->click();
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

} // namespace vemo::test
