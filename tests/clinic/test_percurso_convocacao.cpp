// The doctor's convocation on a new installation, everything she needs made
// through the program's windows: the supervisor registers the doctor as a
// user (a physician with her council number; her saved record opened again
// to add the company she logs in to, which a new record cannot), completes
// the provider company, includes the client by its CNPJ with its contract in force, its
// representative, work environment and position, its first map whose PPRA is
// elaborated (the environment and position on it) and finished, and whose
// PCMSO, with an audiometry for that position, is put in force; then the
// client's employee admitted to that environment and position. The
// supervisor ticks for the doctor only "Controle de Convocações" in the
// rights editor window; the doctor, logged in as herself, opens it from the
// main window, picks the company in its search and its head office,
// convokes, finds the employee with his due audiometry (never done, so due
// today) and previews the list and prints it (the PDF read back), meeting
// no refusal.
// VEMO_CAPTURAS: a folder for the pictures (subfolder 76).

#include "PercursoInstalacaoSupport.h"
#include "../config/PercursoDireitosSupport.h"
#include "../employees/NovoFuncionarioSupport.h"

#include "clients/UCadContatos.h"
#include "clinic/UPrinc_Convocacao.h"
#include "riskmaps/UCadCli_MRNovo.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MapRiscos.h"
#include "riskmaps/UEstruturaMapa.h"

#include "platform/report/ReportPreview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCheckBox>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 976001;
const QString kSenha = QStringLiteral("C0nv0c");
const QString kCNPJ = QStringLiteral("76147614000162");
const QString kCliente = QStringLiteral("Serralheria Vale Verde");
const QString kMedica = QStringLiteral("Dra. Irene Convocadora");
const QString kRepresentante = QStringLiteral("Rui Representante");
const char* const kPasta = "76";

class PercursoConvocacao : public PercursoInstalacao {
protected:
    PercursoConvocacao() : PercursoInstalacao(kPasta, QStringLiteral("irene76"), kSenha, kCliente) {}

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        // A new installation's first supervisor.
        fCriaSupervisor(kSupervisor, QStringLiteral("Silas Supervisor"), QStringLiteral("silas76"), kSenha);
    }

    // Answers a search: the text looked up, its only row confirmed.
    static std::function<int(QDialog*)> pesquisa(const QString& texto)
    {
        return fEscolheTodos(texto, kPasta, nullptr, 1);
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
    void registraRepresentante(clients::TListasCliente& l)
    {
        bool visto = false;
        fEntraPagina(l.Contatos.Pagina);
        clica(l.Contatos.BtnIncluir, 0, [&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadContatos*>(d);
            if (!f)
                return fPreCadastro(QStringLiteral("76140760364"))(d);
            visto = true;
            fPreencheCampos(f->Cadastro(), {{"Nome", kRepresentante}});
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

    // The doctor chosen as a programme's responsible from its list's search.
    void responsavel(ListaResponsaveis& lista)
    {
        clica(lista.BtnIncluir, 0, pesquisa(kMedica));
        EXPECT_EQ(lista.Cds->RecordCount(), 1) << log.texts().join(u'|').toStdString();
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
    // elaborated with the position's audiometry and put in force.
    void registraMapa(clients::TListasCliente& l)
    {
        const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        fEntraPagina(l.Mapas.Pagina);
        l.PgcListas->setCurrentWidget(l.Mapas.Pagina);
        const int i = l.DBLkpCmbLocalLev->findData(0);
        ASSERT_GE(i, 0);
        l.DBLkpCmbLocalLev->setCurrentIndex(i);
        Q_EMIT l.DBLkpCmbLocalLev->activated(i);
        Guard([&] { l.pEscolheLocal(); });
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
                        if (auto* estrutura = dynamic_cast<TFrmEstruturaMapa*>(d2)) {
                            estrutura->BtnCancelar->click();
                            return estrutura->result();
                        }
                        return int(mrCancel);
                    });
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                };
                inclui(e.BtnInAmbiente, QStringLiteral("Serralheria"));
                EXPECT_EQ(e.CdsCli_MRLotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                inclui(e.BtnInCargo, QStringLiteral("Serralheiro"));
                EXPECT_EQ(e.CdsCli_MRCargos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                captura(&e, kPasta, "01-ppra-estrutura");
            });
            m->PgcMap_Riscos->setCurrentWidget(m->TbsPPRA);
            m->PgcPPRA->setCurrentWidget(m->RespPPRA.Pagina);
            responsavel(m->RespPPRA);
            digitaData(m->DtpDta_LevPPRA, hoje.addDays(-5));
            m->DBEdQtde_FuncLev->setFocus();
            QTest::keyClicks(m->DBEdQtde_FuncLev, QStringLiteral("1"));
            fEscolheComecando(m->DBLkpCmbPrestPPRA, QStringLiteral("Empresa Prestadora"));
            fEscolheComecando(m->DBLkpCmbAcompPPRA, kRepresentante);
            fEscolheComecando(m->DBLkpCmbRespAmbPPP, kMedica);
            naoGerar(m->Documentos[0]);
            captura(m, kPasta, "02-ppra");
            clica(m->BtnFinalizarPPRA, 1);
            EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().value(0).startsWith(
                QStringLiteral("Informamos que essa operação irá finalizar a elaboração do PPRA.")));
            EXPECT_EQ(m->BtnElaborarPPRA->text(), QStringLiteral("Consultar PPRA")) << log.texts().join(u'|').toStdString();

            // The PCMSO: the audiometry for the position, put in force today.
            m->PgcMap_Riscos->setCurrentWidget(m->TbsPCMSO);
            noEditor(m->BtnElaborarPCMSO, 1, [&](TFrmCadCli_MRPPRA& e) {
                EXPECT_EQ(e.CdsCli_MRCargos->RecordCount(), 1);
                e.PgcInferior->setCurrentWidget(e.TbsExames);
                clica(e.BtnInInferior, 0, pesquisa(QStringLiteral("Audiometria Ocupacional")));
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(e.CdsCli_MRExames->RecordCount(), 1) << log.texts().join(u'|').toStdString();
                captura(&e, kPasta, "03-pcmso-exames");
            });
            m->PgcPCMSO->setCurrentWidget(m->RespPCMSO.Pagina);
            responsavel(m->RespPCMSO);
            fEscolheComecando(m->DBLkpCmbPrestPCMSO, QStringLiteral("Empresa Prestadora"));
            digitaData(m->DtpDta_IniPCMSO, hoje);
            naoGerar(m->Documentos[2]);
            captura(m, kPasta, "04-pcmso");
            clica(m->BtnVigenciaPCMSO, 2);
            EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().value(1).startsWith(QStringLiteral("Essa operação colocará o PCMSO em vigência")));
            EXPECT_FALSE(m->BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
            log.clear();
            m->BtnOk->click();
            if (m->isVisible()) {
                ADD_FAILURE() << "the map stays open: " << log.texts().join(u'|').toStdString();
                m->done(mrCancel);
            }
            return m->result();
        });
        l.Mapas.BtnIncluir->click();
        EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }
};

TEST_F(PercursoConvocacao, ADoctorGivenOnlyTheConvocationConvokesTheEmployeeWhoseExamFallsDue)
{
    int cliente = 0;
    // --- The supervisor registers everything through the windows ---
    {
        RespostaLogin silas{QStringLiteral("silas76"), kSenha};
        auto sup = fIniciaPrograma(silas);
        registraMedica(*sup, {QStringLiteral("76140760283"), kMedica, QStringLiteral("irene76"), kSenha,
                              QStringLiteral("76076"), QStringLiteral("SP")},
                       true);
        ASSERT_FALSE(HasFatalFailure());
        registraEmpresa(*sup);
        ASSERT_FALSE(HasFatalFailure());
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
        ASSERT_FALSE(cnae.isEmpty());
        cliente = registraNovoCliente(
            *sup, kCNPJ,
            {{"Nome", kCliente}, {"Fantasia", "Vale Verde"}, {"IE_RG", "423456789"}, {"Tipo_End", "R"},
             {"Endereco", "Rua das Grades"}, {"End_Nro", "76"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio},
             {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567876"}},
            cnae);
        ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();
        // Its contract, representative, environment and position, and map.
        ASSERT_TRUE(naFichaDoCliente(*sup, kCliente, [&](TFrmCadClientes& c, clients::TListasCliente& l) {
            c.PgcCliente->setCurrentWidget(c.TbsFinanceiro);
            registraContrato(l, cliente);
            registraRepresentante(l);
            fAmbienteECargoNasListas(log, l.Ambientes, l.Cargos, QStringLiteral("Serralheria"), QStringLiteral("AMB-S"),
                                     QStringLiteral("Serralheiro"), QStringLiteral("CG-S"));
            registraMapa(l);
        })) << log.texts().join(u'|').toStdString();
        ASSERT_FALSE(HasFatalFailure());
        // The map in force, the audiometry of its position in force with it.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', M.Status, M.Status_PPRA, M.Status_PCMSO, P.Descricao,"
                                          " E.Status, E.Periodico) FROM Cli_AD CA"
                                          " JOIN Cli_MapRiscos M ON M.ID_MapRisco = CA.ID_MapRisco"
                                          " JOIN Cli_MRExames E ON E.ID_MapRisco = M.ID_MapRisco"
                                          " JOIN Produtos P ON P.ID_Produto = E.ID_Exame WHERE CA.ID_Cliente = %1")
                               .arg(cliente))
                      .toString(),
                  QStringLiteral("1|2|2|Audiometria Ocupacional|0|0"))
            << log.texts().join(u'|').toStdString();

        // The employee admitted to the map's environment and position.
        NovoFuncionarioVisto funcionario;
        ASSERT_TRUE(naFichaDoCliente(*sup, kCliente, [&](TFrmCadClientes&, clients::TListasCliente& l) {
            ModalScope novo(fNovoFuncionarioResposta(
                log,
                {QStringLiteral("76140760445"), QStringLiteral("Caetano Serralheiro"), {}, QDate(1985, 3, 9),
                 QStringLiteral("21"), QDate::currentDate().addDays(-1), QStringLiteral("S-21"), kCliente,
                 QStringLiteral("Serralheria (AMB-S)"), QStringLiteral("Serralheiro (CG-S)")},
                funcionario));
            fEntraPagina(l.Funcionarios.Pagina);
            l.PgcListas->setCurrentWidget(l.Funcionarios.Pagina);
            l.Funcionarios.BtnIncluir->click();
        })) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(funcionario.ficha && funcionario.admissao && funcionario.ocupacao && funcionario.fechada)
            << log.texts().join(u'|').toStdString();
        // His occupation is on the map in force.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cli_Funcionarios CF"
                                          " JOIN Func_Lotacoes FL ON FL.ID_Admissao = CF.ID_Admissao AND FL.Status = 0"
                                          " JOIN Cli_AD CA ON CA.ID_Cliente = CF.ID_Cliente"
                                          " AND CA.ID_MapRisco = FL.ID_MapRisco WHERE CF.ID_Cliente = %1")
                               .arg(cliente))
                      .toInt(),
                  1)
            << log.texts().join(u'|').toStdString();

        // Only the convocation, ticked for the doctor.
        using C = CaixaEditor;
        const QString rel = QStringLiteral("Relatórios Gerenciais");
        fDireitosNoEditor(*sup, log, kMedica, {{rel}, {rel, QStringLiteral("Controle de Convocações"), {}, {C::Habilitar}}},
                          kPasta);
        ASSERT_FALSE(HasFatalFailure());
        sup.reset();
        pLogoutServidor();
    }

    // --- The doctor convokes the company ---
    auto frm = inicia();
    ASSERT_EQ(fIDUsuarioLogado(),
              valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '76140760283'")).toInt());
    log.clear();
    bool visto = false;
    struct Linha {
        QString funcionario, exame;
        QDate proximo;
    };
    QList<Linha> linhasConvocadas;
    ImpressaoVista lista;
    QStringList recusas; // met before the print
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmPrinc_Convocacao*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        f->show();
        // The company from its search.
        bool buscou = false;
        {
            ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Serralheria Vale"), &buscou); });
            Q_EMIT f->LbPesqEmpresa->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(buscou);
        EXPECT_EQ(f->EdNome_Cliente->text(), kCliente);
        fEscolheComecando(f->DBLkpCmbEstab, kCliente);
        digitaData(f->DtpDta_Ate, QDate::currentDate().addDays(30));
        f->BtnConvocar->click();
        EXPECT_TRUE(f->fConvocado()) << log.texts().join(u'|').toStdString();
        ClientDataSet* c = f->CdsConvocacao;
        for (c->First(); !c->Eof(); c->Next())
            linhasConvocadas << Linha{c->FieldByName(QStringLiteral("Nome_Funcionario"))->AsString(),
                                      c->FieldByName(QStringLiteral("Dsc_Exame"))->AsString(),
                                      c->FieldByName(QStringLiteral("Dta_ProxExame"))->Value().toDate()};
        captura(f, kPasta, "05-convocacao");
        // The list printed: its preview (which starts a new log).
        recusas = fRecusasDireito(log);
        f->CmbImprimir->setCurrentIndex(0);
        lista = imprimeBotao(f->BtnImprimir, "06-lista");
        f->close();
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvRelatorios, QStringLiteral("Controle de Convocações"));
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'|').toStdString();
    EXPECT_TRUE(lista.mensagens.isEmpty()) << lista.mensagens.join(u'|').toStdString();
    EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();

    // The employee with his audiometry, never done: due today.
    ASSERT_EQ(linhasConvocadas.size(), 1) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhasConvocadas[0].funcionario, QStringLiteral("Caetano Serralheiro"));
    EXPECT_EQ(linhasConvocadas[0].exame, QStringLiteral("Audiometria Ocupacional"));
    EXPECT_EQ(linhasConvocadas[0].proximo, valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate());
    // The preview lists him and his exam under the company.
    EXPECT_EQ(lista.titulos.size(), 1) << lista.mensagens.join(u'|').toStdString();
    const QString textos = lista.textos.join(u'\n');
    const QString ate = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString& t : {QStringLiteral("CONVOCAÇÃO DE FUNCIONÁRIOS - ATÉ ") + ate, kCliente,
                             QStringLiteral("Caetano Serralheiro"), QStringLiteral("Audiometria Ocupacional"),
                             QStringLiteral("Não Realizado")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.toStdString();
    // And printed from it.
    EXPECT_TRUE(lista.pdf.contains(QStringLiteral("Caetano Serralheiro"))) << lista.pdf.toStdString();
}

} // namespace
